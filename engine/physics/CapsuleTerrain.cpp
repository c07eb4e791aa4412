/*
 * Finds capsule-terrain contacts by reducing the capsule to its core segment and measuring that
 * against one triangle at a time. The create function builds one algorithm per overlapping pair,
 * which keeps a persistent manifold for as long as the pair lives. Each collision pass poses the
 * segment in the terrain's frame and lets the terrain feed nearby triangles to a callback. The
 * callback asks for the closest points, or learns that the core crosses the face, and adds a
 * contact to the shared manifold in world space. Stale contacts are dropped last, once the new
 * ones are in.
 */
#include "engine/physics/CapsuleTerrain.h"

#include <algorithm>

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionShapes/btTriangleCallback.h>
#include <LinearMath/btAabbUtil2.h>

namespace engine::physics_detail {

// Rules out the vertices and edges first, so the face formula at the end runs only when p projects
// inside the triangle.
btVector3 ClosestOnTriangle(const btVector3& p, const btVector3& a, const btVector3& b, const btVector3& c) {
    // By the Voronoi region of p: a vertex, an edge, or the face.
    const btVector3 ab = b - a, ac = c - a, ap = p - a;
    // Each pair of dots places p along ab and ac as seen from one corner: d1, d2 from a, d3, d4
    // from b, d5, d6 from c.
    const btScalar d1 = ab.dot(ap), d2 = ac.dot(ap);
    if (d1 <= 0 && d2 <= 0) return a;
    const btVector3 bp = p - b;
    const btScalar d3 = ab.dot(bp), d4 = ac.dot(bp);
    if (d3 >= 0 && d4 <= d3) return b;
    const btScalar vc = d1 * d4 - d3 * d2;
    // p lies beyond edge ab and between its ends. With a = (0,0,0), b = (1,0,0), c = (0,0,1) and p
    // = (0.5,1,-1), vc is -1, d1 is 0.5 and d3 is -0.5, so the answer is halfway along ab.
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    const btVector3 cp = p - c;
    const btScalar d5 = ab.dot(cp), d6 = ac.dot(cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const btScalar vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    const btScalar va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // va, vb and vc are unscaled barycentric weights. In the same triangle p = (0.25,2,0.25) gives
    // 0.5, 0.25 and 0.25, hence the point (0.25,0,0.25).
    const btScalar denom = 1 / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

namespace {

// Minimises the distance over both parameters, s along p1q1 and t along p2q2, each kept in [0, 1].
// Segments of almost no length are treated as points, which keeps a and e out of the divisions
// when they are near zero.
void ClosestOfSegments(const btVector3& p1, const btVector3& q1, const btVector3& p2, const btVector3& q2, btVector3& c1,
                       btVector3& c2) {
    constexpr btScalar kTiny = btScalar(1e-12);
    const btVector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const btScalar a = d1.length2(), e = d2.length2(), f = d2.dot(r);
    btScalar s = 0, t = 0;
    if (a <= kTiny && e <= kTiny) {
        c1 = p1;
        c2 = p2;
        return;
    }
    if (a <= kTiny) {
        t = std::clamp(f / e, btScalar(0), btScalar(1));
    } else {
        const btScalar c = d1.dot(r);
        if (e <= kTiny) {
            s = std::clamp(-c / a, btScalar(0), btScalar(1));
        } else {
            const btScalar b = d1.dot(d2);
            const btScalar denom = a * e - b * b;
            // Parallel segments have no unique closest pair, so s starts at 0 and the steps below
            // still find a valid t.
            s = denom > kTiny ? std::clamp((b * f - c * e) / denom, btScalar(0), btScalar(1)) : btScalar(0);
            t = (b * s + f) / e;
            // When t runs off its segment it is pinned to that end and s is solved again for the
            // end point; clamping t alone would leave s belonging to a point outside the segment.
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, btScalar(0), btScalar(1));
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, btScalar(0), btScalar(1));
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
}

// Contacts of one capsule with the terrain triangles under its bounds, posed in the terrain's
// frame. Reports as the general path does: the normal on the terrain towards the capsule, the
// point on the terrain, one contact per triangle into the pair's persistent manifold.
struct TriangleContacts final : btTriangleCallback {
    btVector3 p, q;  // the capsule's core segment, terrain frame
    btScalar radius = 0;
    // Positive distances up to this are reported too, so a contact can exist slightly before the
    // surfaces touch.
    btScalar reach = 0;  // distance past the surface that still reports
    btVector3 aabbMin, aabbMax;
    const btTransform* terrainToWorld = nullptr;
    const btCollisionObject* terrain = nullptr;
    btManifoldResult* out = nullptr;

    void processTriangle(btVector3* tri, int partId, int triangleIndex) override {
        // The terrain may hand over triangles whose own bounds miss the capsule; this cheap test
        // drops them before the exact one.
        if (!TestTriangleAgainstAabb2(tri, aabbMin, aabbMax)) return;
        btVector3 onSegment, onTriangle, normal;
        btScalar distance;
        if (SegmentTriangleClosest(p, q, tri[0], tri[1], tri[2], onSegment, onTriangle)) {
            const btVector3 gap = onSegment - onTriangle;
            const btScalar d = gap.length();
            // The capsule's surface is one radius out from its core: a core 0.45 m from the
            // triangle with radius 0.5 gives -0.05, a 5 cm overlap.
            distance = d - radius;
            if (distance > reach) return;
            if (d > SIMD_EPSILON) {
                normal = gap / d;
            } else {
                // The core touches the triangle, so the gap has no direction and the face normal
                // stands in. A triangle without area has no normal either and is skipped.
                normal = (tri[1] - tri[0]).cross(tri[2] - tri[0]);
                if (normal.length2() <= SIMD_EPSILON) return;
                normal.normalize();
                if (normal.y() < 0) normal = -normal;
            }
        } else {
            // The core passes through: push out along the face's up side by what lies below it.
            normal = (tri[1] - tri[0]).cross(tri[2] - tri[0]);
            if (normal.length2() <= SIMD_EPSILON) return;
            normal.normalize();
            if (normal.y() < 0) normal = -normal;
            const btScalar dp = normal.dot(p - tri[0]), dq = normal.dot(q - tri[0]);
            const btVector3& low = dp < dq ? p : q;
            // Depth of the lower end under the face plane. With ends at -0.2 and 0.8 and radius
            // 0.5, the contact lies 0.2 above the low end and the distance is -0.7, enough to lift
            // the whole capsule out.
            const btScalar below = -std::min(dp, dq);
            onTriangle = low + normal * below;
            distance = -(below + radius);
        }
        // The ids follow the result's own body order, which may be the reverse of the manifold's
        // capsule-first order.
        if (out->getBody0Internal() == terrain) out->setShapeIdentifiersA(partId, triangleIndex);
        else out->setShapeIdentifiersB(partId, triangleIndex);
        out->addContactPoint(terrainToWorld->getBasis() * normal, *terrainToWorld * onTriangle, distance);
    }
};

class CapsuleTerrainAlgorithm final : public btActivatingCollisionAlgorithm {
public:
    CapsuleTerrainAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* w0,
                            const btCollisionObjectWrapper* w1)
        : btActivatingCollisionAlgorithm(ci, w0, w1) {
        // Capsule first, as the general path orders its manifold.
        const bool capsuleFirst = w0->getCollisionShape()->getShapeType() == CAPSULE_SHAPE_PROXYTYPE;
        // Taken once per pair and reused by later passes, so contacts can persist between steps.
        _manifold = m_dispatcher->getNewManifold(capsuleFirst ? w0->getCollisionObject() : w1->getCollisionObject(),
                                                 capsuleFirst ? w1->getCollisionObject() : w0->getCollisionObject());
    }
    ~CapsuleTerrainAlgorithm() override {
        if (_manifold) m_dispatcher->releaseManifold(_manifold);
    }
    // A copy would release the same manifold a second time.
    CapsuleTerrainAlgorithm(const CapsuleTerrainAlgorithm&) = delete;
    CapsuleTerrainAlgorithm& operator=(const CapsuleTerrainAlgorithm&) = delete;

    void processCollision(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1, const btDispatcherInfo&,
                          btManifoldResult* out) override {
        // Checked again on each pass, which lets one algorithm serve both orders of the pair.
        const bool capsuleFirst = w0->getCollisionShape()->getShapeType() == CAPSULE_SHAPE_PROXYTYPE;
        const btCollisionObjectWrapper* capsuleWrap = capsuleFirst ? w0 : w1;
        const btCollisionObjectWrapper* terrainWrap = capsuleFirst ? w1 : w0;
        const auto* capsule = static_cast<const btCapsuleShape*>(capsuleWrap->getCollisionShape());
        const auto* terrain = static_cast<const btConcaveShape*>(terrainWrap->getCollisionShape());

        // Must come before any triangle is processed, because addContactPoint writes into the
        // manifold set here.
        out->setPersistentManifold(_manifold);
        _manifold->setBodies(capsuleWrap->getCollisionObject(), terrainWrap->getCollisionObject());
        const btTransform& terrainToWorld = terrainWrap->getWorldTransform();
        const btTransform capsuleInTerrain = terrainToWorld.inverseTimes(capsuleWrap->getWorldTransform());

        TriangleContacts contacts;
        btVector3 half(0, 0, 0);
        // The half height reaches to the centres of the caps, not their tips: 0.5 along Y gives
        // core ends at (0,-0.5,0) and (0,0.5,0) before posing.
        half[capsule->getUpAxis()] = capsule->getHalfHeight();
        contacts.p = capsuleInTerrain * -half;
        contacts.q = capsuleInTerrain * half;
        contacts.radius = capsule->getRadius();
        contacts.reach = _manifold->getContactBreakingThreshold() + out->m_closestPointDistanceThreshold;
        capsule->getAabb(capsuleInTerrain, contacts.aabbMin, contacts.aabbMax);
        const btVector3 extra(out->m_closestPointDistanceThreshold, out->m_closestPointDistanceThreshold,
                              out->m_closestPointDistanceThreshold);
        // Widened by the same threshold as reach, or triangles a distance query still wants would
        // be culled by the bounds.
        contacts.aabbMin -= extra;
        contacts.aabbMax += extra;
        contacts.terrainToWorld = &terrainToWorld;
        contacts.terrain = terrainWrap->getCollisionObject();
        contacts.out = out;
        terrain->processAllTriangles(&contacts, contacts.aabbMin, contacts.aabbMax);
        // The manifold outlives the pass, so points that have since separated or slid too far must
        // be removed.
        out->refreshContactPoints();
    }

    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        // 1 stands for the full step, meaning no earlier impact is reported.
        return 1;
    }

    void getAllContactManifolds(btManifoldArray& manifolds) override {
        if (_manifold) manifolds.push_back(_manifold);
    }

private:
    btPersistentManifold* _manifold = nullptr;
};

struct CapsuleTerrainCreateFunc final : btCollisionAlgorithmCreateFunc {
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* w0,
                                                   const btCollisionObjectWrapper* w1) override {
        // The dispatcher owns this memory and later destroys the algorithm and frees it, hence
        // placement new.
        void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleTerrainAlgorithm));
        return new (memory) CapsuleTerrainAlgorithm(ci, w0, w1);
    }
};

}  // namespace

