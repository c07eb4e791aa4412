/*
 * Drives cars on the proving ground and compares what the physics does with each car's own
 * settings. The player's controls are static members of Vehicle, so a test sets them, advances
 * time and then reads the car. Steps moves the physics on by single steps, Run by seconds, and
 * RunFrames by whole frames, which the panel, light and engine pitch checks rely on. Many expected
 * values come from the car's fields rather than fixed numbers, so retuning a car leaves those
 * checks valid; the plain speed thresholds are the exception.
 */
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/ParticleEffect.h"
#include "engine/prefs/PrefsStore.h"
#include "tests/game/vehicle/ProvingGround.h"
#include "tests/support/DrivingCourse.h"

using game::DamageType;
using game::Vehicle;
using game::Vehicles;
using ProvingGround = test::ProvingGround;

TEST_F(ProvingGround, ACarAtRestStaysPut) {
    Vehicle& car = Open(Vehicles::Hatchback, 2.0);
    const glm::vec3 start = car.GetTransform().Position();
    Run(5.0);
    // Two centimetres of drift over five seconds is allowed, so a slow creep on the springs fails
    // while the suspension's last settling passes.
    EXPECT_LT(glm::length(car.GetTransform().Position() - start), 0.02f);
    EXPECT_NEAR(car.speed, 0.0f, 0.1f);
    EXPECT_TRUE(car.IsGrounded());
}

TEST_F(ProvingGround, FullGasClimbsThroughTheGearsByTheEngineSpeed) {
    // Top gear comes at well over 100 km/h: on the open field, where there is room for it.
    Vehicle& car = test::OpenFlatField(app, Vehicles::Sedan);
    Vehicle::Gas = true;
    int lastGear = car.currentGear;
    std::vector<int> seen{lastGear};
    // At most 2400 frames, which is 40 s at 60 frames a second. The loop also ends when gear 4 is
    // in, so running out of time shows up below as a last gear other than 4.
    for (int frame = 0; frame < 60 * 40 && lastGear < 4; ++frame) {
        app.RunFrames(1);
        const auto& w = car.Wheels();
        const int gear = car.currentGear;
        // The engine speed is worked out with the gear in force before this frame's shift.
        const float expectedRpm = (w[0]->Rpm() + w[1]->Rpm()) * 0.5f * car.GearRatio(lastGear) * 10.0f;
        // The tolerance is relative with a small fixed part, since a purely relative one would
        // shrink to nothing near standstill. At 6000 it allows about 0.6.
        EXPECT_NEAR(car.engineRpm, expectedRpm, std::fabs(expectedRpm) * 1e-4f + 1e-3f) << "frame " << frame;
        // The engine speed read here still belongs to the old gear, so it is the value that caused
        // the shift.
        if (gear > lastGear) {
            EXPECT_GE(car.engineRpm, 6000.0f) << "shifted up below 6000 at frame " << frame;
        }
        if (gear < lastGear) {
            EXPECT_LE(car.engineRpm, 1500.0f) << "shifted down above 1500 at frame " << frame;
        }
        // Only changes are recorded, so one shift down anywhere makes the list unsorted.
        if (gear != lastGear) seen.push_back(gear);
        lastGear = gear;
    }
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end())) << "gears went back down under full gas";
    EXPECT_EQ(seen.front(), 0);
    EXPECT_EQ(seen.back(), 4) << "the car did not reach top gear";
    EXPECT_GT(car.speed, 50.0f);
}

TEST_F(ProvingGround, BrakingWhileRollingForwardStopsThenReverses) {
    Vehicle& car = Open(Vehicles::Hatchback);
    Vehicle::Gas = true;
    Run(2.5);
    // Without real speed the braking phase would prove nothing, so the test stops here if the car
    // is too slow.
    ASSERT_GT(car.speed, 25.0f);
    Vehicle::Gas = false;
    Vehicle::Brake = true;
    // A single step is enough for the pedals to reach the wheels. Under braking the motor torque
    // is a tiny positive number rather than zero, and the check pins that value.
    Steps(1);
    for (auto* w : car.Wheels()) {
        EXPECT_FLOAT_EQ(w->BrakeTorque(), car.brakeForce);
        EXPECT_FLOAT_EQ(w->MotorTorque(), 0.0001f);
    }
    float slowest = car.speed;
    // The loop ends near standstill or after 400 steps, and the lowest speed seen decides whether
    // the brakes worked. The brake stays held afterwards, which is what turns the stop into
    // reversing.
    for (int i = 0; i < 400 && car.speed > 0.5f; ++i) {
        Steps(1);
        slowest = std::min(slowest, car.speed);
    }
    EXPECT_LT(slowest, 4.0f) << "the brakes did not stop the car";
    Run(3.0);
    EXPECT_LT(car.speed, -5.0f) << "held brake below 4 km/h drives backwards";
}

