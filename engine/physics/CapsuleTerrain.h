#pragma once
// Capsules against heightfield terrain without GJK: the capsule's core segment against each
// terrain triangle under it, in closed form. Most of a level's creatures are capsules on the
// terrain, and the general convex-triangle path was the dearest part of their step. Private
// to engine/physics.

#include <memory>

#include <btBulletCollisionCommon.h>

namespace engine::physics_detail {

// The point of triangle abc closest to p.
btVector3 ClosestOnTriangle(const btVector3& p, const btVector3& a, const btVector3& b, const btVector3& c);

// Closest points of segment pq and triangle abc; false when the segment passes through the
// triangle (then onSegment and onTriangle are left alone).
bool SegmentTriangleClosest(const btVector3& p, const btVector3& q, const btVector3& a, const btVector3& b,
                            const btVector3& c, btVector3& onSegment, btVector3& onTriangle);

// Makes capsule-terrain contact algorithms; register it for both orders of the pair.
std::unique_ptr<btCollisionAlgorithmCreateFunc> MakeCapsuleTerrainCreateFunc();

}  // namespace engine::physics_detail
