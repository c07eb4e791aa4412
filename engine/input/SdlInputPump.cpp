/*
 * Drains SDL's event queue on each Pump() and writes what it finds into Input, handing window
 * matters (quit, resize, fullscreen) back in PumpResult. Mouse and touch positions are both
 * converted to drawable pixels with the origin at the bottom left; the mouse is pointer 0 and
 * fingers get ids from 1000. Open pads, the accelerometer and the finger slots live in Pads
 * between calls. After the events, UpdateAttitude() reads gravity and turns it into a tilt. Pump()
 * doesn't clear Input's edges, so BeginFrame() has to come first.
 */
#include "engine/input/SdlInputPump.h"

#include <cmath>
#include <vector>

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace engine {

namespace {

#ifdef __EMSCRIPTEN__
// Phones and tablets: desktop browsers offer the event too, but no sensor behind it.
EM_JS(int, PageHasMotionSensor, (), {
    return typeof DeviceMotionEvent !== 'undefined' && matchMedia('(pointer: coarse)').matches ? 1 : 0;
});
// Returns 0 until the page has stored a gravity reading, leaving out untouched. The pointer is a
// byte address, while HEAPF32 is indexed in 4-byte floats, hence the shift: address 1024 is
// element 256.
EM_JS(int, ReadPageGravity, (float* out), {
    Module.motionWanted = true;
    var g = Module.gravity;
    if (!g) return 0;
    HEAPF32[out >> 2] = g[0];
    HEAPF32[(out >> 2) + 1] = g[1];
    HEAPF32[(out >> 2) + 2] = g[2];
    return 1;
});
#endif

// Scancodes name physical positions, so W, A, S and D stay in the same place on any keyboard
// layout. Unlisted keys give Unknown, which Pump() reports through OtherKeyPressed().
Key FromScancode(SDL_Scancode s) {
    switch (s) {
        case SDL_SCANCODE_LEFT: return Key::Left;
        case SDL_SCANCODE_RIGHT: return Key::Right;
        case SDL_SCANCODE_UP: return Key::Up;
        case SDL_SCANCODE_DOWN: return Key::Down;
        case SDL_SCANCODE_W: return Key::W;
        case SDL_SCANCODE_A: return Key::A;
        case SDL_SCANCODE_S: return Key::S;
        case SDL_SCANCODE_D: return Key::D;
        case SDL_SCANCODE_Q: return Key::Q;
        case SDL_SCANCODE_E: return Key::E;
        case SDL_SCANCODE_R: return Key::R;
        case SDL_SCANCODE_F: return Key::F;
        case SDL_SCANCODE_C: return Key::C;
        case SDL_SCANCODE_SPACE: return Key::Space;
        case SDL_SCANCODE_ESCAPE: return Key::Escape;
        case SDL_SCANCODE_RETURN: return Key::Return;
        case SDL_SCANCODE_TAB: return Key::Tab;
        case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
        case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
        case SDL_SCANCODE_F1: return Key::F1;
        case SDL_SCANCODE_F2: return Key::F2;
        case SDL_SCANCODE_F3: return Key::F3;
        case SDL_SCANCODE_F4: return Key::F4;
        case SDL_SCANCODE_F10: return Key::F10;
        case SDL_SCANCODE_F11: return Key::F11;
        case SDL_SCANCODE_F12: return Key::F12;
        default: return Key::Unknown;
    }
}

// On false, out is left as it was, so the caller must test the result first.
bool PadButtonFrom(Uint8 b, PadButton& out) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: out = PadButton::South; return true;
        case SDL_CONTROLLER_BUTTON_B: out = PadButton::East; return true;
        case SDL_CONTROLLER_BUTTON_X: out = PadButton::West; return true;
        case SDL_CONTROLLER_BUTTON_Y: out = PadButton::North; return true;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: out = PadButton::LeftShoulder; return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: out = PadButton::RightShoulder; return true;
        case SDL_CONTROLLER_BUTTON_BACK: out = PadButton::Back; return true;
        case SDL_CONTROLLER_BUTTON_START: out = PadButton::Start; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: out = PadButton::DpadUp; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = PadButton::DpadDown; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = PadButton::DpadLeft; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = PadButton::DpadRight; return true;
        default: return false;
    }
}

bool PadAxisFrom(Uint8 a, PadAxis& out) {
    switch (a) {
        case SDL_CONTROLLER_AXIS_LEFTX: out = PadAxis::LeftX; return true;
        case SDL_CONTROLLER_AXIS_LEFTY: out = PadAxis::LeftY; return true;
        case SDL_CONTROLLER_AXIS_RIGHTX: out = PadAxis::RightX; return true;
        case SDL_CONTROLLER_AXIS_RIGHTY: out = PadAxis::RightY; return true;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: out = PadAxis::LeftTrigger; return true;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: out = PadAxis::RightTrigger; return true;
        default: return false;
    }
}

