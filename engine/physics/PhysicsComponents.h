#pragma once
// Physics on scene objects: rigid bodies, colliders (with a trigger flag), wheel colliders,
// and the per-scene system that steps the world and hands out contact and trigger notices
// after each step. Game code includes this header, never a Bullet one.

#include <limits>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/GenerationalPool.h"
#include "engine/core/Component.h"
#include "engine/core/SceneSystem.h"
#include "engine/physics/ColliderDesc.h"
#include "engine/physics/PhysicsIds.h"
#include "engine/physics/PhysicsQuery.h"
#include "engine/physics/RigidBodyDesc.h"
#include "engine/physics/WheelSettings.h"

namespace engine {

class ComponentRegistry;
class PhysicsSystem;
class PhysicsWorld;
class RigidBody;

class RigidBody final : public Component {
public:
    static constexpr std::string_view StaticTypeName = "RigidBody";
    std::string_view TypeName() const override { return StaticTypeName; }
    ~RigidBody() override;
    void Reflect(FieldVisitor& f) override;

    // Scene data (read when the body is made).
    float mass = 1.0f;            // kg [> 0]
    float drag = 0.0f;            // 1/s [>= 0]
    float angularDrag = 0.05f;    // 1/s [>= 0]
    float airDrag = 0.0f;         // N per (m/s)², pulls against speed squared [>= 0]
    bool useGravity = true;
    bool isKinematic = false;
    bool freezeRotation = false;  // stays upright (walking creatures)

    float Mass() const;
    void SetMass(float kg);
    // Body-local: in the frame of this object.
    glm::vec3 CenterOfMass() const;
    void SetCenterOfMass(const glm::vec3& local);
    glm::vec3 WorldCenterOfMass() const;
    glm::vec3 Velocity() const;
    void SetVelocity(const glm::vec3& v, bool wake = true);  // see PhysicsWorld::SetLinearVelocity
    bool IsSleeping() const;
    void Sleep();  // at rest now, until something wakes it (see PhysicsWorld::Sleep)
    glm::vec3 AngularVelocity() const;
    void SetAngularVelocity(const glm::vec3& w);
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode = ForceMode::Force);
    void SetDrag(float perSecond);
    // Moves the body (and its object) at once, without inferring velocity.
    void Teleport(const glm::vec3& position, const glm::quat& rotation);

    // --- used by colliders and the system ---
    BodyId Id() const { return _id; }
    BodyId Ensure();        // makes the body if the object is live and active
    void PushPoseIfMoved(); // before a step: follow the transform when game code moved it
    void PullPose();        // after a step: move the object to the body

protected:
    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;

private:
    PhysicsSystem* System() const;
    void Release();
    BodyId _id;
    uint64_t _seenVersion = 0;
    // The pose last written to the transform: a body that has not moved (asleep, or held) leaves
    // its transform alone rather than pay for the same world-to-local sums again.
    glm::vec3 _pulledPosition{std::numeric_limits<float>::quiet_NaN()};
    glm::quat _pulledRotation{1, 0, 0, 0};
    // Values set while there is no body yet, applied when it is made.
    bool _hasCenterOfMass = false;
    glm::vec3 _centerOfMass{0.0f};
};

class Collider : public Component {
public:
    ~Collider() override;
    void Reflect(FieldVisitor& f) override;

    bool isTrigger = false;
    glm::vec3 center{0.0f};  // m, in the object's frame
    float friction = 0.5f;   // [>= 0]
    float bounciness = 0.0f; // [0, 1]
    int layer = 0;           // [0, 31]

    bool IsTrigger() const { return isTrigger; }
    void SetTrigger(bool trigger);
    // The rigid body this collider moves with (on this object or a parent), if any.
    RigidBody* AttachedBody() const { return _body; }
    ColliderId Id() const { return _id; }
    void Release();
    void Rebuild();  // after a change of shape

protected:
    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;
    // The collider's shape at this object's world scale.
    virtual ColliderShape Shape(const glm::vec3& scale) const = 0;

private:
    PhysicsSystem* System() const;
    ColliderId _id;
    RigidBody* _body = nullptr;
};

class BoxCollider final : public Collider {
public:
    static constexpr std::string_view StaticTypeName = "BoxCollider";
    std::string_view TypeName() const override { return StaticTypeName; }
    void Reflect(FieldVisitor& f) override;
    glm::vec3 size{1.0f};  // m, full extents [> 0]

protected:
    ColliderShape Shape(const glm::vec3& scale) const override;
};

class SphereCollider final : public Collider {
public:
    static constexpr std::string_view StaticTypeName = "SphereCollider";
    std::string_view TypeName() const override { return StaticTypeName; }
    void Reflect(FieldVisitor& f) override;
    float radius = 0.5f;  // m [> 0]

protected:
    ColliderShape Shape(const glm::vec3& scale) const override;
};

// Along the object's local Y axis.
class CapsuleCollider final : public Collider {
public:
    static constexpr std::string_view StaticTypeName = "CapsuleCollider";
    std::string_view TypeName() const override { return StaticTypeName; }
    void Reflect(FieldVisitor& f) override;
    float radius = 0.5f;  // m [> 0]
    float height = 2.0f;  // m, end to end [>= 2 radius]

protected:
    ColliderShape Shape(const glm::vec3& scale) const override;
};

