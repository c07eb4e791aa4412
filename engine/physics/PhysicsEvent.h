#pragma once
// Contact and trigger notices, gathered during a step and read after it.

#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/physics/PhysicsIds.h"

namespace engine {

enum class PhysicsEventKind : uint8_t {
    CollisionBegin,
    CollisionEnd,
    TriggerEnter,
    TriggerExit,
};

// For trigger events A is the trigger and B the collider that entered or left it. For
// collisions the order is fixed per pair. Contact fields are set on CollisionBegin only
// (zero otherwise): the deepest contact point, the normal pointing from B towards A, A's
// velocity relative to B at that point before the step, and the impulse of the step.
struct PhysicsEvent {
    PhysicsEventKind kind = PhysicsEventKind::CollisionBegin;
    ColliderId colliderA{};
    ColliderId colliderB{};
    BodyId bodyA{};  // invalid for a collider without a body
    BodyId bodyB{};
    uint64_t ownerA = 0;      // colliders' owners
    uint64_t ownerB = 0;
    uint64_t bodyOwnerA = 0;  // their bodies' owners (0 without a body)
    uint64_t bodyOwnerB = 0;
    glm::vec3 point{0.0f};             // m, world
    glm::vec3 normal{0.0f};            // unit, world
    glm::vec3 relativeVelocity{0.0f};  // m/s
    float impulse = 0.0f;              // N·s
};

}  // namespace engine
