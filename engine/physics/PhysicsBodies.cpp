// Rigid bodies: creation, pose, mass properties, velocities, forces, sleep.

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/physics/WorldImpl.h"

namespace engine {

using namespace physics_detail;

namespace {

// False for NaN as well as for either infinity.
bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Exponential drag per second as Bullet's damping fraction.
float DampingOf(float perSecond) { return 1.0f - std::exp(-std::max(perSecond, 0.0f)); }

constexpr float kSleepLinear = 0.08f;   // m/s below which a body may fall asleep
constexpr float kSleepAngular = 0.08f;  // rad/s

// Returns the first problem found, or an empty string when there is none. The range tests are
// written as !(x >= 0) so that NaN, which fails every comparison, is refused along with negative
// values.
std::string CheckBodyDesc(const RigidBodyDesc& d) {
    if (!Finite(d.position) || !std::isfinite(d.rotation.w) || !Finite(glm::vec3(d.rotation.x, d.rotation.y, d.rotation.z)))
        return "rigid body: position or rotation is not finite";
    if (d.type == BodyType::Dynamic && !(d.mass > 0.0f && std::isfinite(d.mass)))
        return "rigid body: mass must be > 0 kg for a dynamic body (got " + std::to_string(d.mass) + ")";
    if (!(d.linearDrag >= 0.0f) || !(d.angularDrag >= 0.0f) || !(d.quadraticDrag >= 0.0f))
        return "rigid body: linearDrag, angularDrag and quadraticDrag must be >= 0";
    if (d.hasCenterOfMass && !Finite(d.centerOfMass)) return "rigid body: centerOfMass is not finite";
    return {};
}

}  // namespace

// Bullet poses a body at its centre of mass while callers use the body origin, so the rotated
// offset is taken off here. With com (0,-0.5,0) and no rotation, a Bullet position at y = 1.5 is
// an origin at y = 2.
btTransform PhysicsWorld::Impl::BodyOrigin(const BodyRecord& b) const {
    const btTransform& t = b.body->getWorldTransform();
    return btTransform(t.getBasis(), t.getOrigin() - t.getBasis() * ToBt(b.com));
}

// The inverse of BodyOrigin, followed by what must stay in step with the pose: bounds, separate
// collision objects and activation. A teleport also overwrites the interpolation pose, so the jump
// is not taken for motion; without it the old pose stays as the start of a kinematic move.
void PhysicsWorld::Impl::SetBodyOrigin(BodyRecord& b, const btTransform& origin, bool teleport) {
    btTransform t = origin;
    t.setOrigin(origin.getOrigin() + origin.getBasis() * ToBt(b.com));
    b.body->setWorldTransform(t);
    if (teleport) b.body->setInterpolationWorldTransform(t);
    // Bullet refreshes bounds while stepping; without this, queries made before the next step
    // would look in the old place.
    if (b.body->isInWorld()) world->updateSingleAabb(b.body.get());
    SyncOwnObjects(b);
    // Static bodies are left out because ApplyBodyFlags keeps them in the sleeping state.
    if (b.type != BodyType::Static) b.body->activate(true);
}

// Colliders with a collision object of their own are not carried along by the Bullet body, so they
// are re-posed whenever it is moved by hand. Those without one have nothing to update here.
void PhysicsWorld::Impl::SyncOwnObjects(const BodyRecord& b) {
    for (uint32_t slot : b.colliders) {
        ColliderRecord& c = colliders.At(slot);
        if (!c.object) continue;
        c.object->setWorldTransform(ColliderWorld(c));
        // An object has a broadphase handle only while it is in the world, and updating its bounds
        // needs one.
        if (c.object->getBroadphaseHandle()) world->updateSingleAabb(c.object.get());
    }
}

// Bullet picks a pair's collision algorithm by shape type and caches it. After a shape swap the
// cached one would treat the new shape as the old type, so it is discarded; the pair itself stays
// and gets a fresh algorithm at the next dispatch.
void PhysicsWorld::Impl::RefreshPairs(btCollisionObject* object) {
    if (object && object->getBroadphaseHandle())
        broadphase->getOverlappingPairCache()->cleanProxyFromPairs(object->getBroadphaseHandle(),
                                                                  dispatcher.get());
}

// Derives the Bullet body's settings from the record, so it can be called again after any change
// to the type, drag, freeze or sleep fields.
void PhysicsWorld::Impl::ApplyBodyFlags(BodyRecord& b) {
    btRigidBody& rb = *b.body;
    // Both motion bits are cleared first; otherwise a change of type would leave the old one set
    // beside the new.
    int flags = rb.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (b.type == BodyType::Static) flags |= btCollisionObject::CF_STATIC_OBJECT;
    if (b.type == BodyType::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rb.setCollisionFlags(flags);
    // Gravity is set per body so sleeping bodies see changes of the world's gravity too.
    rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    const bool falls = b.type == BodyType::Dynamic && b.useGravity;
    rb.setGravity(falls ? ToBt(gravity) : btVector3(0, 0, 0));
    // Bullet scales velocity by (1 - damping)^dt, so this conversion gives exp(-drag * dt) at any
    // step length. A drag of 1 becomes a damping of about 0.632 and leaves about 37% of the speed
    // after one second.
    rb.setDamping(DampingOf(b.linearDrag), DampingOf(b.angularDrag));
    const BodyFreeze& f = b.freeze;
    // A factor of 0 cancels forces and impulses along or about that world axis. Velocities written
    // straight to the body bypass it, which is why the velocity setters multiply by the factor
    // themselves.
    rb.setLinearFactor(btVector3(f.positionX ? 0.f : 1.f, f.positionY ? 0.f : 1.f, f.positionZ ? 0.f : 1.f));
    rb.setAngularFactor(btVector3(f.rotationX ? 0.f : 1.f, f.rotationY ? 0.f : 1.f, f.rotationZ ? 0.f : 1.f));
    rb.setSleepingThresholds(kSleepLinear, kSleepAngular);
    if (b.type == BodyType::Static) {
        // The forced form is needed throughout, since the plain setter is ignored once a body is
        // in DISABLE_DEACTIVATION.
        rb.forceActivationState(ISLAND_SLEEPING);
    } else if (b.type == BodyType::Kinematic || !b.canSleep) {
        rb.forceActivationState(DISABLE_DEACTIVATION);
    } else if (rb.getActivationState() == DISABLE_DEACTIVATION || rb.getActivationState() == ISLAND_SLEEPING) {
        rb.forceActivationState(ACTIVE_TAG);
        rb.setDeactivationTime(0);
    }
}

// Does nothing if the body is already in the world, as its counterpart does if it is already out.
// Ownership stays with the record either way.
void PhysicsWorld::Impl::AddBodyToWorld(BodyRecord& b) {
    if (!b.body->isInWorld()) world->addRigidBody(b.body.get());
}

void PhysicsWorld::Impl::RemoveBodyFromWorld(BodyRecord& b) {
    if (b.body->isInWorld()) world->removeRigidBody(b.body.get());
}

// A lone primitive that sits exactly on the centre of mass is given to Bullet directly, which
// spares collision the compound layer. Anything else needs the compound to hold its offset. A
// single sphere with an automatic centre qualifies; move the centre 0.3 m away and the compound
// returns.
void PhysicsWorld::Impl::ChooseBodyShape(BodyRecord& b) {
    btCollisionShape* shape = b.shape.get();
    if (b.children.size() == 1) {
        const btTransform& t = b.shape->getChildTransform(0);
        const btQuaternion q = t.getRotation();
        // The absolute value matters because q and -q are the same rotation, so w near -1 is also
        // no rotation.
        if (t.getOrigin().length2() < 1e-12f && std::fabs(std::fabs(q.w()) - 1.0f) < 1e-6f)
            shape = b.shape->getChildShape(0);
    }
    // Returning early for an unchanged shape keeps the pairs' cached algorithms and their
    // contacts.
    if (b.body->getCollisionShape() == shape) return;
    b.body->setCollisionShape(shape);
    RefreshPairs(b.body.get());
    if (b.body->isInWorld()) world->updateSingleAabb(b.body.get());
}

// Changes the centre of mass while the body origin, and so everything the caller sees of the pose,
// stays put. The child shapes shift the opposite way, because Bullet holds them relative to the
// centre.
void PhysicsWorld::Impl::MoveCenterOfMass(BodyRecord& b, const glm::vec3& com) {
    // Both must be read before b.com changes: BodyOrigin uses it, and the old centre is needed for
    // the velocity below.
    const btTransform origin = BodyOrigin(b);
    const btVector3 oldCom = b.body->getCenterOfMassPosition();
    b.com = com;
    const btTransform toCom(btMatrix3x3::getIdentity(), -ToBt(com));
    for (size_t i = 0; i < b.children.size(); ++i) {
        const ChildRef& ref = b.children[i];
        const ColliderRecord& c = colliders.At(ref.collider);
        // From right to left: primitive to collider, collider to body, body to centre of mass. A
        // box at y = 1 with the centre at y = 0.25 ends up at y = 0.75 in the compound.
        const btTransform t = toCom * ToBt(c.position, c.rotation) * c.shapeLocal[ref.primitive];
        // The false puts off the compound's bounds, which are recalculated once after the loop
        // instead of once per child.
        b.shape->updateChildTransform(static_cast<int>(i), t, false);
    }
    b.shape->recalculateLocalAabb();
    // After the children have moved, since the choice depends on the child's offset from the new
    // centre.
    ChooseBodyShape(b);
    btTransform t = origin;
    t.setOrigin(origin.getOrigin() + origin.getBasis() * ToBt(com));
    b.body->setWorldTransform(t);
    b.body->setInterpolationWorldTransform(t);
    // The material keeps its motion: the new centre moves as that point of the body did.
    const btVector3 w = b.body->getAngularVelocity();
    // For example, spinning at 2 rad/s about Z with the centre moved 0.5 m along X adds 1 m/s
    // along Y.
    b.body->setLinearVelocity(b.body->getLinearVelocity() + w.cross(t.getOrigin() - oldCom));
    if (b.body->isInWorld()) world->updateSingleAabb(b.body.get());
}

// Rebuilds centre, inertia and mass from the record and its solid children. Needed after any
// change to those, to the body's type or to a requested centre. The centre comes first because the
// inertia is read from child poses relative to it.
void PhysicsWorld::Impl::UpdateMassProperties(uint32_t bodySlot) {
    BodyRecord& b = bodies.At(bodySlot);
    // Volume-weighted centre of the solid colliders, unless the caller placed it.
    glm::vec3 com = b.comRequested;
    float totalVolume = 0.0f;
    for (const ChildRef& ref : b.children) totalVolume += colliders.At(ref.collider).volumes[ref.primitive];
    if (!b.comSet) {
        com = glm::vec3(0.0f);
        // Volumes of 1 at x = 0 and 3 at x = 2 put the centre at x = 1.5. With no volume at all
        // the centre stays at the body origin, which also avoids dividing by zero.
        if (totalVolume > 0.0f) {
            for (const ChildRef& ref : b.children) {
                const ColliderRecord& c = colliders.At(ref.collider);
                const float v = c.volumes[ref.primitive];
                const btVector3 centre = ToBt(c.position, c.rotation) * c.shapeLocal[ref.primitive].getOrigin();
                com += ToGlm(centre) * (v / totalVolume);
            }
        }
    }
    MoveCenterOfMass(b, com);

    if (b.type != BodyType::Dynamic) {
        // Zero is Bullet's mark for infinite mass, so contacts cannot push the body. The record
        // keeps its own mass for a later switch to dynamic.
        b.body->setMassProps(0.0f, btVector3(0, 0, 0));
        b.body->updateInertiaTensor();
        return;
    }
    // Inertia about the centre of mass: each primitive's own, turned into the body frame and
    // moved by the parallel-axis term; the mass is shared by volume. Off-diagonal terms are
    // dropped (Bullet keeps a diagonal tensor in the body frame).
    btMatrix3x3 inertia;
    inertia.setValue(0, 0, 0, 0, 0, 0, 0, 0, 0);
    if (totalVolume > 0.0f) {
        for (size_t i = 0; i < b.children.size(); ++i) {
            const ChildRef& ref = b.children[i];
            // Density is taken as uniform: 10 kg over volumes of 1 and 3 gives 2.5 kg and 7.5 kg.
            const float m = b.mass * colliders.At(ref.collider).volumes[ref.primitive] / totalVolume;
            btVector3 local;
            b.shape->getChildShape(static_cast<int>(i))->calculateLocalInertia(m, local);
            const btTransform& t = b.shape->getChildTransform(static_cast<int>(i));
            const btMatrix3x3& R = t.getBasis();
            btMatrix3x3 diag;
            diag.setValue(local.x(), 0, 0, 0, local.y(), 0, 0, 0, local.z());
            // Turns a tensor that is diagonal in the primitive's axes into the body's axes; a
            // tilted box gains off-diagonal terms here and its diagonal changes too.
            btMatrix3x3 rotated = R * diag * R.transpose();
            const btVector3 d = t.getOrigin();
            const float d2 = d.length2();
            btMatrix3x3 shift;
            // The matrix d²·I - d·dᵀ. A 2 kg primitive 3 m out along X adds 18 to the Y and Z
            // inertia and nothing to X, as it lies on that axis.
            shift.setValue(d2 - d.x() * d.x(), -d.x() * d.y(), -d.x() * d.z(),
                           -d.y() * d.x(), d2 - d.y() * d.y(), -d.y() * d.z(),
                           -d.z() * d.x(), -d.z() * d.y(), d2 - d.z() * d.z());
            for (int r = 0; r < 3; ++r)
                for (int col = 0; col < 3; ++col) inertia[r][col] += rotated[r][col] + m * shift[r][col];
        }
    }
    btVector3 diagonal(inertia[0][0], inertia[1][1], inertia[2][2]);
    // A body with nothing solid still turns: treat it as a ball of half a metre.
    const float fallback = 0.1f * b.mass;
    // The 0.1 is 2/5 · r² for r = 0.5, so a 10 kg body gets 1 kg·m². Bullet reads a zero inertia
    // as one that cannot turn, so each axis is checked on its own. The negated test catches NaN
    // too.
    for (int k = 0; k < 3; ++k)
        if (!(diagonal[k] > 1e-6f * b.mass)) diagonal[k] = fallback;
    b.body->setMassProps(b.mass, diagonal);
    // The world-space inverse inertia is a cached product of the local one and the rotation;
    // without this, impulses applied before the next step would use the old values.
    b.body->updateInertiaTensor();
    b.sprungDirty = true;
}

// Validates first, so a refused description leaves the world untouched. A new body has no
// colliders yet, so its first inertia is the fallback one.
PhysicsResult<BodyId> PhysicsWorld::CreateBody(const RigidBodyDesc& desc) {
    if (std::string error = CheckBodyDesc(desc); !error.empty())
        return PhysicsResult<BodyId>::Failure(std::move(error));
    Impl& I = *_impl;
    BodyRecord record;
    // Made before the body, which needs a shape at construction. Both are held by pointer, so
    // their addresses survive the move of the record into its slot.
    record.shape = std::make_unique<btCompoundShape>(true, 0);
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, record.shape.get());
    record.body = std::make_unique<btRigidBody>(info);
    record.type = desc.type;
    // Mass is checked only for dynamic bodies; for the others a negative value becomes 0, which
    // SetType replaces when such a body turns dynamic.
    record.mass = desc.type == BodyType::Dynamic ? desc.mass : std::max(desc.mass, 0.0f);
    record.comSet = desc.hasCenterOfMass;
    record.comRequested = desc.hasCenterOfMass ? desc.centerOfMass : glm::vec3(0.0f);
    record.linearDrag = desc.linearDrag;
    record.angularDrag = desc.angularDrag;
    record.quadraticDrag = desc.quadraticDrag;
    record.useGravity = desc.useGravity;
    record.canSleep = desc.canSleep;
    record.freeze = desc.freeze;
    record.owner = desc.owner;
    const uint32_t slot = I.bodies.Add(std::move(record));
    BodyRecord& b = I.bodies.At(slot);
    // The user indices lead from a Bullet object back to its kind and its record's slot.
    b.body->setUserIndex(kObjectBody);
    b.body->setUserIndex2(static_cast<int>(slot));
    b.body->setWorldTransform(ToBt(desc.position, desc.rotation));
    I.SetBodyOrigin(b, ToBt(desc.position, desc.rotation), true);
    I.ApplyBodyFlags(b);
    I.UpdateMassProperties(slot);
    I.AddBodyToWorld(b);
    // Adding to the world resets gravity and activation; apply ours again.
    I.ApplyBodyFlags(b);
    if (desc.type == BodyType::Dynamic) {
        b.body->setLinearVelocity(ToBt(desc.linearVelocity));
        b.body->setAngularVelocity(ToBt(desc.angularVelocity));
    }
    // The generation tells this body from a later one that reuses the slot.
    return PhysicsResult<BodyId>::Success(BodyId{slot, I.bodies.Generation(slot)});
}

// Takes the body out of the simulation, then destroys the wheels and colliders that refer to it,
// and frees the record last. An id that no longer resolves returns false.
bool PhysicsWorld::DestroyBody(BodyId id) {
    Impl& I = *_impl;
    BodyRecord* b = I.Body(id);
    if (!b) return false;
    I.RemoveBodyFromWorld(*b);
    // Copied, since destroying a wheel may edit the list being walked; the colliders are handled
    // the same way.
    const std::vector<uint32_t> wheelSlots = b->wheels;
    for (uint32_t w : wheelSlots) DestroyWheel(WheelId{w, I.wheels.Generation(w)});
    const std::vector<uint32_t> colliderSlots = I.bodies.At(id.index).colliders;
    for (uint32_t c : colliderSlots) DestroyCollider(ColliderId{c, I.colliders.Generation(c)});
    I.bodies.Remove(id.index);
    return true;
}

bool PhysicsWorld::IsValid(BodyId id) const { return _impl->Body(id) != nullptr; }

// Like the other getters here, answers an unknown id with a neutral value; IsValid tells that
// apart from a real static body.
BodyType PhysicsWorld::Type(BodyId id) const {
    const auto* b = _impl->Body(id);
    return b ? b->type : BodyType::Static;
}

// The refusals come before any change, so a false result leaves the body as it was. The type then
// changes while the body is out of the world, because Bullet decides how to list and group a body
// when it is added.
bool PhysicsWorld::SetType(BodyId id, BodyType type) {
    Impl& I = *_impl;
    BodyRecord* b = I.Body(id);
    if (!b) return false;
    if (b->type == type) return true;
    if (type != BodyType::Static)
        for (uint32_t c : b->colliders)
            if (I.colliders.At(c).concave) return false;  // meshes and terrain stay static
    // A dynamic body needs a positive mass, but one created static or kinematic may have 0.
    if (type == BodyType::Dynamic && !(b->mass > 0.0f)) b->mass = 1.0f;
    I.RemoveBodyFromWorld(*b);
    // Own objects (triggers, meshes) take their motion class from the body: re-add them.
    const std::vector<uint32_t> slots = b->colliders;
    for (uint32_t c : slots)
        if (I.colliders.At(c).object) I.DetachCollider(c);
    b->type = type;
    // A speed left over from dynamic motion would otherwise still be reported and felt by
    // contacts.
    if (type != BodyType::Dynamic) {
        b->body->setLinearVelocity(btVector3(0, 0, 0));
        b->body->setAngularVelocity(btVector3(0, 0, 0));
    }
    I.ApplyBodyFlags(*b);
    I.UpdateMassProperties(id.index);
    I.AddBodyToWorld(*b);
    I.ApplyBodyFlags(*b);
    // Waits until the body is back under its new type, since AttachCollider must see that type.
    for (uint32_t c : slots)
        if (I.colliders.At(c).isTrigger || I.colliders.At(c).concave) I.AttachCollider(c);
    return true;
}

float PhysicsWorld::Mass(BodyId id) const {
    const auto* b = _impl->Body(id);
    return b ? b->mass : 0.0f;
}

// Refuses zero, negative, NaN and infinite mass. The inertia scales with mass, so it is rebuilt as
// well. On a body that is not dynamic the value is stored and takes effect once it becomes so.
bool PhysicsWorld::SetMass(BodyId id, float kg) {
    BodyRecord* b = _impl->Body(id);
    if (!b || !(kg > 0.0f) || !std::isfinite(kg)) return false;
    b->mass = kg;
    _impl->UpdateMassProperties(id.index);
    return true;
}

glm::vec3 PhysicsWorld::CenterOfMass(BodyId id) const {
    const auto* b = _impl->Body(id);
    return b ? b->com : glm::vec3(0.0f);
}

bool PhysicsWorld::SetCenterOfMass(BodyId id, const glm::vec3& local) {
    BodyRecord* b = _impl->Body(id);
    if (!b || !Finite(local)) return false;
    // From now on UpdateMassProperties uses the requested point instead of the volume-weighted
    // centre, also when colliders change later.
    b->comSet = true;
    b->comRequested = local;
    _impl->UpdateMassProperties(id.index);
    return true;
}

glm::vec3 PhysicsWorld::WorldCenterOfMass(BodyId id) const {
    const auto* b = _impl->Body(id);
    return b ? ToGlm(b->body->getCenterOfMassPosition()) : glm::vec3(0.0f);
}

glm::vec3 PhysicsWorld::Position(BodyId id) const {
    const auto* b = _impl->Body(id);
    return b ? ToGlm(_impl->BodyOrigin(*b).getOrigin()) : glm::vec3(0.0f);
}

glm::quat PhysicsWorld::Rotation(BodyId id) const {
    const auto* b = _impl->Body(id);
    // The centre-of-mass offset is a pure translation, so Bullet's rotation is the body's own.
    return b ? ToGlm(b->body->getWorldTransform().getRotation()) : glm::quat(1, 0, 0, 0);
}

bool PhysicsWorld::SetPosition(BodyId id, const glm::vec3& position) {
    BodyRecord* b = _impl->Body(id);
    if (!b || !Finite(position)) return false;
    // Starting from the current origin keeps the rotation; SetRotation keeps the position in the
    // same way.
    btTransform origin = _impl->BodyOrigin(*b);
    origin.setOrigin(ToBt(position));
    _impl->SetBodyOrigin(*b, origin, true);
    return true;
}

bool PhysicsWorld::SetRotation(BodyId id, const glm::quat& rotation) {
    BodyRecord* b = _impl->Body(id);
    if (!b) return false;
    btTransform origin = _impl->BodyOrigin(*b);
    // Normalised because Bullet expects unit quaternions; (2,0,0,0) becomes no rotation. The body
    // turns about its origin, not about its centre of mass.
    origin.setRotation(ToBt(glm::normalize(rotation)));
    _impl->SetBodyOrigin(*b, origin, true);
    return true;
}

bool PhysicsWorld::SetPose(BodyId id, const glm::vec3& position, const glm::quat& rotation) {
    BodyRecord* b = _impl->Body(id);
    if (!b || !Finite(position)) return false;
    _impl->SetBodyOrigin(*b, ToBt(position, rotation), true);
    return true;
}

// Sets the pose to be reached by the next step. Moving 0.1 m with a step of 0.02 s yields 5 m/s,
// which contacts feel as a push; SetPose to the same place yields no velocity.
bool PhysicsWorld::MoveKinematic(BodyId id, const glm::vec3& position, const glm::quat& rotation) {
    BodyRecord* b = _impl->Body(id);
    if (!b || b->type != BodyType::Kinematic || !Finite(position)) return false;
    // Bullet derives the kinematic velocity from the last pose to this one during the step.
    _impl->SetBodyOrigin(*b, ToBt(position, rotation), false);
    return true;
}

// The velocity of the centre of mass. On a spinning body the origin can move differently;
// PointVelocity gives the value at a chosen point.
glm::vec3 PhysicsWorld::LinearVelocity(BodyId id) const {
    const auto* b = _impl->Body(id);
    return b ? ToGlm(b->body->getLinearVelocity()) : glm::vec3(0.0f);
}

glm::vec3 PhysicsWorld::AngularVelocity(BodyId id) const {
    const auto* b = _impl->Body(id);
    return b ? ToGlm(b->body->getAngularVelocity()) : glm::vec3(0.0f);
}

// The velocity is masked by the freeze factors, so a locked axis stays at 0. With wake false a
// sleeping body stays asleep.
bool PhysicsWorld::SetLinearVelocity(BodyId id, const glm::vec3& v, bool wake) {
    BodyRecord* b = _impl->Body(id);
    if (!b || b->type != BodyType::Dynamic || !Finite(v)) return false;
    b->body->setLinearVelocity(ToBt(v) * b->body->getLinearFactor());
    if (wake) b->body->activate(true);
    return true;
}

bool PhysicsWorld::SetAngularVelocity(BodyId id, const glm::vec3& w) {
    BodyRecord* b = _impl->Body(id);
    if (!b || b->type != BodyType::Dynamic || !Finite(w)) return false;
    b->body->setAngularVelocity(ToBt(w) * b->body->getAngularFactor());
    b->body->activate(true);
    return true;
}

glm::vec3 PhysicsWorld::PointVelocity(BodyId id, const glm::vec3& worldPoint) const {
    const auto* b = _impl->Body(id);
    if (!b) return glm::vec3(0.0f);
    // Bullet wants the point relative to the centre of mass and returns v + w × r.
    return ToGlm(b->body->getVelocityInLocalPoint(ToBt(worldPoint) - b->body->getCenterOfMassPosition()));
}

float PhysicsWorld::LinearDrag(BodyId id) const {
    const auto* b = _impl->Body(id);
    return b ? b->linearDrag : 0.0f;
}

bool PhysicsWorld::SetLinearDrag(BodyId id, float perSecond) {
    BodyRecord* b = _impl->Body(id);
    if (!b || !(perSecond >= 0.0f)) return false;
    b->linearDrag = perSecond;
    // Bullet takes both damping values in one call, so the angular one is passed along unchanged.
    b->body->setDamping(DampingOf(b->linearDrag), DampingOf(b->angularDrag));
    return true;
}

float PhysicsWorld::AngularDrag(BodyId id) const {
    const auto* b = _impl->Body(id);
    return b ? b->angularDrag : 0.0f;
}

bool PhysicsWorld::SetAngularDrag(BodyId id, float perSecond) {
    BodyRecord* b = _impl->Body(id);
    if (!b || !(perSecond >= 0.0f)) return false;
    b->angularDrag = perSecond;
    b->body->setDamping(DampingOf(b->linearDrag), DampingOf(b->angularDrag));
    return true;
}

float PhysicsWorld::QuadraticDrag(BodyId id) const {
    const auto* b = _impl->Body(id);
    return b ? b->quadraticDrag : 0.0f;
}

bool PhysicsWorld::SetQuadraticDrag(BodyId id, float coefficient) {
    BodyRecord* b = _impl->Body(id);
    if (!b || !(coefficient >= 0.0f)) return false;
    // Bullet has no damping of this kind, so the value is kept in the record alone and nothing is
    // passed to the Bullet body.
    b->quadraticDrag = coefficient;
    return true;
}

bool PhysicsWorld::UseGravity(BodyId id) const {
    const auto* b = _impl->Body(id);
    return b && b->useGravity;
}

bool PhysicsWorld::SetUseGravity(BodyId id, bool on) {
    BodyRecord* b = _impl->Body(id);
    if (!b) return false;
    b->useGravity = on;
    const bool falls = b->type == BodyType::Dynamic && on;
    b->body->setGravity(falls ? ToBt(_impl->gravity) : btVector3(0, 0, 0));
    b->sprungDirty = true;
    // A body that fell asleep without gravity would otherwise hang in place after it is turned on.
    if (b->type == BodyType::Dynamic) b->body->activate(true);
    return true;
}

// Replaces all six locks at once, so an axis not set in freeze is released. Going through
// ApplyBodyFlags also wakes a sleeping dynamic body.
bool PhysicsWorld::SetFreeze(BodyId id, const BodyFreeze& freeze) {
    BodyRecord* b = _impl->Body(id);
    if (!b) return false;
    b->freeze = freeze;
    _impl->ApplyBodyFlags(*b);
    _impl->UpdateMassProperties(id.index);
    return true;
}

// Force and Acceleration accumulate and act over the step; the other two change velocity at once.
// For 2 kg and a value of 10 they give 5 m/s², 10 m/s², 5 m/s and 10 m/s in the order of the
// cases. Multiplying by mass cancels Bullet's division by it.
bool PhysicsWorld::AddForce(BodyId id, const glm::vec3& force, ForceMode mode) {
    BodyRecord* b = _impl->Body(id);
    if (!b || b->type != BodyType::Dynamic || !Finite(force)) return false;
    btRigidBody& rb = *b->body;
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force: rb.applyCentralForce(f); break;
        case ForceMode::Acceleration: rb.applyCentralForce(f * b->mass); break;
        case ForceMode::Impulse: rb.applyCentralImpulse(f); break;
        case ForceMode::VelocityChange: rb.applyCentralImpulse(f * b->mass); break;
    }
    // Forces on a sleeping body are not integrated, so it must be woken for them to count.
    rb.activate(true);
    return true;
}

