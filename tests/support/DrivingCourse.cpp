/*
 * Opens a scene or an empty flat field with a chosen car and drives it through repeatable runs:
 * over the ramp, across the rough patch, into the wall or off the road. A run launches the car at
 * speed, lets it cover a short approach, then steers it along a line frame by frame and returns
 * the figures it measured. Driver advances the app and watches that the scene and the car stay
 * alive, while a ContactLog added to the car collects what its body hits. The controls are static
 * members of Vehicle, so opening a car resets them first and the runs let go of the gas at the
 * end.
 */
#include "tests/support/DrivingCourse.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <stdexcept>

#include <glm/geometric.hpp>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/terrain/Terrain.h"
#include "game/controls/DesktopControls.h"
#include "game/progress/GameController.h"

namespace test {

namespace {

// Degrees in one radian: multiplying by it gives degrees, dividing gives radians.
constexpr float kDegrees = 180.0f / std::numbers::pi_v<float>;

// The proving ground's course, as its generator lays it out.
constexpr float kRampFootZ = 73.1f;
constexpr float kRampLipZ = 94.85f;
// The corner with the smallest x and z. The patch runs from here to x 126 and z 116.
constexpr glm::vec3 kRoughCorner{30.0f, -0.6f, 20.0f};
constexpr float kRoughSize = 96.0f;
constexpr glm::vec3 kWallCentre{-25.0f, 0.0f, 40.0f};
// m an off-road run goes at its speed before it counts: the wheels come up to speed.
constexpr float kRunIn = 12.0f;

bool AnyWheelDown(game::Vehicle& car) {
    for (auto* w : car.Wheels())
        if (w->IsGrounded()) return true;
    return false;
}

bool AllWheelsDown(game::Vehicle& car) {
    for (auto* w : car.Wheels())
        if (!w->IsGrounded()) return false;
    // Without this a car with no wheels would count as standing on all of them.
    return !car.Wheels().empty();
}

// Steering that holds the car on the line through `origin` along `yaw`.
float SteerToLine(const game::Vehicle& car, const glm::vec3& origin, float yawDegrees) {
    // A yaw of 0 points along +z and 90 degrees along +x.
    const float yaw = yawDegrees / kDegrees;
    const glm::vec2 dir(std::sin(yaw), std::cos(yaw));
    const glm::vec3 p = car.GetTransform().Position();
    const glm::vec2 rel(p.x - origin.x, p.z - origin.z);
    const float offset = rel.x * dir.y - rel.y * dir.x;  // + to the right of the line
    const glm::vec3 f = car.GetTransform().Forward();
    // A car standing on its nose or tail has almost no flat direction to normalise, so it is then
    // taken to be facing along the line.
    const glm::vec2 fwd = glm::length(glm::vec2(f.x, f.z)) > 1e-3f ? glm::normalize(glm::vec2(f.x, f.z)) : dir;
    const float headingError = std::asin(std::clamp(fwd.x * dir.y - fwd.y * dir.x, -1.0f, 1.0f));  // + turned right
    // Steers against both errors. A car 2 m to the right gets -0.3, and one also turned right by
    // 0.2 rad gets another -0.3, so -0.6 in all.
    return std::clamp(-0.15f * offset - 1.5f * headingError, -1.0f, 1.0f);
}

// The height of the highest terrain that covers the point, or 0 where none does.
float GroundUnder(TestApp& app, const glm::vec3& p) {
    std::vector<engine::Terrain*> terrains;
    app.Active()->FindAll(terrains);
    float best = 0.0f;  // the proving ground's floor
    bool found = false;
    for (engine::Terrain* t : terrains) {
        const glm::vec3 c = t->GetTransform().Position();
        if (p.x < c.x || p.z < c.z || p.x > c.x + t->size || p.z > c.z + t->size) continue;
        const float h = t->HeightAt(p);
        // The first terrain found replaces the default even when it lies lower, so ground at -5 is
        // not mistaken for the floor at 0.
        if (!found || h > best) best = h;
        found = true;
    }
    return best;
}

}  // namespace

std::string CarName(game::Vehicles car) { return std::string(DescribeEnum(car).Name(static_cast<int>(car))); }

void ContactLog::OnCollisionBegin(const engine::Collision& c) {
    engine::SceneObject& other = c.Other();
    // Touching an enemy says nothing about the course, so it is left out of the log.
    if (other.CompareTag("Enemy")) return;
    const auto* self = Object().GetComponent<game::Vehicle>();
    Contact k;
    // Ground is a terrain or an object named Ground, the name OpenFlatField gives its floor, so
    // renaming that object would change the counts.
    k.ground = other.GetComponent<engine::Terrain>() != nullptr || other.Name() == "Ground";
    k.what = other.GetComponent<engine::Terrain>() ? "terrain" : other.Name();
    k.point = c.point;
    k.speed = self ? self->speed : 0.0f;
    contacts.push_back(std::move(k));
}

int ContactLog::GroundContacts() const {
    return static_cast<int>(std::count_if(contacts.begin(), contacts.end(), [](const Contact& c) { return c.ground; }));
}

// Names the first four contacts and counts the rest: six contacts end in "; +2 more".
std::string ContactLog::Describe() const {
    if (contacts.empty()) return "none";
    std::string out;
    char buf[128];
    for (size_t i = 0; i < contacts.size() && i < 4; ++i) {
        const Contact& c = contacts[i];
        // The size limit cuts a very long object name short rather than writing past the buffer.
        std::snprintf(buf, sizeof buf, "%s%s at (%.0f, %.0f) %.0f km/h", i ? "; " : "", c.what.c_str(), c.point.x, c.point.z, c.speed);
        out += buf;
    }
    if (contacts.size() > 4) out += "; +" + std::to_string(contacts.size() - 4) + " more";
    return out;
}

// Keeps the scene and the car's id beside the reference, so that Step can tell whether the car
// still exists without touching it.
Driver::Driver(TestApp& app, game::Vehicle& car) : _app(app), _car(car), _scene(app.Active()), _id(car.Object().Id()) {
    _log = &car.Object().AddComponent<ContactLog>();
}

void Driver::Step() {
    _app.RunFrames(1, kFrame);
    // The scene is compared first, so the stored pointer is followed only while it is still the
    // active scene. Going on after a change would mean driving a car that is gone.
    if (_app.Active() != _scene || !_scene->IsAlive(_id)) {
        std::string history;
        for (const std::string& s : _app.SceneHistory()) history += " " + s;
        throw std::runtime_error("the scene changed under the driven car:" + history);
    }
    // Read on every frame, because the running heading can follow a turn only if less than half a
    // circle passes between two readings.
    Heading();
}

// A heading that keeps counting past half a circle, so full turns add up instead of wrapping
// round.
float Driver::Heading() {
    const glm::vec3 f = _car.GetTransform().Forward();
    const float raw = std::atan2(f.x, f.z) * kDegrees;
    if (!_headingSet) {
        _heading = raw;
        _headingSet = true;
        return _heading;
    }
    // Takes the shorter way round. From 179 to a raw -179 the difference is -358, which becomes 2,
    // and the heading goes on to 181.
    float delta = raw - std::fmod(_heading, 360.0f);
    while (delta > 180.0f) delta -= 360.0f;
    while (delta < -180.0f) delta += 360.0f;
    _heading += delta;
    return _heading;
}

glm::vec3 Driver::Position() const { return _car.GetTransform().Position(); }

void Driver::Launch(const glm::vec3& position, float yawDegrees, float kmh) {
    // The car's own height over the ground it stands on, from its wheels.
    float ride = 0.6f;
    // Averages the height of the car's origin over the contact points of the wheels on the ground.
    // With no wheel down the default above is kept.
    float sum = 0.0f;
    int n = 0;
    for (auto* w : _car.Wheels())
        if (w->IsGrounded()) {
            sum += _car.GetTransform().Position().y - w->State().hitPoint.y;
            ++n;
        }
    if (n > 0) ride = sum / static_cast<float>(n);
    // The given height is ignored in favour of the ground's. The extra 5 cm keep the wheels from
    // starting inside it.
    const glm::vec3 at(position.x, GroundUnder(_app, position) + ride + 0.05f, position.z);
    const glm::quat rotation = engine::EulerDegrees({0.0f, yawDegrees, 0.0f});
    _car.Body()->Teleport(at, rotation);
    // Forward is +z before turning, and dividing by 3.6 makes m/s of km/h, so 90 becomes 25.
    _car.Body()->SetVelocity(rotation * glm::vec3(0.0f, 0.0f, kmh / 3.6f));
    _car.Body()->SetAngularVelocity(glm::vec3(0.0f));
    // Each launch starts with everything full, so a run's losses do not depend on the runs before
    // it.
    _car.health = _car.maxHealth;
    _car.fuel = _car.maxFuel;
    _car.boost = _car.maxBoost;
    _car.SetHandbrake(false);
    // Otherwise the jump to the new direction would be counted as a turn the car had made.
    _headingSet = false;
    _log->contacts.clear();
    // One physics step so the car's own readings (speed, wheels) are of the new pose.
    game::Vehicle::Gas = false;
    game::Vehicle::Brake = false;
    Step();
}

void Driver::CruiseFrame(float kmh, float steer) {
    game::Vehicle::HorizontalInput = std::clamp(steer, -1.0f, 1.0f);
    // Between the target and 15 km/h above it the car coasts. For 60 that means gas below 60 and
    // brake above 75, so the pedals do not fight each other around the target.
    game::Vehicle::Gas = _car.speed < kmh;
    game::Vehicle::Brake = _car.speed > kmh + 15.0f;
    Step();
}

void Driver::Frames(int n) {
    for (int i = 0; i < n; ++i) Step();
}

game::Vehicle& OpenWithCar(TestApp& app, const std::string& sceneName, game::Vehicles car, int level) {
    // The inputs are static and outlive a scene, so one left held earlier would drive the new car
    // off.
    game::Vehicle::ResetInputs();
    // Chosen before the scene is opened, because the scene activates its car by this choice.
    game::GameController::CurrentPlayingCar = static_cast<int>(car);
    game::GameController::CurrentPlayingLevel = level;
    engine::Scene& scene = app.Open(sceneName);
    std::vector<game::DesktopControls*> keys;
    scene.FindAll(keys);
    // Left on, the keyboard controls could overwrite the inputs that a test or Driver sets.
    for (auto* k : keys) k->SetEnabled(false);
    app.RunFrames(1);
    // A second for the car to drop onto its wheels and settle before anyone measures it.
    app.RunSeconds(1.0);
    game::Vehicle* v = app.Active()->FindFirstActive<game::Vehicle>();
    if (!v) throw std::runtime_error(sceneName + ": no car became active");
    return *v;
}

game::Vehicle& OpenFlatField(TestApp& app, game::Vehicles car) {
    game::Vehicle::ResetInputs();
    game::GameController::CurrentPlayingCar = static_cast<int>(car);
    engine::Scene& scene = app.OpenEmpty("FlatField");
    engine::SceneObject& ground = scene.CreateObject("Ground");
    // Inactive until the collider has its size, so the floor joins the physics complete.
    ground.SetActive(false);
    // The box is 1 m thick, so its top lies at height 0, which is also what GroundUnder gives
    // where there is no terrain.
    ground.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
    ground.AddComponent<engine::BoxCollider>().size = {4000.0f, 1.0f, 4000.0f};
    ground.SetActive(true);
    engine::TemplateRef ref;
    ref.name = "cars/" + CarName(car);
    ref.def = app.Services().templates->Get(ref.name);
    // Set a little above the floor; the car drops onto its wheels during the second that follows.
    engine::SceneObject& object = engine::Instantiate(scene, ref, {0.0f, 1.2f, 0.0f}, glm::quat(1, 0, 0, 0));
    object.SetActive(true);
    app.RunFrames(1);
    app.RunSeconds(1.0);
    game::Vehicle* v = object.GetComponent<game::Vehicle>();
    if (!v) throw std::runtime_error("flat field: the car has no Vehicle");
    return *v;
}

RampRun DriveOverRamp(Driver& d, float kmh) {
    RampRun run;
    // The run-up is 1.6 s of driving but at least 25 m. At 90 km/h that is 40 m, so the car starts
    // at z 33.1.
    const glm::vec3 start(0.0f, 0.0f, kRampFootZ - std::max(25.0f, kmh / 3.6f * 1.6f));
    d.Launch(start, 0.0f, kmh);
    game::Vehicle& car = d.Car();
    d.Cruise(kmh, 6.0, [&] { return d.Position().z >= kRampFootZ; }, 0.0f);
    run.speedAtFoot = car.speed;
    // Up the ramp and off its lip with the gas held, as a player would.
    bool flown = false, landed = false;
    float landZ = 0.0f;
    double afterLanding = 0.0;
    // Follows the car for 3 s after it lands, to catch late knocks, and gives up after 12 s if it
    // never does.
    for (double t = 0.0; t < 12.0 && afterLanding < 3.0; t += Driver::kFrame) {
        // Steering is halved from 2 m past the lip on, so the car does not touch down with its
        // wheels turned hard.
        const float steer = d.Position().z < kRampLipZ + 2.0f ? SteerToLine(car, start, 0.0f) : SteerToLine(car, start, 0.0f) * 0.5f;
        d.CruiseFrame(kmh, steer);
        const bool any = AnyWheelDown(car);
        // Only from a metre before the lip, so a hop on the way up is not taken for the jump.
        // Later bounces with no wheel down still add to the air time.
        if (d.Position().z > kRampLipZ - 1.0f && !any) {
            flown = true;
            run.airSeconds += static_cast<float>(Driver::kFrame);
        }
        // One wheel touching is not a landing; the length is taken where all of them are down for
        // the first time.
        if (flown && !landed && AllWheelsDown(car)) {
            landed = true;
            landZ = d.Position().z;
        }
        if (landed) afterLanding += Driver::kFrame;
    }
    run.jumpLength = landed ? landZ - kRampLipZ : 0.0f;
    run.bodyContacts = static_cast<int>(d.Log().contacts.size());
    run.healthLost = d.HealthLost();
    // Leaning by up to about 45 degrees still passes, but a car that never landed does not.
    run.upright = car.GetTransform().Up().y > 0.7f && landed;
    run.contacts = d.Log().Describe();
    game::Vehicle::Gas = false;
    return run;
}

CrossingRun CrossRoughPatch(Driver& d, float kmh) {
    CrossingRun run;
    // Down the middle of the patch, at x 78.
    const float x = kRoughCorner.x + kRoughSize * 0.5f;
    // The run-up is 1.5 s of driving but at least 20 m. At 72 km/h it is 30 m, from z -10.
    const glm::vec3 start(x, 0.0f, kRoughCorner.z - std::max(20.0f, kmh / 3.6f * 1.5f));
    d.Launch(start, 0.0f, kmh);
    game::Vehicle& car = d.Car();
    d.Cruise(kmh, 6.0, [&] { return d.Position().z >= kRoughCorner.z - 2.0f; }, 0.0f);
    // Cleared on reaching the patch, and health is noted anew, so nothing from the run-up counts
    // against the crossing.
    d.Log().contacts.clear();
    const float health = car.health;
    // Measured from 2 m before the patch to 2 m past it, so a full crossing is 100 m.
    const float endZ = kRoughCorner.z + kRoughSize + 2.0f;
    run.lowestSpeed = car.speed;
    double t = 0.0;
    for (; t < 30.0 && d.Position().z < endZ; t += Driver::kFrame) {
        d.CruiseFrame(kmh, SteerToLine(car, start, 0.0f));
        run.lowestSpeed = std::min(run.lowestSpeed, car.speed);
    }
    // Reaching the end is not enough: a car tipped by more than 60 degrees has not crossed.
    run.crossed = d.Position().z >= endZ && car.GetTransform().Up().y > 0.5f;
    run.seconds = static_cast<float>(t);
    run.distance = d.Position().z - (kRoughCorner.z - 2.0f);
    run.bodyContacts = static_cast<int>(d.Log().contacts.size());
    run.groundContacts = d.Log().GroundContacts();
    run.healthLost = health - car.health;
    run.contacts = d.Log().Describe();
    game::Vehicle::Gas = false;
    return run;
}

WallRun DriveIntoWall(Driver& d, float kmh) {
    WallRun run;
    // Starts 1.2 s of driving, but at least 18 m, before a plane half a metre in front of the
    // wall's centre. At 90 km/h that is z 9.5.
    const glm::vec3 start(kWallCentre.x, 0.0f, kWallCentre.z - 0.5f - std::max(18.0f, kmh / 3.6f * 1.2f));
    d.Launch(start, 0.0f, kmh);
    game::Vehicle& car = d.Car();
    // Ends at the first logged contact of any kind, or when the time is up.
    d.Cruise(kmh, 6.0, [&] { return !d.Log().contacts.empty(); }, 0.0f);
    // Off the gas as the car hits: held, it would brake the car thrown backwards.
    game::Vehicle::Gas = false;
    d.Frames(1);
    run.speedAfter = car.speed;
    // Another 60 frames, so damage and contacts that follow the first blow are included.
    d.Frames(60);
    run.bodyContacts = static_cast<int>(d.Log().contacts.size());
    run.healthLost = d.HealthLost();
    return run;
}

// Searches for a straight line across open terrain that starts beside the road. It measures
// obstacles as circles, then tries points along the road in a fixed order and takes the first line
// that passes. Throws when there is no terrain, no road or no such line.
OffRoadPath FindOffRoadPath(TestApp& app, int level) {
    engine::Scene& scene = *app.Active();
    engine::Terrain* terrain = scene.FindFirstActive<engine::Terrain>();
    if (!terrain) throw std::runtime_error("Level" + std::to_string(level) + " has no terrain");
    const glm::vec3 corner = terrain->GetTransform().Position();
    // Everything solid a car could run into, as points with a reach.
    struct Obstacle {
        glm::vec2 at;
        float reach;
    };
    std::vector<Obstacle> obstacles;
    std::vector<engine::Collider*> colliders;
    scene.FindAll(colliders);
    for (engine::Collider* c : colliders) {
        // Triggers do not stop a car, and the height field is the very ground to be driven on.
        if (c->IsTrigger() || dynamic_cast<engine::HeightfieldCollider*>(c)) continue;
        // A collider may sit on a child object, so the owner is looked up through its body; that
        // is where the vehicle component or the enemy tag is checked.
        engine::SceneObject& o = c->AttachedBody() ? c->AttachedBody()->Object() : c->Object();
        if (o.GetComponent<game::Vehicle>() || o.CompareTag("Enemy")) continue;
        const glm::vec3 p = c->Object().GetTransform().Position();
        float reach = 3.0f;
        if (auto* box = dynamic_cast<engine::BoxCollider*>(c)) {
            const glm::vec3 s = box->size * c->Object().GetTransform().LossyScale();
            if (s.x > 200.0f || s.z > 200.0f) continue;  // the plain around the level
            // Half the longer side and 1.5 m to spare: a box of 4 by 10 m reaches 6.5 m. Colliders
            // that are not boxes keep the flat 3 m.
            reach = 0.5f * std::max(s.x, s.z) + 1.5f;
        }
        obstacles.push_back({{p.x, p.z}, reach});
    }
    const std::vector<glm::vec2>& road = terrain->road;
    if (road.size() < 2) throw std::runtime_error("the level's terrain has no road");
    const float margin = 30.0f;  // m from the terrain's edges
    const float length = 100.0f;
    // Works in the terrain's own coordinates, with the corner at 0, as the road points do.
    auto inside = [&](glm::vec2 local) {
        return local.x > margin && local.y > margin && local.x < terrain->size - margin && local.y < terrain->size - margin;
    };
    auto clear = [&](glm::vec2 a, glm::vec2 b) {
        const glm::vec2 ab = b - a;
        for (const Obstacle& o : obstacles) {
            // The point on the line nearest to the obstacle, held between both ends. The ends must
            // differ, or this would divide by zero.
            const float t = std::clamp(glm::dot(o.at - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
            if (glm::length(o.at - (a + ab * t)) < o.reach + 2.0f) return false;
        }
        return true;
    };
    // The steepest grade along the line, degrees, over 4 m.
    auto steepest = [&](glm::vec2 a, glm::vec2 b) {
        float worst = 0.0f;
        const glm::vec2 dir = glm::normalize(b - a);
        // Looks at 4 m stretches every 2 m, up to 120 m. That is the whole line: the 100 m
        // measured, 12 m of run-in and 8 m to spare.
        for (float s = 0.0f; s + 4.0f <= length + 20.0f; s += 2.0f) {
            const glm::vec2 p = a + dir * s, q = a + dir * (s + 4.0f);
            const float dh = terrain->HeightAtLocal(q.x, q.y) - terrain->HeightAtLocal(p.x, p.y);
            // Uphill and downhill count alike. A metre of height over 4 m is about 14 degrees and
            // passes the first limit of 16.
            worst = std::max(worst, std::atan(std::fabs(dh) / 4.0f) * kDegrees);
        }
        return worst;
    };
    // From a point beside the road, square off it; the first line that is clear, inside and
    // gentle enough for every car wins, so the choice is the same on every run.
    for (float gentle : {16.0f, 20.0f, 24.0f, 28.0f}) {
        float along = 0.0f;
        for (size_t i = 0; i + 1 < road.size(); ++i) {
            const glm::vec2 a = road[i], b = road[i + 1];
            const float seg = glm::length(b - a);
            for (float s = 0.0f; s < seg; s += 10.0f) {
                // Leaves out the first 60 m of the road, counted across its segments.
                if (along + s < 60.0f) continue;
                const glm::vec2 dir = (b - a) / seg;
                for (float side : {1.0f, -1.0f})
                    for (float skew : {0.0f, 25.0f, -25.0f}) {
                        const float k = skew / kDegrees;
                        // Square to the road: for a road running along +z, side 1 points to +x.
                        const glm::vec2 across(dir.y * side, -dir.x * side);
                        const glm::vec2 heading = across * std::cos(k) + dir * std::sin(k);
                        // Starts 2 m beyond the road's edge and shoulder, so the car is on open
                        // ground from its launch.
                        const glm::vec2 from = a + dir * s + across * (terrain->roadWidth * 0.5f + terrain->roadShoulder + 2.0f);
                        const glm::vec2 to = from + heading * (length + kRunIn + 8.0f);
                        if (!inside(from) || !inside(to) || !clear(from, to) || steepest(from, to) > gentle) continue;
                        OffRoadPath path;
                        // The height is left at 0 because Launch looks up the ground itself.
                        path.start = {corner.x + from.x, 0.0f, corner.z + from.y};
                        path.yaw = std::atan2(heading.x, heading.y) * kDegrees;
                        path.length = length;
                        return path;
                    }
            }
            along += seg;
        }
    }
    throw std::runtime_error("Level" + std::to_string(level) + ": no clear line across the terrain");
}

CrossingRun DriveOffRoad(Driver& d, const OffRoadPath& path, float kmh) {
    CrossingRun run;
    const float yaw = path.yaw / kDegrees;
    const glm::vec3 dir(std::sin(yaw), 0.0f, std::cos(yaw));
    d.Launch(path.start, path.yaw, kmh);
    game::Vehicle& car = d.Car();
    const glm::vec3 from = path.start + dir * kRunIn;
    // Distance covered along the line, negative during the run-in. Drifting sideways does not add
    // to it.
    auto progress = [&] { return glm::dot(d.Position() - from, dir); };
    d.Cruise(kmh, 5.0, [&] { return progress() >= 0.0f; }, 0.0f);
    d.Log().contacts.clear();
    const float health = car.health;
    run.lowestSpeed = car.speed;
    double t = 0.0;
    // Ends at the full length or after 40 s, so a car that gets stuck still returns figures, with
    // crossed left false.
    for (; t < 40.0 && progress() < path.length; t += Driver::kFrame) {
        d.CruiseFrame(kmh, SteerToLine(car, path.start, path.yaw));
        run.lowestSpeed = std::min(run.lowestSpeed, car.speed);
    }
    run.crossed = progress() >= path.length && car.GetTransform().Up().y > 0.5f;
    run.seconds = static_cast<float>(t);
    run.distance = progress();
    run.bodyContacts = static_cast<int>(d.Log().contacts.size());
    run.groundContacts = d.Log().GroundContacts();
    run.healthLost = health - car.health;
    run.contacts = d.Log().Describe();
    game::Vehicle::Gas = false;
    return run;
}

}  // namespace test
