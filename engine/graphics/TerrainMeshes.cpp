/*
 * Turns a terrain's height grid into coloured, drawable chunks. The grid is cut into chunk meshes
 * with coarser levels, each vertex is tinted from its height, slope and road weight plus a little
 * noise, and last the geometry is mirrored into render space. Colouring needs the terrain's own
 * coordinates, so it has to come before the mirroring.
 */
#include "engine/graphics/TerrainMeshes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <glm/common.hpp>

#include "engine/graphics/RenderSpace.h"
#include "engine/terrain/Terrain.h"

namespace engine {
namespace {

// Hashes the half-metre square under (x, z) to 0..1, so a position gets the same value in
// whichever chunk or detail level it appears.
float Speckle(float x, float z) {
    std::uint32_t h = static_cast<std::uint32_t>(static_cast<int>(std::floor(x * 2.0f))) * 374761393u +
                      static_cast<std::uint32_t>(static_cast<int>(std::floor(z * 2.0f))) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFFu) / 65535.0f;
}

glm::vec4 Colour(const Terrain& t, const Vertex& v, float lowest, float highest) {
    // The floor on the span keeps flat ground from dividing by zero.
    const float span = std::max(highest - lowest, 1e-3f);
    float k = std::clamp((v.position.y - lowest) / span, 0.0f, 1.0f);
    k = k * k * (3.0f - 2.0f * k);
    glm::vec3 c = glm::mix(t.colorLow, t.colorHigh, k);
    // Bare, darker ground where it is too steep for grass.
    const float steep = std::clamp((1.0f - v.normal.y - 0.18f) / 0.25f, 0.0f, 1.0f);
    // A normal y of 0.82 or more gives no bare ground, 0.57 or less gives it fully.
    c = glm::mix(c, t.colorLow * 0.8f, steep);
    c = glm::mix(c, t.roadColor, t.RoadWeight(v.position.x, v.position.z));
    c *= 0.93f + 0.14f * Speckle(v.position.x, v.position.z);
    return {c, 1.0f};
}

}  // namespace

std::vector<HeightfieldChunk> BuildTerrainChunks(Terrain& terrain, const TerrainMeshOptions& options) {
    const HeightfieldShape& shape = terrain.Heights();
    HeightfieldDesc desc;
    desc.columns = shape.columns;
    desc.rows = shape.rows;
    desc.heights = shape.heights;
    desc.cellSize = shape.cellSize;
    desc.chunkCells = std::clamp(options.chunkCells, 1, 255);
    desc.lodLevels = std::clamp(options.lodLevels, 1, 5);
    desc.uvPerMetre = std::max(options.uvPerMetre, 1e-4f);
    std::vector<HeightfieldChunk> chunks = BuildHeightfieldChunks(desc);
    if (chunks.empty()) return chunks;

    // Lowest and highest come from the whole grid, not per chunk, so colours match across chunk
    // borders.
    const auto range = std::minmax_element(shape.heights.begin(), shape.heights.end());
    const auto lo = range.first, hi = range.second;   // not a binding: lambdas capture these
    for (HeightfieldChunk& chunk : chunks) {
        auto paint = [&](MeshData& m) {
            for (Vertex& v : m.vertices) v.colour = Colour(terrain, v, *lo, *hi);
            MirrorMeshZ(m);
        };
        paint(chunk.mesh);
        for (MeshData& m : chunk.coarser) paint(m);
        chunk.bounds = MirrorZ(chunk.bounds);
    }
    return chunks;
}

}  // namespace engine
