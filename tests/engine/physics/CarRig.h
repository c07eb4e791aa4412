#pragma once
// A test car: a box body on four wheel colliders, sized like the game's cars. Later car tests
// copy this rig. Wheels are in the order front-left, front-right, rear-left, rear-right.

#include <array>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/PhysicsWorld.h"

namespace physics_test {

struct CarRigOptions {
    float mass = 1300.0f;                       // kg
    glm::vec3 halfExtents{0.9f, 0.3f, 2.1f};    // m, body box
    glm::vec3 centerOfMass{0.0f, -0.25f, 0.0f}; // m, body-local
    float wheelRadius = 0.35f;                  // m
    float track = 0.85f;                        // m, wheel x offset from the centre line
    float axle = 1.35f;                         // m, wheel z offset from the centre
    float mountHeight = -0.1f;                  // m, body-local y of the mount points
    float stiffness = 1.8f;                     // friction stiffness, forward and sideways
    float quadraticDrag = 2.3f;                 // N per (m/s)²
    uint64_t owner = 100;
};

class CarRig {
public:
    CarRig(engine::PhysicsWorld& world, const glm::vec3& position, const glm::quat& rotation = {1, 0, 0, 0},
           const CarRigOptions& options = {})
        : _world(world) {
        engine::RigidBodyDesc body;
        body.position = position;
        body.rotation = rotation;
        body.mass = options.mass;
        body.hasCenterOfMass = true;
        body.centerOfMass = options.centerOfMass;
        body.quadraticDrag = options.quadraticDrag;
        body.owner = options.owner;
        _body = world.CreateBody(body).id;
        engine::ColliderDesc shape;
        shape.shape = engine::BoxShape{options.halfExtents};
        shape.owner = options.owner + 1;
        _collider = world.CreateCollider(_body, shape).id;
        const float xs[4] = {-options.track, options.track, -options.track, options.track};
        const float zs[4] = {options.axle, options.axle, -options.axle, -options.axle};
        for (int i = 0; i < 4; ++i) {
            engine::WheelSettings w;
            w.mountPoint = {xs[i], options.mountHeight, zs[i]};
            w.radius = options.wheelRadius;
            w.forwardFriction.stiffness = options.stiffness;
            w.sidewaysFriction.stiffness = options.stiffness;
            _wheels[static_cast<size_t>(i)] = world.CreateWheel(_body, w).id;
        }
    }

    // Body origin height above the ground for a car resting on its suspension.
    static float RestHeight(const CarRigOptions& o = {}) {
        const engine::WheelSettings w;
        return -o.mountHeight + (1.0f - w.targetPosition) * w.suspensionDistance + o.wheelRadius;
    }

    engine::BodyId Body() const { return _body; }
    engine::ColliderId Collider() const { return _collider; }
    const std::array<engine::WheelId, 4>& Wheels() const { return _wheels; }

    void Drive(float torquePerWheel) {
        for (auto w : _wheels) _world.SetMotorTorque(w, torquePerWheel);
    }
    void Brake(float torquePerWheel) {
        for (auto w : _wheels) _world.SetBrakeTorque(w, torquePerWheel);
    }
    void Steer(float degrees) {
        _world.SetSteerAngle(_wheels[0], degrees);
        _world.SetSteerAngle(_wheels[1], degrees);
    }

    glm::vec3 Forward() const { return _world.Rotation(_body) * glm::vec3(0, 0, 1); }
    glm::vec3 Up() const { return _world.Rotation(_body) * glm::vec3(0, 1, 0); }
    glm::vec3 Right() const { return _world.Rotation(_body) * glm::vec3(1, 0, 0); }
    glm::vec3 Position() const { return _world.Position(_body); }
    // m/s along the car's forward axis; negative when reversing.
    float ForwardSpeed() const { return glm::dot(_world.LinearVelocity(_body), Forward()); }
    float SidewaysSpeed() const { return glm::dot(_world.LinearVelocity(_body), Right()); }

private:
    engine::PhysicsWorld& _world;
    engine::BodyId _body{};
    engine::ColliderId _collider{};
    std::array<engine::WheelId, 4> _wheels{};
};

}  // namespace physics_test
