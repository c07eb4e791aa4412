#pragma once
// Filters and results of ray, sphere-cast and overlap queries.

#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/physics/PhysicsIds.h"

namespace engine {

struct QueryFilter {
    uint32_t layerMask = ~0u;     // colliders whose layer bit is set here
    bool includeTriggers = true;
    // Static colliders: terrain and level geometry. Off skips them before any shape test.
    bool includeStatic = true;
    BodyId ignoreBody{};          // every collider of this body is skipped
};

struct RaycastHit {
    glm::vec3 point{0.0f};   // m, world
    glm::vec3 normal{0.0f};  // unit, world, facing the ray
    float distance = 0.0f;   // m from the origin along the direction
    ColliderId collider{};
    BodyId body{};           // invalid for a collider without a body
    uint64_t owner = 0;
    uint64_t bodyOwner = 0;
};

struct OverlapHit {
    ColliderId collider{};
    BodyId body{};
    uint64_t owner = 0;
    uint64_t bodyOwner = 0;
};

}  // namespace engine
