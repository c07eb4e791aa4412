#pragma once
// Collider shapes and what a collider is made with. A collider on a body is posed in the
// body's frame (relative to the body origin); a collider without a body is static and posed
// in the world.

#include <cstdint>
#include <variant>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

struct BoxShape {
    glm::vec3 halfExtents{0.5f};  // m [> 0 each]
};

struct SphereShape {
    float radius = 0.5f;  // m [> 0]
};

// Along the collider's local Y axis.
struct CapsuleShape {
    float radius = 0.5f;  // m [> 0]
    float height = 2.0f;  // m, end to end including both caps [>= 2 * radius]
};

struct ConvexHullShape {
    std::vector<glm::vec3> points;  // m, collider-local [>= 4 points, not all in a plane]
};

// Static only.
struct TriangleMeshShape {
    std::vector<glm::vec3> vertices;  // m, collider-local
    std::vector<uint32_t> indices;    // three per triangle [multiple of 3, each < vertices]
};

// Static only. Height samples are row-major: heights[z * columns + x], in m above the
// collider's origin; sample (x, z) lies at origin + (x * cellSize, height, z * cellSize).
struct HeightfieldShape {
    int columns = 0;           // samples along X [>= 2]
    int rows = 0;              // samples along Z [>= 2]
    float cellSize = 1.0f;     // m between samples [> 0]
    std::vector<float> heights;  // m [columns * rows values]
};

using PrimitiveShape = std::variant<BoxShape, SphereShape, CapsuleShape, ConvexHullShape>;

// One collider made of several primitives, each with its own pose in the collider's frame.
struct CompoundShape {
    struct Child {
        PrimitiveShape shape;
        glm::vec3 position{0.0f};
        glm::quat rotation{1, 0, 0, 0};
    };
    std::vector<Child> children;  // [>= 1]
};

using ColliderShape = std::variant<BoxShape, SphereShape, CapsuleShape, ConvexHullShape,
                                   TriangleMeshShape, HeightfieldShape, CompoundShape>;

struct ColliderDesc {
    ColliderShape shape = BoxShape{};
    glm::vec3 position{0.0f};        // m: body-local, or world for a collider without a body
    glm::quat rotation{1, 0, 0, 0};  // body-local, or world
    bool isTrigger = false;          // reports enter/exit, pushes nothing
    uint32_t layer = 0;              // [0, 31], matched by query layer masks and the layer matrix
    float friction = 0.5f;           // Coulomb coefficient for body contacts [>= 0]
    float restitution = 0.0f;        // bounciness [0, 1]
    uint64_t owner = 0;              // caller's value, handed back in events and queries
};

}  // namespace engine
