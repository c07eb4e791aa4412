// Ray casts, sphere casts and sphere overlaps.

#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include "engine/physics/CapsuleTerrain.h"
#include "engine/physics/WorldImpl.h"

namespace engine {

using namespace physics_detail;

namespace {

// Answers three questions about the physics world: what a ray hits first, what a moving sphere
// hits first, and which colliders lie within a radius of a point. Each query lets Bullet pick
// candidates, drops whole objects with PassesObjectFilter, then single colliders of a body with
// PassesColliderFilter. Rays and overlaps move the query into the frame of each shape and use
// closed formulas for boxes, spheres and capsules, with Bullet's help for the rest; sphere casts
// leave the geometry to Bullet. Overlaps share a query stamp kept in the world and its collider
// records, so two must not run at once on one world.
struct NearTriangle : btTriangleCallback {
    btVector3 point;
    float radiusSq = 0.0f;
    bool found = false;
    void processTriangle(btVector3* tri, int, int) override {
        // The triangle walk cannot be stopped from here, so once one triangle is near enough the
        // rest are passed over.
        if (found) return;
        found = (ClosestOnTriangle(point, tri[0], tri[1], tri[2]) - point).length2() <= radiusSq;
    }
};

// Whether a shape, at `pose`, comes within `radius` of `center`. Primitives are tested
// exactly; meshes and terrain only over their triangles inside the sphere's bounds.
bool ShapeWithin(const btCollisionShape* shape, const btTransform& pose, const btVector3& center, float radius) {
    // Moving the centre into the shape's frame lets the primitive cases work with an axis-aligned
    // shape at the origin. Distances carry over because the pose is a rotation and a shift,
    // without scale.
    const btVector3 p = pose.invXform(center);
    switch (shape->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            const btVector3 h = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
            // Per axis, how far the centre lies beyond the face, or 0 between the two faces. With
            // half extents of 1 and p = (3, 0, 0), q is (2, 0, 0) and a radius of 2 just counts: 4
            // <= 4. A centre inside the box gives q = 0 and passes even with radius 0.
            const btVector3 q(std::max(std::fabs(p.x()) - h.x(), 0.0f), std::max(std::fabs(p.y()) - h.y(), 0.0f),
                              std::max(std::fabs(p.z()) - h.z(), 0.0f));
            return q.length2() <= radius * radius;
        }
        case SPHERE_SHAPE_PROXYTYPE: {
            const float r = static_cast<const btSphereShape*>(shape)->getRadius() + radius;
            return p.length2() <= r * r;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto* capsule = static_cast<const btCapsuleShape*>(shape);
            const float half = capsule->getHalfHeight();
            // Nearest point on the capsule's inner segment, which runs along local Y. With half =
            // 0.5, a centre at y = 2 is measured from y = 0.5 and one at y = 0.2 from its own
            // height, so ends and side need only one test.
            const btVector3 axis(0, std::clamp(p.y(), -half, half), 0);
            const float r = capsule->getRadius() + radius;
            return (p - axis).length2() <= r * r;
        }
        case TRIANGLE_MESH_SHAPE_PROXYTYPE:
        case TERRAIN_SHAPE_PROXYTYPE: {
            NearTriangle near;
            near.point = p;
            near.radiusSq = radius * radius;
            // Turning a sphere does not change its bounds, so the same extent serves in the local
            // frame. The box only narrows the walk; NearTriangle makes the exact distance test.
            const btVector3 extent(radius, radius, radius);
            static_cast<const btConcaveShape*>(shape)->processAllTriangles(&near, p - extent, p + extent);
            return near.found;
        }
        default:
            break;
    }
    if (shape->isConvex()) {
        btGjkEpaSolver2::sResults results;
        // A zero margin makes the probe a bare point, so d is the distance from the centre to the
        // surface, negative when the centre is inside. One comparison covers both cases.
        const float d = btGjkEpaSolver2::SignedDistance(p, 0.0f, static_cast<const btConvexShape*>(shape),
                                                        btTransform::getIdentity(), results);
        return d <= radius;
    }
    return false;
}

// Cheap accept for a big sphere over terrain: the surface straight below or above the
// centre lies between the four heights of its cell; if both are within the radius, so is
// the surface. Saves walking every triangle under a 40 m sphere.
bool TerrainRightBelow(const ColliderRecord& c, const btTransform& objectPose, const btVector3& center, float radius) {
    // The object stands at the collider's pose times shapeLocal[0], so undoing that offset gives
    // the frame in which the height samples start at x = 0, z = 0.
    const btTransform colliderPose = objectPose * c.shapeLocal[0].inverse();
    const btVector3 p = colliderPose.invXform(center);
    const float fx = p.x() / c.cellSize, fz = p.z() / c.cellSize;
    // Negated so that NaN is turned away along with points off the grid. The upper bound leaves
    // room for the neighbouring sample: with 5 columns fx must be under 4, so x is at most 3 and x
    // + 1 at most 4.
    if (!(fx >= 0.0f && fz >= 0.0f && fx < static_cast<float>(c.columns - 1) && fz < static_cast<float>(c.rows - 1)))
        return false;
    const size_t x = static_cast<size_t>(fx), z = static_cast<size_t>(fz), w = static_cast<size_t>(c.columns);
    const float h[4] = {c.heights[z * w + x], c.heights[z * w + x + 1], c.heights[(z + 1) * w + x],
                        c.heights[(z + 1) * w + x + 1]};
    const auto [lo, hi] = std::minmax_element(h, h + 4);
    // False only means that this shortcut cannot decide, and the caller goes on to the triangles.
    // With p.y = 10, heights from 2 to 6 and radius 8, the gaps are 8 and 4, so the sphere is
    // accepted; radius 7 is not enough here.
    return std::fabs(p.y() - *lo) <= radius && std::fabs(p.y() - *hi) <= radius;
}

}  // namespace

