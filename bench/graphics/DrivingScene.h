#pragma once
// A scene opened the way the game opens it for a benchmark, and the proving ground with a
// car driving, as both graphics benchmarks run it.

#include <string>

#include "app/Services.h"
#include "engine/core/Scene.h"
#include "game/common/Enums.h"

namespace bench {

// Builds and activates `sceneName` with `car` at `quality` (0..4) and chase camera `camera`
// ("Tps", "Right", "Left"); the desktop controls are switched off so the benchmark's own
// inputs stand. Returns nullptr with a message in `error` on failure.
engine::Scene* OpenScene(app::Services& services, const std::string& sceneName, game::Vehicles car, int quality,
                         const std::string& camera, std::string& error);

// OpenScene of the proving ground with the Sedan.
engine::Scene* OpenDrivingScene(app::Services& services, int quality, const std::string& camera, std::string& error);

// Holds the gas down the road past the start gate, then turns right into a lasting circle over
// the rough ground beside it, so every run sees the same mix of road, props and terrain.
class Driver {
public:
    void Step(const engine::Scene& scene);

private:
    bool _turning = false;
};

}  // namespace bench
