// Colliders: shapes, placement on a body's compound or on an object of their own, triggers.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include "engine/physics/WorldImpl.h"

namespace engine {

using namespace physics_detail;

namespace {

// Builds Bullet shapes from collider descriptions and hangs them in the world in one of two ways.
// Solid convex primitives become children of their body's compound and count towards its mass;
// triggers, meshes, terrain and colliders without a body get a collision object of their own.
// AttachCollider picks the way and DetachCollider undoes it, so changes that affect the choice
// detach, edit and attach again. Neither updates the body's mass, centre or chosen shape, so
// callers follow up with UpdateMassProperties when a solid part came or went.
constexpr float kDefaultMargin = 0.04f;  // m, Bullet's convex margin, shrunk for small shapes
constexpr float kPi = std::numbers::pi_v<float>;

// A finished primitive with the volume that later decides its share of the body's mass.
struct Built {
    std::unique_ptr<btCollisionShape> shape;
    float volume = 0.0f;
};

std::string Fail(const char* what, const std::string& detail) { return std::string("collider (") + what + "): " + detail; }

// Builds one primitive; returns an error message or empty.
std::string BuildPrimitive(const PrimitiveShape& primitive, Built& out) {
    if (const auto* box = std::get_if<BoxShape>(&primitive)) {
        const glm::vec3 h = box->halfExtents;
        // Negated so that NaN is refused as well.
        if (!(h.x > 0 && h.y > 0 && h.z > 0)) return Fail("box", "halfExtents must be > 0 on every axis");
        auto shape = std::make_unique<btBoxShape>(ToBt(h));
        // The margin is a fifth of the smallest half extent, up to the default. A box with 0.05 m
        // gets 0.01 m, and from 0.2 m upwards the full 0.04 m applies.
        shape->setMargin(std::min(kDefaultMargin, 0.2f * std::min({h.x, h.y, h.z})));
        out.shape = std::move(shape);
        // Half extents, so each side counts twice: 2 * 2 * 2 = 8.
        out.volume = 8.0f * h.x * h.y * h.z;
        return {};
    }
    if (const auto* sphere = std::get_if<SphereShape>(&primitive)) {
        if (!(sphere->radius > 0)) return Fail("sphere", "radius must be > 0");
        out.shape = std::make_unique<btSphereShape>(sphere->radius);
        out.volume = 4.0f / 3.0f * kPi * sphere->radius * sphere->radius * sphere->radius;
        return {};
    }
    if (const auto* capsule = std::get_if<CapsuleShape>(&primitive)) {
        const float r = capsule->radius;
        if (!(r > 0)) return Fail("capsule", "radius must be > 0");
        if (!(capsule->height >= 2.0f * r)) return Fail("capsule", "height must be >= 2 * radius");
        // Our height runs from tip to tip, while Bullet wants only the straight part. Height 2
        // with radius 0.5 leaves 1, and height 2 * r leaves 0, a plain ball.
        const float cylinder = capsule->height - 2.0f * r;
        out.shape = std::make_unique<btCapsuleShape>(r, cylinder);
        out.volume = kPi * r * r * cylinder + 4.0f / 3.0f * kPi * r * r * r;
        return {};
    }
    // The last alternative left. If PrimitiveShape gains another one, it needs its own branch
    // above, or std::get throws here.
    const auto& hull = std::get<ConvexHullShape>(primitive);
    if (hull.points.size() < 4) return Fail("convex hull", "needs at least 4 points");
    // Bullet reads the points with the stride of glm::vec3 and copies them, so the description
    // need not outlive this call.
    auto shape = std::make_unique<btConvexHullShape>(&hull.points[0].x, static_cast<int>(hull.points.size()),
                                                     static_cast<int>(sizeof(glm::vec3)));
    shape->optimizeConvexHull();
    // Bullet grows hulls by their margin; keep that small so a hull rests where its points say.
    shape->setMargin(0.01f);
    btVector3 lo, hi;
    shape->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 size = hi - lo;
    // An estimate: half of the bounding box stands in for the true volume. A hull with bounds of 2
    // x 1 x 1 counts as 1.
    out.volume = size.x() * size.y() * size.z() * 0.5f;
    if (!(out.volume > 0)) return Fail("convex hull", "points are all in a plane");
    out.shape = std::move(shape);
    return {};
}

}  // namespace

// World pose of a collider's own object. The collider pose is relative to the body origin, not the
// centre of mass, or to the world when there is no body.
btTransform PhysicsWorld::Impl::ColliderWorld(const ColliderRecord& c) const {
    btTransform pose = ToBt(c.position, c.rotation);
    if (c.bodySlot != kNoSlot) pose = BodyOrigin(bodies.At(c.bodySlot)) * pose;
    // An object with a single primitive carries that primitive's offset itself.
    if (c.shapes.size() == 1) pose = pose * c.shapeLocal[0];
    return pose;
}

// Counterpart of ColliderWorld: one primitive is used bare, with its offset in the object's pose;
// several go into a compound that carries the offsets as child transforms. The compound is made on
// first use and only points at the primitives, which the record owns.
btCollisionShape* PhysicsWorld::Impl::ObjectShape(ColliderRecord& c) {
    if (c.shapes.size() == 1) return c.shapes[0].get();
    if (!c.ownCompound) {
        c.ownCompound = std::make_unique<btCompoundShape>(true, static_cast<int>(c.shapes.size()));
        for (size_t k = 0; k < c.shapes.size(); ++k) c.ownCompound->addChildShape(c.shapeLocal[k], c.shapes[k].get());
    }
    return c.ownCompound.get();
}

// Needs the record in its final state, since it reads the trigger flag, layer-independent pose,
// shapes and body type to choose between compound child and own object.
void PhysicsWorld::Impl::AttachCollider(uint32_t slot) {
    ColliderRecord& c = colliders.At(slot);
    BodyRecord* body = c.bodySlot != kNoSlot ? &bodies.At(c.bodySlot) : nullptr;
    if (body && !c.isTrigger && !c.concave) {
        // Compound children are placed from the centre of mass, so the body's com is taken off the
        // collider pose.
        const btTransform toCom(btMatrix3x3::getIdentity(), -ToBt(body->com));
        for (size_t k = 0; k < c.shapes.size(); ++k) {
            body->shape->addChildShape(toCom * ToBt(c.position, c.rotation) * c.shapeLocal[k], c.shapes[k].get());
            // Pushed together with the Bullet child, so that index i means the same primitive in
            // both lists.
            body->children.push_back({slot, static_cast<uint32_t>(k)});
        }
        // True when this collider's primitives are the only ones in the compound. Further
        // colliders leave the friction and restitution on the body alone.
        if (body->children.size() == c.shapes.size()) {
            body->body->setFriction(c.friction);
            body->body->setRestitution(c.restitution);
        }
        RefreshPairs(body->body.get());
        if (body->body->isInWorld()) world->updateSingleAabb(body->body.get());
        return;
    }
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(ObjectShape(c));
    object->setUserIndex(kObjectCollider);
    object->setUserIndex2(static_cast<int>(slot));
    object->setFriction(c.friction);
    object->setRestitution(c.restitution);
    int flags = 0;
    // Overlaps are still found, but nothing is pushed apart.
    if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    const bool moves = body && body->type != BodyType::Static;
    flags |= moves ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    object->setCollisionFlags(flags);
    c.object = std::move(object);
    // The pose has to be in place before the object is added, because Bullet computes its first
    // bounds from it.
    c.object->setWorldTransform(ColliderWorld(c));
    world->addCollisionObject(c.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    // A moving trigger stays awake so it still meets sleeping bodies; static objects sleep
    // and keep their bounds without being refreshed every step.
    c.object->forceActivationState(moves ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
}

// Goes by what exists, not by the trigger flag: an own object is removed, otherwise the primitives
// are taken out of the body's compound. The collider record and the body's collider list stay.
void PhysicsWorld::Impl::DetachCollider(uint32_t slot) {
    ColliderRecord& c = colliders.At(slot);
    if (c.object) {
        if (c.object->getBroadphaseHandle()) world->removeCollisionObject(c.object.get());
        // The object points at the compound, so it is released first.
        c.object.reset();
        c.ownCompound.reset();
        return;
    }
    if (c.bodySlot == kNoSlot) return;
    BodyRecord& body = bodies.At(c.bodySlot);
    // The body may be colliding through this very primitive; go back to the compound first.
    body.body->setCollisionShape(body.shape.get());
    // Bullet moves the last child into a removed index; mirror that. Going downwards, the
    // child moved into i was already looked at and is not this collider's.
    for (size_t i = body.children.size(); i-- > 0;) {
        // Example with children A0, B0, A1 when A is removed: A1 goes at index 2, B0 is passed at
        // 1, then A0 goes at 0 and B0 moves into its place.
        if (body.children[i].collider != slot) continue;
        body.shape->removeChildShapeByIndex(static_cast<int>(i));
        body.children[i] = body.children.back();
        body.children.pop_back();
    }
    body.shape->recalculateLocalAabb();
    RefreshPairs(body.body.get());
    if (body.body->isInWorld()) world->updateSingleAabb(body.body.get());
}

// Fills a local record and adds it only when the checks have passed, so a failure leaves the world
// unchanged and frees the shapes built so far.
PhysicsResult<ColliderId> PhysicsWorld::CreateCollider(BodyId bodyId, const ColliderDesc& desc) {
    using Result = PhysicsResult<ColliderId>;
    Impl& I = *_impl;
    BodyRecord* body = nullptr;
    // An unset id means a collider fixed in the world; an id that was set but no longer resolves
    // is an error.
    if (bodyId.Valid()) {
        body = I.Body(bodyId);
        if (!body) return Result::Failure("collider: its body id is stale (the body was destroyed)");
    }
    if (desc.layer >= 32) return Result::Failure("collider: layer must be in [0, 31], got " + std::to_string(desc.layer));
    if (!(desc.friction >= 0.0f) || !(desc.restitution >= 0.0f && desc.restitution <= 1.0f))
        return Result::Failure("collider: friction must be >= 0 and restitution in [0, 1]");

    ColliderRecord record;
    record.bodySlot = body ? bodyId.index : kNoSlot;
    record.position = desc.position;
    record.rotation = glm::normalize(desc.rotation);
    record.isTrigger = desc.isTrigger;
    record.layer = desc.layer;
    record.friction = desc.friction;
    record.restitution = desc.restitution;
    record.owner = desc.owner;

    // The lists shapes, shapeLocal and volumes run in parallel, one entry per primitive, so they
    // are filled in one place and only after the primitive was built.
    auto addPrimitive = [&record](const PrimitiveShape& p, const btTransform& local) -> std::string {
        Built built;
        if (std::string e = BuildPrimitive(p, built); !e.empty()) return e;
        record.shapes.push_back(std::move(built.shape));
        record.shapeLocal.push_back(local);
        record.volumes.push_back(built.volume);
        return {};
    };

    std::string error;
    const ColliderShape& shape = desc.shape;
    if (const auto* box = std::get_if<BoxShape>(&shape)) {
        record.kind = ShapeKind::Box;
        error = addPrimitive(*box, btTransform::getIdentity());
    } else if (const auto* sphere = std::get_if<SphereShape>(&shape)) {
        record.kind = ShapeKind::Sphere;
        error = addPrimitive(*sphere, btTransform::getIdentity());
    } else if (const auto* capsule = std::get_if<CapsuleShape>(&shape)) {
        record.kind = ShapeKind::Capsule;
        error = addPrimitive(*capsule, btTransform::getIdentity());
    } else if (const auto* hull = std::get_if<ConvexHullShape>(&shape)) {
        record.kind = ShapeKind::ConvexHull;
        error = addPrimitive(*hull, btTransform::getIdentity());
    } else if (const auto* compound = std::get_if<CompoundShape>(&shape)) {
        record.kind = ShapeKind::Compound;
        if (compound->children.empty()) error = Fail("compound", "needs at least one child");
        for (const auto& child : compound->children) {
            // Stops at the first bad child, so its message is the one reported.
            if (!error.empty()) break;
            error = addPrimitive(child.shape, ToBt(child.position, child.rotation));
        }
    } else if (const auto* mesh = std::get_if<TriangleMeshShape>(&shape)) {
        record.kind = ShapeKind::TriangleMesh;
        // Sends the collider to an object of its own in AttachCollider and ties it to static
        // bodies.
        record.concave = true;
        if (mesh->indices.empty() || mesh->indices.size() % 3 != 0)
            error = Fail("triangle mesh", "indices must be a non-empty multiple of 3");
        // Only the first index out of range is reported. The check must finish before the
        // triangles are read below.
        for (uint32_t index : mesh->indices)
            if (error.empty() && index >= mesh->vertices.size())
                error = Fail("triangle mesh", "index " + std::to_string(index) + " is past the " +
                                                  std::to_string(mesh->vertices.size()) + " vertices");
        if (error.empty()) {
            // Arguments ask for 32-bit indices and three-component vertices.
            record.mesh = std::make_unique<btTriangleMesh>(true, false);
            for (size_t i = 0; i < mesh->indices.size(); i += 3)
                record.mesh->addTriangle(ToBt(mesh->vertices[mesh->indices[i]]), ToBt(mesh->vertices[mesh->indices[i + 1]]),
                                         ToBt(mesh->vertices[mesh->indices[i + 2]]), false);
            // The shape reads its triangles from record.mesh and does not own them, so both live
            // in the same record.
            record.shapes.push_back(std::make_unique<btBvhTriangleMeshShape>(record.mesh.get(), true));
            record.shapeLocal.push_back(btTransform::getIdentity());
            // No volume, so a mesh never gets a share of the mass; the entry keeps the three lists
            // equally long.
            record.volumes.push_back(0.0f);
        }
    } else if (const auto* field = std::get_if<HeightfieldShape>(&shape)) {
        record.kind = ShapeKind::Heightfield;
        record.concave = true;
        if (field->columns < 2 || field->rows < 2) error = Fail("heightfield", "needs columns >= 2 and rows >= 2");
        else if (!(field->cellSize > 0)) error = Fail("heightfield", "cellSize must be > 0");
        else if (field->heights.size() != static_cast<size_t>(field->columns) * static_cast<size_t>(field->rows))
            error = Fail("heightfield", "has " + std::to_string(field->heights.size()) + " heights, needs columns * rows = " +
                                            std::to_string(static_cast<size_t>(field->columns) * static_cast<size_t>(field->rows)));
        if (error.empty()) {
            // Bullet keeps a pointer to the heights and does not copy them, so the record holds
            // its own copy. Moving the record later keeps the vector's buffer, and with it the
            // pointer.
            record.heights = field->heights;
            record.columns = field->columns;
            record.rows = field->rows;
            record.cellSize = field->cellSize;
            const auto [lo, hi] = std::minmax_element(record.heights.begin(), record.heights.end());
            const float minH = *lo;
            // A flat field would have no height range at all, so it gets at least a millimetre.
            const float maxH = std::max(*hi, minH + 1e-3f);
            auto terrain = std::make_unique<btHeightfieldTerrainShape>(field->columns, field->rows, record.heights.data(),
                                                                       minH, maxH, 1, false);
            // Bullet spaces samples one unit apart; scaling x and z sets the cell size and leaves
            // heights as they are.
            terrain->setLocalScaling(btVector3(field->cellSize, 1.0f, field->cellSize));
            terrain->buildAccelerator();
            // Bullet centres the field on its bounds; our origin is sample (0, 0) at height 0.
            const btVector3 centre(0.5f * static_cast<float>(field->columns - 1) * field->cellSize, 0.5f * (minH + maxH),
                                   0.5f * static_cast<float>(field->rows - 1) * field->cellSize);
            record.shapes.push_back(std::move(terrain));
            record.shapeLocal.push_back(btTransform(btMatrix3x3::getIdentity(), centre));
            record.volumes.push_back(0.0f);
        }
    }
    if (error.empty() && record.concave && body && body->type != BodyType::Static)
        error = "collider: triangle meshes and heightfields can only be static (no body, or a static body)";
    if (!error.empty()) return Result::Failure(std::move(error));

    // The slot must exist before AttachCollider, which looks the record up by it and stores it in
    // the Bullet objects.
    const uint32_t slot = I.colliders.Add(std::move(record));
    if (body) body->colliders.push_back(slot);
    I.AttachCollider(slot);
    if (body) {
        // Follows the attach, so the new volume shifts the centre, and a body that collided
        // through one bare primitive goes over to the compound.
        I.UpdateMassProperties(bodyId.index);
        if (body->type == BodyType::Dynamic) body->body->activate(true);
    }
    return Result::Success(ColliderId{slot, I.colliders.Generation(slot)});
}

// Detaches first, then forgets the record, then recomputes the mass. In that order no child of the
// body still names the removed slot when UpdateMassProperties looks colliders up.
bool PhysicsWorld::DestroyCollider(ColliderId id) {
    Impl& I = *_impl;
    ColliderRecord* c = I.Collider(id);
    if (!c) return false;
    // Copied, because the record is gone by the time the body is updated.
    const uint32_t bodySlot = c->bodySlot;
    I.DetachCollider(id.index);
    // Pairs with a destroyed collider end silently: nobody is left to tell.
    std::erase_if(I.pairs, [&](const ContactPair& p) {
        // A key holds two collider slots, one in each 32-bit half. A pair of slots 2 and 7 is
        // dropped when either of them is destroyed, so both halves are compared.
        return static_cast<uint32_t>(p.key >> 32) == id.index || static_cast<uint32_t>(p.key) == id.index;
    });
    if (bodySlot != kNoSlot) {
        BodyRecord& b = I.bodies.At(bodySlot);
        std::erase(b.colliders, id.index);
        I.colliders.Remove(id.index);
        I.UpdateMassProperties(bodySlot);
        // A body at rest on the removed part has to wake up to fall.
        if (b.type == BodyType::Dynamic) b.body->activate(true);
    } else {
        I.colliders.Remove(id.index);
    }
    return true;
}

bool PhysicsWorld::IsValid(ColliderId id) const { return _impl->Collider(id) != nullptr; }

BodyId PhysicsWorld::ColliderBody(ColliderId id) const {
    const auto* c = _impl->Collider(id);
    return c ? _impl->BodyIdOf(c->bodySlot) : BodyId{};
}

bool PhysicsWorld::IsTrigger(ColliderId id) const {
    const auto* c = _impl->Collider(id);
    return c && c->isTrigger;
}

// For a convex collider on a body this moves it between the compound and an own object, so the
// body gains or loses its volume.
bool PhysicsWorld::SetTrigger(ColliderId id, bool isTrigger) {
    Impl& I = *_impl;
    ColliderRecord* c = I.Collider(id);
    if (!c) return false;
    if (c->isTrigger == isTrigger) return true;
    I.DetachCollider(id.index);
    // Changed between the two calls because AttachCollider reads the flag.
    c->isTrigger = isTrigger;
    I.AttachCollider(id.index);
    if (c->bodySlot != kNoSlot) {
        const uint32_t bodySlot = c->bodySlot;
        I.UpdateMassProperties(bodySlot);
        BodyRecord& b = I.bodies.At(bodySlot);
        if (b.type == BodyType::Dynamic) b.body->activate(true);
    }
    return true;
}

uint64_t PhysicsWorld::ColliderOwner(ColliderId id) const {
    const auto* c = _impl->Collider(id);
    return c ? c->owner : 0;
}

bool PhysicsWorld::SetColliderOwner(ColliderId id, uint64_t owner) {
    ColliderRecord* c = _impl->Collider(id);
    if (!c) return false;
    c->owner = owner;
    return true;
}

uint32_t PhysicsWorld::ColliderLayer(ColliderId id) const {
    const auto* c = _impl->Collider(id);
    return c ? c->layer : 0;
}

bool PhysicsWorld::SetColliderLayer(ColliderId id, uint32_t layer) {
    Impl& I = *_impl;
    ColliderRecord* c = I.Collider(id);
    if (!c || layer >= 32) return false;
    if (c->layer == layer) return true;
    c->layer = layer;
    // Pairs are filtered when they form: take the object out and in again to re-filter.
    if (c->object) {
        I.DetachCollider(id.index);
        I.AttachCollider(id.index);
    } else if (c->bodySlot != kNoSlot) {
        BodyRecord& b = I.bodies.At(c->bodySlot);
        // A solid collider has no object, so the whole body is taken out and added again, which
        // renews the pairs of its other colliders too.
        I.RemoveBodyFromWorld(b);
        I.AddBodyToWorld(b);
        // Adding the body disturbs its activation state, as in CreateBody.
        I.ApplyBodyFlags(b);
    }
    return true;
}

// Moves the collider relative to its body, or in the world without one. An own object is posed
// directly; a solid one is moved by the mass step, which may shift the centre of mass as well.
bool PhysicsWorld::SetColliderPose(ColliderId id, const glm::vec3& position, const glm::quat& rotation) {
    Impl& I = *_impl;
    ColliderRecord* c = I.Collider(id);
    if (!c || !std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z)) return false;
    c->position = position;
    c->rotation = glm::normalize(rotation);
    if (c->object) {
        c->object->setWorldTransform(I.ColliderWorld(*c));
        if (c->object->getBroadphaseHandle()) I.world->updateSingleAabb(c->object.get());
    }
    if (c->bodySlot != kNoSlot) {
        const uint32_t bodySlot = c->bodySlot;
        I.UpdateMassProperties(bodySlot);  // also re-poses the compound children
        BodyRecord& b = I.bodies.At(bodySlot);
        // A sleeping body would otherwise keep resting on contacts from the old pose.
        if (b.type == BodyType::Dynamic) b.body->activate(true);
    }
    return true;
}

}  // namespace engine
