#pragma once
// What a rigid body is made with. Poses are of the body's origin (its scene object), not of
// its centre of mass.

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

enum class BodyType : uint8_t {
    Static,     // never moves; costs nothing while nothing touches it
    Kinematic,  // moved by the caller, pushes dynamic bodies, is not pushed
    Dynamic,    // moved by forces and contacts
};

// How AddForce / AddTorque interpret their vector.
enum class ForceMode : uint8_t {
    Force,           // N (N·m): continuous, acts over the next step against the mass
    Acceleration,    // m/s² (rad/s²): continuous, ignores the mass
    Impulse,         // N·s (N·m·s): at once, against the mass
    VelocityChange,  // m/s (rad/s): at once, ignores the mass
};

// Locks motion along or about world axes (x, y, z).
struct BodyFreeze {
    bool positionX = false, positionY = false, positionZ = false;
    bool rotationX = false, rotationY = false, rotationZ = false;
};

struct RigidBodyDesc {
    BodyType type = BodyType::Dynamic;
    glm::vec3 position{0.0f};             // m, world
    glm::quat rotation{1, 0, 0, 0};       // world
    float mass = 1.0f;                    // kg [> 0; ignored unless Dynamic]
    // Body-local centre of mass; unset leaves it at the body origin.
    bool hasCenterOfMass = false;
    glm::vec3 centerOfMass{0.0f};         // m, body-local
    float linearDrag = 0.0f;              // 1/s, velocity lost per second, exponential [>= 0]
    float angularDrag = 0.05f;            // 1/s, spin lost per second, exponential [>= 0]
    float quadraticDrag = 0.0f;           // N per (m/s)², air resistance -c|v|v [>= 0]
    bool useGravity = true;
    bool canSleep = true;                 // false keeps it simulated while at rest
    BodyFreeze freeze{};
    glm::vec3 linearVelocity{0.0f};       // m/s, world
    glm::vec3 angularVelocity{0.0f};      // rad/s, world
    uint64_t owner = 0;                   // caller's value, handed back in events and queries
};

}  // namespace engine
