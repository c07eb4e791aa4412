#pragma once
// Feeds SDL's events (keyboard, mouse, touch, game controllers, window) and, while the game
// asks for it, the accelerometer's attitude into Input.
// The only input code that talks to SDL.

#include <memory>

#include "engine/input/Input.h"

namespace engine {

struct PumpResult {
    bool quitRequested = false;
    bool resized = false;
    bool toggleFullscreen = false;  // F11 or Alt+Return
};

class SdlInputPump {
public:
    SdlInputPump();
    ~SdlInputPump();
    SdlInputPump(const SdlInputPump&) = delete;
    SdlInputPump& operator=(const SdlInputPump&) = delete;

    // Drains SDL's queue into `input`. `windowSize` and `drawableSize` convert window
    // coordinates to drawable pixels with y up.
    PumpResult Pump(Input& input, glm::ivec2 windowSize, glm::ivec2 drawableSize);

private:
    void UpdateAttitude(Input& input);
    struct Pads;
    std::unique_ptr<Pads> _pads;
};

}  // namespace engine
