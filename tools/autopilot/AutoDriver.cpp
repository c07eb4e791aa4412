#include "tools/autopilot/AutoDriver.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include <glm/geometric.hpp>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/level/GameComponent.h"
#include "game/vehicle/Vehicle.h"

namespace autopilot {

namespace {

glm::vec2 Flat(const glm::vec3& v) { return {v.x, v.z}; }

// Obstacles are props; their footprint, judged from the template's name.
float RadiusOf(const engine::SceneObject& o) {
    for (const auto& [name, r] : {std::pair{"CarHulk", 2.3f}, {"ScrapPile", 1.8f}, {"Boulder", 2.6f}})
        if (o.Name().find(name) != std::string::npos) return r;
    return 1.3f;
}

}  // namespace

AutoDriver::AutoDriver(const RoadPath& road, float roadWidth, const Skill& skill, unsigned seed)
    : _road(road), _roadWidth(roadWidth), _skill(skill), _rng(seed) {}

void AutoDriver::ReleaseInputs() {
    game::Vehicle::HorizontalInput = 0.0f;
    game::Vehicle::Gas = false;
    game::Vehicle::Brake = false;
    game::Vehicle::BoostParam = false;
    game::Vehicle::RotationInput = 0.0f;
}

void AutoDriver::Survey(engine::Scene& scene) {
    _obstacles.clear();
    // Ramps too: the cars as they are now are thrown back by a ramp's foot, so every skill
    // drives round them on the other half of the road.
    for (const char* groupName : {"Obstacles", "Ramps"}) {
        engine::SceneObject* group = scene.Find(groupName);
        if (!group) continue;
        for (engine::SceneObject* o : group->Children()) {
            Obstacle ob;
            ob.at = Flat(o->GetTransform().Position());
            ob.s = _road.Project(ob.at, 0.0f, -1.0f, &ob.lateral);
            ob.radius = std::string_view(groupName) == "Ramps" ? 1.4f : RadiusOf(*o);
            ob.length = std::string_view(groupName) == "Ramps" ? 6.0f : ob.radius;
            _obstacles.push_back(ob);
        }
    }
}

float AutoDriver::TargetLateral(game::Vehicle& car, engine::Scene& scene, float dt) {
    float target = 0.0f;
    // Pickups close to the line, for drivers who go for them.
    if (_skill.chasesPickups) {
        std::vector<game::GameComponent*> pickups;
        scene.FindAll(pickups);
        float bestAhead = 1e9f;
        for (game::GameComponent* p : pickups) {
            if (p->IsCollected()) continue;
            float lateral = 0.0f;
            const float s = _road.Project(Flat(p->GetTransform().Position()), _s, 40.0f, &lateral);
            const float ahead = s - _s;
            if (ahead > 4.0f && ahead < 25.0f && std::fabs(lateral) < 3.0f && ahead < bestAhead) {
                bestAhead = ahead;
                target = lateral;
            }
        }
    }
    // Obstacles it has had time to see: pass on the side with more room.
    const float halfCar = 1.1f;
    for (Obstacle& ob : _obstacles) {
        const float ahead = ob.s - _s;
        if (ahead < -ob.length - 2.0f || ahead > _skill.sight + ob.length) {
            ob.seenFor = 0.0f;
            continue;
        }
        ob.seenFor += dt;
        if (ob.seenFor < _skill.reaction) continue;
        const float clear = ob.radius + halfCar + 0.6f;
        if (std::fabs(target - ob.lateral) < clear)
            target = ob.lateral > 0.0f ? ob.lateral - clear : ob.lateral + clear;
    }
    (void)car;
    const float edge = _roadWidth * 0.5f + 0.5f;
    return std::clamp(target, -edge, edge);
}

float AutoDriver::SpeedLimit() const {
    float worst = 0.0f;
    for (float lead = 0.0f; lead <= _skill.brakeLead; lead += 4.0f)
        worst = std::max(worst, std::fabs(_road.Turn(_s + lead, 20.0f)));
    const float t = std::clamp(worst * 2.0f, 0.0f, 1.0f);
    return _skill.cruise - (_skill.cruise - _skill.cornerSpeed) * t;
}

void AutoDriver::Drive(game::Vehicle& car, engine::Scene& scene, float dt) {
    using game::Vehicle;
    const engine::Transform& t = car.GetTransform();
    const glm::vec2 pos = Flat(t.Position());
    float lateralNow = 0.0f;
    _s = _road.Project(pos, _s, 40.0f, &lateralNow);
    Vehicle::RotationInput = 0.0f;
    if (_skill.handsOff) {
        Vehicle::Gas = true;
        Vehicle::Brake = Vehicle::BoostParam = false;
        Vehicle::HorizontalInput = 0.0f;
        return;
    }

    // Backing off something it drove into: reverse with the wheel turned away, then go on.
    if (_reverseFor > 0.0f) {
        _reverseFor -= dt;
        Vehicle::Gas = false;
        Vehicle::Brake = true;
        Vehicle::BoostParam = false;
        Vehicle::HorizontalInput = _reverseSteer;
        return;
    }
    // Stuck: the gas held, the car all but still and the road hardly gone by for a while
    // (pressed against something, or bouncing off it). The speed counts too, or a quick
    // driver's patience runs out while the car is still pulling away from the start.
    if (!Vehicle::Gas) _stuckFor = 0.0f;
    else if (std::fabs(car.speed) < 3.0f) _stuckFor += dt;
    if (_s > _progressMark + 1.5f || !Vehicle::Gas) {
        _progressMark = _s;
        _stuckFor = 0.0f;
    }
    if (_stuckFor > _skill.stuckPatience) {
        _stuckFor = 0.0f;
        _reverseFor = 1.6f;
        _reverseSteer = lateralNow > 0.0f ? 1.0f : -1.0f;
        return;
    }

    // The line: eased towards the target lateral offset, as a driver does not jump sideways.
    const float target = TargetLateral(car, scene, dt);
    _lateral += std::clamp(target - _lateral, -6.0f * dt, 6.0f * dt);
    const float speedMs = std::fabs(car.speed) / 3.6f;
    const float lookAhead = 6.0f + speedMs * 0.55f;
    const float aimS = _s + lookAhead;
    const glm::vec2 aim = _road.At(aimS) + _road.Right(aimS) * _lateral;
    const glm::vec2 to = aim - pos;
    const glm::vec2 right = Flat(t.Right());
    const float side = glm::length(to) > 1e-3f && glm::length(right) > 1e-3f
                           ? glm::dot(glm::normalize(to), glm::normalize(right)) : 0.0f;
    // The wobble: a slowly wandering error on the wheel.
    std::normal_distribution<float> n(0.0f, 1.0f);
    _noise += (-_noise * 1.5f) * dt + _skill.steerNoise * 1.7f * std::sqrt(dt) * n(_rng);
    Vehicle::HorizontalInput = std::clamp(side * 3.0f + _noise, -1.0f, 1.0f);

    const float limit = SpeedLimit();
    Vehicle::Gas = car.speed < limit;
    Vehicle::Brake = car.speed > limit + 10.0f;
    float straight = 0.0f;
    for (float lead = 0.0f; lead <= 60.0f; lead += 10.0f) straight = std::max(straight, std::fabs(_road.Turn(_s + lead, 10.0f)));
    Vehicle::BoostParam = _skill.boost && straight < 0.08f && car.speed > 30.0f && car.IsGrounded();
}

}  // namespace autopilot
