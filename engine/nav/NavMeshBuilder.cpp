// Recast: geometry -> voxels -> regions -> polygons, one tile at a time, tiles on worker
// threads; then Detour: tiles -> one navigation mesh. The only file that includes Recast.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <sstream>
#include <thread>

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMeshImpl.h"

namespace engine {

using namespace nav_detail;

namespace {

// Cuts static triangles and solid boxes into a tiled navigation mesh with a query object ready to
// use. NavMesh::Build validates the settings and the geometry, fills one Job and sorts the input
// into tiles. Workers then call BuildTile, which reads the Job and returns a TileResult of its
// own, so the Job must be complete before they start. Once they have joined, the calling thread
// alone adds the tiles to the Detour mesh. A failure at a stage ends in a NavBuild with an error
// and no mesh. The small deleters let unique_ptr release Recast's objects on the early returns.
struct FreeHeightfield {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct FreeCompact {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct FreeContours {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct FreePolyMesh {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct FreeDetail {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// What every tile shares.
struct Job {
    // Both pointers are borrowed from Build's arguments, which outlive the workers because Build
    // joins them before it returns.
    const NavGeometry* geometry = nullptr;
    const NavBuildSettings* settings = nullptr;
    rcConfig base{};  // without the tile's bounds
    glm::vec3 min{0.0f}, max{0.0f};
    int tilesX = 0, tilesZ = 0;
    float tileWorld = 0.0f;
    int maxPolysPerTile = 0;
    std::vector<unsigned char> areas;           // per input triangle
    // A triangle near a tile edge is listed in several tiles, so these lists together can hold
    // more entries than the input has triangles.
    std::vector<std::vector<int>> tileTriangles;  // per tile, input triangles that reach it
    std::vector<std::vector<int>> tileBoxes;
};

// Null data with an empty error is a valid outcome: the tile has no walkable ground, and Build
// skips it.
struct TileResult {
    TileDataPtr data;
    int size = 0;
    int polygons = 0;
    std::string error;
};

// A tile's scratch, kept per worker so tiles after the first allocate little.
struct Scratch {
    std::vector<int> tris;
    std::vector<unsigned char> areas;
};

// Where a vertical line at (x, z) is inside the box: [bottom, top]; false if it misses.
bool VerticalSpan(const NavSolidBox& box, float x, float z, float& bottom, float& top) {
    // The line is moved into the box's own frame, where the box is axis-aligned. The conjugate is
    // the inverse only for a unit quaternion.
    const glm::quat inv = glm::conjugate(box.rotation);
    // The line starts at world y = 0 and its direction has length one, so the distances found
    // along it are world heights directly. For an unrotated box centred at y = 5 with half height
    // 1, o.y is -5 and the span comes out as [4, 6].
    const glm::vec3 o = inv * (glm::vec3(x, 0.0f, z) - box.center);
    const glm::vec3 d = inv * glm::vec3(0.0f, 1.0f, 0.0f);
    float t0 = -std::numeric_limits<float>::max(), t1 = std::numeric_limits<float>::max();
    for (int i = 0; i < 3; ++i) {
        // The line runs parallel to this pair of faces: dividing by d would blow up, and the pair
        // either contains the whole line or rules out a hit.
        if (std::fabs(d[i]) < 1e-6f) {
            if (std::fabs(o[i]) > box.halfExtents[i]) return false;
            continue;
        }
        float a = (-box.halfExtents[i] - o[i]) / d[i];
        float b = (box.halfExtents[i] - o[i]) / d[i];
        // A negative direction meets the far face first, so the two crossings are put in order
        // before they narrow the span.
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        // The spans between the face pairs no longer overlap, so the line passes beside the box.
        if (t0 > t1) return false;
    }
    bottom = t0;
    top = t1;
    return true;
}

// Fills the inside of solid boxes with unwalkable voxels. Their faces alone leave a hollow
// shell, and ground inside a tall shell would count as floor.
void FillBoxes(rcContext& ctx, const Job& job, const std::vector<int>& boxes, rcHeightfield& hf) {
    const float cs = hf.cs, ch = hf.ch;
    for (int bi : boxes) {
        const NavSolidBox& box = job.geometry->boxes[static_cast<size_t>(bi)];
        glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
        for (int i = 0; i < 8; ++i) {
            // The three low bits of i pick the sign on each axis, which visits the eight corners;
            // their world bounds limit the columns to test.
            const glm::vec3 c((i & 1) ? box.halfExtents.x : -box.halfExtents.x,
                              (i & 2) ? box.halfExtents.y : -box.halfExtents.y,
                              (i & 4) ? box.halfExtents.z : -box.halfExtents.z);
            const glm::vec3 p = box.center + box.rotation * c;
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        // Clamped because a box may reach past this tile's grid. One entirely outside gives an
        // empty range and the loops do nothing.
        const int x0 = std::max(0, static_cast<int>(std::floor((lo.x - hf.bmin[0]) / cs)));
        const int x1 = std::min(hf.width - 1, static_cast<int>(std::floor((hi.x - hf.bmin[0]) / cs)));
        const int z0 = std::max(0, static_cast<int>(std::floor((lo.z - hf.bmin[2]) / cs)));
        const int z1 = std::min(hf.height - 1, static_cast<int>(std::floor((hi.z - hf.bmin[2]) / cs)));
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) {
                // Each column is tested at its centre only, so a column the box merely clips at
                // the edge may be left unfilled.
                const float wx = hf.bmin[0] + (static_cast<float>(x) + 0.5f) * cs;
                const float wz = hf.bmin[2] + (static_cast<float>(z) + 0.5f) * cs;
                float bottom, top;
                if (!VerticalSpan(box, wx, wz, bottom, top)) continue;
                // Kept two voxels under the top face so the face's own span, walkable or not,
                // decides what the top is.
                const int smin = std::max(0, static_cast<int>(std::floor((bottom - hf.bmin[1]) / ch)));
                // With ch = 0.2 and the grid's floor at 0, a box from 0 to 3.05 m has its top in
                // voxel 15, so the fill runs from 0 to 13. The upper limit keeps the value within
                // what a Recast span can store.
                const int smax = std::min(RC_SPAN_MAX_HEIGHT, static_cast<int>(std::floor((top - hf.bmin[1]) / ch)) - 2);
                // Thin boxes have nothing left after the two voxels are taken off: a bottom in
                // voxel 5 and a top in voxel 7 give 5 and 5. Their faces are already close enough
                // to leave no hollow.
                if (smax <= smin) continue;
                rcAddSpan(&ctx, hf, x, z, static_cast<unsigned short>(smin), static_cast<unsigned short>(smax), RC_NULL_AREA,
                          job.base.walkableClimb);
            }
    }
}

// Runs on a worker thread: it only reads the job, and ctx and scratch belong to the calling
// worker. Tile (tx, tz) sits at tz * tilesX + tx in the per-tile lists.
TileResult BuildTile(rcContext& ctx, const Job& job, int tx, int tz, Scratch& scratch) {
    TileResult out;
    const int tileIndex = tz * job.tilesX + tx;
    const auto& triangles = job.tileTriangles[static_cast<size_t>(tileIndex)];
    if (triangles.empty()) return out;
    // Moves out into the return value, so a caller must return at once and not touch out again.
    auto fail = [&](const char* step) {
        out.error = std::string("tile (") + std::to_string(tx) + ", " + std::to_string(tz) + "): " + step + " failed";
        return std::move(out);
    };

    rcConfig cfg = job.base;
    cfg.bmin[0] = job.min.x + static_cast<float>(tx) * job.tileWorld;
    // Vertical bounds are the whole level's for every tile, so voxel heights mean the same thing
    // on both sides of a tile edge.
    cfg.bmin[1] = job.min.y;
    cfg.bmin[2] = job.min.z + static_cast<float>(tz) * job.tileWorld;
    cfg.bmax[0] = cfg.bmin[0] + job.tileWorld;
    cfg.bmax[1] = job.max.y;
    cfg.bmax[2] = cfg.bmin[2] + job.tileWorld;
    // The grid is widened by the border on all four sides so that erosion and regions near the
    // tile's edge see the neighbouring ground. Without it the edge would look like a ledge and
    // adjacent tiles would not meet.
    cfg.bmin[0] -= static_cast<float>(cfg.borderSize) * cfg.cs;
    cfg.bmin[2] -= static_cast<float>(cfg.borderSize) * cfg.cs;
    cfg.bmax[0] += static_cast<float>(cfg.borderSize) * cfg.cs;
    cfg.bmax[2] += static_cast<float>(cfg.borderSize) * cfg.cs;

    std::unique_ptr<rcHeightfield, FreeHeightfield> hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return fail("voxel grid");

    scratch.tris.clear();
    scratch.areas.clear();
    // Indices still refer to the full vertex array, which is passed whole below; only the triangle
    // list is narrowed to this tile. The areas must stay in step with it, one per three indices.
    for (int t : triangles) {
        const int* idx = &job.geometry->indices[static_cast<size_t>(t) * 3];
        scratch.tris.insert(scratch.tris.end(), idx, idx + 3);
        scratch.areas.push_back(job.areas[static_cast<size_t>(t)]);
    }
    const auto& verts = job.geometry->vertices;
    if (!rcRasterizeTriangles(&ctx, &verts[0].x, static_cast<int>(verts.size()), scratch.tris.data(), scratch.areas.data(),
                              static_cast<int>(scratch.areas.size()), *hf, cfg.walkableClimb))
        return fail("rasterising");
    // Has to come before the filters and the compact grid, which would otherwise treat the hollow
    // inside a box as open space.
    FillBoxes(ctx, job, job.tileBoxes[static_cast<size_t>(tileIndex)], *hf);

    // This filter can make spans walkable, while the next two only take walkability away. Run
    // later, it could bring back ledges or low passages they had ruled out.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

    std::unique_ptr<rcCompactHeightfield, FreeCompact> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf))
        return fail("compact voxels");
    // The compact grid replaces the voxel grid, which is freed now to hold down peak memory while
    // several workers run.
    hf.reset();
    // Shrinks the floor by the agent's radius, so the agent can be treated as a point on the
    // finished mesh. Regions must be built after this to follow the shrunken outline.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return fail("erosion");
    // rcBuildRegions grows its regions from these distances, so this step cannot be left out or
    // moved after it.
    if (!rcBuildDistanceField(&ctx, *chf)) return fail("distance field");
    if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return fail("regions");