bool PhysicsWorld::AddTorque(BodyId id, const glm::vec3& torque, ForceMode mode) {
    BodyRecord* b = _impl->Body(id);
    if (!b || b->type != BodyType::Dynamic || !Finite(torque)) return false;
    btRigidBody& rb = *b->body;
    const btVector3 t = ToBt(torque);
    // World inertia for the modes that ignore it: R · diag(local) · Rᵀ.
    auto worldInertia = [&rb](const btVector3& v) {
        // Bullet multiplies torque by the inverse inertia, so multiplying by the inertia first
        // leaves the requested acceleration. With local inertia (2,4,4) and no rotation, 3 rad/s²
        // about Y becomes a torque of 12.
        const btMatrix3x3& R = rb.getWorldTransform().getBasis();
        const btVector3 local = rb.getLocalInertia();
        return R * (local * (R.transpose() * v));
    };
    switch (mode) {
        case ForceMode::Force: rb.applyTorque(t); break;
        case ForceMode::Acceleration: rb.applyTorque(worldInertia(t)); break;
        case ForceMode::Impulse: rb.applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange:
            // Written directly to the velocity, so the freeze factor has to be applied by hand.
            rb.setAngularVelocity(rb.getAngularVelocity() + t * rb.getAngularFactor());
            break;
    }
    rb.activate(true);
    return true;
}