// Touch fingers get pointer ids after the mouse's 0.
constexpr int FirstFingerId = 1000;

}  // namespace

// SDL handles and touch bookkeeping kept between pumps. The unique_ptrs own the handles and close
// them through Closer.
struct SdlInputPump::Pads {
    struct Closer {
        void operator()(SDL_GameController* c) const { SDL_GameControllerClose(c); }
        void operator()(SDL_Sensor* s) const { SDL_SensorClose(s); }
    };
    // Open only while the game wants the attitude; accelerometerIndex remembers which device to
    // open, -1 for none.
    std::unique_ptr<SDL_Sensor, Closer> accelerometer;
    bool sensorTried = false;
    int accelerometerIndex = -1;
    std::vector<std::unique_ptr<SDL_GameController, Closer>> open;
    std::vector<SDL_FingerID> fingers;  // index + FirstFingerId is the pointer id

    // Finds the finger's slot, else takes a freed one (-1), else adds one. If fingers A and B hold
    // 1000 and 1001 and A lifts, a new finger C gets 1000 while B keeps 1001.
    int FingerPointer(SDL_FingerID f) {
        for (size_t i = 0; i < fingers.size(); ++i)
            if (fingers[i] == f) return FirstFingerId + static_cast<int>(i);
        for (size_t i = 0; i < fingers.size(); ++i)
            if (fingers[i] == -1) { fingers[i] = f; return FirstFingerId + static_cast<int>(i); }
        fingers.push_back(f);
        return FirstFingerId + static_cast<int>(fingers.size() - 1);
    }
    // The slot is marked free, not erased: erasing would shift later slots and change the ids of
    // fingers still down.
    void FreeFinger(SDL_FingerID f) {
        for (auto& x : fingers)
            if (x == f) x = -1;
    }
};

SdlInputPump::SdlInputPump() : _pads(std::make_unique<Pads>()) {
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    // Touch arrives as touch only: the mouse stays the mouse and fingers stay fingers.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
}

SdlInputPump::~SdlInputPump() {
    // Handles must close before their subsystem quits; left to the destruction of _pads, they
    // would close after it.
    _pads->open.clear();
    if (_pads->sensorTried) {
        _pads->accelerometer.reset();
        SDL_QuitSubSystem(SDL_INIT_SENSOR);
    }
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

PumpResult SdlInputPump::Pump(Input& input, glm::ivec2 windowSize, glm::ivec2 drawableSize) {
    PumpResult result;
    // Mouse events come in window units, which differ from drawable pixels on high-DPI screens.
    // With an 800x600 window and a 1600x1200 drawable, mouse (100, 50) becomes (200, 1100). A
    // zero-sized window falls back to scale 1 to avoid dividing by zero.
    const glm::vec2 scale = windowSize.x > 0 && windowSize.y > 0
                                ? glm::vec2(drawableSize) / glm::vec2(windowSize)
                                : glm::vec2(1.0f);
    auto toPixels = [&](float x, float y) {
        return glm::vec2(x * scale.x, static_cast<float>(drawableSize.y) - y * scale.y);
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: result.quitRequested = true; break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) result.resized = true;
                // Key-up events may go to another window from here on, so held input is let go now
                // or it would stick.
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input.ReleaseAll();
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                const bool down = e.type == SDL_KEYDOWN;
                // Repeats are ignored so that holding the keys toggles once. The key also carries
                // on below, so Alt+Return still reads as Return.
                if (down && !e.key.repeat &&
                    (e.key.keysym.scancode == SDL_SCANCODE_F11 ||
                     (e.key.keysym.scancode == SDL_SCANCODE_RETURN && (e.key.keysym.mod & KMOD_ALT))))
                    result.toggleFullscreen = true;
                const Key k = FromScancode(e.key.keysym.scancode);
                // Auto-repeat downs may pass: SetKey latches a press only when the key was up.
                if (k != Key::Unknown) input.SetKey(k, down);
                else if (down && !e.key.repeat) input.OtherKeyPressed();
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) input.PointerDown(0, toPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                input.SetMouseButtonHeld(true);
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT) input.PointerUp(0, toPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                // Held stays true while another button is down: the released button's bit is
                // masked out and the rest tested. Releasing right with left still down leaves
                // left's bit.
                input.SetMouseButtonHeld((SDL_GetMouseState(nullptr, nullptr) & ~SDL_BUTTON(e.button.button)) != 0);
                break;
            case SDL_MOUSEMOTION:
                input.PointerMove(0, toPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Touch coordinates are already 0..1 of the window, so they scale straight to the
                // drawable; y 0.25 on a height of 1200 becomes 900.
                const glm::vec2 p(e.tfinger.x * static_cast<float>(drawableSize.x),
                                  (1.0f - e.tfinger.y) * static_cast<float>(drawableSize.y));
                const int id = _pads->FingerPointer(e.tfinger.fingerId);
                if (e.type == SDL_FINGERDOWN) input.PointerDown(id, p);
                else if (e.type == SDL_FINGERMOTION) input.PointerMove(id, p);
                else {
                    input.PointerUp(id, p);
                    _pads->FreeFinger(e.tfinger.fingerId);
                }
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                // Here which is a device index; on removal it is an instance id, so the handler
                // below compares it with each joystick's instance id.
                if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) _pads->open.emplace_back(c);
                input.SetPadConnected(!_pads->open.empty());
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                std::erase_if(_pads->open, [&](const auto& c) {
                    return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c.get())) == e.cdevice.which;
                });
                input.SetPadConnected(!_pads->open.empty());
                // Axes are shared by all pads, so they are centred only when the last one goes;
                // otherwise a tilted stick's value would remain.
                if (_pads->open.empty())
                    for (int a = 0; a < static_cast<int>(PadAxis::Count); ++a) input.SetPadAxis(static_cast<PadAxis>(a), 0.0f);
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP: {
                PadButton b;
                if (PadButtonFrom(e.cbutton.button, b)) input.SetPadButton(b, e.type == SDL_CONTROLLERBUTTONDOWN);
                break;
            }
            case SDL_CONTROLLERAXISMOTION: {
                PadAxis a;
                if (PadAxisFrom(e.caxis.axis, a)) {
                    float v = static_cast<float>(e.caxis.value) / 32767.0f;
                    // The raw range is -32768..32767, so full negative lands just below -1.
                    if (v < -1.0f) v = -1.0f;
                    input.SetPadAxis(a, v);
                }
                break;
            }
            default: break;
        }
    }
    UpdateAttitude(input);
    return result;
}