    std::unique_ptr<rcContourSet, FreeContours> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) return fail("contours");
    // No contours means no ground survived, which is normal for a tile of walls or steep slopes
    // and is not reported as an error.
    if (cset->nconts == 0) return out;

    std::unique_ptr<rcPolyMesh, FreePolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return fail("polygons");
    std::unique_ptr<rcPolyMeshDetail, FreeDetail> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return fail("surface detail");
    // Returns before dtCreateNavMeshData, which refuses an empty mesh and would turn a merely
    // empty tile into a failed build.
    if (pmesh->npolys == 0) return out;
    if (pmesh->nverts >= 0xffff) return fail("polygon vertices (over 65535; use a smaller tileSize)");
    // A polygon number past this limit would not fit in the bits Build set aside for it in
    // Detour's references.
    if (pmesh->npolys > job.maxPolysPerTile) {
        out.error = "tile (" + std::to_string(tx) + ", " + std::to_string(tz) + ") has " + std::to_string(pmesh->npolys) +
                    " polygons, the mesh allows " + std::to_string(job.maxPolysPerTile) + " per tile: use a smaller tileSize";
        return out;
    }
    for (int i = 0; i < pmesh->npolys; ++i) {
        // The flag is what the query filter set up in Build looks for; a polygon with flag 0 is
        // never walked. It must be set before the next line overwrites the area it is tested on.
        pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
        if (pmesh->areas[i] == RC_WALKABLE_AREA) pmesh->areas[i] = 0;
    }

