/*
 * Drives a four-wheeled test car through PhysicsWorld and checks rest, braking, speed, grip,
 * steering, suspension, bump stops and anti-roll bars. A driving run adds a ground, builds a
 * CarRig on it, sets motor, brake or steer values, steps the world at kDt and reads the car's pose
 * and speed or a WheelState. Values set on wheels stay in force until changed, while pushes
 * through AddForce have to be repeated before each step. The rig keeps a reference to its world,
 * so the world is declared first and outlives the car.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/physics/CarRig.h"
#include "tests/engine/physics/PhysicsTestWorld.h"

namespace {

using namespace engine;
using physics_test::CarRig;
using physics_test::CarRigOptions;
using physics_test::kDt;
using physics_test::Simulate;

constexpr float kKmh = 1.0f / 3.6f;  // m/s per km/h
// It is small but not zero, and the parked car test needs the car to fall asleep with it set.
constexpr float kNoTorque = 0.0001f;  // what the game sets for "no torque"

// A static slab tilted by `degrees` so that it rises along +z; returns the car's pose on it.
struct Ramp {
    glm::quat rotation;
    glm::vec3 carPosition;
};

// Turning by -degrees about x lifts the +z end: at 20 degrees, local +z becomes about (0, 0.34,
// 0.94). The slab is centred on the world origin, so the uphill direction is the rotated +z.
Ramp AddRamp(PhysicsWorld& world, float degrees) {
    Ramp r;
    r.rotation = glm::angleAxis(glm::radians(-degrees), glm::vec3(1, 0, 0));
    ColliderDesc slab;
    slab.shape = BoxShape{{20, 0.5f, 200}};
    slab.rotation = r.rotation;
    world.CreateCollider({}, slab);
    const glm::vec3 normal = r.rotation * glm::vec3(0, 1, 0);
    // Everything is measured along the slab's normal: 0.5 for half its thickness, the rig's rest
    // height, and 0.02 so the wheels start just clear.
    r.carPosition = normal * (0.5f + CarRig::RestHeight() + 0.02f);
    return r;
}

struct RestCase {
    const char* name;
    float rampDegrees;  // 0: flat ground
    float brake;        // N·m per wheel
};

// The last case expects the car to hold on a 20 degree slope with no brake at all, so holding
// still must not depend on brake torque.
TEST(WheelCollider, CarComesToRestWithoutCreepingOrJittering) {
    const RestCase cases[] = {
        {"flat, coasting", 0.0f, 0.0f},
        {"flat, handbrake", 0.0f, 1500.0f},
        {"20 degree ramp, handbrake", 20.0f, 1500.0f},
        {"20 degree ramp, coasting", 20.0f, 0.0f},
    };
    for (const RestCase& c : cases) {
        PhysicsWorld world;
        glm::vec3 start{0, CarRig::RestHeight() + 0.05f, 0};
        glm::quat rotation{1, 0, 0, 0};
        if (c.rampDegrees > 0.0f) {
            const Ramp ramp = AddRamp(world, c.rampDegrees);
            start = ramp.carPosition;
            rotation = ramp.rotation;
        } else {
            physics_test::AddFlatGround(world);
        }
        CarRig car(world, start, rotation);
        car.Drive(kNoTorque);
        car.Brake(c.brake);
        Simulate(world, 1.5f);  // drop onto the suspension and settle
        // Recorded only after the drop, so that the initial settling does not count as creep.
        const glm::vec3 settled = car.Position();
        float fastest = 0.0f;
        // The highest speed over all steps is kept, because a car jittering about one spot would
        // still pass the position check.
        Simulate(world, 10.0f, [&] { fastest = std::max(fastest, glm::length(world.LinearVelocity(car.Body()))); });
        EXPECT_LT(glm::length(car.Position() - settled), 0.01f) << c.name;
        EXPECT_LT(fastest, 0.02f) << c.name;
        // A dot product of 0.999 allows about 2.6 degrees between the car's up axis and the
        // surface normal.
        EXPECT_GT(glm::dot(car.Up(), rotation * glm::vec3(0, 1, 0)), 0.999f) << c.name;
        for (WheelId w : car.Wheels()) EXPECT_TRUE(world.GetWheelState(w).isGrounded) << c.name;
    }
}

TEST(WheelCollider, ParkedCarSleepsAndMotorTorqueWakesIt) {
    PhysicsWorld world;
    physics_test::AddFlatGround(world);
    CarRig car(world, {0, CarRig::RestHeight(), 0});
    car.Drive(kNoTorque);
    Simulate(world, 5.0f);
    ASSERT_TRUE(world.IsSleeping(car.Body()));
    car.Steer(20.0f);  // steering alone does not wake it
    Simulate(world, 0.5f);
    EXPECT_TRUE(world.IsSleeping(car.Body()));
    car.Drive(400.0f);
    Simulate(world, 1.0f);
    EXPECT_FALSE(world.IsSleeping(car.Body()));
    // Four wheels at 400 N·m on a 0.35 m radius push with about 4570 N, or 3.5 m/s² for 1300 kg,
    // so 1 m/s is an easy bound.
    EXPECT_GT(car.ForwardSpeed(), 1.0f);
}

TEST(WheelCollider, SuspensionSettlesAtItsTargetPositionUnderTheCarsWeight) {
    PhysicsWorld world;
    physics_test::AddFlatGround(world);
    CarRig car(world, {0, CarRig::RestHeight() + 0.1f, 0});
    Simulate(world, 3.0f);
    const WheelSettings& s = *world.GetWheelSettings(car.Wheels()[0]);
    float totalMass = 0.0f;
    for (WheelId w : car.Wheels()) {
        const WheelState st = world.GetWheelState(w);
        // Compression counts from full droop. It is the counterpart of the (1 - targetPosition)
        // share of the travel that RestHeight adds, and the two sum to suspensionDistance.
        EXPECT_NEAR(st.compression, s.targetPosition * s.suspensionDistance, 0.01f);
        totalMass += st.sprungMass;
        EXPECT_NEAR(st.hitPoint.y, 0.0f, 1e-3f);
        EXPECT_NEAR(st.position.y, s.radius, 0.01f);  // the wheel touches the ground
    }
    // The four wheels together must carry the whole mass of the car, however it is split between
    // them.
    EXPECT_NEAR(totalMass, 1300.0f, 0.5f);
    EXPECT_NEAR(car.Position().y, CarRig::RestHeight(), 0.01f);
}

struct BrakeCase {
    float brake;        // N·m per wheel
    float stiffness;
    float maxSeconds;   // to a stop from 50 km/h
    float maxDistance;  // m
};

TEST(WheelCollider, BrakesToAStopFrom50KmhAndStaysStopped) {
    const BrakeCase cases[] = {
        {1100.0f, 1.8f, 2.5f, 20.0f},
        {5200.0f, 1.8f, 2.5f, 20.0f},  // locks the wheels and skids on 0.9 g
        {1500.0f, 0.6f, 6.0f, 40.0f},  // slippery tyres lock and skid on 0.3 g
    };
    for (const BrakeCase& c : cases) {
        PhysicsWorld world;
        physics_test::AddFlatGround(world);
        CarRigOptions options;
        options.stiffness = c.stiffness;
        CarRig car(world, {0, CarRig::RestHeight(), 0}, {1, 0, 0, 0}, options);
        car.Drive(600.0f);
        // Reaches 50 km/h, about 13.9 m/s, under its own power. The cap of 2000 steps is 40 s, so
        // a car that cannot get there fails the ASSERT instead of looping on.
        for (int i = 0; i < 2000 && car.ForwardSpeed() < 50.0f * kKmh; ++i) world.Step(kDt);
        ASSERT_GE(car.ForwardSpeed(), 50.0f * kKmh) << c.brake;
        car.Drive(kNoTorque);
        car.Brake(c.brake);
        const float startZ = car.Position().z;
        float t = 0.0f;
        // The stop counts from 0.05 m/s, and the 10 s cap ends the loop for a car that never
        // stops.
        while (car.ForwardSpeed() > 0.05f && t < 10.0f) {
            world.Step(kDt);
            t += kDt;
        }
        // From 13.9 m/s, skidding at 0.9 g takes about 1.6 s and 11 m, and at 0.3 g about 4.7 s
        // and 33 m; the limits in the table sit a little above these.
        EXPECT_LT(t, c.maxSeconds) << c.brake;
        EXPECT_LT(car.Position().z - startZ, c.maxDistance) << c.brake;
        EXPECT_GT(car.Position().z - startZ, 5.0f) << c.brake;  // a car, not a wall
        const glm::vec3 stopped = car.Position();
        Simulate(world, 3.0f);
        // The brake is still applied here, so this checks that it holds the car without creeping
        // or pushing it backwards.
        EXPECT_LT(glm::length(car.Position() - stopped), 0.02f) << c.brake;
        EXPECT_NEAR(world.GetWheelState(car.Wheels()[0]).rpm, 0.0f, 1.0f) << c.brake;
    }
}

TEST(WheelCollider, NegativeTorqueReversesInAStraightLine) {
    PhysicsWorld world;
    physics_test::AddFlatGround(world);
    CarRig car(world, {0, CarRig::RestHeight(), 0});
    car.Drive(-600.0f);
    Simulate(world, 3.0f);
    EXPECT_LT(car.ForwardSpeed(), -5.0f);
    EXPECT_LT(car.Position().z, -5.0f);
    EXPECT_NEAR(car.Position().x, 0.0f, 0.1f);
    EXPECT_LT(std::fabs(car.SidewaysSpeed()), 0.1f);
    // At -5 m/s a 0.35 m wheel turns at about -136 rpm, so this bound agrees with the speed check
    // above.
    for (WheelId w : car.Wheels()) EXPECT_LT(world.GetWheelState(w).rpm, -100.0f);
}

struct TopSpeedCase {
    float torque;  // N·m per wheel in top gear
    float lo, hi;  // km/h
};

// Top speed is where drive force equals the rig's drag of 2.3 · v². For 175 N·m the force is 4 ·
// 175 / 0.35 = 2000 N, giving 29.5 m/s or 106 km/h. For 650 N·m it is about 7430 N, giving 205
// km/h. The ranges bracket both, leaving room for the wheels' own losses.
TEST(WheelCollider, TopSpeedsOfTheGamesEnginesAreBelievable) {
    // Top gear drives 0.5 × motorTorque × 0.25 per wheel: 175 N·m for the weakest engine,
    // 650 N·m for the strongest.
    const TopSpeedCase cases[] = {{175.0f, 85.0f, 130.0f}, {650.0f, 170.0f, 240.0f}};
    for (const TopSpeedCase& c : cases) {
        PhysicsWorld world;
        physics_test::AddFlatGround(world);
        CarRig car(world, {0, CarRig::RestHeight(), 0});
        car.Drive(c.torque);
        Simulate(world, 60.0f, [&] {
            // Added before every step because a continuous force lasts one step only. At 100 km/h
            // it is 700 N along the car's own down axis.
            world.AddForce(car.Body(), -car.Up() * (car.ForwardSpeed() * 3.6f * 7.0f));  // the game's downforce
        });
        const float kmh = car.ForwardSpeed() * 3.6f;
        EXPECT_GT(kmh, c.lo) << c.torque;
        EXPECT_LT(kmh, c.hi) << c.torque;
        EXPECT_GT(car.Up().y, 0.99f) << c.torque;
    }
}

TEST(WheelCollider, FirstGearAndBoostAccelerateHard) {
    PhysicsWorld world;
    physics_test::AddFlatGround(world);
    CarRig car(world, {0, CarRig::RestHeight(), 0});
    // This is about 744 N·m per wheel, or 8500 N in all at the tyre radius.
    car.Drive(2.125f * 1400.0f * 0.25f);  // first gear, weakest engine
    float t = 0.0f;
    while (car.ForwardSpeed() < 100.0f * kKmh && t < 30.0f) {
        world.AddForce(car.Body(), car.Forward() * 5000.0f);  // boost
        world.Step(kDt);
        t += kDt;
    }
    EXPECT_LT(t, 12.0f);
    // Together with the boost, about 13500 N on 1300 kg would reach 100 km/h in 2.7 s without
    // drag, so a time under 2 s would mean force from nowhere.
    EXPECT_GT(t, 2.0f);
    EXPECT_GT(car.Up().y, 0.98f);
}

TEST(WheelCollider, ClimbsA20DegreeRamp) {
    PhysicsWorld world;
    const Ramp ramp = AddRamp(world, 20.0f);
    CarRig car(world, ramp.carPosition, ramp.rotation);
    Simulate(world, 0.5f);
    const glm::vec3 start = car.Position();
    // About 8000 N of drive against roughly 4360 N of weight along the slope leaves enough to
    // accelerate uphill.
    car.Drive(700.0f);
    Simulate(world, 6.0f);
    const glm::vec3 uphill = ramp.rotation * glm::vec3(0, 0, 1);
    // Progress is projected on the uphill direction, so sliding sideways or backwards does not
    // count.
    EXPECT_GT(glm::dot(car.Position() - start, uphill), 15.0f);
    EXPECT_GT(car.ForwardSpeed(), 3.0f);
    EXPECT_GT(glm::dot(car.Up(), ramp.rotation * glm::vec3(0, 1, 0)), 0.99f);
}

TEST(WheelCollider, LowStiffnessSlidesAndHighStiffnessGrips) {
    struct Case {
        float stiffness;
        bool slides;
    };
    for (const Case c : {Case{0.3f, true}, Case{3.0f, false}}) {
        PhysicsWorld world;
        physics_test::AddFlatGround(world);
        CarRigOptions options;
        options.stiffness = c.stiffness;
        CarRig car(world, {0, CarRig::RestHeight(), 0}, {1, 0, 0, 0}, options);
        car.Drive(kNoTorque);
        Simulate(world, 1.0f);
        // Taken after a second of settling, so only the movement under the sideways push is
        // measured.
        const glm::vec3 start = car.Position();
        // Half a g sideways: more than 0.3 of grip holds, less than 3.
        Simulate(world, 2.0f, [&] { world.AddForce(car.Body(), {0.5f * 9.81f, 0, 0}, ForceMode::Acceleration); });
        const float moved = car.Position().x - start.x;
        // With no grip at all the push would move the car 0.5 · 4.9 · 2² = 9.8 m. Acceleration
        // mode makes this independent of the car's mass.
        if (c.slides) EXPECT_GT(moved, 2.0f) << c.stiffness;
        else EXPECT_LT(moved, 0.03f) << c.stiffness;
    }
}

TEST(WheelCollider, SteeringTurnsTheCarAndGripSetsHowTight) {
    // Gains speed in a straight line for 3 s, then steers for 2 s with less torque. The result is
    // the heading in radians: zero along +z, positive towards +x.
    auto headingChange = [](float stiffness) {
        PhysicsWorld world;
        physics_test::AddFlatGround(world);
        CarRigOptions options;
        options.stiffness = stiffness;
        CarRig car(world, {0, CarRig::RestHeight(), 0}, {1, 0, 0, 0}, options);
        car.Drive(400.0f);
        Simulate(world, 3.0f);
        car.Drive(150.0f);
        car.Steer(15.0f);  // positive steers right, towards +x
        Simulate(world, 2.0f);
        const glm::vec3 f = car.Forward();
        EXPECT_GT(car.Up().y, 0.95f);
        return std::atan2(f.x, f.z);
    };
    const float grip = headingChange(3.0f);
    const float slippery = headingChange(0.3f);
    EXPECT_GT(grip, glm::radians(45.0f));
    // Both runs get the same torque and steering, so a smaller heading change on slippery tyres
    // comes from grip alone.
    EXPECT_LT(slippery, grip * 0.7f);
}

TEST(WheelCollider, DrivesOverRoughTerrainWithoutFlippingOrSinking) {
    PhysicsWorld world;
    ColliderDesc terrain;
    terrain.shape = physics_test::MakeHeightfield(256, 1.0f, 0.4f, 0.06f);
    terrain.position = {-128, 0, -128};
    terrain.owner = 1;
    world.CreateCollider({}, terrain);
    RaycastHit ground;
    // The height of the bumpy field at the start point is not known in advance, so a ray finds it
    // before the car is placed.
    ASSERT_TRUE(world.Raycast({0, 20, -100}, {0, -1, 0}, 50.0f, ground));
    CarRig car(world, ground.point + glm::vec3(0, CarRig::RestHeight() + 0.3f, 0));
    car.Drive(300.0f);
    float lowestUp = 1.0f, worstSink = 0.0f;
    int grounded = 0, samples = 0;
    Simulate(world, 10.0f, [&] {
        lowestUp = std::min(lowestUp, car.Up().y);
        // `samples` grows by four per step, once per wheel, so the sine advances 0.2 rad per step
        // and the steering swings through a full cycle in about 0.6 s.
        car.Steer(5.0f * std::sin(static_cast<float>(samples) * 0.05f));
        for (WheelId w : car.Wheels()) {
            const WheelState st = world.GetWheelState(w);
            RaycastHit below;
            // The ray starts 5 m above the wheel centre to begin clear of the surface, and skips
            // the car's own body so that it finds the terrain. A positive result below means that
            // the wheel's bottom, 0.35 m under its centre, is beneath the ground.
            if (world.Raycast(st.position + glm::vec3(0, 5, 0), {0, -1, 0}, 20.0f, below,
                              {.includeTriggers = false, .ignoreBody = car.Body()}))
                worstSink = std::max(worstSink, below.point.y - (st.position.y - 0.35f));
            grounded += st.isGrounded ? 1 : 0;
            ++samples;
        }
    });
    EXPECT_GT(lowestUp, 0.8f);
    EXPECT_LT(worstSink, 0.1f);  // a wheel's bottom is never far below the surface under it
    // Ten seconds give 500 steps and 2000 wheel samples, of which fewer than 200 may be in the
    // air.
    EXPECT_GT(static_cast<float>(grounded) / static_cast<float>(samples), 0.9f);
    EXPECT_GT(car.Position().z, -20.0f);  // made 80 m of progress
}

TEST(WheelCollider, PoseFollowsSuspensionSteerAndSpin) {
    PhysicsWorld world;
    physics_test::AddFlatGround(world);
    CarRig car(world, {0, CarRig::RestHeight(), 0});
    Simulate(world, 1.0f);
    // Index 1 is the front right wheel, hence the positive x offset of 0.85 and z of 1.35 expected
    // below.
    const WheelId front = car.Wheels()[1];
    world.SetSteerAngle(front, 30.0f);
    // Read without a step in between, so the pose has to show the new steering angle at once.
    const WheelState st = world.GetWheelState(front);
    const glm::vec3 wheelForward = st.rotation * glm::vec3(0, 0, 1);
    // Steered right; spin is still about zero at rest.
    EXPECT_NEAR(std::atan2(wheelForward.x, wheelForward.z), glm::radians(30.0f), 0.05f);
    EXPECT_NEAR(st.position.x, 0.85f, 1e-3f);
    EXPECT_NEAR(st.position.z, 1.35f, 1e-3f);

    car.Drive(300.0f);
    Simulate(world, 1.0f);
    EXPECT_GT(world.GetWheelState(car.Wheels()[0]).rpm, 10.0f);
    // Speed over ground matches the wheel's surface speed.
    const float surface = world.GetWheelState(car.Wheels()[2]).rpm / 60.0f * 2.0f * 3.14159265f * 0.35f;
    // A rear wheel is used because the front right one is still steered. For scale, 60 rpm on a
    // 0.35 m wheel is 2.2 m/s.
    EXPECT_NEAR(surface, car.ForwardSpeed(), 0.3f);
}

TEST(WheelCollider, SettingsOutOfRangeAreRefusedWithTheField) {
    PhysicsWorld world;
    const BodyId body = world.CreateBody({}).id;
    WheelSettings s;
    s.targetPosition = 1.5f;
    const auto r = world.CreateWheel(body, s);
    EXPECT_FALSE(r.Ok());
    EXPECT_NE(r.error.find("targetPosition"), std::string::npos);
    // Back to the defaults, so that the bad targetPosition cannot be what the next message is
    // about.
    s = {};
    s.forwardFriction.asymptoteSlip = 0.1f;
    EXPECT_NE(world.CreateWheel(body, s).error.find("forwardFriction"), std::string::npos);
}

}  // namespace

// Every wheel of the rig with one setting changed.
template <class Change>
void ChangeWheels(PhysicsWorld& world, const CarRig& car, Change change) {
    for (WheelId w : car.Wheels()) {
        // Edits a copy and writes it back, so the wheel's other settings stay as the rig set them.
        // A failed ASSERT returns from this helper only; the calling test goes on with the
        // remaining wheels unchanged.
        WheelSettings s = *world.GetWheelSettings(w);
        change(s);
        ASSERT_TRUE(world.SetWheelSettings(w, s).Ok());
    }
}

TEST(WheelCollider, AStifferBumpStopHoldsAHardLandingOffTheGround) {
    // Dropped from 2.5 m, as off the proving ground's ramp: the springs alone cannot take it.
    float lowest[3] = {};
    const float stops[3] = {1.0f, 10.0f, 40.0f};
    for (int i = 0; i < 3; ++i) {
        PhysicsWorld world;
        physics_test::AddFlatGround(world);
        CarRig car(world, {0, CarRig::RestHeight() + 2.5f, 0});
        ChangeWheels(world, car, [&](WheelSettings& s) { s.bumpStop = stops[i]; });
        lowest[i] = car.Position().y;
        // The lowest point falls between the landing and the rebound, so it is tracked before each
        // step; the final position only shows that the car settled.
        Simulate(world, 2.0f, [&] { lowest[i] = std::min(lowest[i], car.Position().y); });
        EXPECT_NEAR(car.Position().y, CarRig::RestHeight(), 0.02f) << "bump stop " << stops[i] << " did not settle";
    }
    // The order must be strict: each stiffer stop has to keep the body higher than the one before.
    EXPECT_LT(lowest[0], lowest[1]);
    EXPECT_LT(lowest[1], lowest[2]);
    // Fully compressed, the body's origin sits a wheel radius over the mount above the ground;
    // the stiff stop lets it sink only a few centimetres past that.
    const float fullyCompressed = -CarRigOptions{}.mountHeight + CarRigOptions{}.wheelRadius;
    // Fully compressed is 0.1 + 0.35 = 0.45, so the limit is 0.39. The body box reaches 0.3 below
    // its origin, which keeps it about 0.09 clear of the flat ground.
    EXPECT_GT(lowest[2], fullyCompressed - 0.06f);
}

TEST(WheelCollider, AntiRollBarsLevelTheBodyInATurnAndLeaveItAloneAtRest) {
    struct Run {
        float restHeight;
        float roll;  // degrees, at the end of a steady turn
    };
    // Runs the same turn with the given bar stiffness and returns the settled height and the final
    // roll, so the two runs differ in nothing else.
    auto drive = [](float antiRoll) {
        PhysicsWorld world;
        physics_test::AddFlatGround(world);
        CarRig car(world, {0, CarRig::RestHeight() + 0.02f, 0});
        ChangeWheels(world, car, [&](WheelSettings& s) {
            s.antiRoll = antiRoll;
            s.forceAppPointDistance = 0.0f;  // the most lean the rig can show
        });
        Simulate(world, 2.0f);
        Run run{car.Position().y, 0.0f};
        // The speed is set directly, which avoids a run-up that could end differently in the two
        // runs.
        world.SetLinearVelocity(car.Body(), car.Forward() * (50.0f * kKmh));
        car.Steer(12.0f);
        // Switches between drive and coasting around 50 km/h, so both cars corner at a similar
        // speed and their lean can be compared.
        Simulate(world, 3.0f, [&] { car.Drive(car.ForwardSpeed() < 50.0f * kKmh ? 300.0f : kNoTorque); });
        // The height of the car's right axis is the sine of its roll. The clamp keeps a value
        // rounded just past 1 from making asin return NaN.
        run.roll = glm::degrees(std::asin(std::clamp(car.Right().y, -1.0f, 1.0f)));
        return run;
    };
    const Run free = drive(0.0f), barred = drive(30000.0f);
    EXPECT_NEAR(free.restHeight, barred.restHeight, 0.005f) << "level at rest, the bars carry nothing";
    EXPECT_GT(std::fabs(free.roll), 0.5f) << "the rig did not lean at all";
    EXPECT_LT(std::fabs(barred.roll), std::fabs(free.roll) * 0.8f);
    // A positive product means that both runs lean to the same side; a bar that overcorrected
    // would make it negative.
    EXPECT_GT(free.roll * barred.roll, 0.0f) << "the bars turned the lean over";
}