TEST_F(ProvingGround, GasAndBrakeTogetherGiveNoThrottle) {
    Vehicle& car = Open(Vehicles::Hatchback);
    Vehicle::Gas = Vehicle::Brake = true;
    Steps(3);
    EXPECT_FLOAT_EQ(car.throttle, 0.0f);
}

TEST_F(ProvingGround, ButtonSteeringRampsAndReleasesAtOnce) {
    // The preference goes in before the car is opened, so the car comes up with button steering.
    app.Services().prefs->SetString("SteeringType", "Button");
    Vehicle& car = Open(Vehicles::Hatchback, 0.2);
    Vehicle::HorizontalInput = 1.0f;
    // The input grows by 0.075 a step: step 13 gives 0.975, and step 14 would give 1.05 but is
    // capped at 1.
    for (int step = 1; step <= 14; ++step) {
        Steps(1);
        EXPECT_NEAR(car.RealHorizontalInput(), std::min(0.075f * static_cast<float>(step), 1.0f), 1e-5f) << step;
    }
    EXPECT_FLOAT_EQ(car.RealHorizontalInput(), 1.0f);
    EXPECT_FLOAT_EQ(car.steering, car.steerAngle);
    // From 1.0 one step towards the other side gives 0.925. Letting go is different: the next
    // check expects 0 after a single step, whatever was left.
    Vehicle::HorizontalInput = -1.0f;
    Steps(1);
    EXPECT_NEAR(car.RealHorizontalInput(), 0.925f, 1e-5f) << "switching sides walks down, no jump";
    Vehicle::HorizontalInput = 0.0f;
    Steps(1);
    EXPECT_FLOAT_EQ(car.RealHorizontalInput(), 0.0f);
}

TEST_F(ProvingGround, WheelSteeringPassesTheInputThrough) {
    Vehicle& car = Open(Vehicles::Hatchback, 0.2);
    // No steering preference is set in this test, so this also pins the wheel as the default.
    ASSERT_EQ(car.SteeringType(), game::SteeringTypes::Wheel);
    Vehicle::HorizontalInput = 0.37f;
    Steps(1);
    EXPECT_FLOAT_EQ(car.RealHorizontalInput(), 0.37f);
    // The angle after the first step is the base for the second. The target is 0.37 * 30 = 11.1
    // degrees, so a wheel at 2.775 would move by a quarter of 8.325 and reach about 4.856.
    const float before = car.Wheels()[0]->SteerAngle();
    Steps(1);
    // The steering wheels close a quarter of the gap each step.
    EXPECT_NEAR(car.Wheels()[0]->SteerAngle(), before + (0.37f * 30.0f - before) * 0.25f, 1e-4f);
}

TEST_F(ProvingGround, BoostPushesAndDrainsByTheStep) {
    Vehicle& car = Open(Vehicles::KnightRider);
    const float full = car.boost;
    ASSERT_FLOAT_EQ(full, car.maxBoost);
    Vehicle::Gas = true;
    Run(1.0);
    const float plainSpeed = car.speed;
    Vehicle::BoostParam = true;
    Steps(10);
    // Boost is counted in seconds: each step it is held takes one fixed time step from it.
    EXPECT_NEAR(car.boost, full - 10 * app.App().time.fixedDeltaTime, 1e-4f);
    EXPECT_TRUE(car.BoostSource()->IsPlaying());
    Run(1.0);
    EXPECT_GT(car.speed - plainSpeed, 10.0f);

    // Nearly empty: one more push, then effects and sound stop.
    car.boost = 0.01f;
    Steps(1);
    EXPECT_FLOAT_EQ(car.boost, 0.0f);
    // The step that empties the boost still pushes; the following one finds nothing left and ends
    // the sound and particles.
    Steps(1);
    EXPECT_FALSE(car.BoostSource()->IsPlaying());
    for (const auto& p : car.boostParticles) EXPECT_FALSE(p->IsPlaying());
}

