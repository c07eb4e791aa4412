/*
 * Drives a car through scripted manoeuvres and reduces what it did, frame by frame, to a few
 * figures per run. The turning, braking and slalom runs first bring the car to speed with
 * ArriveAt, while the sprint starts from rest and the camera run launches directly. Inputs are
 * static members of Vehicle, shared by all these runs and kept until something changes them, which
 * is why the runs let go of pedals before returning. The scene has to be open with the car already
 * in it.
 */
#include "tests/support/HandlingRuns.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsComponents.h"

namespace test {

namespace {

constexpr float kDegrees = 180.0f / std::numbers::pi_v<float>;
constexpr double kPi = std::numbers::pi;

// Height of the unit right vector gives the angle: a y of 0.5 reads as 30 degrees. The clamp keeps
// rounding just past 1 from making asin return NaN.
float Roll(const game::Vehicle& car) { return std::asin(std::clamp(car.GetTransform().Right().y, -1.0f, 1.0f)) * kDegrees; }
float Pitch(const game::Vehicle& car) { return std::asin(std::clamp(car.GetTransform().Forward().y, -1.0f, 1.0f)) * kDegrees; }

// Degrees between where the car points and where it is going, flat.
float SlipAngle(const game::Vehicle& car) {
    const glm::vec3 v = car.Body()->Velocity();
    const glm::vec3 f = car.GetTransform().Forward();
    const glm::vec2 vf(v.x, v.z), ff(f.x, f.z);
    // Below 1 m/s, or with the nose pointing almost straight up or down, there is no usable flat
    // direction, and normalizing a zero vector would give NaN.
    if (glm::length(vf) < 1.0f || glm::length(ff) < 1e-3f) return 0.0f;
    const float c = glm::dot(glm::normalize(vf), glm::normalize(ff));
    return std::acos(std::clamp(c, -1.0f, 1.0f)) * kDegrees;
}

// Launches at a little over `kmh` and coasts down to it, so the wheels have come up to speed.
void ArriveAt(Driver& d, const glm::vec3& at, float kmh) {
    d.Launch(at, 0.0f, kmh + 3.0f);
    game::Vehicle::Gas = false;
    game::Vehicle::Brake = false;
    d.Frames(1);  // the car's speed is read in its physics step
    // At most 600 frames, 10 s, so a car that does not slow down cannot hang the run.
    for (int i = 0; i < 600 && d.Speed() > kmh; ++i) d.Frames(1);
}

}  // namespace

TurnRun FullLock(Driver& d, float kmh, double seconds, bool fullGas) {
    TurnRun run;
    ArriveAt(d, {0.0f, 0.0f, -1500.0f}, kmh);
    const float start = d.Heading();
    for (double t = 0.0; t < seconds; t += Driver::kFrame) {
        // A target of 1000 km/h stays out of reach, so the cruise control keeps the gas on.
        d.CruiseFrame(fullGas ? 1000.0f : kmh, 1.0f);
        run.maxSlip = std::max(run.maxSlip, SlipAngle(d.Car()));
        run.maxRoll = std::max(run.maxRoll, std::fabs(Roll(d.Car())));
    }
    run.degrees = d.Heading() - start;
    run.endSpeed = d.Speed();
    run.spun = run.maxSlip > 35.0f;
    game::Vehicle::Gas = false;
    game::Vehicle::HorizontalInput = 0.0f;
    return run;
}

BrakeRun BrakeFrom(Driver& d, float kmh) {
    BrakeRun run;
    ArriveAt(d, {0.0f, 0.0f, -1500.0f}, kmh);
    run.fromKmh = d.Speed();
    const glm::vec3 from = d.Position();
    game::Vehicle::Gas = false;
    game::Vehicle::Brake = true;
    // The brake case holds down to 4 km/h; below that the brake button reverses, so the run
    // ends at the first standstill.
    for (int i = 0; i < 60 * 20 && d.Speed() > 0.5f; ++i) {
        d.Frames(1);
        // Nose down is a negative pitch, hence the sign; a car that never dives leaves 0.
        run.maxPitch = std::max(run.maxPitch, -Pitch(d.Car()));
    }
    game::Vehicle::Brake = false;
    const glm::vec3 to = d.Position();
    run.metres = glm::length(glm::vec2(to.x - from.x, to.z - from.z));
    return run;
}

SlalomRun SlalomRelease(Driver& d, float kmh) {
    SlalomRun run;
    ArriveAt(d, {0.0f, 0.0f, -1500.0f}, kmh);
    const double period = 2.0;
    // Two sine periods in 4 s: steering peaks at 1 at 0.5 s, at -1 at 1.5 s, and is back near 0 at
    // release.
    for (double t = 0.0; t < 2.0 * period; t += Driver::kFrame)
        d.CruiseFrame(kmh, static_cast<float>(std::sin(2.0 * kPi * t / period)));
    const float released = d.Heading();
    for (double t = 0.0; t < 3.0; t += Driver::kFrame) {
        d.CruiseFrame(kmh, 0.0f);
        run.maxSlip = std::max(run.maxSlip, SlipAngle(d.Car()));
    }
    run.headingAfter = d.Heading() - released;
    run.spun = run.maxSlip > 35.0f || std::fabs(run.headingAfter) > 45.0f;
    game::Vehicle::Gas = false;
    return run;
}

SprintRun Sprint(Driver& d, double seconds) {
    SprintRun run;
    d.Launch({0.0f, 0.0f, -1900.0f}, 0.0f, 0.0f);
    game::Vehicle& car = d.Car();
    game::Vehicle::Gas = false;
    d.Frames(30);  // settle at rest
    const glm::vec3 line = d.Position();
    // Read after settling, so gear changes made while coming to rest are not logged as shifts.
    int gear = car.currentGear;
    float best = 0.0f;
    double bestAt = 0.0;
    for (double t = 0.0; t < seconds; t += Driver::kFrame) {
        game::Vehicle::Gas = true;
        const glm::vec3 p = d.Position();
        // Steers back towards the starting x in proportion to the drift: 2 m off gives 0.2, and
        // from 3 m on it is capped at 0.3.
        game::Vehicle::HorizontalInput = std::clamp(-0.1f * (p.x - line.x), -0.3f, 0.3f);
        d.Frames(1);
        const float v = car.speed;
        if (run.to60 < 0.0f && v >= 60.0f) run.to60 = static_cast<float>(t);
        if (run.to100 < 0.0f && v >= 100.0f) run.to100 = static_cast<float>(t);
        if (car.currentGear > gear) run.shifts.push_back(v);
        gear = car.currentGear;
        // Gains of 0.2 km/h or less do not count, so slow creep or jitter near top speed cannot
        // keep restarting the 6 s wait below.
        if (v > best + 0.2f) {
            best = v;
            bestAt = t;
        }
        if (t - bestAt > 6.0) break;  // no longer gaining
    }
    run.topSpeed = best;
    game::Vehicle::Gas = false;
    game::Vehicle::HorizontalInput = 0.0f;
    return run;
}

ChaseRun ChaseAt(Driver& d, float kmh) {
    ChaseRun run;
    engine::Scene& scene = d.Car().Object().GetScene();
    std::vector<engine::CameraBrain*> brains;
    scene.FindAll(brains);
    // Without a brain the car still drives, but the lag and jerk figures stay 0.
    engine::CameraBrain* brain = brains.empty() ? nullptr : brains.front();
    const glm::vec3 start(0.0f, 0.0f, -100.0f);
    d.Launch(start, 0.0f, kmh);
    d.Cruise(kmh, 2.0, [] { return false; }, 0.0f);
    std::vector<glm::vec3> rendered;
    double sumLag = 0.0;
    int n = 0;
    for (double t = 0.0; t < 2.0; t += Driver::kFrame) {
        d.CruiseFrame(kmh, 0.0f);
        engine::VirtualCamera* cam = brain ? brain->Active() : nullptr;
        if (!cam) continue;
        const engine::Transform& car = d.Car().GetTransform();
        glm::vec3 f = car.Forward();
        // Flattened so that only the car's yaw turns the offset; body pitch and roll do not move
        // the wanted point.
        f.y = 0.0f;
        const glm::quat yaw = engine::LookRotation(glm::normalize(f));
        const glm::vec3 want = car.Position() + yaw * cam->followOffset;
        const float lag = glm::length(cam->GetTransform().Position() - want);
        sumLag += lag;
        run.maxLag = std::max(run.maxLag, lag);
        ++n;
        rendered.push_back(brain->GetTransform().Position());
    }
    run.meanLag = n ? static_cast<float>(sumLag / n) : 0.0f;
    run.carSpeed = d.Speed();
    const double dt3 = Driver::kFrame * Driver::kFrame * Driver::kFrame;
    double sum2 = 0.0;
    int m = 0;
    for (size_t i = 3; i < rendered.size(); ++i) {
        // Third difference of position, which over dt cubed is jerk. Positions 0, 1, 8, 27 give 27
        // - 24 + 3 - 0 = 6, while steady speed or constant acceleration gives 0. It needs four
        // samples, so the loop starts at 3.
        const glm::vec3 j = rendered[i] - 3.0f * rendered[i - 1] + 3.0f * rendered[i - 2] - rendered[i - 3];
        const double jerk = glm::length(j) / dt3;
        run.peakJerk = std::max(run.peakJerk, static_cast<float>(jerk));
        sum2 += jerk * jerk;
        ++m;
    }
    run.rmsJerk = m ? static_cast<float>(std::sqrt(sum2 / m)) : 0.0f;
    game::Vehicle::Gas = false;
    return run;
}

}  // namespace test
