#pragma once
// Keyboard, pointer (mouse and touch), gamepad and attitude-sensor state for one frame.
// The platform pump (SDL) or a scripted run writes into it; game code only reads.
//
// Presses and releases are latched until the next BeginFrame, as pointer edges are: a key
// tapped between two frames reads as pressed and released in the frame that follows, though
// it was never held when that frame looked.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>

namespace engine {

enum class Key : uint8_t {
    Unknown, Left, Right, Up, Down, W, A, S, D, Q, E, R, F, C, Space, Escape, Return, Tab,
    LeftShift, Backspace, F1, F2, F3, F4, F10, F11, F12,
    Count
};

// Gamepad controls we use, in SDL game-controller naming.
enum class PadButton : uint8_t {
    South, East, West, North, LeftShoulder, RightShoulder, Back, Start, DpadUp, DpadDown,
    DpadLeft, DpadRight, Count
};
enum class PadAxis : uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

// One finger or the mouse. Ids are stable from down to up.
struct Pointer {
    int id = 0;
    glm::vec2 position{0.0f};   // screen pixels, origin bottom-left, y up
    bool down = false;          // held this frame
    bool pressed = false;       // went down this frame
    bool released = false;      // went up this frame
};

class Input {
public:
    // Named axes "Horizontal" (left/right arrows, A/D) and "Vertical" (up/down, W/S):
    // -1, 0 or 1; opposite keys cancel. Unknown names read 0.
    float GetAxis(std::string_view name) const;
    bool GetKey(Key key) const { return _keys[Index(key)]; }
    bool GetKeyDown(Key key) const { return _keysPressed[Index(key)]; }
    bool GetKeyUp(Key key) const { return _keysReleased[Index(key)]; }
    // Any key, mouse button, touch or gamepad button held.
    bool AnyKey() const;
    // Any key (the game's or any other), mouse button, touch or gamepad button pressed since
    // the last BeginFrame, even if already let go.
    bool AnyKeyDown() const;

    bool PadConnected() const { return _padConnected; }
    bool GetPadButton(PadButton b) const { return _padButtons[static_cast<size_t>(b)]; }
    bool GetPadButtonDown(PadButton b) const { return _padPressed[static_cast<size_t>(b)]; }
    float GetPadAxis(PadAxis a) const { return _padAxes[static_cast<size_t>(a)]; }  // -1..1, triggers 0..1

    const std::vector<Pointer>& Pointers() const { return _pointers; }

    // Attitude sensor: off by default; a device without one reports the neutral attitude.
    void SetAttitudeEnabled(bool enabled) { _attitudeEnabled = enabled; }
    bool AttitudeEnabled() const { return _attitudeEnabled; }
    glm::quat Attitude() const { return _attitudeEnabled ? _attitude : glm::quat(1, 0, 0, 0); }
    // Whether the device has an attitude sensor at all (the pump finds out on its first call).
    bool HasAttitudeSensor() const { return _attitudeSensor; }

    // --- written by the platform pump or a script ---
    void BeginFrame();  // clears key and pointer edges; call once before feeding a frame's events
    void SetKey(Key key, bool down);
    // A key the game maps to nothing; it only counts for AnyKeyDown.
    void OtherKeyPressed() { _otherKeyPressed = true; }
    void SetPadConnected(bool connected) { _padConnected = connected; }
    void SetPadButton(PadButton b, bool down);
    void SetPadAxis(PadAxis a, float value) { _padAxes[static_cast<size_t>(a)] = value; }
    void PointerDown(int id, glm::vec2 position);
    void PointerMove(int id, glm::vec2 position);
    void PointerUp(int id, glm::vec2 position);
    void SetMouseButtonHeld(bool held);
    void SetDeviceAttitude(const glm::quat& q) { _attitude = q; }
    void SetAttitudeSensor(bool present) { _attitudeSensor = present; }
    void ReleaseAll();  // focus lost: nothing stays held

private:
    static size_t Index(Key k) { return static_cast<size_t>(k); }
    std::array<bool, static_cast<size_t>(Key::Count)> _keys{};
    std::array<bool, static_cast<size_t>(Key::Count)> _keysPressed{};
    std::array<bool, static_cast<size_t>(Key::Count)> _keysReleased{};
    std::array<bool, static_cast<size_t>(PadButton::Count)> _padButtons{};
    std::array<bool, static_cast<size_t>(PadButton::Count)> _padPressed{};
    bool _otherKeyPressed = false;
    bool _mousePressed = false;
    std::array<float, static_cast<size_t>(PadAxis::Count)> _padAxes{};
    bool _padConnected = false;
    bool _mouseHeld = false;
    std::vector<Pointer> _pointers;
    bool _attitudeEnabled = false;
    bool _attitudeSensor = false;
    glm::quat _attitude{1, 0, 0, 0};
};

}  // namespace engine
