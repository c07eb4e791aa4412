#pragma once
// A built navigation mesh and the queries game code needs on it. Built from plain geometry,
// so building touches nothing else and may run on any thread; queries belong to one thread
// (the main one once a scene is live).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/nav/NavBuildSettings.h"

namespace engine {

class NavGeometry;
struct NavBuild;

struct NavBuildStats {
    double milliseconds = 0.0;  // wall time of the whole build
    int tilesX = 0, tilesZ = 0;
    int tiles = 0;              // tiles that hold any walkable polygon
    int polygons = 0;
    int triangles = 0;          // input triangles
    int threads = 0;
};

enum class NavPathStatus {
    None,      // no mesh near the start or the end
    Complete,  // reaches the end
    Partial,   // the end cannot be reached; leads to the nearest reachable point
};

class NavMesh {
public:
    struct Impl;
    explicit NavMesh(std::unique_ptr<Impl> impl);
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Cuts a mesh from `geometry`. Fails (mesh null, error set) on bad settings, on no
    // walkable ground, or when a tile overflows the mesh's limits; the error says which value
    // to change.
    static NavBuild Build(const NavGeometry& geometry, const NavBuildSettings& settings);
    // As Build, but read back from `cacheDir` when a mesh of the same geometry and settings was
    // saved there, and saved there when cut. A file that is short, damaged or for other input
    // is never used: the mesh is cut again and the file replaced. Empty `cacheDir`: Build.
    static NavBuild BuildCached(const NavGeometry& geometry, const NavBuildSettings& settings,
                                const std::string& cacheDir);
    // What the cache file is named by: the geometry and every setting that shapes the mesh.
    static std::uint64_t CacheKey(const NavGeometry& geometry, const NavBuildSettings& settings);

    const NavBuildSettings& Settings() const;
    const NavBuildStats& Stats() const;

    // The point of the mesh nearest to `point` within the box of half size `searchExtents` (m)
    // around it; false when none is that near.
    bool NearestPoint(const glm::vec3& point, const glm::vec3& searchExtents, glm::vec3& nearest) const;
    // Corner points of the shortest path, start and end included (an empty list for None).
    NavPathStatus FindPath(const glm::vec3& start, const glm::vec3& end, std::vector<glm::vec3>& corners) const;
    // Length of the polyline `corners`.
    static float PathLength(const std::vector<glm::vec3>& corners);

    Impl& GetImpl() { return *_impl; }
    const Impl& GetImpl() const { return *_impl; }

private:
    std::unique_ptr<Impl> _impl;
};

struct NavBuild {
    std::unique_ptr<NavMesh> mesh;
    std::string error;
    bool tooLarge = false;   // failed because the geometry spans too far to cut into tiles
    bool fromCache = false;  // read back from the cache rather than cut
    NavBuildStats stats;
};

}  // namespace engine