bool PhysicsWorld::AddForceAtPosition(BodyId id, const glm::vec3& force, const glm::vec3& worldPoint,
                                      ForceMode mode) {
    BodyRecord* b = _impl->Body(id);
    if (!b || b->type != BodyType::Dynamic || !Finite(force) || !Finite(worldPoint)) return false;
    btRigidBody& rb = *b->body;
    // The lever arm starts at the centre of mass, not the body origin. A force of 10 along Z
    // applied 1 m out along X gives a torque of -10 about Y.
    const btVector3 rel = ToBt(worldPoint) - rb.getCenterOfMassPosition();
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force: rb.applyForce(f, rel); break;
        // Scaling by mass makes the linear part independent of it; the resulting spin still
        // depends on the inertia.
        case ForceMode::Acceleration: rb.applyForce(f * b->mass, rel); break;
        case ForceMode::Impulse: rb.applyImpulse(f, rel); break;
        case ForceMode::VelocityChange: rb.applyImpulse(f * b->mass, rel); break;
    }
    rb.activate(true);
    return true;
}

bool PhysicsWorld::IsSleeping(BodyId id) const {
    const auto* b = _impl->Body(id);
    // The type check is needed because static bodies are held in Bullet's sleeping state and would
    // otherwise read as asleep.
    return b && b->type == BodyType::Dynamic && !b->body->isActive();
}