TEST_F(ProvingGround, BoostRefillsOnlyWhileNotHeld) {
    Vehicle& car = Open(Vehicles::KnightRider);
    car.boost = 0.0f;
    // Holding the button on an empty tank must block the refill, otherwise the boost would flicker
    // between a little and nothing.
    Vehicle::BoostParam = true;
    Run(1.0);
    EXPECT_FLOAT_EQ(car.boost, 0.0f);
    Vehicle::BoostParam = false;
    Run(2.0);
    EXPECT_NEAR(car.boost, 2.0f * car.boostRegen, 0.02f);
}

TEST_F(ProvingGround, SpeedPressesTheCarDown) {
    Vehicle& car = Open(Vehicles::Sedan);
    // Adds up what the wheel springs carry at this moment, so extra load on the body shows as a
    // larger sum.
    auto load = [&car] {
        float sum = 0.0f;
        for (auto* w : car.Wheels()) sum += w->State().sprungForce;
        return sum;
    };
    float atRest = 0.0f;
    // Each sample adds a twenty-fifth of itself, which leaves the average over 25 steps in atRest.
    for (int i = 0; i < 25; ++i) {
        Steps(1);
        atRest += load() / 25.0f;
    }
    Vehicle::Gas = true;
    Run(3.0);
    // Averaged over half a second of steady driving, so the springs' swing cancels out.
    float moving = 0.0f, speed = 0.0f;
    for (int i = 0; i < 25; ++i) {
        Steps(1);
        moving += load() / 25.0f;
        speed += car.speed / 25.0f;
    }
    // The extra load should be speed times downforce, with the speed as the car reports it, in
    // km/h. At 80 the expected gain is 80 times the factor, and 30 percent either way is accepted.
    EXPECT_NEAR(moving - atRest, speed * car.downforce, speed * car.downforce * 0.3f) << "speed " << speed;
}

TEST_F(ProvingGround, AirPitchTurnsTheCarOnlyOffTheGround) {
    Vehicle& car = Open(Vehicles::Hatchback);
    const glm::quat before = car.GetTransform().Rotation();
    Vehicle::RotationInput = 1.0f;
    Steps(10);
    // The absolute value is needed because a quaternion and its negative are the same rotation.
    // The dot product is the cosine of half the angle, so this limit lets through about half a
    // degree.
    EXPECT_GT(std::fabs(glm::dot(before, car.GetTransform().Rotation())), 0.99999f) << "grounded: no pitch";

    car.Body()->Teleport({0, 30, 0}, glm::quat(1, 0, 0, 0));
    car.Body()->SetVelocity(glm::vec3(0.0f));
    app.RunFrames(1, app.App().time.fixedDeltaTime);  // a new frame: the ground test runs again
    ASSERT_FALSE(car.IsGrounded());
    const glm::vec3 forward0 = car.GetTransform().Forward();
    Steps(10);
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN,
    // hence the clamp.
    const float turned = glm::degrees(std::acos(std::clamp(glm::dot(forward0, car.GetTransform().Forward()), -1.0f, 1.0f)));
    // The car pitches at 65 degrees a second, so ten steps of 0.02 s would turn it by 13 degrees.
    EXPECT_NEAR(turned, 10 * 65.0f * app.App().time.fixedDeltaTime, 1.0f);
    EXPECT_LT(car.GetTransform().Forward().y, forward0.y) << "positive input tips the nose down";
}

TEST_F(ProvingGround, JumpStartsItsCooldownEvenInTheAir) {
    Vehicle& car = Open(Vehicles::KnightRider);
    ASSERT_EQ(car.GetVehicleType(), game::VehicleType::KnightRider);
    EXPECT_TRUE(car.CanUseSkill());
    // Before the first use the timer reads as minus the time passed, so zero or less means the
    // skill is ready.
    EXPECT_FLOAT_EQ(car.SkillTimer(), -car.Timer() + 0.0f);
    car.UseSkill();
    // The jump sets the body's velocity at once; no step is run between the call and this check.
    EXPECT_NEAR(car.Body()->Velocity().y, car.skillPower, 0.5f);
    EXPECT_FALSE(car.CanUseSkill());
    EXPECT_NEAR(car.SkillTimer(), car.skillCooldown, 1e-4f);

    Run(car.skillCooldown + 0.1);
    car.Body()->Teleport({0, 30, 0}, glm::quat(1, 0, 0, 0));
    car.Body()->SetVelocity(glm::vec3(0.0f));
    // The ground test runs with a frame, so without this one the car would still count as standing
    // and would jump.
    app.RunFrames(1, app.App().time.fixedDeltaTime);
    ASSERT_TRUE(car.CanUseSkill());
    // Read after the frame above, because gravity has already given the car some downward speed.
    const float vy = car.Body()->Velocity().y;
    car.UseSkill();
    EXPECT_NEAR(car.Body()->Velocity().y, vy, 1e-4f) << "no jump in the air";
    EXPECT_FALSE(car.CanUseSkill()) << "but the cooldown started";
}