    // These pointers borrow from pmesh and dmesh. dtCreateNavMeshData copies everything into one
    // block, so both can be freed when this function returns.
    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // Detour wants these three in metres, hence the settings and not the voxel counts in cfg.
    params.walkableHeight = job.settings->agentHeight;
    params.walkableRadius = job.settings->agentRadius;
    params.walkableClimb = job.settings->maxClimb;
    params.tileX = tx;
    // Detour's second tile axis is called y but runs along world z.
    params.tileY = tz;
    params.tileLayer = 0;
    // Recast has already taken the border off these bounds, so unlike cfg.bmin and cfg.bmax they
    // are the tile's own.
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) return fail("tile data");
    // Takes ownership at once, so the block is freed if the build fails before the mesh accepts
    // it.
    out.data.reset(data);
    out.size = size;
    out.polygons = pmesh->npolys;
    return out;
}

// Detour packs tile and polygon numbers into 22 bits of a 32-bit reference.
constexpr int MaxTiles = 1 << 14;

// Rounds up: 300 gives 512, and anything up to 1 gives 1. The shift cannot overflow here because
// Build refuses more than MaxTiles tiles first.
int NextPow2(int v) {
    int p = 1;
    while (p < v) p <<= 1;
    return p;
}
// Bits needed to number v things, rounded up: 512 gives 9, and 1 gives 0.
int Log2(int v) {
    int b = 0;
    while ((1 << b) < v) ++b;
    return b;
}

}  // namespace

std::string NavBuildSettings::Check() const {
    std::ostringstream s;
    auto range = [&](const char* name, double v, double lo, double hi) {
        // Written as a negated "inside" test so that NaN, which fails both comparisons, is refused
        // too. The stream position is 0 only until something is written, so just the first bad
        // value is reported.
        if (!(v >= lo && v <= hi) && s.tellp() == 0) s << name << " = " << v << " is outside [" << lo << ", " << hi << "]";
    };
    range("agentRadius", agentRadius, 0, 10);
    range("agentHeight", agentHeight, 0.1, 50);
    range("maxClimb", maxClimb, 0, 10);
    range("maxSlope", maxSlope, 0, 89);
    range("cellSize", cellSize, 0.05, 4);
    range("cellHeight", cellHeight, 0.02, 2);
    range("tileSize", tileSize, 16, 512);
    range("minRegionArea", minRegionArea, 0, 1e6);
    range("mergeRegionArea", mergeRegionArea, 0, 1e6);
    range("maxEdgeLength", maxEdgeLength, 0, 1e4);
    range("maxEdgeError", maxEdgeError, 0.1, 3);
    range("detailSampleDistance", detailSampleDistance, 0, 1e3);
    range("detailMaxError", detailMaxError, 0, 100);
    range("threads", threads, 0, 64);
    return s.str();
}

// Blocks until the whole mesh is cut. The geometry must not change meanwhile, as the workers read
// it without a lock.
NavBuild NavMesh::Build(const NavGeometry& geometry, const NavBuildSettings& settings) {
    const auto started = std::chrono::steady_clock::now();
    NavBuild result;
    if (std::string bad = settings.Check(); !bad.empty()) {
        result.error = "navigation mesh settings: " + bad;
        return result;
    }
    Job job;
    job.geometry = &geometry;
    job.settings = &settings;
    if (!geometry.Bounds(job.min, job.max)) {
        result.error = "navigation mesh: no static geometry to build on (no terrain, no static box collider)";
        return result;
    }
    // Bounds pass over NaN, which Recast would then turn into voxel indices: refuse it here.
    for (const glm::vec3& v : geometry.vertices)
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
            result.error = "navigation mesh: a collider lies at a position that is not a finite number";
            // Callers see non-finite coordinates under the same flag as geometry that spans too
            // far.
            result.tooLarge = true;
            return result;
        }
    // A metre of slack below, and the agent's height plus a metre above. The padding counts
    // towards the height limit below: a level 10 m high with a 2 m agent is treated as 14 m.
    job.min.y -= 1.0f;
    job.max.y += settings.agentHeight + 1.0f;