// Tests for a crossing first, then compares five candidates: both ends against the triangle and
// the segment against each edge.
bool SegmentTriangleClosest(const btVector3& p, const btVector3& q, const btVector3& a, const btVector3& b,
                            const btVector3& c, btVector3& onSegment, btVector3& onTriangle) {
    // Through the face? Then there is no single closest pair.
    const btVector3 n = (b - a).cross(c - a);
    // Signed distances of the ends from the plane, scaled by the length of n. The scale cancels in
    // the ratio below: -1 and 3 put the crossing a quarter of the way from p to q.
    const btScalar dp = n.dot(p - a), dq = n.dot(q - a);
    if ((dp <= 0 && dq >= 0) || (dp >= 0 && dq <= 0)) {
        // Equal values here mean both are zero: the segment lies in the plane or the triangle has
        // no area. The candidates below handle that case.
        if (dp != dq) {
            const btVector3 x = p + (q - p) * (dp / (dp - dq));
            const bool inside = n.dot((b - a).cross(x - a)) >= 0 && n.dot((c - b).cross(x - b)) >= 0 &&
                                n.dot((a - c).cross(x - c)) >= 0;
            if (inside) return false;
        }
    }
    // Otherwise the nearest pair has an end of the segment or a point on an edge in it.
    btVector3 bestS = p, bestT = ClosestOnTriangle(p, a, b, c);
    btScalar best = (bestS - bestT).length2();
    const auto consider = [&](const btVector3& s, const btVector3& t) {
        const btScalar d = (s - t).length2();
        // Strictly less, so on a tie the earlier candidate stays.
        if (d < best) {
            best = d;
            bestS = s;
            bestT = t;
        }
    };
    consider(q, ClosestOnTriangle(q, a, b, c));
    const btVector3* edges[3][2] = {{&a, &b}, {&b, &c}, {&c, &a}};
    for (const auto& edge : edges) {
        btVector3 s, t;
        ClosestOfSegments(p, q, *edge[0], *edge[1], s, t);
        consider(s, t);
    }
    onSegment = bestS;
    onTriangle = bestT;
    return true;
}

std::unique_ptr<btCollisionAlgorithmCreateFunc> MakeCapsuleTerrainCreateFunc() {
    return std::make_unique<CapsuleTerrainCreateFunc>();
}

}  // namespace engine::physics_detail
