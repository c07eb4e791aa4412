/*
 * Passes an agent's requests on to the scene's NavSystem. Activation looks the system up and
 * registers the agent, and deactivation undoes both; in between, the system pointer shows whether
 * requests can be served, and without it they return false or zero.
 */
#include "engine/nav/NavAgent.h"

#include <algorithm>
#include <ostream>

#include "engine/core/Scene.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/scene/Reflect.h"

namespace engine {

NavAgent::~NavAgent() = default;

void NavAgent::Reflect(FieldVisitor& f) {
    f.Field("speed", speed, {.unit = "m/s", .min = 0, .max = 100});
    f.Field("angularSpeed", angularSpeed, {.unit = "degrees/s", .min = 0, .max = 3600});
    f.Field("acceleration", acceleration, {.unit = "m/s²", .min = 0.1, .max = 500});
    f.Field("stoppingDistance", stoppingDistance, {.unit = "m", .min = 0, .max = 1000});
    f.Field("radius", radius, {.unit = "m", .min = 0.05, .max = 20});
    f.Field("height", height, {.unit = "m", .min = 0.1, .max = 50});
    f.Field("baseOffset", baseOffset, {.unit = "m"});
}

void NavAgent::OnActivated() {
    _system = GetScene().GetSystem<NavSystem>();
    if (!_system) {
        if (GetApp().log) *GetApp().log << Object().Path() << ": NavAgent: the scene has no navigation system\n";
        return;
    }
    RigidBody* body = Object().GetComponent<RigidBody>();
    // Chosen once per activation: a kinematic body counts as none and leaves _body null, so
    // Velocity then asks the crowd.
    _body = body && !body->isKinematic ? body : nullptr;
    _system->Add(*this);
}

// Unregisters while the pointer is still set, then clears it, so a second run from OnDestroyed
// does not remove the agent twice.
void NavAgent::OnDeactivated() {
    if (_system) _system->Remove(*this);
    _system = nullptr;
    _body = nullptr;
}

void NavAgent::OnDestroyed() { OnDeactivated(); }

bool NavAgent::SetDestination(const glm::vec3& target) {
    if (!_system) return false;
    return _system->Request(*this, target);
}

void NavAgent::ResetPath() {
    if (_system) _system->Reset(*this);
    else _hasDestination = false;
}

// An agent not yet on the crowd reads as still, even when its body is moving.
glm::vec3 NavAgent::Velocity() const {
    if (!_system || _crowdIndex < 0) return glm::vec3(0.0f);
    return _body ? _body->Velocity() : _system->CrowdVelocity(*this);
}

void NavAgent::SetStoppingDistance(float metres) { stoppingDistance = std::max(metres, 0.0f); }

// The flag is checked so that a distance left over from a dropped destination is not reported.
float NavAgent::RemainingDistance() const { return _hasDestination ? _remaining : 0.0f; }

bool NavAgent::IsOnNavMesh() const { return _system && _system->OnMesh(*this); }

bool NavAgent::Warp(const glm::vec3& position) { return _system && _system->Warp(*this, position); }

}  // namespace engine
