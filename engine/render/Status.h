#pragma once
// Outcome of a render call that can fail (loading, screenshots, window creation): no
// exceptions on these paths, and the message names the file or object at fault.

#include <string>
#include <utility>

namespace engine {

class [[nodiscard]] RenderStatus {
public:
    static RenderStatus Ok() { return RenderStatus(true, {}); }
    static RenderStatus Error(std::string message) { return RenderStatus(false, std::move(message)); }

    bool IsOk() const { return _ok; }
    explicit operator bool() const { return _ok; }
    const std::string& Message() const { return _message; }

private:
    RenderStatus(bool ok, std::string message) : _ok(ok), _message(std::move(message)) {}
    bool _ok;
    std::string _message;
};

}  // namespace engine
