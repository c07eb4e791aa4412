#pragma once
// The Bullet side of PhysicsWorld. Private to engine/physics.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/core/GenerationalPool.h"

namespace engine {

namespace physics_detail {

constexpr uint32_t kNoSlot = ~0u;

// What a Bullet collision object stands for, kept in its user index.
enum ObjectKind : int {
    kObjectBody = 1,      // a body's rigid body; its compound children are colliders
    kObjectCollider = 2,  // a collider with an object of its own (trigger, static, mesh)
};

enum class ShapeKind : uint8_t { Box, Sphere, Capsule, ConvexHull, TriangleMesh, Heightfield, Compound };

struct ColliderRecord {
    uint32_t bodySlot = kNoSlot;
    ShapeKind kind = ShapeKind::Box;
    // Storage the shapes below point into; declared first so it goes last.
    std::unique_ptr<btTriangleMesh> mesh;
    std::vector<float> heights;  // row-major, heights[z * columns + x]
    int columns = 0;
    int rows = 0;
    float cellSize = 1.0f;
    // One Bullet shape per primitive (several for a compound collider), each posed in the
    // collider's frame.
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<btTransform> shapeLocal;
    std::unique_ptr<btCompoundShape> ownCompound;  // several primitives on an object of their own
    std::unique_ptr<btCollisionObject> object;     // set when not a child of the body's compound
    glm::vec3 position{0.0f};  // body-local, or world without a body
    glm::quat rotation{1, 0, 0, 0};
    bool isTrigger = false;
    bool concave = false;
    uint32_t layer = 0;
    float friction = 0.5f;
    float restitution = 0.0f;
    uint64_t owner = 0;
    std::vector<float> volumes;  // m³ per primitive, for the body's centre of mass and inertia
    mutable uint32_t queryStamp = 0;
};

struct WheelRecord {
    uint32_t bodySlot = kNoSlot;
    WheelSettings settings;
    float motorTorque = 0.0f;
    float brakeTorque = 0.0f;
    float steerAngle = 0.0f;  // degrees
    float omega = 0.0f;       // rad/s, positive rolling forward
    float spinAngle = 0.0f;   // rad
    float sprungMass = 0.0f;  // kg
    float extension = 0.0f;   // m below the mount point
    uint32_t opposite = kNoSlot;  // the wheel across the axle, for the anti-roll bar
    WheelState state;
};

// A child of a body's compound: which collider, which of its primitives.
struct ChildRef {
    uint32_t collider = kNoSlot;
    uint32_t primitive = 0;
};

struct BodyRecord {
    std::unique_ptr<btCompoundShape> shape;
    std::unique_ptr<btRigidBody> body;
    BodyType type = BodyType::Dynamic;
    float mass = 1.0f;
    bool comSet = false;
    glm::vec3 com{0.0f};           // body-local, as applied to the compound
    glm::vec3 comRequested{0.0f};  // body-local, the caller's when comSet
    float linearDrag = 0.0f;
    float angularDrag = 0.05f;
    float quadraticDrag = 0.0f;
    bool useGravity = true;
    bool canSleep = true;
    BodyFreeze freeze{};
    uint64_t owner = 0;
    std::vector<ChildRef> children;        // by body compound child index
    std::vector<uint32_t> colliders;       // every collider slot on this body
    std::vector<uint32_t> wheels;
    bool sprungDirty = true;
    // Scratch of the current step.
    btVector3 preLinear{0, 0, 0};
    btVector3 preAngular{0, 0, 0};
    btVector3 preCom{0, 0, 0};
    btVector3 externalAccel{0, 0, 0};
};

// One touching collider pair of a step.
struct ContactPair {
    uint64_t key = 0;  // (lower collider slot << 32) | higher collider slot
    uint32_t generationLo = 0;
    uint32_t generationHi = 0;
    bool trigger = false;
    float depth = 0.0f;  // deepest penetration seen, m (positive inside)
    btVector3 point{0, 0, 0};
    btVector3 normal{0, 0, 0};  // from hi towards lo
    float impulse = 0.0f;
};

}  // namespace physics_detail

struct PhysicsWorld::Impl {
    using ColliderRecord = physics_detail::ColliderRecord;
    using BodyRecord = physics_detail::BodyRecord;
    using WheelRecord = physics_detail::WheelRecord;

