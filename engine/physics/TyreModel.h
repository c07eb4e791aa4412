#pragma once
// One wheel's tyre and spin for one step, in the contact frame: forward along the rolling
// direction, lateral to the wheel's right. Pure math, no Bullet: the wheel collider feeds it
// what it measured and applies what it returns.

#include "engine/physics/FrictionCurve.h"

namespace engine {

namespace tyre {
// Slip ratios divide by at least this speed, so slip stays finite near standstill. m/s
constexpr float kSlipSpeedFloor = 1.0f;
// Below this contact speed the tyre holds with static friction (peak grip) instead of
// sliding along the curve; the hold fades out over kStaticFade above it. m/s
constexpr float kStaticSpeed = 0.3f;
constexpr float kStaticFade = 0.5f;
// An idle wheel (no brake, motor at most this) at standstill is held still. N·m
constexpr float kIdleTorque = 1.0f;
// Share of the contact's velocity that static friction removes per step. Below 1 so four
// wheels acting at once on a body whose inertia they do not see cannot overshoot. [0, 1]
constexpr float kStickRelax = 0.7f;
}  // namespace tyre

struct TyreInput {
    float dt = 0.02f;             // s [> 0]
    float forwardSpeed = 0.0f;    // m/s, contact velocity relative to the ground
    float lateralSpeed = 0.0f;    // m/s
    float forwardAccel = 0.0f;    // m/s², what gravity and applied forces will add this step
    float lateralAccel = 0.0f;    // m/s²
    float load = 0.0f;            // N, tyre normal load [>= 0]
    float sprungMass = 0.0f;      // kg, the body mass this wheel carries [> 0]
    float motorTorque = 0.0f;     // N·m
    float brakeTorque = 0.0f;     // N·m [>= 0]
    float radius = 0.35f;         // m [> 0]
    float inertia = 1.0f;         // kg·m² [> 0]
    float dampingRate = 0.0f;     // N·m·s/rad [>= 0]
    float rollingResistance = 0.0f;
    FrictionCurve forward;
    FrictionCurve sideways;
};

struct TyreOutput {
    float forwardForce = 0.0f;  // N on the body at the contact, along forward
    float lateralForce = 0.0f;  // N, along lateral
    float forwardSlip = 0.0f;   // (ω·r − v) / max(|v|, floor)
    float lateralSlip = 0.0f;   // lateral / max(|forward|, floor)
};

// Advances the wheel's spin `omega` (rad/s, positive rolling forward) over the step and
// returns the tyre forces. The total stays inside the friction ellipse of the two peaks.
TyreOutput SolveTyre(const TyreInput& in, float& omega);

// Spin of a wheel in the air: motor, brake and bearing losses only.
void SpinFreeWheel(float& omega, float motorTorque, float brakeTorque, float inertia,
                   float dampingRate, float dt);

}  // namespace engine
