#pragma once
#include <cstdint>

namespace engine {

// Clock of the running app. The loop writes it; everyone else reads it (and the time scale
// and targets may be set by game code).
struct Time {
    float deltaTime = 0.0f;          // s, this frame, scaled by timeScale
    float unscaledDeltaTime = 0.0f;  // s, this frame
    float fixedDeltaTime = 0.02f;    // s, one physics step [> 0]
    float timeScale = 1.0f;          // 0 pauses game time [>= 0]
    // Something covers the whole app (an advert): game time and game sound stand still,
    // whatever timeScale says, until it is cleared.
    bool suspended = false;
    float maximumDeltaTime = 1.0f / 3.0f;  // s, a longer frame is cut to this
    int maxFixedStepsPerFrame = 8;   // physics steps run in one frame at most [>= 1]
    double time = 0.0;               // s of scaled time since start-up
    double unscaledTime = 0.0;       // s of unscaled frame time since start-up
    double fixedTime = 0.0;          // s of physics time since start-up
    // s since start-up by the app's clock: wall clock with a window, the sum of the fixed
    // frame times headless (so scripted runs are deterministic).
    double realtimeSinceStartup = 0.0;
    uint64_t frameCount = 0;         // frames completed before this one
    bool inFixedStep = false;
    bool inFrame = false;            // between the start and the end of RunFrame
};

}  // namespace engine
