#pragma once
#include <stdexcept>
#include <string>

namespace engine {

// A scene or template that cannot be loaded. The message names the file, the object path and
// the field, e.g.
//   assets/scenes/Level1.json: object "Cars/Sedan", component Vehicle, field "motorTorque":
//   expected a number, got a string
class SceneError : public std::runtime_error {
public:
    explicit SceneError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace engine
