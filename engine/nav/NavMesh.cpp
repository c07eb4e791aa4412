/*
 * Answers queries on a built mesh through the Detour query and filter held in Impl. World points
 * are first snapped to the nearest polygon; a path is then found as a chain of polygons and pulled
 * tight into corner points. The const methods still share that query's search state, so two
 * threads must not call them at once.
 */
#include "engine/nav/NavMesh.h"

#include <glm/geometric.hpp>

#include "engine/nav/NavMeshImpl.h"

namespace engine {

using namespace nav_detail;

NavMesh::NavMesh(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
NavMesh::~NavMesh() = default;

const NavBuildSettings& NavMesh::Settings() const { return _impl->settings; }
const NavBuildStats& NavMesh::Stats() const { return _impl->stats; }

bool NavMesh::NearestPoint(const glm::vec3& point, const glm::vec3& searchExtents, glm::vec3& nearest) const {
    dtPolyRef ref = 0;
    float out[3];
    const dtStatus s = _impl->query->findNearestPoly(&point.x, &searchExtents.x, &_impl->filter, &ref, out);
    // Detour can succeed and still find no polygon in the box; only the zero reference tells.
    if (dtStatusFailed(s) || ref == 0) return false;
    nearest = {out[0], out[1], out[2]};
    return true;
}

NavPathStatus NavMesh::FindPath(const glm::vec3& start, const glm::vec3& end, std::vector<glm::vec3>& corners) const {
    corners.clear();
    dtNavMeshQuery& q = *_impl->query;
    // Half sizes in metres: each endpoint may be 2 m off the mesh sideways and 4 m up or down.
    const float extents[3] = {2.0f, 4.0f, 2.0f};
    dtPolyRef startRef = 0, endRef = 0;
    float startPos[3], endPos[3];
    q.findNearestPoly(&start.x, extents, &_impl->filter, &startRef, startPos);
    q.findNearestPoly(&end.x, extents, &_impl->filter, &endRef, endPos);
    if (!startRef || !endRef) return NavPathStatus::None;
    dtPolyRef polys[kMaxPathPolys];
    int count = 0;
    const dtStatus s = q.findPath(startRef, endRef, startPos, endPos, &_impl->filter, polys, &count, kMaxPathPolys);
    if (dtStatusFailed(s) || count == 0) return NavPathStatus::None;
    // Detour hands back the polygons leading closest to the end when it cannot get there. The last
    // one then differs from endRef, and the end is moved onto it so the corners stop on the mesh.
    const bool partial = polys[count - 1] != endRef;
    if (partial) q.closestPointOnPoly(polys[count - 1], endPos, endPos, nullptr);
    float points[kMaxPathPolys * 3];
    int pointCount = 0;
    q.findStraightPath(startPos, endPos, polys, count, points, nullptr, nullptr, &pointCount, kMaxPathPolys);
    for (int i = 0; i < pointCount; ++i) corners.emplace_back(points[i * 3], points[i * 3 + 1], points[i * 3 + 2]);
    return partial ? NavPathStatus::Partial : NavPathStatus::Complete;
}

float NavMesh::PathLength(const std::vector<glm::vec3>& corners) {
    float length = 0.0f;
    for (size_t i = 1; i < corners.size(); ++i) length += glm::distance(corners[i - 1], corners[i]);
    return length;
}

}  // namespace engine