// Coarse filter for a whole Bullet object. The user index tells whether it stands for a body or
// for a single collider, and the second user index is the slot in the matching pool. Objects of
// any other kind are rejected.
bool PhysicsWorld::Impl::PassesObjectFilter(const btCollisionObject* object, const QueryFilter& f) const {
    const uint32_t slot = static_cast<uint32_t>(object->getUserIndex2());
    if (object->getUserIndex() == kObjectBody) {
        const BodyRecord& b = bodies.At(slot);
        // Generation 0 means there is no body to skip. Without that check a default id, whose
        // index is 0, would hide the body in slot 0.
        if (f.ignoreBody.generation != 0 && f.ignoreBody.index == slot) return false;
        if (!f.includeStatic && b.type == BodyType::Static) return false;
        // One shared bit is enough for the body to pass. Its colliders may differ in layer and
        // trigger flag, so callers still have to ask PassesColliderFilter about each child.
        return (BodyCategoryBits(b) & f.layerMask) != 0;
    }
    if (object->getUserIndex() != kObjectCollider) return false;
    const ColliderRecord& c = colliders.At(slot);
    if (c.bodySlot != kNoSlot && f.ignoreBody.generation != 0 && f.ignoreBody.index == c.bodySlot) return false;
    if (!f.includeTriggers && c.isTrigger) return false;
    // A collider with no body counts as static, triggers included, so a query with includeStatic
    // off does not see a trigger that has no body.
    const bool isStatic = c.bodySlot == kNoSlot || bodies.At(c.bodySlot).type == BodyType::Static;
    if (!f.includeStatic && isStatic) return false;
    return (f.layerMask & (1u << c.layer)) != 0;
}

// The static and ignoreBody tests are absent because PassesObjectFilter settles them for the body
// as a whole. The layer must be in 0 to 31 for the shift to be defined.
bool PhysicsWorld::Impl::PassesColliderFilter(uint32_t slot, const QueryFilter& f) const {
    const ColliderRecord& c = colliders.At(slot);
    if (!f.includeTriggers && c.isTrigger) return false;
    return (f.layerMask & (1u << c.layer)) != 0;
}

namespace {

// Fills in identity only; point, normal and distance are left to the caller. A collider without a
// body gets bodyOwner 0.
void FillHit(const PhysicsWorld::Impl& I, uint32_t slot, RaycastHit& hit) {
    const ColliderRecord& c = I.colliders.At(slot);
    hit.collider = I.ColliderIdOf(slot);
    hit.body = I.BodyIdOf(c.bodySlot);
    hit.owner = c.owner;
    hit.bodyOwner = c.bodySlot != kNoSlot ? I.bodies.At(c.bodySlot).owner : 0;
}

}  // namespace

