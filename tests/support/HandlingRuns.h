#pragma once
// Handling figures from scripted runs: turning, braking, a slalom released, acceleration and
// top speed on the open field, and the chase camera's lag on the proving ground.

#include <vector>

#include "tests/support/DrivingCourse.h"

namespace test {

struct TurnRun {
    float degrees = 0.0f;    // heading change over the run
    float maxRoll = 0.0f;    // degrees of body roll
    float maxSlip = 0.0f;    // degrees between heading and travel
    float endSpeed = 0.0f;   // km/h
    bool spun = false;
};
// Full lock to the right from `kmh`, the cruise control holding the speed with the gas, or
// the gas held all the way.
TurnRun FullLock(Driver& d, float kmh, double seconds = 2.0, bool fullGas = false);

struct BrakeRun {
    float fromKmh = 0.0f;
    float metres = 0.0f;     // to a standstill
    float maxPitch = 0.0f;   // degrees of nose dive
};
BrakeRun BrakeFrom(Driver& d, float kmh);

struct SlalomRun {
    float headingAfter = 0.0f;  // degrees turned in the 3 s after letting go
    float maxSlip = 0.0f;       // degrees between heading and travel after letting go
    bool spun = false;
};
// Two full-lock swerves at `kmh`, then the steering let go with the gas still held.
SlalomRun SlalomRelease(Driver& d, float kmh);

struct SprintRun {
    float to60 = -1.0f;      // s; -1 never
    float to100 = -1.0f;
    float topSpeed = 0.0f;   // km/h within the run
    std::vector<float> shifts;  // km/h at each change up
};
// Full gas from rest on the open field for up to `seconds`.
SprintRun Sprint(Driver& d, double seconds = 60.0);

struct ChaseRun {
    float meanLag = 0.0f;    // m between the chase camera and where it is heading
    float maxLag = 0.0f;
    float peakJerk = 0.0f;   // m/s³, frame to frame, of the rendered camera
    float rmsJerk = 0.0f;
    float carSpeed = 0.0f;   // km/h
};
// Along the proving ground's approach at `kmh`, with the scene's own chase camera.
ChaseRun ChaseAt(Driver& d, float kmh);

}  // namespace test
