/*
 * Builds a Bullet world, decides which pairs of objects may interact, and advances everything one
 * step at a time. A step clears the events, records each body's motion and adds drag, lets the
 * wheels add their forces, runs Bullet once, then syncs moved bodies and gathers events. That
 * order matters, because the wheels read accelerations recorded just before them and Bullet
 * consumes the forces they add. Pair filtering goes through a callback that reads the body and
 * collider pools and the layer matrix, so those records must stay in line with the objects in the
 * world.
 */
#include "engine/physics/PhysicsWorld.h"

#include <cmath>

#include "engine/physics/CapsuleTerrain.h"
#include "engine/physics/WorldImpl.h"

namespace engine {

using namespace physics_detail;

namespace {

enum class Motion : uint8_t { Static, Moving, Dynamic };

// What the pair filter needs to know about one object. categories has one bit per layer; bodySlot
// stays kNoSlot for a collider without a body.
struct ObjectClass {
    Motion motion = Motion::Static;
    bool trigger = false;
    uint32_t bodySlot = kNoSlot;
    uint32_t categories = 0;
};

Motion MotionOf(BodyType type) {
    switch (type) {
        case BodyType::Static: return Motion::Static;
        case BodyType::Kinematic: return Motion::Moving;
        case BodyType::Dynamic: return Motion::Dynamic;
    }
    return Motion::Static;
}

}  // namespace

PhysicsWorld::Impl::Impl(const PhysicsWorldSettings& settings) : gravity(settings.gravity) {
    // Bullet's default pools hold 4096 manifolds and algorithms (about 4 MB, resident from
    // the start); a level touches a few hundred pairs at most, and past the pool Bullet
    // falls back to the heap.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = 1024;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
    config = std::make_unique<btDefaultCollisionConfiguration>(pools);
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    capsuleTerrain = physics_detail::MakeCapsuleTerrainCreateFunc();
    // Bullet looks up the algorithm by the ordered pair of shape types, so both orders are
    // registered. The dispatcher keeps a raw pointer, so capsuleTerrain has to outlive its use.
    dispatcher->registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, TERRAIN_SHAPE_PROXYTYPE, capsuleTerrain.get());
    dispatcher->registerCollisionCreateFunc(TERRAIN_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, capsuleTerrain.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(),
                                                      solver.get(), config.get());
    world->setGravity(ToBt(gravity));
    // Static geometry never changes its bounds; moved objects are refreshed where they move.
    world->setForceUpdateAllAabbs(false);
    // The filter reaches the pools through this pointer, so it is set before the callback is
    // installed. With a callback in place, Bullet's own group and mask test is not used.
    filter.impl = this;
    broadphase->getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    layerMatrix.fill(~0u);
    events.reserve(64);
    pairs.reserve(256);
    newPairs.reserve(256);
}

PhysicsWorld::Impl::~Impl() {
    // Objects leave the world before their shapes and the world itself go.
    for (uint32_t i = 0; i < colliders.Capacity(); ++i) {
        if (!colliders.IsLive(i)) continue;
        ColliderRecord& c = colliders.At(i);
        // A collider may have no collision object of its own, and a missing broadphase handle
        // means the object is not in the world; either way there is nothing to remove.
        if (c.object && c.object->getBroadphaseHandle()) world->removeCollisionObject(c.object.get());
    }
    for (uint32_t i = 0; i < bodies.Capacity(); ++i) {
        if (!bodies.IsLive(i)) continue;
        BodyRecord& b = bodies.At(i);
        if (b.body && b.body->isInWorld()) world->removeRigidBody(b.body.get());
    }
}

bool PhysicsWorld::Impl::PairFilter::needBroadphaseCollision(btBroadphaseProxy* a,
                                                             btBroadphaseProxy* b) const {
    auto classify = [this](const btBroadphaseProxy* proxy, ObjectClass& out) {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // The first user index tells whether the object is a body or a separate collider, the
        // second is its slot in the matching pool. Other kinds are refused, so they pair with
        // nothing.
        const uint32_t slot = static_cast<uint32_t>(object->getUserIndex2());
        if (object->getUserIndex() == kObjectBody) {
            const BodyRecord& body = impl->bodies.At(slot);
            out.motion = MotionOf(body.type);
            out.bodySlot = slot;
            out.categories = impl->BodyCategoryBits(body);
            return true;
        }
        if (object->getUserIndex() == kObjectCollider) {
            const ColliderRecord& c = impl->colliders.At(slot);
            out.trigger = c.isTrigger;
            out.bodySlot = c.bodySlot;
            out.motion = c.bodySlot == kNoSlot ? Motion::Static : MotionOf(impl->bodies.At(c.bodySlot).type);
            out.categories = 1u << c.layer;
            return true;
        }
        return false;
    };
    ObjectClass ca, cb;
    if (!classify(a, ca) || !classify(b, cb)) return false;
    // Parts of one body never interact, including its triggers with its solid shape.
    if (ca.bodySlot != kNoSlot && ca.bodySlot == cb.bodySlot) return false;
    if (ca.trigger && cb.trigger) return false;
    bool layersMeet = false;
    // Visits the set bits from lowest to highest: 0b1010 tests layer 1, then layer 3. Checking
    // from one side is enough because SetLayerCollision keeps the matrix symmetric. Without any
    // category bits the loop does not run and the pair is refused.
    for (uint32_t bits = ca.categories; bits != 0 && !layersMeet; bits &= bits - 1) {
        const int layer = __builtin_ctz(bits);
        layersMeet = (impl->layerMatrix[layer] & cb.categories) != 0;
    }
    if (!layersMeet) return false;
    // A trigger needs at least one side that can move, and kinematic bodies count, unlike in the
    // contact rule below.
    if (ca.trigger || cb.trigger) return ca.motion != Motion::Static || cb.motion != Motion::Static;
    // Only a dynamic body makes contacts: static and kinematic ones never touch each other.
    return ca.motion == Motion::Dynamic || cb.motion == Motion::Dynamic;
}

