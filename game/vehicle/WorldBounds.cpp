/*
 * Runs as a two-state machine once per fixed step. While the car is in the world its position is
 * tested, and the first one that fails is stored and the car stopped. From then on the handbrake
 * is the signal: while it is on the car is held, and once it is released PutBack moves the body
 * and clears the state. Create has to come first, since the fall limit, the fallback pose and the
 * terrain list are taken there.
 */
#include "game/vehicle/WorldBounds.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/scene/Reflect.h"
#include "engine/terrain/Terrain.h"
#include "game/vehicle/Vehicle.h"

namespace game {

void WorldBounds::Reflect(engine::FieldVisitor& f) {
    f.Field("belowGround", belowGround, {.unit = "m", .min = 0.01});
    f.Field("belowStart", belowStart, {.unit = "m", .min = 0.01});
}

void WorldBounds::Create() {
    _car = Object().GetComponent<Vehicle>();
    _body = Object().GetComponent<engine::RigidBody>();
    _terrains.clear();
    GetScene().FindAll(_terrains);
    _start = GetTransform().Position();
    _startRotation = GetTransform().Rotation();
    // One metre under the start stands in where no terrain covers it, and ground lower than that
    // is ignored: a start at 5 over ground at 4.4 gives a lift of 0.6, over ground at 2 it gives
    // 1.
    float ground = _start.y - 1.0f;
    for (engine::Terrain* t : _terrains)
        if (t->Covers(_start)) ground = std::max(ground, t->HeightAt(_start));
    _lift = std::clamp(_start.y - ground, 0.3f, 3.0f);
}

// Terrains without a rim are skipped, so where none has one only the fall limit applies. Sinking
// under one covering terrain is enough to be out, even if another covers the point too.
bool WorldBounds::Outside(const glm::vec3& p) const {
    if (p.y < _start.y - belowStart) return true;
    bool bounded = false, inside = false;
    for (engine::Terrain* t : _terrains) {
        if (!t->HasRim()) continue;
        bounded = true;
        if (!t->Covers(p)) continue;
        inside = true;
        if (p.y < t->HeightAt(p) - belowGround) return true;
    }
    return bounded && !inside;
}

void WorldBounds::FixedStep() {
    if (!_car || !_body) return;
    if (_out) {
        if (!_car->Handbrake()) {
            PutBack();
            return;
        }
        // Held where it got out until the player chooses: no endless fall.
        _body->SetVelocity(glm::vec3(0.0f));
        _body->SetAngularVelocity(glm::vec3(0.0f));
        return;
    }
    const glm::vec3 p = GetTransform().Position();
    if (!Outside(p)) return;
    _out = true;
    _outAt = p;
    // The next step reads a released handbrake as leave to go on, and would put the car back at
    // once.
    _car->SetHandbrake(true);
    // The car shows the panel itself when its engine stops, but not while the last stop's
    // sound is still playing; getting out of the world must always end the run.
    if (engine::SceneObject* panel = _car->gameOverMenu.Get()) panel->SetActive(true);
    _body->SetVelocity(glm::vec3(0.0f));
    _body->SetAngularVelocity(glm::vec3(0.0f));
}

void WorldBounds::PutBack() {
    _out = false;
    glm::vec3 point = _start, direction(0.0f);
    bool onRoad = false;
    for (engine::Terrain* t : _terrains) {
        glm::vec3 p, d;
        if (!t->HasRim() || !t->NearestRoadPoint(_outAt, p, d)) continue;
        // The first road point is taken whatever its distance, because point still holds the
        // start, which may be nearer than the road.
        if (!onRoad || glm::distance(p, _outAt) < glm::distance(point, _outAt)) {
            point = p;
            direction = d;
            onRoad = true;
        }
    }
    const glm::quat rotation = onRoad ? engine::LookRotation(glm::normalize(direction)) : _startRotation;
    const glm::vec3 at = onRoad ? point + glm::vec3(0.0f, _lift, 0.0f) : _start;
    _body->Teleport(at, rotation);
    _body->SetVelocity(glm::vec3(0.0f));
    _body->SetAngularVelocity(glm::vec3(0.0f));
}

}  // namespace game
