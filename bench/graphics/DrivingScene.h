#pragma once
// The proving ground with a car driving, as both graphics benchmarks run it.

#include <string>

#include "app/Services.h"
#include "engine/core/Scene.h"

namespace bench {

// Opens the proving ground on `services` with the Sedan, the given quality level (0..4) and
// chase camera ("Tps", "Right", "Left"); the desktop controls are switched off so the
// benchmark's own inputs stand. Returns nullptr with a message in `error` on failure.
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