// Each early return leaves the last attitude in Input as it was; only a fresh gravity reading
// replaces it.
void SdlInputPump::UpdateAttitude(Input& input) {
    float g[3] = {0, 0, 0};
#ifdef __EMSCRIPTEN__
    // The browser's motion sensor reaches SDL's web backend not at all: the page keeps the
    // latest gravity (web/shell.js), and asks for the sensor's permission once we want it.
    if (!_pads->sensorTried) {
        _pads->sensorTried = true;
        input.SetAttitudeSensor(PageHasMotionSensor());
    }
    // The attitude switch is tested first, so ReadPageGravity() doesn't mark motion as wanted
    // until the game asks for it.
    if (!input.AttitudeEnabled() || !ReadPageGravity(g)) return;
#else
    if (!_pads->sensorTried) {
        // Once, so the game can tell the player whether tilting can steer; the sensor is only
        // opened while the game asks for the attitude.
        _pads->sensorTried = true;
        if (SDL_InitSubSystem(SDL_INIT_SENSOR) == 0)
            for (int i = 0; i < SDL_NumSensors(); ++i)
                if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
                    _pads->accelerometerIndex = i;
                    break;
                }
        input.SetAttitudeSensor(_pads->accelerometerIndex >= 0);
    }
    if (!input.AttitudeEnabled()) {
        _pads->accelerometer.reset();
        return;
    }
    // A failed open leaves the pointer null, so it is tried again on the next pump.
    if (!_pads->accelerometer && _pads->accelerometerIndex >= 0)
        _pads->accelerometer.reset(SDL_SensorOpen(_pads->accelerometerIndex));
    if (!_pads->accelerometer) return;
    if (SDL_SensorGetData(_pads->accelerometer.get(), g, 3) != 0) return;
#endif
    // Gravity in the device's frame gives its tilt: roll about the screen's normal and pitch
    // about its long edge.
    const float roll = std::atan2(g[0], g[1]);
    const float pitch = std::atan2(-g[2], std::sqrt(g[0] * g[0] + g[1] * g[1]));
    // Roll is applied first, then pitch. Gravity (0, 9.8, 0) gives the identity, (7, 7, 0) a roll
    // of 45 degrees, and (0, 7, -7) a pitch of 45 degrees.
    input.SetDeviceAttitude(glm::angleAxis(pitch, glm::vec3(1, 0, 0)) * glm::angleAxis(roll, glm::vec3(0, 0, 1)));
}

}  // namespace engine
