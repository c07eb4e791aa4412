/*
 * Turns a grid of height samples into terrain chunks and answers detail and height queries about
 * them. BuildHeightfieldChunks cuts the grid into tiles and has BuildChunkMesh build each tile
 * once per detail level, reading heights and normals from the whole grid rather than from the
 * tile. With several levels, EdgeError first measures how deep the tile's skirts must hang. The
 * functions keep no state between calls, and those that take a description from outside run
 * IsValid before any helper indexes the samples.
 */
#include "engine/render/Heightfield.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace engine {
namespace {

// The helpers rely on this check: two samples per axis give at least one cell to divide by, and
// the exact size match keeps At inside the span.
bool IsValid(const HeightfieldDesc& d) {
    return d.columns >= 2 && d.rows >= 2 && d.cellSize > 0.0f &&
           d.heights.size() == static_cast<std::size_t>(d.columns) * static_cast<std::size_t>(d.rows);
}

float At(const HeightfieldDesc& d, int x, int z) {
    // Coordinates past the border repeat the edge sample.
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
    // The divisor is the distance really spanned: two cells inside the grid, one at an edge, and
    // never zero with two samples per axis.
    const float dx = (At(d, x1, z) - At(d, x0, z)) / (static_cast<float>(x1 - x0) * d.cellSize);
    const float dz = (At(d, x, z1) - At(d, x, z0)) / (static_cast<float>(z1 - z0) * d.cellSize);
    // A surface y = h(x, z) has the upward normal (-dh/dx, 1, -dh/dz). A rise of 1 m per metre
    // along X gives (-1, 1, 0), normalised to about (-0.71, 0.71, 0).
    return glm::normalize(glm::vec3(-dx, 1.0f, -dz));
}

glm::vec4 ColourFor(const HeightfieldDesc& d, float height, const glm::vec3& normal) {
    const HeightfieldColouring& c = d.colouring;
    if (!c.enabled) return d.colour;
    // The floor avoids a division by zero when both heights are equal; the blend then becomes a
    // near-hard step at lowHeight.
    const float span = std::max(c.highHeight - c.lowHeight, 1e-4f);
    const float th = std::clamp((height - c.lowHeight) / span, 0.0f, 1.0f);
    const float slope = 1.0f - normal.y;
    const float sspan = std::max(c.steepFull - c.steepStart, 1e-4f);
    const float ts = std::clamp((slope - c.steepStart) / sspan, 0.0f, 1.0f);
    // Slope is applied last, so fully steep ground hides the height blend. With the default
    // ranges, height 5 gives th = 0.5, and normal.y = 0.625 gives slope 0.375 and ts = 0.5.
    return glm::mix(glm::mix(c.low, c.high, th), c.steep, ts);
}

}  // namespace