// A component that has a height grid to stand on (the terrain).
class HeightfieldProvider {
public:
    virtual ~HeightfieldProvider() = default;
    // Samples at the object's origin + (x * cellSize, height, z * cellSize).
    virtual const HeightfieldShape& Heights() = 0;
};

// Static ground from the height grid of a HeightfieldProvider on the same object.
class HeightfieldCollider final : public Collider {
public:
    static constexpr std::string_view StaticTypeName = "HeightfieldCollider";
    std::string_view TypeName() const override { return StaticTypeName; }

protected:
    ColliderShape Shape(const glm::vec3& scale) const override;
};

class WheelCollider final : public Component {
public:
    static constexpr std::string_view StaticTypeName = "WheelCollider";
    std::string_view TypeName() const override { return StaticTypeName; }
    ~WheelCollider() override;
    void Reflect(FieldVisitor& f) override;

    // Scene data; see WheelSettings for units and ranges. The wheel hangs from this object's
    // position (plus center) along the body's down axis.
    glm::vec3 center{0.0f};
    float radius = 0.35f;
    float mass = 20.0f;
    float suspensionDistance = 0.3f;
    float spring = 35000.0f;
    float damper = 4500.0f;
    float targetPosition = 0.5f;
    float forceAppPointDistance = 0.0f;
    float bumpStop = 10.0f;
    float antiRoll = 0.0f;
    FrictionCurve forwardFriction = DefaultForwardFriction();
    FrictionCurve sidewaysFriction = DefaultSidewaysFriction();

    float MotorTorque() const { return _motorTorque; }
    void SetMotorTorque(float newtonMetres);
    float BrakeTorque() const { return _brakeTorque; }
    void SetBrakeTorque(float newtonMetres);
    float SteerAngle() const { return _steerAngle; }  // degrees, positive turns right
    void SetSteerAngle(float degrees);
    float Rpm() const;
    bool IsGrounded() const;
    // Wheel centre with suspension travel, and its rotation with steer and spin.
    void GetWorldPose(glm::vec3& position, glm::quat& rotation) const;
    WheelState State() const;

    const FrictionCurve& ForwardFriction() const { return forwardFriction; }
    const FrictionCurve& SidewaysFriction() const { return sidewaysFriction; }
    void SetForwardFriction(const FrictionCurve& curve);
    void SetSidewaysFriction(const FrictionCurve& curve);

    WheelId Id() const { return _id; }
    void Release();

protected:
    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;

private:
    PhysicsSystem* System() const;
    WheelSettings Settings() const;
    void Apply();
    WheelId _id;
    RigidBody* _body = nullptr;
    float _motorTorque = 0.0f;
    float _brakeTorque = 0.0f;
    float _steerAngle = 0.0f;
};

// A contact as a behaviour sees it: the other side of it.
struct Collision {
    Collider* collider = nullptr;    // the other collider
    RigidBody* rigidbody = nullptr;  // its body, if it has one
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};          // towards this side
    glm::vec3 relativeVelocity{0.0f};
    // The other body's object, or the other collider's object when it has no body.
    SceneObject& Other() const;
};

class PhysicsSystem final : public SceneSystem {
public:
    explicit PhysicsSystem(Scene& scene);
    ~PhysicsSystem() override;

    PhysicsWorld& World() { return *_world; }
    const PhysicsWorld& World() const { return *_world; }
    Scene& GetScene() const { return _scene; }

    void FixedStep(float dt) override;

    // Every collider (static geometry left out unless asked) within radius of the point.
    void OverlapSphere(const glm::vec3& center, float radius, std::vector<Collider*>& out,
                       bool includeStatic = false) const;
    // Closest collider along a ray; nullptr for none.
    Collider* Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      glm::vec3* point = nullptr, glm::vec3* normal = nullptr) const;

    // --- used by the components ---
    uint64_t Register(Collider& c);
    uint64_t Register(RigidBody& b);
    void Unregister(uint64_t owner);
    void Track(RigidBody& b);
    void Untrack(RigidBody& b);

private:
    struct Slot;
    uint64_t Claim(Collider* collider, RigidBody* body);
    const Slot* SlotOf(uint64_t owner) const;
    Collider* ColliderOf(uint64_t owner) const;
    RigidBody* BodyOf(uint64_t owner) const;
    void Deliver();

    Scene& _scene;
    std::unique_ptr<PhysicsWorld> _world;
    struct Slot {
        Collider* collider = nullptr;
        RigidBody* body = nullptr;
    };
    GenerationalPool<Slot> _owners;
    std::vector<RigidBody*> _bodies;  // live dynamic and kinematic bodies, for pose sync
    mutable std::vector<OverlapHit> _overlapScratch;
    std::vector<Behaviour*> _behaviourScratch;
};

void RegisterPhysicsComponents(ComponentRegistry& registry);
void AddPhysicsSystem(SceneSystemFactory& systems);

}  // namespace engine