    explicit Impl(const PhysicsWorldSettings& settings);
    ~Impl();

    struct PairFilter : btOverlapFilterCallback {
        const Impl* impl = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
    };

    // Bullet objects, in construction order; destroyed in reverse.
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> capsuleTerrain;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    PairFilter filter;

    GenerationalPool<BodyRecord> bodies;
    GenerationalPool<ColliderRecord> colliders;
    GenerationalPool<WheelRecord> wheels;

    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    std::array<uint32_t, 32> layerMatrix{};
    std::vector<PhysicsEvent> events;
    std::vector<physics_detail::ContactPair> pairs;      // touching after the last step, sorted
    std::vector<physics_detail::ContactPair> newPairs;   // scratch
    mutable uint32_t queryStamp = 0;
    float lastDt = 0.02f;

    // Lookups; null for a stale id.
    BodyRecord* Body(BodyId id) { return bodies.Get(id.index, id.generation); }
    const BodyRecord* Body(BodyId id) const { return bodies.Get(id.index, id.generation); }
    ColliderRecord* Collider(ColliderId id) { return colliders.Get(id.index, id.generation); }
    const ColliderRecord* Collider(ColliderId id) const { return colliders.Get(id.index, id.generation); }
    WheelRecord* Wheel(WheelId id) { return wheels.Get(id.index, id.generation); }
    const WheelRecord* Wheel(WheelId id) const { return wheels.Get(id.index, id.generation); }
    BodyId BodyIdOf(uint32_t slot) const {
        return slot == physics_detail::kNoSlot ? BodyId{} : BodyId{slot, bodies.Generation(slot)};
    }
    ColliderId ColliderIdOf(uint32_t slot) const { return {slot, colliders.Generation(slot)}; }

    // Bodies (PhysicsBodies.cpp).
    void ApplyBodyFlags(BodyRecord& b);
    void AddBodyToWorld(BodyRecord& b);
    void RemoveBodyFromWorld(BodyRecord& b);
    // Recomputes centre of mass (unless set), child poses and inertia, keeping the body origin.
    void UpdateMassProperties(uint32_t bodySlot);
    // Moves the centre of mass to `com` (body-local) without moving the body.
    void MoveCenterOfMass(BodyRecord& b, const glm::vec3& com);
    // A body of one primitive centred on its centre of mass collides through that primitive
    // itself; anything else through its compound.
    void ChooseBodyShape(BodyRecord& b);
    btTransform BodyOrigin(const BodyRecord& b) const;
    void SetBodyOrigin(BodyRecord& b, const btTransform& origin, bool teleport);
    void SyncOwnObjects(const BodyRecord& b);
    void RefreshPairs(btCollisionObject* object);

    // Colliders (PhysicsColliders.cpp).
    void AttachCollider(uint32_t colliderSlot);  // into the body compound or an own object
    void DetachCollider(uint32_t colliderSlot);
    btTransform ColliderWorld(const ColliderRecord& c) const;
    btCollisionShape* ObjectShape(ColliderRecord& c);
    uint32_t BodyCategoryBits(const BodyRecord& b) const;

    // Step parts.
    void PreStepBodies(float dt);
    void SimulateWheels(float dt);  // PhysicsWheels.cpp
    void PostStepBodies();
    void GatherEvents();  // PhysicsContacts.cpp

    // Which collider a Bullet object and child/part index name; kNoSlot when none.
    uint32_t ColliderOfObject(const btCollisionObject* object, int childIndex) const;
    // Closest hit on the segment. With fromInside, a segment that starts inside a primitive
    // hits it at its start (the wheels use this to feel ground that rose into them).
    bool RayTest(const btVector3& from, const btVector3& to, RaycastHit& hit, const QueryFilter& filter,
                 bool fromInside = false) const;
    // Object-level query filter.
    bool PassesObjectFilter(const btCollisionObject* object, const QueryFilter& filter) const;
    bool PassesColliderFilter(uint32_t colliderSlot, const QueryFilter& filter) const;
};

}  // namespace engine
