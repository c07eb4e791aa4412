#pragma once
// Inside the nav library only: the Detour objects behind NavMesh, with owners that free them.

#include <memory>

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "engine/nav/NavMesh.h"

namespace engine::nav_detail {

struct FreeNavMesh {
    void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
};
struct FreeQuery {
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};
struct FreeDetourData {
    void operator()(unsigned char* d) const { dtFree(d); }
};

using NavMeshPtr = std::unique_ptr<dtNavMesh, FreeNavMesh>;
using QueryPtr = std::unique_ptr<dtNavMeshQuery, FreeQuery>;
using TileDataPtr = std::unique_ptr<unsigned char, FreeDetourData>;

constexpr unsigned short kWalkFlag = 1;
constexpr int kQueryNodes = 4096;  // A* nodes of one search; plenty for a 256 m level
constexpr int kMaxPathPolys = 512;

}  // namespace engine::nav_detail

namespace engine {

struct NavMesh::Impl {
    nav_detail::NavMeshPtr mesh;
    nav_detail::QueryPtr query;  // for the owning thread
    dtQueryFilter filter;
    NavBuildSettings settings;
    NavBuildStats stats;
};

}  // namespace engine