uint32_t PhysicsWorld::Impl::BodyCategoryBits(const BodyRecord& b) const {
    uint32_t bits = 0;
    for (uint32_t slot : b.colliders) {
        const ColliderRecord& c = colliders.At(slot);
        // Colliders with their own object are classified separately by the filter, so only those
        // without one contribute their layer to the body.
        if (!c.object) bits |= 1u << c.layer;
    }
    return bits;
}

void PhysicsWorld::Impl::PreStepBodies(float dt) {
    for (uint32_t i = 0; i < bodies.Capacity(); ++i) {
        if (!bodies.IsLive(i)) continue;
        BodyRecord& b = bodies.At(i);
        btRigidBody& rb = *b.body;
        // Saved for all live bodies, sleeping and static ones included, before drag, wheels or the
        // solver can change them.
        b.preLinear = rb.getLinearVelocity();
        b.preAngular = rb.getAngularVelocity();
        b.preCom = rb.getCenterOfMassPosition();
        if (b.type != BodyType::Dynamic || !rb.isActive()) continue;
        if (b.quadraticDrag > 0.0f) {
            const btVector3 v = rb.getLinearVelocity();
            // Cap so the drag alone cannot reverse the velocity within the step.
            const float speed = v.length();
            // The force is this factor times v, so a factor of mass / dt would stop the body in
            // exactly one step. Example: drag 0.4 at 30 m/s gives 12 and a force of 360 N, far
            // below the cap of 50000 for 1000 kg at 0.02 s.
            const float dragged = std::min(b.quadraticDrag * speed, b.mass / dt);
            rb.applyCentralForce(-v * dragged);
        }
        // Comes after the drag so that it is included, and before the wheels so that their own
        // forces are not.
        b.externalAccel = rb.getGravity() + rb.getTotalForce() * rb.getInvMass();
    }
}

void PhysicsWorld::Impl::PostStepBodies() {
    for (uint32_t i = 0; i < bodies.Capacity(); ++i) {
        if (!bodies.IsLive(i)) continue;
        const BodyRecord& b = bodies.At(i);
        if (b.type == BodyType::Static || !b.body->isActive()) continue;
        SyncOwnObjects(b);
    }
}

PhysicsWorld::PhysicsWorld(const PhysicsWorldSettings& settings)
    : _impl(std::make_unique<Impl>(settings)) {}

// Defined here, where Impl is a complete type, as unique_ptr needs that to delete it.
PhysicsWorld::~PhysicsWorld() = default;

glm::vec3 PhysicsWorld::Gravity() const { return _impl->gravity; }

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    Impl& I = *_impl;
    I.gravity = gravity;
    I.world->setGravity(ToBt(gravity));
    for (uint32_t i = 0; i < I.bodies.Capacity(); ++i) {
        if (!I.bodies.IsLive(i)) continue;
        Impl::BodyRecord& b = I.bodies.At(i);
        // Gravity is also held per body in Bullet, so each one is brought up to date here. Dynamic
        // bodies are then woken, or sleeping ones would stay put under the new gravity.
        I.ApplyBodyFlags(b);
        b.sprungDirty = true;
        if (b.type == BodyType::Dynamic) b.body->activate(true);
    }
}

void PhysicsWorld::Step(float dt) {
    Impl& I = *_impl;
    I.events.clear();
    // The negated test also rejects NaN. Events were already cleared, so a refused step reports
    // none instead of repeating the last ones.
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;
    I.lastDt = dt;
    I.PreStepBodies(dt);
    I.SimulateWheels(dt);
    // Zero substeps makes Bullet advance once by exactly dt, with no accumulator or interpolation,
    // so the caller's dt is the simulation step.
    I.world->stepSimulation(dt, 0, dt);
    I.PostStepBodies();
    I.GatherEvents();
}

// A view of the world's own list, which the next Step clears; copy whatever must last longer.
std::span<const PhysicsEvent> PhysicsWorld::Events() const { return _impl->events; }

void PhysicsWorld::SetLayerCollision(uint32_t layerA, uint32_t layerB, bool collide) {
    // Layers index a 32-entry matrix of 32-bit masks, and a shift by 32 or more would be
    // undefined. Both mirrored bits are written because the pair filter checks only one side.
    if (layerA >= 32 || layerB >= 32) return;
    Impl& I = *_impl;
    if (collide) {
        I.layerMatrix[layerA] |= 1u << layerB;
        I.layerMatrix[layerB] |= 1u << layerA;
    } else {
        I.layerMatrix[layerA] &= ~(1u << layerB);
        I.layerMatrix[layerB] &= ~(1u << layerA);
    }
}

bool PhysicsWorld::LayersCollide(uint32_t layerA, uint32_t layerB) const {
    if (layerA >= 32 || layerB >= 32) return false;
    return (_impl->layerMatrix[layerA] & (1u << layerB)) != 0;
}

size_t PhysicsWorld::BodyCount() const { return _impl->bodies.LiveCount(); }
size_t PhysicsWorld::ColliderCount() const { return _impl->colliders.LiveCount(); }
size_t PhysicsWorld::WheelCount() const { return _impl->wheels.LiveCount(); }

}  // namespace engine
