// Built meshes kept between runs: a level's mesh is cut once and read back after that. A file
// is named by a hash of what the mesh is cut from (geometry and settings), and is trusted only
// when its name, its header, its size and a checksum over all of it agree; anything else is cut
// again and the file replaced.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>

#include <DetourNavMeshBuilder.h>

#include "engine/core/CacheFile.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMeshImpl.h"

namespace engine {

using namespace nav_detail;
using cachefile::Hash;
using cachefile::Put;
using cachefile::Reader;

namespace {

constexpr char kMagic[8] = {'S', 'R', 'N', 'A', 'V', 'M', '0', '1'};
constexpr std::uint32_t kFormat = 1;  // raise when the file layout changes
#ifndef SCRAPRUN_NAV_BUILDER_HASH
#define SCRAPRUN_NAV_BUILDER_HASH 0ull  // built outside CMake
#endif

std::string CacheFile(const std::string& dir, std::uint64_t key) {
    char leaf[64];
    std::snprintf(leaf, sizeof leaf, "navmesh-%016llx.bin", static_cast<unsigned long long>(key));
    return dir + "/" + leaf;
}

// The mesh in `bytes`, or null when they are not a whole, current file for `key`.
std::unique_ptr<NavMesh> Parse(std::span<const std::uint8_t> bytes, std::uint64_t key, const NavBuildSettings& settings) {
    if (bytes.size() < sizeof kMagic + 2 * sizeof(std::uint64_t)) return nullptr;
    const auto body = cachefile::ChecksummedBody(bytes);
    if (!body) return nullptr;
    Reader r{*body};
    char magic[8];
    std::uint64_t storedKey = 0;
    std::uint32_t tileCount = 0;
    dtNavMeshParams params{};
    auto impl = std::make_unique<NavMesh::Impl>();
    NavBuildStats& stats = impl->stats;
    if (!r.Get(magic) || std::memcmp(magic, kMagic, sizeof magic) != 0 || !r.Get(storedKey) || storedKey != key ||
        !r.Get(tileCount) || !r.Get(params) || !r.Get(stats.tilesX) || !r.Get(stats.tilesZ) ||
        !r.Get(stats.polygons) || !r.Get(stats.triangles))
        return nullptr;
    if (tileCount == 0 || static_cast<int>(tileCount) > params.maxTiles) return nullptr;
    impl->settings = settings;
    impl->mesh.reset(dtAllocNavMesh());
    if (!impl->mesh || dtStatusFailed(impl->mesh->init(&params))) return nullptr;
    for (std::uint32_t i = 0; i < tileCount; ++i) {
        std::uint32_t size = 0;
        if (!r.Get(size) || size == 0 || r.bytes.size() - r.pos < size) return nullptr;
        TileDataPtr data(static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM)));
        if (!data) return nullptr;
        std::memcpy(data.get(), r.bytes.data() + r.pos, size);
        r.pos += size;
        if (dtStatusFailed(impl->mesh->addTile(data.get(), static_cast<int>(size), DT_TILE_FREE_DATA, 0, nullptr)))
            return nullptr;
        data.release();  // the mesh owns it now
    }
    if (r.pos != r.bytes.size()) return nullptr;
    stats.tiles = static_cast<int>(tileCount);
    impl->query.reset(dtAllocNavMeshQuery());
    if (!impl->query || dtStatusFailed(impl->query->init(impl->mesh.get(), kQueryNodes))) return nullptr;
    impl->filter.setIncludeFlags(kWalkFlag);
    impl->filter.setExcludeFlags(0);
    return std::make_unique<NavMesh>(std::move(impl));
}

std::vector<std::uint8_t> Serialise(const NavMesh& mesh, std::uint64_t key) {
    const dtNavMesh& m = *mesh.GetImpl().mesh;
    const NavBuildStats& stats = mesh.Stats();
    std::vector<std::uint8_t> b(sizeof kMagic);
    std::memcpy(b.data(), kMagic, sizeof kMagic);
    Put(b, key);
    const std::size_t countAt = b.size();
    Put(b, std::uint32_t{0});
    Put(b, *m.getParams());
    Put(b, stats.tilesX);
    Put(b, stats.tilesZ);
    Put(b, stats.polygons);
    Put(b, stats.triangles);
    // Slot order, which is the order they were added in: read back, every tile gets the same
    // slot and so every polygon the same reference.
    std::uint32_t count = 0;
    for (int i = 0; i < m.getMaxTiles(); ++i) {
        const dtMeshTile* tile = m.getTile(i);
        if (!tile || !tile->header || tile->dataSize <= 0) continue;
        Put(b, static_cast<std::uint32_t>(tile->dataSize));
        b.insert(b.end(), tile->data, tile->data + tile->dataSize);
        ++count;
    }
    std::memcpy(b.data() + countAt, &count, sizeof count);
    cachefile::AppendChecksum(b);
    return b;
}

}  // namespace

std::uint64_t NavMesh::CacheKey(const NavGeometry& geometry, const NavBuildSettings& s) {
    Hash h;
    h.Value(kFormat);
    h.Value(static_cast<std::uint64_t>(SCRAPRUN_NAV_BUILDER_HASH));  // the builder's code
    h.Value(static_cast<std::uint32_t>(DT_NAVMESH_VERSION));
    // Every setting that shapes the mesh; the thread count does not.
    for (const float v : {s.agentRadius, s.agentHeight, s.maxClimb, s.maxSlope, s.cellSize, s.cellHeight, s.minRegionArea,
                          s.mergeRegionArea, s.maxEdgeLength, s.maxEdgeError, s.detailSampleDistance, s.detailMaxError})
        h.Value(v);
    h.Value(s.tileSize);
    h.Value(geometry.vertices.size());
    h.Bytes(geometry.vertices.data(), geometry.vertices.size() * sizeof(glm::vec3));
    h.Value(geometry.indices.size());
    h.Bytes(geometry.indices.data(), geometry.indices.size() * sizeof(int));
    h.Value(geometry.boxes.size());
    for (const NavSolidBox& b : geometry.boxes) {
        h.Value(b.center);
        h.Value(b.rotation);
        h.Value(b.halfExtents);
    }
    return h.h;
}

NavBuild NavMesh::BuildCached(const NavGeometry& geometry, const NavBuildSettings& settings, const std::string& cacheDir) {
    if (cacheDir.empty()) return Build(geometry, settings);
    const auto started = std::chrono::steady_clock::now();
    const std::uint64_t key = CacheKey(geometry, settings);
    const std::string file = CacheFile(cacheDir, key);
    std::vector<std::uint8_t> bytes;
    if (!cachefile::ReadWholeFile(file, bytes)) bytes.clear();
    if (std::unique_ptr<NavMesh> read = Parse(bytes, key, settings)) {
        NavBuild result;
        read->_impl->stats.milliseconds =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        result.stats = read->Stats();
        result.mesh = std::move(read);
        result.fromCache = true;
        return result;
    }
    NavBuild built = Build(geometry, settings);
    if (built.mesh) (void)cachefile::WriteAside(file, {Serialise(*built.mesh, key)});
    return built;
}

}  // namespace engine
