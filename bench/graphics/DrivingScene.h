#pragma once
// The proving ground with a car driving in a wide curve, as both graphics benchmarks run it.

#include <string>

#include "app/Services.h"
#include "engine/core/Scene.h"

namespace bench {

// Opens the proving ground on `services` with the Sedan, the given quality level (0..4) and
// chase camera ("Tps", "Right", "Left"); the desktop controls are switched off so the
// benchmark's own inputs stand. Returns nullptr with a message in `error` on failure.
engine::Scene* OpenDrivingScene(app::Services& services, int quality, const std::string& camera, std::string& error);

// Holds the gas with a little steering, so the car keeps moving through the scene.
void DriveInputs();

}  // namespace bench
