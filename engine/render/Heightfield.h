#pragma once
// Terrain meshes from a height grid, split into square chunks that each carry their own
// bounds so the renderer can cull them; one piece would be drawn whole even when most of it
// is behind the camera.

#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/MeshData.h"

namespace engine {

// Optional vertex colouring: blends low -> high by height, then towards `steep` by slope.
struct HeightfieldColouring {
    bool enabled = false;
    glm::vec4 low{0.76f, 0.70f, 0.50f, 1.0f};    // at or below lowHeight
    glm::vec4 high{0.36f, 0.50f, 0.22f, 1.0f};   // at or above highHeight
    glm::vec4 steep{0.45f, 0.40f, 0.36f, 1.0f};  // on slopes past steepStart
    float lowHeight = 0.0f;   // metres, world Y
    float highHeight = 10.0f; // metres, world Y, > lowHeight
    float steepStart = 0.25f; // 1 - normal.y where rock starts, 0..1
    float steepFull = 0.5f;   // 1 - normal.y where it is all rock, > steepStart, 0..1
};

struct HeightfieldDesc {
    int columns = 0;  // samples along X, >= 2
    int rows = 0;     // samples along Z, >= 2
    std::span<const float> heights;  // row-major: heights[row * columns + column], metres
    float cellSize = 1.0f;           // metres between samples, > 0
    glm::vec3 origin{0.0f};          // world position of sample (0, 0)
    int chunkCells = 64;             // cells per chunk side, 1..255 (keeps 16-bit friendly)
    float uvPerMetre = 0.125f;       // texture repeats per metre, > 0
    glm::vec4 colour{1.0f};          // vertex colour when colouring is off
    HeightfieldColouring colouring;
    // Detail levels per chunk, 1..5: level k keeps every 2^k-th sample. With more than one,
    // every level gets skirts (a strip hanging below each edge) so neighbours drawn at
    // different levels show no cracks.
    int lodLevels = 1;
};

struct HeightfieldChunk {
    MeshData mesh;   // full detail; positions in world space (the model matrix is identity)
    std::vector<MeshData> coarser;  // levels 1..lodLevels-1, each half the previous detail
    Bounds bounds;   // around the surface samples (skirts excluded), for the culler
    int chunkX = 0;  // chunk column, 0-based along X
    int chunkZ = 0;  // chunk row, 0-based along Z
};

// Chunks in row order (z then x). Normals are smooth across chunk seams because they are
// taken from the whole grid. Returns no chunks when the description is invalid
// (too few samples, heights.size() != columns * rows, cellSize <= 0).
std::vector<HeightfieldChunk> BuildHeightfieldChunks(const HeightfieldDesc& desc);

// Detail level for a chunk seen from `eye`: 0 within lodDistance metres of its box, 1
// within 3x, 2 within 7x, and so on, capped at levels - 1.
int ChooseHeightfieldLod(const Bounds& chunkBounds, const glm::vec3& eye, float lodDistance, int levels);

// Height at a world XZ position, bilinear between samples, clamped to the grid's edge.
float SampleHeightfield(const HeightfieldDesc& desc, float worldX, float worldZ);

}  // namespace engine