namespace {

// Sample offsets 0, step, 2*step, ... always ending exactly on `cells`.
std::vector<int> Steps(int cells, int step) {
    std::vector<int> out;
    // Steps(10, 4) yields 0, 4, 8, 10: the last interval may be shorter. A step larger than the
    // tile leaves just 0 and `cells`, so every level still reaches the tile's border.
    for (int i = 0; i < cells; i += step) out.push_back(i);
    out.push_back(cells);
    return out;
}

// Builds one tile at one level. x0 and z0 are its first sample in the grid, nx and nz its size in
// cells, and step the sample spacing. Surface vertices come first in row order and skirt vertices
// after them, an order BuildHeightfieldChunks depends on.
MeshData BuildChunkMesh(const HeightfieldDesc& desc, int x0, int z0, int nx, int nz, int step, float skirtDepth) {
    const std::vector<int> xs = Steps(nx, step), zs = Steps(nz, step);
    const auto cols = static_cast<std::uint32_t>(xs.size()), rowsN = static_cast<std::uint32_t>(zs.size());
    MeshData mesh;
    mesh.vertices.reserve(cols * rowsN + (skirtDepth > 0.0f ? 2 * (cols + rowsN) : 0));
    mesh.indices.reserve(static_cast<std::size_t>((cols - 1) * (rowsN - 1) * 6));
    auto vertexAt = [&](int x, int z) {
        const float h = At(desc, x, z);
        const glm::vec3 p = desc.origin + glm::vec3(static_cast<float>(x) * desc.cellSize, h,
                                                    static_cast<float>(z) * desc.cellSize);
        const glm::vec3 n = NormalAt(desc, x, z);
        // Texture coordinates come from world X and Z, so the texture runs on across tiles. The
        // height blend likewise sees p.y, which includes the origin, not the raw sample.
        return Vertex{p, n, glm::vec2(p.x, p.z) * desc.uvPerMetre, ColourFor(desc, p.y, n)};
    };
    for (int z : zs)
        for (int x : xs) mesh.vertices.push_back(vertexAt(x0 + x, z0 + z));
    for (std::uint32_t z = 0; z + 1 < rowsN; ++z) {
        for (std::uint32_t x = 0; x + 1 < cols; ++x) {
            const std::uint32_t a = z * cols + x;
            const std::uint32_t b = a + 1, c = a + cols, d = a + cols + 1;
            // Split each cell along the diagonal that follows the surface better, so
            // ridges do not zig-zag.
            const float ha = mesh.vertices[a].position.y, hd = mesh.vertices[d].position.y;
            const float hb = mesh.vertices[b].position.y, hc = mesh.vertices[c].position.y;
            // The diagonal with the smaller height difference wins. With a = c = d = 0 and b = 2,
            // a-d differs by 0 and b-c by 2, so the cell splits along a-d. Both branches wind the
            // triangles to face up.
            if (std::abs(ha - hd) <= std::abs(hb - hc))
                mesh.indices.insert(mesh.indices.end(), {a, c, d, a, d, b});
            else
                mesh.indices.insert(mesh.indices.end(), {a, c, b, b, c, d});
        }
    }
    mesh.RecomputeBounds();
    if (skirtDepth <= 0.0f) return mesh;

    // Skirts: each edge vertex gets a twin lowered by skirtDepth, joined by a strip that
    // faces outwards. Normals stay the surface's, so the strip shades like the ground.
    auto skirt = [&](std::uint32_t first, std::uint32_t count, std::uint32_t stride, bool flip) {
        // An edge is walked as first + i * stride through the row-major surface: stride 1 follows
        // a row, stride cols a column. Each call appends its own lowered vertices, so corners get
        // one twin per adjoining edge.
        const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
        for (std::uint32_t i = 0; i < count; ++i) {
            // Taken by value because the push_back below may reallocate the vertex array.
            Vertex v = mesh.vertices[first + i * stride];
            v.position.y -= skirtDepth;
            mesh.vertices.push_back(v);
        }
        for (std::uint32_t i = 0; i + 1 < count; ++i) {
            const std::uint32_t top0 = first + i * stride, top1 = first + (i + 1) * stride;
            const std::uint32_t bot0 = base + i, bot1 = base + i + 1;
            if (flip) mesh.indices.insert(mesh.indices.end(), {top0, bot1, bot0, top0, top1, bot1});
            else mesh.indices.insert(mesh.indices.end(), {top0, bot0, bot1, top0, bot1, top1});
        }
    };
    // Opposite edges are walked in the same direction but must face opposite ways, hence the
    // differing flip values.
    skirt(0, cols, 1, true);                           // -Z edge
    skirt((rowsN - 1) * cols, cols, 1, false);         // +Z edge
    skirt(0, rowsN, cols, false);                      // -X edge
    skirt(cols - 1, rowsN, cols, true);                // +X edge
    // The bounds are taken again so that they include the lowered vertices.
    mesh.RecomputeBounds();
    return mesh;
}

// How far a chunk's coarsest level strays from the full surface along its edges: the
// skirt must reach at least that far down to cover the crack a neighbour could leave.
float EdgeError(const HeightfieldDesc& d, int x0, int z0, int nx, int nz, int step) {
    float worst = 0.0f;
    auto edge = [&](int ax, int az, int dx, int dz, int n) {
        const std::vector<int> s = Steps(n, step);
        for (std::size_t k = 0; k + 1 < s.size(); ++k)
            for (int i = s[k]; i <= s[k + 1]; ++i) {
                // Compares every sample with the straight line the coarse edge draws over it. For
                // samples 0, 1, 2, 1, 0 at step 4 the line stays at 0, so the error is 2.
                const float t = static_cast<float>(i - s[k]) / static_cast<float>(s[k + 1] - s[k]);
                const float h0 = At(d, ax + dx * s[k], az + dz * s[k]);
                const float h1 = At(d, ax + dx * s[k + 1], az + dz * s[k + 1]);
                worst = std::max(worst, std::abs(At(d, ax + dx * i, az + dz * i) - glm::mix(h0, h1, t)));
            }
    };
    edge(x0, z0, 1, 0, nx);
    edge(x0, z0 + nz, 1, 0, nx);
    edge(x0, z0, 0, 1, nz);
    edge(x0 + nx, z0, 0, 1, nz);
    return worst;
}

}  // namespace

