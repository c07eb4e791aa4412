#pragma once
// A wheel collider: a suspended, driven, braked and steered wheel on a dynamic body, cast
// against the world each step. Body-local axes: forward +Z, up +Y, right +X; the wheel
// hangs along -Y from its mount point.

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/FrictionCurve.h"
#include "engine/physics/PhysicsIds.h"

namespace engine {

struct WheelSettings {
    glm::vec3 mountPoint{0.0f};       // m, body-local: wheel centre with the suspension fully compressed
    float radius = 0.35f;             // m [0.05, 3]
    float mass = 20.0f;               // kg, sets the spin inertia 0.5·m·r² [0.1, 500]
    float suspensionDistance = 0.3f;  // m, travel from fully compressed to fully extended [0.01, 2]
    float spring = 35000.0f;          // N/m [0, 1e7]
    float damper = 4500.0f;           // N·s/m [0, 1e6]
    // Where the suspension settles under the body's weight: 0 fully extended, 1 fully
    // compressed [0, 1]. The spring carries the wheel's share of the weight at this point.
    float targetPosition = 0.5f;
    float dampingRate = 0.25f;        // N·m·s/rad, spin lost to bearings [>= 0]
    float rollingResistance = 0.015f; // rolling force per load [0, 0.5]
    // m above the contact, along the body's up axis, where the tyre forces act; higher is
    // less roll and pitch [0, 2 * radius].
    float forceAppPointDistance = 0.0f;
    // Past full compression the bump stop takes the load, this many times stiffer than the
    // spring; a stiff one keeps hard landings off the body [1, 1000].
    float bumpStop = 10.0f;
    // N/m of anti-roll bar to the wheel opposite (same axle, other side): the difference of
    // their compressions pushes them back level, so the body leans less in turns [0, 1e7].
    float antiRoll = 0.0f;
    FrictionCurve forwardFriction = DefaultForwardFriction();
    FrictionCurve sidewaysFriction = DefaultSidewaysFriction();
    uint32_t groundLayerMask = ~0u;   // layers the wheel stands on
};

// Read-back after a step.
struct WheelState {
    bool isGrounded = false;
    glm::vec3 hitPoint{0.0f};    // m, world
    glm::vec3 hitNormal{0.0f};   // world
    ColliderId hitCollider{};
    uint64_t hitOwner = 0;       // owner of the collider under the wheel
    glm::vec3 position{0.0f};    // m, world wheel centre with suspension travel
    glm::quat rotation{1, 0, 0, 0};  // world, with steer and spin
    float rpm = 0.0f;            // rev/min, positive rolling forward
    float sprungForce = 0.0f;    // N, suspension force at the contact
    float sprungMass = 0.0f;     // kg, this wheel's share of the body's mass
    float forwardSlip = 0.0f;    // longitudinal slip ratio, positive when driving
    float sidewaysSlip = 0.0f;   // lateral slip (sideways over forward speed)
    float compression = 0.0f;    // m, suspension compression [0, suspensionDistance]
};

}  // namespace engine
