// The code-made surface patterns repeat without a seam, which would show as a line every
// few metres across the ground.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/graphics/PatternImages.h"

namespace {

using engine::MeshPattern;

double MeanStep(const std::vector<std::uint8_t>& px, int size, int x0, int y0, int x1, int y1, bool alongRows) {
    double sum = 0;
    for (int i = 0; i < size; ++i) {
        const int ax = alongRows ? i : x0, ay = alongRows ? y0 : i;
        const int bx = alongRows ? i : x1, by = alongRows ? y1 : i;
        sum += std::abs(px[static_cast<std::size_t>((ay * size + ax) * 4)] - px[static_cast<std::size_t>((by * size + bx) * 4)]);
    }
    return sum / size;
}

TEST(PatternImages, EveryPatternTilesWithoutASeam) {
    constexpr int N = 128;
    for (MeshPattern p : {MeshPattern::Grain, MeshPattern::Checker, MeshPattern::Road, MeshPattern::Planks,
                          MeshPattern::Blocks, MeshPattern::Hazard}) {
        const auto px = engine::MakePatternImage(p, N);
        ASSERT_EQ(px.size(), static_cast<std::size_t>(N * N * 4));
        // The step across the wrap (last column to first, last row to first) against the
        // largest step between neighbours inside: hard edges (checker squares, board ends)
        // belong to the pattern, a jump bigger than any of them is a seam.
        double columns = 0, rows = 0;
        for (int k = 1; k < N; ++k) {
            columns = std::max(columns, MeanStep(px, N, k - 1, 0, k, 0, false));
            rows = std::max(rows, MeanStep(px, N, 0, k - 1, 0, k, true));
        }
        const double wrapColumns = MeanStep(px, N, N - 1, 0, 0, 0, false);
        const double wrapRows = MeanStep(px, N, 0, N - 1, 0, 0, true);
        const auto name = engine::EnumName(p);
        EXPECT_LE(wrapColumns, columns * 1.2 + 2) << name << ": seam where the pattern repeats across";
        EXPECT_LE(wrapRows, rows * 1.2 + 2) << name << ": seam where the pattern repeats along";
        for (std::size_t i = 3; i < px.size(); i += 4) ASSERT_EQ(px[i], 255) << name;
    }
    EXPECT_TRUE(engine::MakePatternImage(MeshPattern::None).empty());
}

}  // namespace
