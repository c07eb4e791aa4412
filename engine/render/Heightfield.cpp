#include "engine/render/Heightfield.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace engine {
namespace {

bool IsValid(const HeightfieldDesc& d) {
    return d.columns >= 2 && d.rows >= 2 && d.cellSize > 0.0f &&
           d.heights.size() == static_cast<std::size_t>(d.columns) * static_cast<std::size_t>(d.rows);
}

float At(const HeightfieldDesc& d, int x, int z) {
    x = std::clamp(x, 0, d.columns - 1);
    z = std::clamp(z, 0, d.rows - 1);
    return d.heights[static_cast<std::size_t>(z) * static_cast<std::size_t>(d.columns) +
                     static_cast<std::size_t>(x)];
}

glm::vec3 NormalAt(const HeightfieldDesc& d, int x, int z) {
    // Central differences over the whole grid (one-sided at the edges), so the two chunks on
    // either side of a seam compute the same normal for the shared vertex.
    const int x0 = std::max(x - 1, 0), x1 = std::min(x + 1, d.columns - 1);
    const int z0 = std::max(z - 1, 0), z1 = std::min(z + 1, d.rows - 1);
    const float dx = (At(d, x1, z) - At(d, x0, z)) / (static_cast<float>(x1 - x0) * d.cellSize);
    const float dz = (At(d, x, z1) - At(d, x, z0)) / (static_cast<float>(z1 - z0) * d.cellSize);
    return glm::normalize(glm::vec3(-dx, 1.0f, -dz));
}

glm::vec4 ColourFor(const HeightfieldDesc& d, float height, const glm::vec3& normal) {
    const HeightfieldColouring& c = d.colouring;
    if (!c.enabled) return d.colour;
    const float span = std::max(c.highHeight - c.lowHeight, 1e-4f);
    const float th = std::clamp((height - c.lowHeight) / span, 0.0f, 1.0f);
    const float slope = 1.0f - normal.y;
    const float sspan = std::max(c.steepFull - c.steepStart, 1e-4f);
    const float ts = std::clamp((slope - c.steepStart) / sspan, 0.0f, 1.0f);
    return glm::mix(glm::mix(c.low, c.high, th), c.steep, ts);
}

}  // namespace

std::vector<HeightfieldChunk> BuildHeightfieldChunks(const HeightfieldDesc& desc) {
    std::vector<HeightfieldChunk> chunks;
    if (!IsValid(desc)) return chunks;
    const int chunkCells = std::clamp(desc.chunkCells, 1, 255);
    const int cellsX = desc.columns - 1, cellsZ = desc.rows - 1;
    const int chunksX = (cellsX + chunkCells - 1) / chunkCells;
    const int chunksZ = (cellsZ + chunkCells - 1) / chunkCells;
    chunks.reserve(static_cast<std::size_t>(chunksX) * static_cast<std::size_t>(chunksZ));

    for (int cz = 0; cz < chunksZ; ++cz) {
        for (int cx = 0; cx < chunksX; ++cx) {
            const int x0 = cx * chunkCells, z0 = cz * chunkCells;
            const int nx = std::min(chunkCells, cellsX - x0), nz = std::min(chunkCells, cellsZ - z0);
            HeightfieldChunk chunk;
            chunk.chunkX = cx;
            chunk.chunkZ = cz;
            MeshData& mesh = chunk.mesh;
            mesh.vertices.reserve(static_cast<std::size_t>((nx + 1) * (nz + 1)));
            mesh.indices.reserve(static_cast<std::size_t>(nx * nz * 6));
            for (int z = z0; z <= z0 + nz; ++z) {
                for (int x = x0; x <= x0 + nx; ++x) {
                    const float h = At(desc, x, z);
                    const glm::vec3 p = desc.origin + glm::vec3(static_cast<float>(x) * desc.cellSize, h,
                                                                static_cast<float>(z) * desc.cellSize);
                    const glm::vec3 n = NormalAt(desc, x, z);
                    mesh.vertices.push_back(
                        Vertex{p, n, glm::vec2(p.x, p.z) * desc.uvPerMetre, ColourFor(desc, p.y, n)});
                }
            }
            const auto stride = static_cast<std::uint32_t>(nx + 1);
            for (std::uint32_t z = 0; z < static_cast<std::uint32_t>(nz); ++z) {
                for (std::uint32_t x = 0; x < static_cast<std::uint32_t>(nx); ++x) {
                    const std::uint32_t a = z * stride + x;
                    const std::uint32_t b = a + 1, c = a + stride, d = a + stride + 1;
                    // Split each cell along the diagonal that follows the surface better, so
                    // ridges do not zig-zag.
                    const float ha = mesh.vertices[a].position.y, hd = mesh.vertices[d].position.y;
                    const float hb = mesh.vertices[b].position.y, hc = mesh.vertices[c].position.y;
                    if (std::abs(ha - hd) <= std::abs(hb - hc))
                        mesh.indices.insert(mesh.indices.end(), {a, c, d, a, d, b});
                    else
                        mesh.indices.insert(mesh.indices.end(), {a, c, b, b, c, d});
                }
            }
            mesh.RecomputeBounds();
            chunk.bounds = mesh.bounds;
            chunks.push_back(std::move(chunk));
        }
    }
    return chunks;
}

float SampleHeightfield(const HeightfieldDesc& desc, float worldX, float worldZ) {
    if (!IsValid(desc)) return 0.0f;
    const float fx = std::clamp((worldX - desc.origin.x) / desc.cellSize, 0.0f, static_cast<float>(desc.columns - 1));
    const float fz = std::clamp((worldZ - desc.origin.z) / desc.cellSize, 0.0f, static_cast<float>(desc.rows - 1));
    const int x = std::min(static_cast<int>(fx), desc.columns - 2);
    const int z = std::min(static_cast<int>(fz), desc.rows - 2);
    const float tx = fx - static_cast<float>(x), tz = fz - static_cast<float>(z);
    const float h0 = glm::mix(At(desc, x, z), At(desc, x + 1, z), tx);
    const float h1 = glm::mix(At(desc, x, z + 1), At(desc, x + 1, z + 1), tx);
    return desc.origin.y + glm::mix(h0, h1, tz);
}

}  // namespace engine
