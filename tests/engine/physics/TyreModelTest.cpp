/*
 * Tests the friction curve and the tyre solver as plain functions, without a physics world. Each
 * solver test starts from one common wheel setup, changes a few inputs and calls SolveTyre, which
 * returns forces and slip and updates the wheel's spin in place. The expected values come from
 * physical limits: grip, torque over radius, and speeds that must not change sign.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/physics/FrictionCurve.h"
#include "engine/physics/TyreModel.h"

namespace {

using namespace engine;

// The curve climbs to 1 at slip 0.4, falls to 0.5 at slip 0.8 and stays there. Only the size of
// the slip counts, so -0.3 and 0.3 give the same value.
TEST(FrictionCurve, RisesToTheExtremumFallsToTheAsymptoteAndStaysFlat) {
    const FrictionCurve c{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
    EXPECT_EQ(c.Evaluate(0.0f), 0.0f);
    EXPECT_NEAR(c.Evaluate(0.4f), 1.0f, 1e-6f);
    EXPECT_NEAR(c.Evaluate(0.8f), 0.5f, 1e-6f);
    EXPECT_NEAR(c.Evaluate(5.0f), 0.5f, 1e-6f);
    EXPECT_EQ(c.Evaluate(-0.3f), c.Evaluate(0.3f));
    float last = 0.0f;
    for (float s = 0.01f; s <= 0.4f; s += 0.01f) {
        EXPECT_GT(c.Evaluate(s), last);
        last = c.Evaluate(s);
    }
    for (float s = 0.41f; s <= 0.8f; s += 0.01f) {
        EXPECT_LE(c.Evaluate(s), last + 1e-6f);
        last = c.Evaluate(s);
    }
    // Smooth at the peak: no kink either side.
    EXPECT_NEAR(c.Evaluate(0.39f), c.Evaluate(0.41f), 1e-3f);
}

// One wheel carries a quarter of a 1300 kg car: 325 kg, whose weight is close to the 3200 N load.
TyreInput Base() {
    TyreInput in;
    in.load = 3200.0f;
    in.sprungMass = 325.0f;
    in.inertia = 1.225f;
    in.dampingRate = 0.25f;
    in.forward = DefaultForwardFriction();
    in.sideways = DefaultSidewaysFriction();
    in.forward.stiffness = in.sideways.stiffness = 1.8f;
    return in;
}

// Each force is divided by its own peak, so the squares must sum to at most 1 however the two
// directions share the grip. The fixed seed repeats the same 2000 cases, mixing coasting, driving
// and braking wheels.
TEST(TyreModel, ForcesStayInsideTheFrictionEllipse) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> speed(-40.0f, 40.0f), torque(-3000.0f, 3000.0f), spin(-150.0f, 150.0f),
        brake(0.0f, 6000.0f), accel(-10.0f, 10.0f);
    for (int i = 0; i < 2000; ++i) {
        TyreInput in = Base();
        in.rollingResistance = 0.0f;
        in.forwardSpeed = speed(rng);
        in.lateralSpeed = speed(rng) * 0.3f;
        in.forwardAccel = accel(rng);
        in.lateralAccel = accel(rng);
        in.motorTorque = i % 3 == 0 ? 0.0f : torque(rng);
        in.brakeTorque = i % 4 == 0 ? brake(rng) : 0.0f;
        float omega = spin(rng);
        const TyreOutput out = SolveTyre(in, omega);
        const float ex = out.forwardForce / (in.forward.PeakGrip() * in.load);
        const float ey = out.lateralForce / (in.sideways.PeakGrip() * in.load);
        ASSERT_LE(ex * ex + ey * ey, 1.0f + 1e-4f) << "case " << i;
        ASSERT_TRUE(std::isfinite(omega));
    }
}

TEST(TyreModel, StaticFrictionStopsWithoutOvershootAndHoldsAgainstGravity) {
    TyreInput in = Base();
    in.forwardSpeed = 0.1f;
    in.lateralSpeed = -0.2f;
    in.forwardAccel = -3.3f;  // 20 degree slope
    float omega = 0.0f;
    const TyreOutput out = SolveTyre(in, omega);
    // Applies the returned force for one step, as a body would. The speed must shrink but not
    // cross zero, otherwise a parked car would jitter back and forth.
    const float vx = in.forwardSpeed + (out.forwardForce / in.sprungMass + in.forwardAccel) * in.dt;
    const float vy = in.lateralSpeed + (out.lateralForce / in.sprungMass) * in.dt;
    EXPECT_GE(vx, 0.0f);
    EXPECT_LT(vx, in.forwardSpeed);
    EXPECT_LE(vy, 0.0f);
    EXPECT_GT(vy, in.lateralSpeed);
}

TEST(TyreModel, LockedBrakeSlidesAtTheAsymptoteAndRollingBrakeMatchesItsTorque) {
    TyreInput in = Base();
    in.forwardSpeed = 20.0f;
    in.brakeTorque = 10000.0f;  // more than the tyre can hold: locks
    float omega = 20.0f / in.radius;
    TyreOutput out = SolveTyre(in, omega);
    EXPECT_EQ(omega, 0.0f);
    EXPECT_NEAR(out.forwardForce, -in.forward.asymptoteValue * 1.8f * in.load, 1.0f);

    in.brakeTorque = 1000.0f;  // less: rolls, the brake sets the force
    // The locked wheel left the spin at zero, so it is set back to free rolling before the lighter
    // brake is tried.
    omega = 20.0f / in.radius;
    out = SolveTyre(in, omega);
    EXPECT_NEAR(out.forwardForce, -1000.0f / in.radius, 1.0f);
    EXPECT_NEAR(omega, 20.0f / in.radius, 1e-3f);
}

// Rolling resistance and damping are off, so at steady spin the road force has only the motor
// torque to balance: 350 divided by the radius. Slip must stay below the curve's peak, where more
// slip still gives more force.
TEST(TyreModel, DriveTorqueIsPassedToTheRoadUpToGrip) {
    TyreInput in = Base();
    in.forwardSpeed = 10.0f;
    in.motorTorque = 350.0f;
    in.rollingResistance = 0.0f;
    in.dampingRate = 0.0f;
    float omega = 10.0f / in.radius;
    // Let the spin settle on its slip.
    TyreOutput out;
    for (int i = 0; i < 50; ++i) out = SolveTyre(in, omega);
    EXPECT_NEAR(out.forwardForce, 350.0f / in.radius, 20.0f);
    EXPECT_GT(out.forwardSlip, 0.0f);
    EXPECT_LT(out.forwardSlip, in.forward.extremumSlip);

    in.motorTorque = 5000.0f;  // far past grip: the wheel spins up
    const float before = omega;
    // Spin carries over between calls, so the torque that the road cannot take keeps speeding up
    // the wheel while the force stays capped at peak grip.
    for (int i = 0; i < 20; ++i) out = SolveTyre(in, omega);
    EXPECT_GT(omega, before * 2.0f);
    EXPECT_LE(out.forwardForce, in.forward.PeakGrip() * in.load + 1.0f);
}

}  // namespace