TEST_F(ProvingGround, HealSkillCapsAtTheMaxima) {
    Vehicle& car = Open(Vehicles::Fustang);
    ASSERT_EQ(car.GetVehicleType(), game::VehicleType::OldSedanVip);
    // Health lacks only 5, so the heal must hit its cap, while the fuel gap of 100 is wide enough
    // to show the exact gain. That works while skillPower / 3 is at most 100.
    car.health = car.maxHealth - 5.0f;
    car.fuel = car.maxFuel - 100.0f;
    car.UseSkill();
    EXPECT_FLOAT_EQ(car.health, car.maxHealth);
    EXPECT_NEAR(car.fuel, car.maxFuel - 100.0f + car.skillPower / 3.0f, 1e-3f);
}

TEST_F(ProvingGround, FuelBurnsOnlyWhenDrivingAtTheGasOrIdleRate) {
    Vehicle& car = Open(Vehicles::Pickup);
    const float dt = app.App().time.fixedDeltaTime;
    float before = car.fuel;
    Steps(50);
    EXPECT_NEAR(before - car.fuel, 50 * dt * car.idlingFuelConsumption, 1e-3f) << "idling at rest";
    Vehicle::Gas = true;
    before = car.fuel;
    Steps(50);
    EXPECT_NEAR(before - car.fuel, 50 * dt * car.gasFuelConsumption, 1e-3f);
    // Rolling backwards with nothing held is the brake case: coasting burns nothing.
    Vehicle::Gas = false;
    car.Body()->SetVelocity(-car.GetTransform().Forward() * 5.0f);
    // One step lets the car take in its new speed of about -18 km/h before the fuel level is
    // noted.
    Steps(1);
    before = car.fuel;
    Steps(5);
    EXPECT_LT(car.speed, -4.0f);
    EXPECT_FLOAT_EQ(car.fuel, before);
}

TEST_F(ProvingGround, AStoppedCarLocksItsWheelsAndShowsGameOverOncePerStop) {
    Vehicle& car = Open(Vehicles::Hatchback);
    engine::SceneObject* panel = app.Active()->Find("Canvas/GameOver");
    ASSERT_NE(panel, nullptr);
    ASSERT_FALSE(panel->ActiveSelf());
    Vehicle::Gas = true;
    Run(0.5);
    car.health = 0.0f;
    std::vector<float> torques;
    // Noted before the step that discovers the empty health, to show that this step leaves the
    // wheels as they were.
    for (auto* w : car.Wheels()) torques.push_back(w->MotorTorque());
    Steps(1);
    EXPECT_TRUE(car.Handbrake());
    for (size_t i = 0; i < torques.size(); ++i) {
        EXPECT_FLOAT_EQ(car.Wheels()[i]->MotorTorque(), torques[i]) << "unchanged for one step";
        EXPECT_FLOAT_EQ(car.Wheels()[i]->BrakeTorque(), 0.0f);
    }
    // The first step only sets the handbrake; the second one acts on it and puts the full brake
    // force on the wheels.
    Steps(1);
    for (auto* w : car.Wheels()) EXPECT_FLOAT_EQ(w->BrakeTorque(), car.brakeForce);
    app.RunFrames(1);
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_EQ(car.EngineSource()->Clip(), car.stopping);
    for (const auto& p : car.gasParticles) EXPECT_FLOAT_EQ(p->EmissionRate(), 0.0f);

    // Refuelled and repaired, it drives again; stopping again shows the panel again.
    panel->SetActive(false);
    car.AddHeal(car.MaxHeal());
    car.AddFuel(car.MaxFuel());
    // The handbrake is off as soon as the calls return, with no physics step in between.
    EXPECT_FALSE(car.Handbrake());
    Run(3.0);  // the stopping sound ends, the running sound comes back
    EXPECT_EQ(car.EngineSource()->Clip(), car.rolling);
    EXPECT_FALSE(panel->ActiveSelf());
    // An empty tank is enough to stop the car, even with full health.
    car.fuel = 0.0f;
    Run(0.2);
    EXPECT_TRUE(panel->ActiveSelf());
}