    rcConfig& cfg = job.base;
    cfg.cs = settings.cellSize;
    cfg.ch = settings.cellHeight;
    cfg.walkableSlopeAngle = settings.maxSlope;
    // Rounding goes against the agent: height and radius up, climb down, so the mesh never
    // promises more room than was asked for. A radius of 0.5 m with 0.3 m cells becomes 2 voxels,
    // or 0.6 m.
    cfg.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(settings.maxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cfg.cs));
    // Truncates, so a length shorter than one cell becomes 0 and turns edge splitting off.
    cfg.maxEdgeLen = static_cast<int>(settings.maxEdgeLength / cfg.cs);
    cfg.maxSimplificationError = settings.maxEdgeError;
    // Square metres become a count of cells: 4 / (0.3 * 0.3) is 44.4, stored as 44. The largest
    // area with the smallest cell gives 4e8, which still fits an int.
    cfg.minRegionArea = static_cast<int>(settings.minRegionArea / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = static_cast<int>(settings.mergeRegionArea / (cfg.cs * cfg.cs));
    cfg.maxVertsPerPoly = 6;
    cfg.tileSize = settings.tileSize;
    // The radius lost to erosion plus three spare voxels. With the defaults this is 5 voxels (1.5
    // m), making the grid 64 + 2 * 5 = 74 voxels wide.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.width;
    // Distances under 0.9 of a cell count as no sampling; with 0.3 m cells, 0.2 becomes 0.
    cfg.detailSampleDist = settings.detailSampleDistance < 0.9f * cfg.cs ? 0.0f : settings.detailSampleDistance;
    cfg.detailSampleMaxError = settings.detailMaxError;
    if ((job.max.y - job.min.y) / cfg.ch > static_cast<float>(RC_SPAN_MAX_HEIGHT)) {
        result.error = "navigation mesh: the level is " + std::to_string(job.max.y - job.min.y) +
                       " m high, too much for cellHeight " + std::to_string(cfg.ch) + " m: raise cellHeight";
        return result;
    }

    job.tileWorld = static_cast<float>(cfg.tileSize) * cfg.cs;
    // Counted in double: a far-flung collider must give a refusal, not an int overflow.
    const double spanX = static_cast<double>(job.max.x) - job.min.x;
    const double spanZ = static_cast<double>(job.max.z) - job.min.z;
    // At least one tile, even for geometry with no extent on this axis. With 19.2 m tiles, a level
    // of 100 x 40 m gets 6 x 3 = 18.
    const double tilesX = std::max(1.0, std::ceil(spanX / job.tileWorld));
    const double tilesZ = std::max(1.0, std::ceil(spanZ / job.tileWorld));
    if (!std::isfinite(spanX) || !std::isfinite(spanZ) || !std::isfinite(job.min.y) ||
        !std::isfinite(job.max.y) || tilesX * tilesZ > MaxTiles) {
        std::ostringstream why;
        why << "navigation mesh: the static geometry spans " << spanX << " x " << spanZ
            << " m, more than " << MaxTiles << " tiles of " << job.tileWorld << " m: raise tileSize or bring it closer";
        result.error = why.str();
        result.tooLarge = true;
        return result;
    }
    job.tilesX = static_cast<int>(tilesX);
    job.tilesZ = static_cast<int>(tilesZ);
    const int tileCount = job.tilesX * job.tilesZ;
    // Tiles and polygons share the 22 bits, so more tiles leave fewer polygons for each. 18 tiles
    // take 5 bits and leave the capped 16 (65536 polygons); 300 take 9 and leave 13 (8192); 16384
    // take 14 and leave 8 (256).
    const int tileBits = Log2(NextPow2(tileCount));
    const int polyBits = std::min(16, 22 - tileBits);
    job.maxPolysPerTile = 1 << polyBits;

    const size_t triCount = geometry.TriangleCount();
    // rcMarkWalkableTriangles writes only the walkable entries, so the rest must start as null.
    // Steep triangles stay in the input and still block as obstacles.
    job.areas.assign(triCount, RC_NULL_AREA);
    {
        rcContext ctx(false);
        // Judges slope by the triangle's normal, so it depends on the winding: a floor wound the
        // wrong way faces down and is not walkable.
        rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, &geometry.vertices[0].x,
                                static_cast<int>(geometry.vertices.size()), geometry.indices.data(),
                                static_cast<int>(triCount), job.areas.data());
    }
    // Each tile gets the triangles and boxes that reach into it or its border.
    job.tileTriangles.resize(static_cast<size_t>(tileCount));
    job.tileBoxes.resize(static_cast<size_t>(tileCount));
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    // Works on bounds widened by the border, then clamps to the grid. With 19.2 m tiles and a 1.5
    // m border, a triangle from 18 to 19 m reaches 16.5 to 20.5 and goes to tiles 0 and 1.
    auto tileRange = [&](glm::vec3 lo, glm::vec3 hi, int& x0, int& x1, int& z0, int& z1) {
        x0 = std::clamp(static_cast<int>(std::floor((lo.x - border - job.min.x) / job.tileWorld)), 0, job.tilesX - 1);
        x1 = std::clamp(static_cast<int>(std::floor((hi.x + border - job.min.x) / job.tileWorld)), 0, job.tilesX - 1);
        z0 = std::clamp(static_cast<int>(std::floor((lo.z - border - job.min.z) / job.tileWorld)), 0, job.tilesZ - 1);
        z1 = std::clamp(static_cast<int>(std::floor((hi.z + border - job.min.z) / job.tileWorld)), 0, job.tilesZ - 1);
    };
    for (size_t t = 0; t < triCount; ++t) {
        const glm::vec3& a = geometry.vertices[static_cast<size_t>(geometry.indices[t * 3])];
        const glm::vec3& b = geometry.vertices[static_cast<size_t>(geometry.indices[t * 3 + 1])];
        const glm::vec3& c = geometry.vertices[static_cast<size_t>(geometry.indices[t * 3 + 2])];
        int x0, x1, z0, z1;
        tileRange(glm::min(a, glm::min(b, c)), glm::max(a, glm::max(b, c)), x0, x1, z0, z1);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) job.tileTriangles[static_cast<size_t>(z * job.tilesX + x)].push_back(static_cast<int>(t));
    }
    for (size_t bi = 0; bi < geometry.boxes.size(); ++bi) {
        const NavSolidBox& box = geometry.boxes[bi];
        const glm::mat3 r = glm::mat3_cast(box.rotation);
        // Half size of the rotated box's world bounds: each column of the matrix is a box axis,
        // weighted by its half extent. Halves of (2, 1, 1) turned 90 degrees about y reach (1, 1,
        // 2).
        const glm::vec3 reach = glm::abs(r[0]) * box.halfExtents.x + glm::abs(r[1]) * box.halfExtents.y +
                                glm::abs(r[2]) * box.halfExtents.z;
        int x0, x1, z0, z1;
        tileRange(box.center - reach, box.center + reach, x0, x1, z0, z1);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) job.tileBoxes[static_cast<size_t>(z * job.tilesX + x)].push_back(static_cast<int>(bi));
    }

    // Tiles are independent: each worker takes the next one until none are left.
    std::vector<TileResult> tiles(static_cast<size_t>(tileCount));
    // hardware_concurrency may return 0 when the count is unknown; the clamp turns that into one
    // thread.
    int threads = settings.threads > 0 ? settings.threads
                                       : std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 8);
    threads = std::clamp(threads, 1, tileCount);
    // Each fetch_add hands out an index once, so no two workers write the same element of tiles
    // and no lock is needed. With 6 tiles across, index 14 is tile (2, 2).
    std::atomic<int> next{0};
    auto work = [&] {
        rcContext ctx(false);
        Scratch scratch;
        for (int i = next.fetch_add(1); i < tileCount; i = next.fetch_add(1))
            tiles[static_cast<size_t>(i)] = BuildTile(ctx, job, i % job.tilesX, i / job.tilesX, scratch);
    };
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    (void)threads;   // a browser page without cross-origin isolation has no threads
    work();
