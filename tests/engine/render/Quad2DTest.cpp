/*
 * Checks the triangles AppendQuad2D makes for plain, partly filled and rotated rectangles. Rect
 * supplies a quad of known size, AppendQuad2D adds its triangles to a vertex list and returns how
 * many it added, and Area or the corner positions show what is covered. Coordinates have y
 * pointing up while v runs down the image. Since vertices are appended, a test that reuses its
 * list must clear it first.
 */
#include <cmath>
#include <vector>

#include <glm/common.hpp>
#include <glm/gtc/constants.hpp>
#include <gtest/gtest.h>

#include "engine/render/Quad2D.h"

namespace engine {
namespace {

// Takes the list three vertices at a time and sums half the cross product of two edges. The
// absolute value makes winding irrelevant, but overlapping triangles are counted twice, so a
// matching total also speaks against overlap.
float Area(const std::vector<Vertex2D>& v) {
    float a = 0.0f;
    for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
        const glm::vec2 e1 = v[i + 1].position - v[i].position, e2 = v[i + 2].position - v[i].position;
        a += std::abs(e1.x * e2.y - e1.y * e2.x) * 0.5f;
    }
    return a;
}

// Spans x from 100 to 300 and y from 50 to 150; position is the bottom-left corner.
Quad2D Rect(FillMethod fill, FillOrigin origin, float amount) {
    Quad2D q;
    q.position = {100, 50};
    q.size = {200, 100};
    q.fill = fill;
    q.fillOrigin = origin;
    q.fillAmount = amount;
    return q;
}

TEST(Quad2D, PlainQuadCoversItsRectWithImageOrientedUvs) {
    std::vector<Vertex2D> v;
    Quad2D q = Rect(FillMethod::None, FillOrigin::Left, 1.0f);
    q.uvRect = {0.25f, 0.5f, 0.75f, 1.0f};
    q.colour = {1, 0, 0, 0.5f};
    ASSERT_EQ(AppendQuad2D(q, v), 2);
    ASSERT_EQ(v.size(), 6u);
    EXPECT_FLOAT_EQ(Area(v), 200.0f * 100.0f);
    for (const Vertex2D& p : v) {
        // Bottom edge (y = 50) shows the bottom of the region (v1), top edge shows v0.
        EXPECT_FLOAT_EQ(p.uv.y, p.position.y == 50.0f ? 1.0f : 0.5f);
        EXPECT_FLOAT_EQ(p.uv.x, p.position.x == 100.0f ? 0.25f : 0.75f);
        // Alpha 0.5 becomes 127.5 and must round up to 128, not be cut to 127.
        EXPECT_EQ(p.colour, (std::array<std::uint8_t, 4>{255, 0, 0, 128}));
    }
}

// A quarter keeps 50 of the 200 width or 25 of the 100 height. Filling from the right therefore
// starts at 300 - 50 = 250, and from the top at 150 - 25 = 125.
TEST(Quad2D, LinearFillsCutFromTheirOriginAndCropUvs) {
    struct Case { FillMethod fill; FillOrigin origin; glm::vec2 keptMin, keptMax; };
    const Case cases[] = {
        {FillMethod::Horizontal, FillOrigin::Left, {100, 50}, {150, 150}},
        {FillMethod::Horizontal, FillOrigin::Right, {250, 50}, {300, 150}},
        {FillMethod::Vertical, FillOrigin::Bottom, {100, 50}, {300, 75}},
        {FillMethod::Vertical, FillOrigin::Top, {100, 125}, {300, 150}},
    };
    for (const Case& c : cases) {
        std::vector<Vertex2D> v;
        ASSERT_EQ(AppendQuad2D(Rect(c.fill, c.origin, 0.25f), v), 2);
        // Starts inside out, so the first vertex replaces both limits.
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (const Vertex2D& p : v) {
            lo = glm::min(lo, p.position);
            hi = glm::max(hi, p.position);
            // UVs stay glued to the image: u follows x, v runs down from the top edge.
            EXPECT_NEAR(p.uv.x, (p.position.x - 100.0f) / 200.0f, 1e-5f);
            EXPECT_NEAR(p.uv.y, 1.0f - (p.position.y - 50.0f) / 100.0f, 1e-5f);
        }
        EXPECT_EQ(lo, c.keptMin);
        EXPECT_EQ(hi, c.keptMax);
    }
}

TEST(Quad2D, RadialFillCoversTheSweptAngle) {
    // Paired by index with the origins below: angles run anticlockwise from +X, so Left is half a
    // turn and Bottom is minus a quarter.
    const float startAngle[] = {glm::pi<float>(), 0.0f, -glm::half_pi<float>(), glm::half_pi<float>()};
    const FillOrigin origins[] = {FillOrigin::Left, FillOrigin::Right, FillOrigin::Bottom, FillOrigin::Top};
    for (int o = 0; o < 4; ++o)
        for (bool clockwise : {true, false}) {
            float previousArea = 0.0f;
            // Steps 0 and 40 are left out because an empty fill gives no triangles and a full one
            // becomes a plain quad; neither is a fan.
            for (int step = 1; step < 40; ++step) {
                const float amount = static_cast<float>(step) / 40.0f;
                std::vector<Vertex2D> v;
                Quad2D q = Rect(FillMethod::Radial360, origins[o], amount);
                q.position = {0, 0};
                q.size = {100, 100};
                q.clockwise = clockwise;
                const int tris = AppendQuad2D(q, v);
                ASSERT_GE(tris, 1);
                // The rim bends at each corner it passes. With at most four corners between start
                // and end, the fan needs five triangles at most.
                ASSERT_LE(tris, 5);
                // Each eighth of a turn runs from an edge midpoint to a corner or back, a
                // triangle of 1/8 of the square, so whole eighths give exact areas.
                const float area = Area(v);
                if (step % 5 == 0) {
                    EXPECT_NEAR(area, amount * 100.0f * 100.0f, 0.5f) << "amount " << amount;
                }
                EXPECT_GT(area, previousArea) << "area grows with the amount";
                previousArea = area;
                // The fan's last edge points at start + sweep.
                const glm::vec2 end = v.back().position - glm::vec2(50.0f);
                // Clockwise lowers the angle. From the right, a clockwise quarter ends at 0 - 90
                // degrees, straight down.
                const float expected = startAngle[o] + (clockwise ? -1.0f : 1.0f) * amount * glm::two_pi<float>();
                // The expected angle can lie outside the range of atan2; comparing through the
                // cosine ignores whole turns.
                EXPECT_NEAR(std::cos(std::atan2(end.y, end.x) - expected), 1.0f, 1e-4f)
                    << "origin " << o << " cw " << clockwise << " amount " << amount;
            }
        }
}

TEST(Quad2D, RadialFillSweepsTheRequestedWay) {
    // A quarter from the top going clockwise covers the top-right quadrant only.
    std::vector<Vertex2D> v;
    Quad2D q = Rect(FillMethod::Radial360, FillOrigin::Top, 0.25f);
    q.position = {0, 0};
    q.size = {100, 100};
    q.clockwise = true;
    AppendQuad2D(q, v);
    for (const Vertex2D& p : v) {
        EXPECT_GE(p.position.x, 50.0f - 1e-3f);
        EXPECT_GE(p.position.y, 50.0f - 1e-3f);
    }
    v.clear();
    q.clockwise = false;
    AppendQuad2D(q, v);
    for (const Vertex2D& p : v) EXPECT_LE(p.position.x, 50.0f + 1e-3f);
}

TEST(Quad2D, EmptyAndFullFills) {
    std::vector<Vertex2D> v;
    EXPECT_EQ(AppendQuad2D(Rect(FillMethod::Radial360, FillOrigin::Bottom, 0.0f), v), 0);
    // A negative amount counts as empty and must not produce an inverted quad.
    EXPECT_EQ(AppendQuad2D(Rect(FillMethod::Horizontal, FillOrigin::Left, -1.0f), v), 0);
    Quad2D zero = Rect(FillMethod::None, FillOrigin::Left, 1.0f);
    zero.size = {0, 10};
    EXPECT_EQ(AppendQuad2D(zero, v), 0);
    EXPECT_TRUE(v.empty());
    EXPECT_EQ(AppendQuad2D(Rect(FillMethod::Radial360, FillOrigin::Bottom, 1.0f), v), 2);
    // The list was still empty before the full fill, so this area belongs to that quad alone.
    EXPECT_FLOAT_EQ(Area(v), 200.0f * 100.0f);
}

// With the default pivot at the centre, a quarter turn swaps the half extents: x covers 200 - 50
// to 200 + 50 and y covers 100 - 100 to 100 + 100.
TEST(Quad2D, RotationTurnsAboutThePivot) {
    Quad2D q = Rect(FillMethod::None, FillOrigin::Left, 1.0f);
    q.rotationRadians = glm::half_pi<float>();
    std::vector<Vertex2D> v;
    AppendQuad2D(q, v);
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const Vertex2D& p : v) {
        lo = glm::min(lo, p.position);
        hi = glm::max(hi, p.position);
    }
    // 200 x 100 about its centre (200, 100) becomes 100 x 200 about the same point.
    EXPECT_NEAR(lo.x, 150.0f, 1e-3f);
    EXPECT_NEAR(hi.x, 250.0f, 1e-3f);
    EXPECT_NEAR(lo.y, 0.0f, 1e-3f);
    EXPECT_NEAR(hi.y, 200.0f, 1e-3f);

    // Pivot at the bottom-left corner: that corner stays put.
    q.pivot = {0, 0};
    v.clear();
    AppendQuad2D(q, v);
    EXPECT_NEAR(v[0].position.x, 100.0f, 1e-3f);
    EXPECT_NEAR(v[0].position.y, 50.0f, 1e-3f);
}

}  // namespace
}  // namespace engine