namespace {

// Ray against a primitive in its local frame: the segment from + t·d, t in [0, 1]. Returns
// false when the shape is not a primitive handled here.
struct LocalRay {
    // Tells a miss apart from a shape that was not tested: RayWalk turns to Bullet only when this
    // is false.
    bool handled = false;
    bool hit = false;
    float t = 0.0f;
    btVector3 normal{0, 0, 0};
};

// Solves |m + t·d|² = radius² for the smaller t and replaces a hit already in out only with a
// closer one, so a capsule can run both caps through one result. An origin inside or on the sphere
// gives a hit at t = 0 facing back along the ray if fromInside is set, and otherwise leaves out
// alone.
void RaySphere(const btVector3& from, const btVector3& d, const btVector3& centre, float radius, bool fromInside,
               LocalRay& out) {
    const btVector3 m = from - centre;
    const float c = m.length2() - radius * radius;
    if (c <= 0.0f) {
        if (fromInside) out = {true, true, 0.0f, -d.normalized()};
        return;
    }
    const float a = d.length2();
    // Half the usual linear term, which is why no 2 or 4 appears below. With m = (-5, 0, 0), d =
    // (10, 0, 0) and radius 1: c = 24, a = 100, b = -50, disc = 100 and t = (50 - 10) / 100 = 0.4,
    // the point x = -1.
    const float b = m.dot(d);
    const float disc = b * b - a * c;
    // From outside, b >= 0 means the ray does not approach the centre, and a negative disc means
    // its line passes by. Leaving here also keeps the root real and the divisor above zero.
    if (b >= 0.0f || disc < 0.0f) return;
    const float t = (-b - std::sqrt(disc)) / a;
    if (t < 0.0f || t > 1.0f || (out.hit && t >= out.t)) return;
    out.hit = true;
    out.t = t;
    out.normal = (m + d * t).normalized();
}

LocalRay RayPrimitive(const btCollisionShape* shape, const btVector3& from, const btVector3& d, bool fromInside) {
    LocalRay out;
    switch (shape->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            out.handled = true;
            const btVector3 h = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
            // Slab test: tNear collects the latest entry into the pairs of faces and tFar the
            // earliest exit, and the ray misses once tNear passes tFar. With half extents of 1,
            // from = (-3, 0, 0) and d = (4, 0, 0), x gives 0.5 and 1, so the hit is at t = 0.5 on
            // the face at x = -1.
            float tNear = -1e30f, tFar = 1e30f;
            int axis = -1;
            for (int i = 0; i < 3; ++i) {
                // Parallel to this pair of faces, so there is nothing sensible to divide by: the
                // origin must already lie between them or the ray misses.
                if (std::fabs(d[i]) < 1e-12f) {
                    if (std::fabs(from[i]) > h[i]) return out;
                    continue;
                }
                float t0 = (-h[i] - from[i]) / d[i];
                float t1 = (h[i] - from[i]) / d[i];
                if (t0 > t1) std::swap(t0, t1);
                if (t0 > tNear) {
                    tNear = t0;
                    axis = i;
                }
                tFar = std::min(tFar, t1);
                if (tNear > tFar) return out;
            }
            if (tFar < 0.0f || tNear > 1.0f) return out;
            // The box was entered before the origin and is left no earlier than it, so the ray
            // starts inside. An axis still at -1 means that no component of d was large enough to
            // divide by.
            if (tNear < 0.0f || axis < 0) {
                if (fromInside) out = {true, true, 0.0f, -d.normalized()};
                return out;
            }
            out.hit = true;
            out.t = tNear;
            out.normal = btVector3(0, 0, 0);
            // The ray enters through the face turned against it, so the normal takes the opposite
            // sign to d on that axis.
            out.normal[axis] = d[axis] > 0.0f ? -1.0f : 1.0f;
            return out;
        }
        case SPHERE_SHAPE_PROXYTYPE:
            out.handled = true;
            RaySphere(from, d, btVector3(0, 0, 0), static_cast<const btSphereShape*>(shape)->getRadius(), fromInside, out);
            return out;
        case CAPSULE_SHAPE_PROXYTYPE: {
            out.handled = true;
            const auto* capsule = static_cast<const btCapsuleShape*>(shape);
            const float r = capsule->getRadius();
            const float half = capsule->getHalfHeight();
            // Side of the cylinder, in the xz plane.
            const float a = d.x() * d.x() + d.z() * d.z();
            const float b = from.x() * d.x() + from.z() * d.z();
            const float c = from.x() * from.x() + from.z() * from.z() - r * r;
            const bool insideSide = c <= 0.0f && std::fabs(from.y()) <= half;
            if (insideSide) {
                if (fromInside) out = {true, true, 0.0f, -d.normalized()};
                return out;
            }
            // Rays along the axis, and origins within the endless cylinder but past its ends, can
            // enter only through a cap and skip this part. With r = 0.5, from = (-2.5, 0, 0) and d
            // = (4, 0, 0): a = 16, b = -10, c = 6, disc = 4 and t = (10 - 2) / 16 = 0.5, the point
            // x = -0.5.
            if (a > 1e-12f && c > 0.0f) {
                const float disc = b * b - a * c;
                if (disc >= 0.0f) {
                    const float t = (-b - std::sqrt(disc)) / a;
                    const float y = from.y() + d.y() * t;
                    if (t >= 0.0f && t <= 1.0f && std::fabs(y) <= half) {
                        out.hit = true;
                        out.t = t;
                        out.normal = btVector3(from.x() + d.x() * t, 0, from.z() + d.z() * t).normalized();
                    }
                }
            }
            // Caps are tested as whole spheres: a ray from outside cannot reach their inner halves
            // before the capsule's surface, so the smallest t is right. A hit at t = 0 cannot be
            // beaten, which makes the second cap unnecessary.
            RaySphere(from, d, btVector3(0, half, 0), r, fromInside, out);
            if (!(out.hit && out.t == 0.0f)) RaySphere(from, d, btVector3(0, -half, 0), r, fromInside, out);
            return out;
        }
        default:
            return out;
    }
}