// True means the id was valid; on static and kinematic bodies nothing happens.
bool PhysicsWorld::WakeUp(BodyId id) {
    BodyRecord* b = _impl->Body(id);
    if (!b) return false;
    if (b->type == BodyType::Dynamic) b->body->activate(true);
    return true;
}

// Refused when canSleep is false, as such a body sits in DISABLE_DEACTIVATION, where the plain
// state setter is ignored. Velocities are cleared so that it does not resume its old motion on
// waking. Contact with an active body can still wake it.
bool PhysicsWorld::Sleep(BodyId id) {
    BodyRecord* b = _impl->Body(id);
    if (!b || b->type != BodyType::Dynamic || !b->canSleep) return false;
    b->body->setLinearVelocity(btVector3(0, 0, 0));
    b->body->setAngularVelocity(btVector3(0, 0, 0));
    b->body->setActivationState(ISLAND_SLEEPING);
    return true;
}

// An unknown id gives 0, the same as a body whose owner is 0.
uint64_t PhysicsWorld::BodyOwner(BodyId id) const {
    const auto* b = _impl->Body(id);
    return b ? b->owner : 0;
}

bool PhysicsWorld::SetBodyOwner(BodyId id, uint64_t owner) {
    BodyRecord* b = _impl->Body(id);
    if (!b) return false;
    b->owner = owner;
    return true;
}

}  // namespace engine