std::vector<HeightfieldChunk> BuildHeightfieldChunks(const HeightfieldDesc& desc) {
    std::vector<HeightfieldChunk> chunks;
    if (!IsValid(desc)) return chunks;
    // At 255 cells the full-detail surface has 256 x 256 = 65536 vertices, the most that 16-bit
    // indices can address.
    const int chunkCells = std::clamp(desc.chunkCells, 1, 255);
    const int levels = std::clamp(desc.lodLevels, 1, 5);
    const int cellsX = desc.columns - 1, cellsZ = desc.rows - 1;
    // Rounds up so that leftover cells get a tile: 100 cells in tiles of 64 give (100 + 63) / 64 =
    // 2, the second holding 36 cells.
    const int chunksX = (cellsX + chunkCells - 1) / chunkCells;
    const int chunksZ = (cellsZ + chunkCells - 1) / chunkCells;
    chunks.reserve(static_cast<std::size_t>(chunksX) * static_cast<std::size_t>(chunksZ));

    for (int cz = 0; cz < chunksZ; ++cz) {
        for (int cx = 0; cx < chunksX; ++cx) {
            const int x0 = cx * chunkCells, z0 = cz * chunkCells;
            const int nx = std::min(chunkCells, cellsX - x0), nz = std::min(chunkCells, cellsZ - z0);
            // The depth is measured at the coarsest step and shared by all levels of the tile. The
            // extra half cell keeps it above zero even along a flat edge; a single level gets no
            // skirt.
            const float skirt =
                levels > 1 ? EdgeError(desc, x0, z0, nx, nz, 1 << (levels - 1)) + desc.cellSize * 0.5f : 0.0f;
            HeightfieldChunk chunk;
            chunk.chunkX = cx;
            chunk.chunkZ = cz;
            chunk.mesh = BuildChunkMesh(desc, x0, z0, nx, nz, 1, skirt);
            for (int level = 1; level < levels; ++level)
                chunk.coarser.push_back(BuildChunkMesh(desc, x0, z0, nx, nz, 1 << level, skirt));
            // The chunk's box is the surface's; mesh bounds also hold the skirts below it.
            const auto surface = static_cast<std::size_t>((nx + 1) * (nz + 1));
            // Level 0 uses step 1, so its first (nx + 1) * (nz + 1) vertices are exactly the
            // surface.
            for (std::size_t i = 0; i < surface; ++i) chunk.bounds.Add(chunk.mesh.vertices[i].position);
            chunks.push_back(std::move(chunk));
        }
    }
    return chunks;
}

int ChooseHeightfieldLod(const Bounds& b, const glm::vec3& eye, float lodDistance, int levels) {
    // Clamping the eye to the box gives the box's closest point; an eye inside the box has
    // distance 0.
    const glm::vec3 nearest = glm::clamp(eye, b.min, b.max);
    const float d = glm::length(eye - nearest);
    int level = 0;
    float limit = lodDistance;
    // With lodDistance 50 the limits are 50, 150, 350 and so on, so a distance of 200 passes two
    // of them and gives level 2. A distance equal to a limit already counts as past it.
    while (level + 1 < levels && d >= limit) {
        ++level;
        limit = limit * 2.0f + lodDistance;  // 1x, 3x, 7x, 15x ...
    }
    return level;
}

float SampleHeightfield(const HeightfieldDesc& desc, float worldX, float worldZ) {
    if (!IsValid(desc)) return 0.0f;
    const float fx = std::clamp((worldX - desc.origin.x) / desc.cellSize, 0.0f, static_cast<float>(desc.columns - 1));
    const float fz = std::clamp((worldZ - desc.origin.z) / desc.cellSize, 0.0f, static_cast<float>(desc.rows - 1));
    // Stopping one short of the last sample keeps x + 1 on the grid. With 5 columns, the far edge
    // has fx = 4, so x = 3 and tx = 1, which lands on sample 4.
    const int x = std::min(static_cast<int>(fx), desc.columns - 2);
    const int z = std::min(static_cast<int>(fz), desc.rows - 2);
    const float tx = fx - static_cast<float>(x), tz = fz - static_cast<float>(z);
    const float h0 = glm::mix(At(desc, x, z), At(desc, x + 1, z), tx);
    const float h1 = glm::mix(At(desc, x, z + 1), At(desc, x + 1, z + 1), tx);
    // This can differ from the drawn triangles inside a cell: corners 0, 0, 0 and 1 give 0.25 at
    // the centre, while the mesh, split between the two equal corners, passes through 0 there.
    return desc.origin.y + glm::mix(h0, h1, tz);
}

}  // namespace engine