// Keeps the closest hit over the objects the broadphase offers. They need not come nearest first,
// so a later one replaces the result only when strictly closer; a touch exactly at the far end, t
// = 1, does not count.
struct RayWalk : btBroadphaseRayCallback {
    const PhysicsWorld::Impl* impl = nullptr;
    const QueryFilter* filter = nullptr;
    btVector3 from, to;
    bool fromInside = false;
    float best = 1.0f;  // fraction of the closest hit so far
    uint32_t slot = kNoSlot;
    btVector3 normal{0, 0, 0};

    // The broadphase reads these inherited fields, so they must be set before rayTest runs. As dir
    // has unit length, m_lambda_max is the ray's length in metres. The two ends must differ, or
    // there is no direction to normalise.
    RayWalk(const btVector3& a, const btVector3& b) : from(a), to(b) {
        btVector3 dir = (b - a).normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = dir[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        m_lambda_max = dir.dot(b - a);
    }

    // Bullet's own ray test for shapes without an exact one here (hulls, meshes, terrain).
    void Fallback(const btCollisionObject* object, const btCollisionShape* shape, const btTransform& pose,
                  uint32_t collider) {
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        // Starting from best makes Bullet skip anything farther than the hit already held.
        // fromInside plays no part on this path.
        cb.m_closestHitFraction = best;
        btCollisionWorld::rayTestSingle(btTransform(btMatrix3x3::getIdentity(), from),
                                        btTransform(btMatrix3x3::getIdentity(), to),
                                        const_cast<btCollisionObject*>(object), shape, pose, cb);
        if (cb.hasHit() && cb.m_closestHitFraction < best) {
            best = cb.m_closestHitFraction;
            slot = collider;
            normal = cb.m_hitNormalWorld;
        }
    }

    void TestShape(const btCollisionObject* object, const btCollisionShape* shape, const btTransform& pose,
                   uint32_t collider) {
        const btVector3 localFrom = pose.invXform(from);
        // The transpose undoes the rotation. The direction keeps its full length, so t is the same
        // fraction of the ray in each shape's frame and can be compared with best.
        const btVector3 localDir = pose.getBasis().transpose() * (to - from);
        const LocalRay r = RayPrimitive(shape, localFrom, localDir, fromInside);
        if (!r.handled) {
            Fallback(object, shape, pose, collider);
            return;
        }
        if (r.hit && r.t < best) {
            best = r.t;
            slot = collider;
            normal = pose.getBasis() * r.normal;
        }
    }

    bool process(const btBroadphaseProxy* proxy) override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!impl->PassesObjectFilter(object, *filter)) return true;
        const uint32_t index = static_cast<uint32_t>(object->getUserIndex2());
        if (object->getUserIndex() == kObjectBody) {
            const BodyRecord& b = impl->bodies.At(index);
            // The record's children and the compound's child shapes are matched by index, so both
            // lists must stay in the same order.
            for (size_t i = 0; i < b.children.size(); ++i) {
                const uint32_t c = b.children[i].collider;
                if (!impl->PassesColliderFilter(c, *filter)) continue;
                TestShape(object, b.shape->getChildShape(static_cast<int>(i)),
                          object->getWorldTransform() * b.shape->getChildTransform(static_cast<int>(i)), c);
            }
            return true;
        }
        const ColliderRecord& c = impl->colliders.At(index);
        // A lone shape has its offset already in the object's transform; several shapes are each
        // placed by their own shapeLocal.
        if (c.shapes.size() == 1) {
            TestShape(object, c.shapes[0].get(), object->getWorldTransform(), index);
            return true;
        }
        for (size_t k = 0; k < c.shapes.size(); ++k)
            TestShape(object, c.shapes[k].get(), object->getWorldTransform() * c.shapeLocal[k], index);
        return true;
    }
};

}  // namespace

