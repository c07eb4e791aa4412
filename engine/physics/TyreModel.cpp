#include "engine/physics/TyreModel.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

float Sign(float v) { return v < 0.0f ? -1.0f : 1.0f; }

// Brake torque reduces |omega| and never reverses it.
void ApplyBrake(float& omega, float brakeTorque, float inertia, float dt) {
    if (brakeTorque <= 0.0f) return;
    const float drop = brakeTorque * dt / inertia;
    omega = std::fabs(omega) <= drop ? 0.0f : omega - Sign(omega) * drop;
}

}  // namespace

void SpinFreeWheel(float& omega, float motorTorque, float brakeTorque, float inertia,
                   float dampingRate, float dt) {
    omega += (motorTorque - dampingRate * omega) * dt / inertia;
    ApplyBrake(omega, brakeTorque, inertia, dt);
}

TyreOutput SolveTyre(const TyreInput& in, float& omega) {
    using namespace tyre;
    TyreOutput out;
    const float dt = in.dt;
    const float r = in.radius;
    const float m = std::max(in.sprungMass, 1e-3f);
    const float load = std::max(in.load, 0.0f);
    const float vx = in.forwardSpeed;
    const float vy = in.lateralSpeed;
    const float speed = std::sqrt(vx * vx + vy * vy);
    // 1 at standstill, 0 once moving: how much static friction replaces the curve.
    const float hold = 1.0f - std::clamp((speed - kStaticSpeed) / kStaticFade, 0.0f, 1.0f);
    const float peakX = in.forward.PeakGrip() * load;
    const float peakY = in.sideways.PeakGrip() * load;
    const float slipSpeed = std::max(std::fabs(vx), kSlipSpeedFloor);

    // Force that would stop the contact this step, gravity and applied forces included.
    const float stickX = -m * (kStickRelax * vx / dt + in.forwardAccel);
    const float stickY = -m * (kStickRelax * vy / dt + in.lateralAccel);

    // Lateral: the curve on the slip, never more than stops the sideways motion.
    out.lateralSlip = vy / slipSpeed;
    float limitY = in.sideways.Evaluate(out.lateralSlip) * in.sideways.stiffness * load;
    limitY = std::max(limitY, hold * peakY);
    float fy = std::clamp(stickY, -limitY, limitY);

    // Longitudinal, three regimes.
    const bool braking = in.brakeTorque > 0.0f && in.brakeTorque >= std::fabs(in.motorTorque);
    const bool idle = !braking && std::fabs(in.motorTorque) <= kIdleTorque && in.brakeTorque <= 0.0f;
    float fx = 0.0f;
    bool rollsWithRoad = false;  // spin follows the road after the forces are known
    bool dynamicSpin = false;
    if (braking) {
        // Quasi-static brake: a wheel whose brake can hold more than the tyre grips locks and
        // skids; otherwise it rolls and the brake sets the force.
        const float brakeLimit = in.brakeTorque / r;
        float limitX;
        if (brakeLimit >= peakX) {
            limitX = in.forward.Evaluate(1.0f) * in.forward.stiffness * load;
            limitX = std::max(limitX, hold * peakX);
            omega = 0.0f;
        } else {
            limitX = brakeLimit;
            rollsWithRoad = true;
        }
        fx = std::clamp(stickX, -limitX, limitX);
        out.forwardSlip = omega == 0.0f && speed > kStaticSpeed ? -Sign(vx) : 0.0f;
    } else if (idle && speed < kStaticSpeed) {
        // Parked: nothing drives, nothing rolls.
        fx = std::clamp(stickX, -peakX, peakX);
        rollsWithRoad = true;
    } else {
        SpinFreeWheel(omega, in.motorTorque, in.brakeTorque, in.inertia, in.dampingRate, dt);
        const float slipVelocity = omega * r - vx;
        out.forwardSlip = slipVelocity / slipSpeed;
        const float curve = in.forward.Evaluate(out.forwardSlip) * in.forward.stiffness * load;
        // No more than brings wheel and road to the same speed within the step.
        const float equalise = std::fabs(slipVelocity) / (dt * (r * r / in.inertia + 1.0f / m));
        fx = Sign(slipVelocity) * std::min(curve, equalise);
        dynamicSpin = true;
    }

    // Friction ellipse of the two peaks.
    if (peakX > 0.0f && peakY > 0.0f) {
        const float ex = fx / peakX;
        const float ey = fy / peakY;
        const float e = ex * ex + ey * ey;
        if (e > 1.0f) {
            const float scale = 1.0f / std::sqrt(e);
            fx *= scale;
            fy *= scale;
        }
    } else {
        fx = 0.0f;
        fy = 0.0f;
    }

    if (dynamicSpin) {
        omega -= fx * r * dt / in.inertia;
        // Rolling resistance acts on the body only while it rolls.
        const float rolling = std::min(in.rollingResistance * load, m * std::fabs(vx) / dt);
        fx -= Sign(vx) * rolling;
    } else if (rollsWithRoad) {
        omega = vx / r;
    }

    out.forwardForce = fx;
    out.lateralForce = fy;
    return out;
}

}  // namespace engine
