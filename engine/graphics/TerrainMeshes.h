#pragma once
// A Terrain's surface as drawable chunks: vertex-coloured from its colours (low to high by
// height, rock on steep slopes, the road where RoadWeight says), in render space relative to
// the terrain's object (mirrored in Z, see RenderSpace.h).

#include <vector>

#include "engine/render/Heightfield.h"

namespace engine {

class Terrain;

struct TerrainMeshOptions {
    int chunkCells = 32;          // cells per chunk side [1, 255]; smaller culls finer
    int lodLevels = 3;            // detail levels per chunk [1, 5]
    float uvPerMetre = 1.0f / 6;  // texture repeats per metre [> 0]
};

// Empty when the terrain has no valid heights.
std::vector<HeightfieldChunk> BuildTerrainChunks(Terrain& terrain, const TerrainMeshOptions& options = {});

}  // namespace engine