bool PhysicsWorld::Impl::RayTest(const btVector3& from, const btVector3& to, RaycastHit& hit,
                                 const QueryFilter& filter, bool fromInside) const {
    RayWalk walk(from, to);
    walk.impl = this;
    walk.filter = &filter;
    walk.fromInside = fromInside;
    broadphase->rayTest(from, to, walk);
    if (walk.slot == kNoSlot) return false;
    const float length = (to - from).length();
    hit.point = ToGlm(from + (to - from) * walk.best);
    // A zero normal cannot be normalised, so the hit then faces back along the ray.
    hit.normal = ToGlm(walk.normal.length2() > 0.0f ? walk.normal.normalized() : -(to - from) / length);
    hit.distance = walk.best * length;
    FillHit(*this, walk.slot, hit);
    return true;
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           RaycastHit& hit, const QueryFilter& filter) const {
    const float length = glm::length(direction);
    // Negated comparisons also reject NaN. The direction may have any length above zero, since it
    // is normalised below.
    if (!(length > 0.0f) || !(maxDistance > 0.0f)) return false;
    const btVector3 from = ToBt(origin);
    // The cap keeps the end point finite when the caller passes an infinite distance.
    const btVector3 to = from + ToBt(direction / length) * std::min(maxDistance, 1e6f);
    return _impl->RayTest(from, to, hit, filter);
}

bool PhysicsWorld::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                              float maxDistance, RaycastHit& hit, const QueryFilter& filter) const {
    const Impl& I = *_impl;
    const float length = glm::length(direction);
    if (!(length > 0.0f) || !(maxDistance > 0.0f) || !(radius > 0.0f)) return false;
    const btVector3 from = ToBt(origin);
    const btVector3 to = from + ToBt(direction / length) * std::min(maxDistance, 1e6f);

    struct Callback : btCollisionWorld::ClosestConvexResultCallback {
        const Impl* impl;
        const QueryFilter* filter;
        uint32_t slot = kNoSlot;
        Callback(const Impl* i, const QueryFilter* f, const btVector3& a, const btVector3& b)
            : ClosestConvexResultCallback(a, b), impl(i), filter(f) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return impl->PassesObjectFilter(static_cast<const btCollisionObject*>(proxy->m_clientObject), *filter);
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
            // For a compound, Bullet passes the child's index in m_triangleIndex; without shape
            // info, -1 goes to ColliderOfObject instead.
            const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            const uint32_t c = impl->ColliderOfObject(r.m_hitCollisionObject, child);
            // Returning the unchanged fraction drops this hit without shortening the sweep, so a
            // collider behind a filtered one can still be found.
            if (c == kNoSlot || !impl->PassesColliderFilter(c, *filter)) return m_closestHitFraction;
            slot = c;
            return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
        }
    } callback(&I, &filter, from, to);
    btSphereShape sphere(radius);
    I.world->convexSweepTest(&sphere, btTransform(btMatrix3x3::getIdentity(), from),
                             btTransform(btMatrix3x3::getIdentity(), to), callback);
    if (!callback.hasHit() || callback.slot == kNoSlot) return false;
    hit.point = ToGlm(callback.m_hitPointWorld);
    hit.normal = ToGlm(callback.m_hitNormalWorld.normalized());
    // How far the sphere's centre travels before touching, not the distance from the origin to the
    // contact point.
    hit.distance = callback.m_closestHitFraction * (to - from).length();
    FillHit(I, callback.slot, hit);
    return true;
}