#else
    {
        // The calling thread is a worker too, hence the count from 1. The jthreads join when the
        // pool leaves this block, and only after that may tiles be read.
        std::vector<std::jthread> pool;
        for (int i = 1; i < threads; ++i) pool.emplace_back(work);
        work();
    }
#endif

    auto impl = std::make_unique<NavMesh::Impl>();
    impl->settings = settings;
    impl->mesh.reset(dtAllocNavMesh());
    dtNavMeshParams params{};
    // Must be the same origin and tile size BuildTile used, or positions would be looked up in the
    // wrong tile.
    params.orig[0] = job.min.x;
    params.orig[1] = job.min.y;
    params.orig[2] = job.min.z;
    params.tileWidth = job.tileWorld;
    // The tile's extent along z, not its vertical size.
    params.tileHeight = job.tileWorld;
    params.maxTiles = NextPow2(tileCount);
    params.maxPolys = job.maxPolysPerTile;
    if (!impl->mesh || dtStatusFailed(impl->mesh->init(&params))) {
        result.error = "navigation mesh: Detour refused the tile layout";
        return result;
    }
    NavBuildStats& stats = impl->stats;
    // Goes in index order, not finishing order, so the mesh and the first error reported do not
    // depend on thread timing.
    for (TileResult& tile : tiles) {
        if (!tile.error.empty()) {
            result.error = "navigation mesh: " + tile.error;
            return result;
        }
        if (!tile.data) continue;
        // The mesh owns the data from here on.
        if (dtStatusFailed(impl->mesh->addTile(tile.data.get(), tile.size, DT_TILE_FREE_DATA, 0, nullptr))) {
            result.error = "navigation mesh: Detour refused a tile";
            return result;
        }
        // Let go only after addTile succeeded: a refused tile still belongs to the pointer, which
        // frees it, while releasing late would free an accepted one twice.
        tile.data.release();
        ++stats.tiles;
        stats.polygons += tile.polygons;
    }
    if (stats.tiles == 0) {
        result.error = "navigation mesh: no walkable ground (check maxSlope, agentHeight and agentRadius)";
        return result;
    }
    impl->query.reset(dtAllocNavMeshQuery());
    // The query keeps a pointer to the mesh, so the two stay together in impl, whose address does
    // not change when it is moved into the NavMesh.
    if (!impl->query || dtStatusFailed(impl->query->init(impl->mesh.get(), kQueryNodes))) {
        result.error = "navigation mesh: out of memory for queries";
        return result;
    }
    impl->filter.setIncludeFlags(kWalkFlag);
    impl->filter.setExcludeFlags(0);
    stats.tilesX = job.tilesX;
    stats.tilesZ = job.tilesZ;
    stats.triangles = static_cast<int>(triCount);
    stats.threads = threads;
    stats.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    // Copied only on success; after a failure the result's stats keep their zeros.
    result.stats = stats;
    result.mesh = std::make_unique<NavMesh>(std::move(impl));
    return result;
}

}  // namespace engine