TEST_F(ProvingGround, DrivingIntoTheWallBouncesBackAndHurtsByTheChangeOfSpeed) {
    Vehicle& car = Open(Vehicles::Hatchback);
    // The wall's centre is at z 40, so the car gets roughly 18 m to build up speed.
    Place(car, {-25, 0.7f, 22});
    Vehicle::Gas = true;
    float atImpact = 0.0f;
    bool bounced = false;
    const float startHealth = car.health;
    for (int i = 0; i < 400 && !bounced; ++i) {
        const float before = car.speed;
        Steps(1);
        // lastSpeed stays zero until a crash stores the speed of impact in it, which makes it the
        // sign that the wall was hit.
        if (car.lastSpeed != 0.0f) {
            bounced = true;
            atImpact = car.lastSpeed;
            // The bounce throws the car backwards at 3.5 m/s, whatever speed it came in with.
            EXPECT_NEAR(glm::dot(car.Body()->Velocity(), car.GetTransform().Forward()), -3.5f, 0.3f);
            (void)before;
        }
    }
    ASSERT_TRUE(bounced) << "never reached the wall";
    EXPECT_GT(atImpact, 25.0f);
    Vehicle::Gas = false;
    Steps(5);
    // Damage is the change of speed across the crash, less the durability.
    const float expected = std::max(std::fabs(-3.5f * 3.6f - atImpact) - car.durability, 0.0f);
    // An impact at 40 km/h changes the speed from 40 to -12.6, which is 52.6, and durability comes
    // off that. The loss cannot exceed the health there was, hence the minimum.
    EXPECT_NEAR(startHealth - car.health, std::min(expected, startHealth), 4.0f);
}

// One hit: the raw damage and its kind, then the health it should leave and whether the damage
// sound should play.
struct HitCase {
    float damage;
    DamageType type;
    float healthAfter;
    bool sound;
};

// With a durability of 150, a hit of 100 costs nothing and one of 400 costs 250, leaving 750. A
// wall hit of 0 still makes its sound, while a negative one is ignored altogether.
TEST_F(ProvingGround, HitsAreReducedByDurability) {
    Vehicle& car = Open(Vehicles::Hatchback, 0.2);
    const HitCase cases[] = {
        {100, DamageType::Entity, 1000, false},
        {400, DamageType::Wall, 750, true},
        {0, DamageType::Wall, 1000, true},
        {-5, DamageType::Wall, 1000, false},
    };
    for (const HitCase& c : cases) {
        car.durability = 150.0f;
        car.maxHealth = car.health = 1000.0f;
        // Silenced before each case, so a sound still playing from the one before cannot count.
        car.DamageSource()->Stop();
        car.Hit(c.damage, c.type);
        EXPECT_FLOAT_EQ(car.health, c.healthAfter) << c.damage;
        EXPECT_EQ(car.DamageSource()->IsPlaying(), c.sound) << c.damage;
    }
    car.health = 100.0f;
    // Durability is still 150 from the last case, so 400 gets through against a health of 100.
    car.Hit(550.0f, DamageType::Entity);
    EXPECT_FLOAT_EQ(car.health, 0.0f) << "never below 0";
}

TEST_F(ProvingGround, BrakeLightsBrightenWhileBraking) {
    Vehicle& car = Open(Vehicles::Sedan, 0.2);
    ASSERT_EQ(car.BrakeLights().size(), 2u);
    for (auto* l : car.BrakeLights()) {
        EXPECT_EQ(l->Type(), engine::LightType::Point);
        EXPECT_NE(l->Object().Name().find("Brake"), std::string::npos);
    }
    Vehicle::Brake = true;
    app.RunFrames(1);
    // The lights have two levels, 5 while braking and 2 otherwise, so they are never expected to
    // go dark.
    for (auto* l : car.BrakeLights()) EXPECT_FLOAT_EQ(l->Intensity(), 5.0f);
    Vehicle::Brake = false;
    app.RunFrames(1);
    for (auto* l : car.BrakeLights()) EXPECT_FLOAT_EQ(l->Intensity(), 2.0f);
}

TEST_F(ProvingGround, EnginePitchFollowsTheEngineSpeed) {
    Vehicle& car = Open(Vehicles::Sedan);
    Vehicle::Gas = true;
    for (int i = 0; i < 120; ++i) {
        app.RunFrames(1);
        // Pitch rises from 1 at standstill to 2 at 6000 and stays there: 3000 gives 1.5, and 7000
        // still gives 2.
        const float expected = std::min(std::fabs(car.engineRpm / 6000.0f) + 1.0f, 2.0f);
        ASSERT_NEAR(car.EngineSource()->Pitch(), expected, 1e-4f);
    }
}