// Appends to out without clearing it and returns only the number added. Radius 0 is allowed and
// tests a point; a negative or NaN radius finds nothing.
size_t PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, std::vector<OverlapHit>& out,
                                   const QueryFilter& filter) const {
    const Impl& I = *_impl;
    if (!(radius >= 0.0f)) return 0;
    const size_t before = out.size();
    // A new stamp makes the marks of earlier queries stale without a pass over the colliders. When
    // the counter wraps, 0 is skipped and so never marks a running query.
    if (++I.queryStamp == 0) I.queryStamp = 1;

    struct Callback : btBroadphaseAabbCallback {
        const Impl* impl;
        const QueryFilter* filter;
        btVector3 center;
        float radius;
        std::vector<OverlapHit>* out;
        void Report(uint32_t slot) {
            const ColliderRecord& c = impl->colliders.At(slot);
            // Marks the collider as listed, so one made of several child shapes appears once in
            // the results.
            c.queryStamp = impl->queryStamp;
            OverlapHit h;
            h.collider = impl->ColliderIdOf(slot);
            h.body = impl->BodyIdOf(c.bodySlot);
            h.owner = c.owner;
            h.bodyOwner = c.bodySlot != kNoSlot ? impl->bodies.At(c.bodySlot).owner : 0;
            out->push_back(h);
        }
        bool process(const btBroadphaseProxy* proxy) override {
            const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (!impl->PassesObjectFilter(object, *filter)) return true;
            const uint32_t index = static_cast<uint32_t>(object->getUserIndex2());
            if (object->getUserIndex() == kObjectBody) {
                const BodyRecord& b = impl->bodies.At(index);
                for (size_t i = 0; i < b.children.size(); ++i) {
                    const uint32_t slot = b.children[i].collider;
                    const ColliderRecord& c = impl->colliders.At(slot);
                    if (c.queryStamp == impl->queryStamp || !impl->PassesColliderFilter(slot, *filter)) continue;
                    const btTransform pose = object->getWorldTransform() * b.shape->getChildTransform(static_cast<int>(i));
                    if (ShapeWithin(b.shape->getChildShape(static_cast<int>(i)), pose, center, radius)) Report(slot);
                }
                return true;
            }
            const ColliderRecord& c = impl->colliders.At(index);
            if (c.queryStamp == impl->queryStamp) return true;
            // Must come before the general test to save the triangle walk; when it says no, the
            // code below still decides.
            if (c.kind == ShapeKind::Heightfield && TerrainRightBelow(c, object->getWorldTransform(), center, radius)) {
                Report(index);
                return true;
            }
            if (c.shapes.size() == 1) {
                if (ShapeWithin(c.shapes[0].get(), object->getWorldTransform(), center, radius)) Report(index);
                return true;
            }
            for (size_t k = 0; k < c.shapes.size(); ++k) {
                if (ShapeWithin(c.shapes[k].get(), object->getWorldTransform() * c.shapeLocal[k], center, radius)) {
                    Report(index);
                    break;
                }
            }
            return true;
        }
    } callback;
    callback.impl = &I;
    callback.filter = &filter;
    callback.center = ToBt(center);
    callback.radius = radius;
    callback.out = &out;
    const btVector3 extent(radius, radius, radius);
    // The box reaches past the sphere at its corners, so candidates found there are dropped by the
    // shape tests. The callback's fields have to be set before this call.
    I.broadphase->aabbTest(callback.center - extent, callback.center + extent, callback);
    return out.size() - before;
}

}  // namespace engine
