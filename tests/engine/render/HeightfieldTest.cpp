/*
 * Checks the chunked terrain builder, the level-of-detail choice and the height sampler against
 * small grids whose right answers can be worked out by hand. Grid fills a row-major height array
 * and wraps it in a description; a test then alters that description, passes it to
 * BuildHeightfieldChunks and inspects the returned vertices, bounds and coarser meshes. Tests that
 * need simpler slopes fill a height vector themselves. Vertex lookups rely on row-major order,
 * with surface vertices ahead of skirt vertices.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/render/Heightfield.h"

namespace engine {
namespace {

// A rolling grid with a known formula, so expected heights are easy to state.
struct Grid {
    // Counts of samples, not cells: 129 columns make 128 cells.
    int columns, rows;
    std::vector<float> heights;
    Grid(int c, int r) : columns(c), rows(r), heights(static_cast<std::size_t>(c * r)) {
        for (int z = 0; z < r; ++z)
            for (int x = 0; x < c; ++x)
                heights[static_cast<std::size_t>(z * c + x)] = 3.0f * std::sin(x * 0.15f) + 2.0f * std::cos(z * 0.1f);
    }
    // The origin is non-zero on all three axes, so a builder that dropped it would fail the
    // position checks. Callers here keep the Grid in a named local for as long as they use the
    // description.
    HeightfieldDesc Desc(float cell = 2.0f, int chunk = 64) const {
        HeightfieldDesc d;
        d.columns = columns;
        d.rows = rows;
        d.heights = heights;
        d.cellSize = cell;
        d.origin = {-100.0f, 5.0f, 20.0f};
        d.chunkCells = chunk;
        return d;
    }
};

// Chunk counts are cells divided by chunk size, rounded up. With 130 columns there are 129 cells,
// so chunks of 64 give 64 + 64 + 1 and a third chunk one cell wide.
TEST(Heightfield, SplitsIntoChunksCoveringEveryCell) {
    struct Case { int columns, rows, chunkCells, chunksX, chunksZ; };
    for (const Case c : {Case{129, 129, 64, 2, 2}, Case{130, 65, 64, 3, 1}, Case{2, 2, 64, 1, 1}, Case{33, 17, 8, 4, 2}}) {
        const Grid g(c.columns, c.rows);
        const auto chunks = BuildHeightfieldChunks(g.Desc(2.0f, c.chunkCells));
        ASSERT_EQ(chunks.size(), static_cast<std::size_t>(c.chunksX * c.chunksZ)) << c.columns << "x" << c.rows;
        std::size_t triangles = 0;
        for (const auto& ch : chunks) triangles += ch.mesh.TriangleCount();
        // Two triangles per cell over the whole grid, so a cell that is dropped or built twice at
        // a chunk border changes the sum. For 130 x 65 samples that is 2 * 129 * 64 = 16512.
        EXPECT_EQ(triangles, static_cast<std::size_t>(2 * (c.columns - 1) * (c.rows - 1)));
        EXPECT_EQ(chunks.back().chunkX, c.chunksX - 1);
        EXPECT_EQ(chunks.back().chunkZ, c.chunksZ - 1);
    }
}

TEST(Heightfield, ChunkBoundsAreTightAroundTheirOwnVertices) {
    const Grid g(129, 129);
    const HeightfieldDesc d = g.Desc();
    const auto chunks = BuildHeightfieldChunks(d);
    ASSERT_EQ(chunks.size(), 4u);
    for (const auto& ch : chunks) {
        // Exact comparison is fair here, since both boxes are the minimum and maximum of the same
        // floats.
        Bounds tight;
        for (const Vertex& v : ch.mesh.vertices) tight.Add(v.position);
        EXPECT_EQ(ch.bounds.min, tight.min);
        EXPECT_EQ(ch.bounds.max, tight.max);
        // 64 cells of 2 m, offset by the origin and the chunk's place in the grid.
        EXPECT_FLOAT_EQ(ch.bounds.min.x, d.origin.x + static_cast<float>(ch.chunkX) * 128.0f);
        EXPECT_FLOAT_EQ(ch.bounds.max.x - ch.bounds.min.x, 128.0f);
        EXPECT_FLOAT_EQ(ch.bounds.min.z, d.origin.z + static_cast<float>(ch.chunkZ) * 128.0f);
    }
    // Different chunks see different terrain, so their vertical extents differ.
    EXPECT_NE(chunks[0].bounds.max.y, chunks[1].bounds.max.y);
}

// At a shared column, a slope taken from one chunk's own samples would see just one side of the
// terrain, and lighting would show a line there. Agreement needs normals that come from the whole
// grid.
TEST(Heightfield, NormalsAreUnitUpwardAndAgreeAcrossSeams) {
    const Grid g(129, 65);
    const auto chunks = BuildHeightfieldChunks(g.Desc());
    ASSERT_EQ(chunks.size(), 2u);
    for (const auto& ch : chunks)
        for (const Vertex& v : ch.mesh.vertices) {
            ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-5f);
            ASSERT_GT(v.normal.y, 0.0f);
        }
    // Column 64 is the last of chunk 0 and the first of chunk 1: same positions, same normals.
    const auto& left = chunks[0].mesh.vertices;
    const auto& right = chunks[1].mesh.vertices;
    for (int z = 0; z < 65; ++z) {
        // Each chunk has 65 vertices per row. In row 1 the shared vertex is index 129 on the left
        // and 65 on the right.
        const Vertex& a = left[static_cast<std::size_t>(z * 65 + 64)];
        const Vertex& b = right[static_cast<std::size_t>(z * 65)];
        ASSERT_EQ(a.position, b.position);
        ASSERT_NEAR(glm::dot(a.normal, b.normal), 1.0f, 1e-6f) << "seam row " << z;
    }
}

// Border vertices are checked as well, so an edge slope must be divided by the distance it really
// spans. Dividing a one-cell difference by two cells would give (-0.25, 1, 0), whose dot product
// with the expected normal is about 0.976.
TEST(Heightfield, SlopeNormalMatchesTheGradient) {
    // A plane rising 1 m per 2 m cell along X: normal (-0.5, 1, 0) normalised.
    std::vector<float> h;
    for (int z = 0; z < 5; ++z)
        for (int x = 0; x < 5; ++x) h.push_back(static_cast<float>(x));
    HeightfieldDesc d;
    d.columns = d.rows = 5;
    d.heights = h;
    d.cellSize = 2.0f;
    const auto chunks = BuildHeightfieldChunks(d);
    ASSERT_EQ(chunks.size(), 1u);
    const glm::vec3 expected = glm::normalize(glm::vec3(-0.5f, 1.0f, 0.0f));
    for (const Vertex& v : chunks[0].mesh.vertices) EXPECT_NEAR(glm::dot(v.normal, expected), 1.0f, 1e-6f);
}

TEST(Heightfield, ColouringFollowsHeightAndSlope) {
    std::vector<float> h;  // flat low strip, flat high strip, and a cliff between
    for (int z = 0; z < 3; ++z)
        for (int x = 0; x < 9; ++x) h.push_back(x < 4 ? 0.0f : (x > 4 ? 20.0f : 10.0f));
    HeightfieldDesc d;
    d.columns = 9;
    d.rows = 3;
    d.heights = h;
    d.cellSize = 1.0f;
    d.colouring.enabled = true;
    // The limits equal the lowest and highest samples, so the flat strips must come out as exactly
    // the low and high colours, with no blend.
    d.colouring.lowHeight = 0.0f;
    d.colouring.highHeight = 20.0f;
    const auto chunks = BuildHeightfieldChunks(d);
    const auto& v = chunks.at(0).mesh.vertices;
    EXPECT_EQ(v[0].colour, d.colouring.low);
    EXPECT_EQ(v[8].colour, d.colouring.high);
    // Vertex 4 has 0 on one side and 20 on the other, a rise of 20 over 2 m, so its normal is
    // nearly horizontal.
    EXPECT_EQ(v[4].colour, d.colouring.steep) << "the cliff is steep enough to be all rock";
}

TEST(Heightfield, CoarserLevelsHalveDetailAndSkirtsCoverCracks) {
    const Grid g(129, 129);
    HeightfieldDesc d = g.Desc();
    d.lodLevels = 3;
    const auto chunks = BuildHeightfieldChunks(d);
    ASSERT_EQ(chunks.size(), 4u);
    const HeightfieldChunk& c = chunks[0];
    // The finest level lives in mesh and is not repeated here, so three levels leave two coarser
    // ones. They take every 2nd and every 4th sample: 64 / 2 + 1 = 33 and 64 / 4 + 1 = 17 vertices
    // a side.
    ASSERT_EQ(c.coarser.size(), 2u);
    // Surface vertices per level: 65^2, 33^2, 17^2, then 4 skirts of one twin per edge vertex.
    EXPECT_EQ(c.mesh.vertices.size(), 65u * 65u + 4u * 65u);
    EXPECT_EQ(c.coarser[0].vertices.size(), 33u * 33u + 4u * 33u);
    EXPECT_EQ(c.coarser[1].vertices.size(), 17u * 17u + 4u * 17u);
    EXPECT_EQ(c.coarser[1].TriangleCount(), 16u * 16u * 2u + 4u * 16u * 2u);

    // Where this chunk is drawn coarse and its +X neighbour fine, the neighbour's edge follows
    // every sample while ours cuts straight between every 4th; our skirt must reach below.
    const MeshData& coarse = c.coarser[1];
    const auto surface = 17u * 17u;
    // -100 + 64 * 2 = 28, a whole number that floats hold exactly, which is why the equality test
    // below can pick out this edge.
    const float edgeX = d.origin.x + 64.0f * d.cellSize;
    std::vector<glm::vec3> skirtBottom;
    for (std::size_t i = surface; i < coarse.vertices.size(); ++i)
        if (coarse.vertices[i].position.x == edgeX) skirtBottom.push_back(coarse.vertices[i].position);
    ASSERT_EQ(skirtBottom.size(), 17u + 2u);  // the +X strip plus the two corner twins of the Z strips
    // The corner twins share their z with the ends of the strip, so the sorted list starts and
    // ends with a pair of equal z values.
    std::sort(skirtBottom.begin(), skirtBottom.end(), [](auto& a, auto& b) { return a.z < b.z; });
    for (int z = 0; z <= 64; ++z) {
        const float worldZ = d.origin.z + static_cast<float>(z) * d.cellSize;
        const float fine = d.origin.y + g.heights[static_cast<std::size_t>(z * 129 + 64)];
        // Finds the pair of skirt points around this sample. They are 8 m apart, so sample 5 at z
        // = 30 falls between 28 and 36 with t = 0.25. The last point lies at the last sample's z,
        // so the search does not run off the end.
        auto hi = std::lower_bound(skirtBottom.begin(), skirtBottom.end(), worldZ,
                                   [](const glm::vec3& p, float v) { return p.z < v; });
        // Sample 0 matches the first point and has nothing before it; stepping on pairs it with
        // its twin at the same z, and the check for equal z below then avoids dividing by zero.
        if (hi == skirtBottom.begin()) ++hi;
        const auto lo = hi - 1;
        const float t = hi->z == lo->z ? 0.0f : (worldZ - lo->z) / (hi->z - lo->z);
        EXPECT_LE(glm::mix(lo->y, hi->y, t), fine) << "crack at z sample " << z;
    }
    // The mesh's own bounds hold its skirts too.
    for (const Vertex& v : coarse.vertices) EXPECT_GE(v.position.y, coarse.bounds.min.y);
}

// Distance counts from the nearest point of the box: an eye at x = -79 is 79 m away and still gets
// level 0, although the centre is 129 m off. The switches fall at about 80 and 240 m, and the
// result stops at levels - 1.
TEST(Heightfield, LodChoiceGrowsWithDistance) {
    Bounds b;
    b.min = {0, 0, 0};
    b.max = {100, 10, 100};
    struct Case { glm::vec3 eye; int levels; int expected; };
    for (const Case c : {Case{{50, 5, 50}, 3, 0}, Case{{-79, 5, 50}, 3, 0}, Case{{-81, 5, 50}, 3, 1},
                         Case{{-239, 5, 50}, 3, 1}, Case{{-241, 5, 50}, 3, 2}, Case{{-5000, 5, 50}, 3, 2},
                         Case{{-5000, 5, 50}, 1, 0}})
        EXPECT_EQ(ChooseHeightfieldLod(b, c.eye, 80.0f, c.levels), c.expected) << c.eye.x;
}

TEST(Heightfield, InvalidDescriptionsGiveNoChunks) {
    const Grid g(10, 10);
    HeightfieldDesc d = g.Desc();
    d.columns = 11;  // heights.size() no longer matches
    EXPECT_TRUE(BuildHeightfieldChunks(d).empty());
    d = g.Desc();
    d.cellSize = 0.0f;
    EXPECT_TRUE(BuildHeightfieldChunks(d).empty());
    d = g.Desc();
    // One column of 100 still matches the 100 heights, so the refusal must come from there being
    // no cell to build.
    d.columns = 1;
    d.rows = 100;
    EXPECT_TRUE(BuildHeightfieldChunks(d).empty());
}

TEST(Heightfield, SampleInterpolatesAndClampsToTheEdge) {
    std::vector<float> h = {0, 2, 4, 6};  // 2 x 2 samples
    HeightfieldDesc d;
    d.columns = d.rows = 2;
    d.heights = h;
    d.cellSize = 10.0f;
    d.origin = {100, 1, 0};
    EXPECT_FLOAT_EQ(SampleHeightfield(d, 100, 0), 1.0f);
    // The middle of the cell averages 0, 2, 4 and 6 to 3, and the origin's height of 1 is added on
    // top.
    EXPECT_FLOAT_EQ(SampleHeightfield(d, 105, 5), 1.0f + 3.0f);
    EXPECT_FLOAT_EQ(SampleHeightfield(d, 110, 10), 1.0f + 6.0f);
    EXPECT_FLOAT_EQ(SampleHeightfield(d, 500, -50), 1.0f + 2.0f) << "clamped to the (1, 0) corner";
}

}  // namespace
}  // namespace engine
