#pragma once
// The physics world: rigid bodies, colliders, triggers, wheel colliders, queries and the
// events of the last step. Everything is reached by id; a stale id is refused (setters do
// nothing and return false, getters return zero values).

#include <memory>
#include <span>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/ColliderDesc.h"
#include "engine/physics/PhysicsEvent.h"
#include "engine/physics/PhysicsIds.h"
#include "engine/physics/PhysicsQuery.h"
#include "engine/physics/PhysicsResult.h"
#include "engine/physics/RigidBodyDesc.h"
#include "engine/physics/WheelSettings.h"

namespace engine {

struct PhysicsWorldSettings {
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};  // m/s²
};

class PhysicsWorld {
public:
    explicit PhysicsWorld(const PhysicsWorldSettings& settings = {});
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    glm::vec3 Gravity() const;
    void SetGravity(const glm::vec3& gravity);

    // One fixed step of dt seconds [> 0]: wheels, then the rigid bodies, then the events.
    // The caller's loop accumulates frame time; nothing here substeps.
    void Step(float dt);
    // Notices of the last Step, valid until the next one.
    std::span<const PhysicsEvent> Events() const;

    // Layer matrix: whether colliders of two layers [0, 31] touch at all. All pairs by default.
    void SetLayerCollision(uint32_t layerA, uint32_t layerB, bool collide);
    bool LayersCollide(uint32_t layerA, uint32_t layerB) const;

    // ---- Rigid bodies ----
    PhysicsResult<BodyId> CreateBody(const RigidBodyDesc& desc);
    // Also destroys the body's colliders and wheels.
    bool DestroyBody(BodyId id);
    bool IsValid(BodyId id) const;

    BodyType Type(BodyId id) const;
    bool SetType(BodyId id, BodyType type);
    float Mass(BodyId id) const;
    bool SetMass(BodyId id, float kg);
    // Body-local; moving it leaves the body's pose where it is.
    glm::vec3 CenterOfMass(BodyId id) const;
    bool SetCenterOfMass(BodyId id, const glm::vec3& local);
    glm::vec3 WorldCenterOfMass(BodyId id) const;

    glm::vec3 Position(BodyId id) const;
    glm::quat Rotation(BodyId id) const;
    // Teleports: no velocity is inferred.
    bool SetPosition(BodyId id, const glm::vec3& position);
    bool SetRotation(BodyId id, const glm::quat& rotation);
    bool SetPose(BodyId id, const glm::vec3& position, const glm::quat& rotation);
    // Kinematic bodies: reach this pose by the end of the next step, pushing what is in the way.
    bool MoveKinematic(BodyId id, const glm::vec3& position, const glm::quat& rotation);

    glm::vec3 LinearVelocity(BodyId id) const;
    glm::vec3 AngularVelocity(BodyId id) const;
    // Wakes the body unless `wake` is false: then a sleeping body sleeps on, and an awake one
    // keeps counting towards sleep.
    bool SetLinearVelocity(BodyId id, const glm::vec3& v, bool wake = true);
    bool SetAngularVelocity(BodyId id, const glm::vec3& w);
    // Velocity of the body's material at a world point.
    glm::vec3 PointVelocity(BodyId id, const glm::vec3& worldPoint) const;

    float LinearDrag(BodyId id) const;
    bool SetLinearDrag(BodyId id, float perSecond);
    float AngularDrag(BodyId id) const;
    bool SetAngularDrag(BodyId id, float perSecond);
    float QuadraticDrag(BodyId id) const;
    bool SetQuadraticDrag(BodyId id, float coefficient);
    bool UseGravity(BodyId id) const;
    bool SetUseGravity(BodyId id, bool on);
    bool SetFreeze(BodyId id, const BodyFreeze& freeze);

    // Dynamic bodies only; the continuous modes act over the next step. Wakes the body.
    bool AddForce(BodyId id, const glm::vec3& force, ForceMode mode = ForceMode::Force);
    bool AddTorque(BodyId id, const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    bool AddForceAtPosition(BodyId id, const glm::vec3& force, const glm::vec3& worldPoint,
                            ForceMode mode = ForceMode::Force);

    bool IsSleeping(BodyId id) const;
    bool WakeUp(BodyId id);
    bool Sleep(BodyId id);

    uint64_t BodyOwner(BodyId id) const;
    bool SetBodyOwner(BodyId id, uint64_t owner);

    // ---- Colliders ----
    // Without a body (invalid id) the collider is static geometry posed in the world. Triangle
    // meshes and heightfields must be static: no body, or a static one.
    PhysicsResult<ColliderId> CreateCollider(BodyId body, const ColliderDesc& desc);
    bool DestroyCollider(ColliderId id);
    bool IsValid(ColliderId id) const;

    BodyId ColliderBody(ColliderId id) const;
    bool IsTrigger(ColliderId id) const;
    // May change at any time, e.g. a body that stops blocking when it dies.
    bool SetTrigger(ColliderId id, bool isTrigger);
    uint64_t ColliderOwner(ColliderId id) const;
    bool SetColliderOwner(ColliderId id, uint64_t owner);
    uint32_t ColliderLayer(ColliderId id) const;
    bool SetColliderLayer(ColliderId id, uint32_t layer);
    // Body-local for a collider on a body, world otherwise.
    bool SetColliderPose(ColliderId id, const glm::vec3& position, const glm::quat& rotation);

    // ---- Queries (see the current poses; valid any time outside Step) ----
    // Closest hit along the ray within maxDistance.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                 RaycastHit& hit, const QueryFilter& filter = {}) const;
    // Closest hit of a sphere swept along the direction.
    bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                    float maxDistance, RaycastHit& hit, const QueryFilter& filter = {}) const;
    // Appends every collider whose shape comes within radius of center, once each. Returns
    // the number appended.
    size_t OverlapSphere(const glm::vec3& center, float radius, std::vector<OverlapHit>& out,
                         const QueryFilter& filter = {}) const;

    // ---- Wheel colliders ----
    PhysicsResult<WheelId> CreateWheel(BodyId body, const WheelSettings& settings);
    bool DestroyWheel(WheelId id);
    bool IsValid(WheelId id) const;
    BodyId WheelBody(WheelId id) const;

    const WheelSettings* GetWheelSettings(WheelId id) const;  // null for a stale id
    // Checked against the declared ranges; an out-of-range value is refused with a message.
    PhysicsResult<WheelId> SetWheelSettings(WheelId id, const WheelSettings& settings);

    float MotorTorque(WheelId id) const;
    bool SetMotorTorque(WheelId id, float newtonMetres);  // signed, positive drives forward
    float BrakeTorque(WheelId id) const;
    bool SetBrakeTorque(WheelId id, float newtonMetres);  // [>= 0]
    float SteerAngle(WheelId id) const;
    bool SetSteerAngle(WheelId id, float degrees);        // about the body's up, positive turns right
    WheelState GetWheelState(WheelId id) const;

    // Counts, for tests and tools.
    size_t BodyCount() const;
    size_t ColliderCount() const;
    size_t WheelCount() const;

    struct Impl;

private:
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
