#pragma once
// Routines that wait from frame to frame, written as C++20 coroutines:
//
//     engine::Routine LoadLater(...) { co_await engine::NextFrame{}; ... }
//
// Start one with Behaviour::StartRoutine; the scene resumes it after each frame step.

#include <coroutine>
#include <functional>
#include <utility>

namespace engine {

struct NextFrame {};                      // resume on the next frame
struct WaitSeconds { float seconds; };    // resume once this much scaled time has passed
struct WaitUntil { std::function<bool()> condition; };  // resume when it holds (checked per frame)

class Routine {
public:
    struct promise_type {
        enum class Wait { None, Frame, Seconds, Until } wait = Wait::None;
        double resumeAt = 0.0;  // scaled game time, for Seconds
        std::function<bool()> condition;
        const double* clock = nullptr;  // the scene's game-time clock, set when started

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        std::suspend_always await_transform(NextFrame) { wait = Wait::Frame; return {}; }
        std::suspend_always await_transform(WaitSeconds w) {
            wait = Wait::Seconds;
            resumeAt = (clock ? *clock : 0.0) + w.seconds;
            return {};
        }
        std::suspend_always await_transform(WaitUntil w) {
            wait = Wait::Until;
            condition = std::move(w.condition);
            return {};
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _handle(h) {}
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) { Reset(); _handle = std::exchange(other._handle, {}); }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Done() const { return !_handle || _handle.done(); }
    // True when the current wait is over: `now` is the game time, `frameAdvanced` whether a
    // frame has begun since the routine last suspended.
    bool Ready(double now, bool frameAdvanced) const;
    void Resume() { if (_handle && !_handle.done()) _handle.resume(); }
    void SetClock(const double* clock) { if (_handle) _handle.promise().clock = clock; }

private:
    void Reset() { if (_handle) { _handle.destroy(); _handle = {}; } }
    Handle _handle;
};

}  // namespace engine
