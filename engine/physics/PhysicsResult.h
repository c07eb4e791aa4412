#pragma once
// Outcome of creating a physics object: the id, or a message saying which value to change.

#include <string>
#include <utility>

namespace engine {

template <class Id>
struct PhysicsResult {
    Id id{};
    std::string error;  // empty on success

    bool Ok() const { return error.empty(); }
    explicit operator bool() const { return Ok(); }

    static PhysicsResult Success(Id value) { return {value, {}}; }
    static PhysicsResult Failure(std::string message) { return {Id{}, std::move(message)}; }
};

}  // namespace engine
