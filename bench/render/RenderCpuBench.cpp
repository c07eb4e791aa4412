// CPU costs of the renderer's headless parts: the terrain build at level load, and the
// per-frame work of culling, text layout and 2D quad generation.

#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/Frustum.h"
#include "engine/render/Heightfield.h"
#include "engine/render/Quad2D.h"

namespace {

// Smooth hills between -8 and 8, stored row by row with x running fastest. The formula has no
// randomness, so runs work on identical input.
std::vector<float> Heights(int n) {
    std::vector<float> h(static_cast<std::size_t>(n * n));
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) h[static_cast<std::size_t>(z * n + x)] = 8.0f * std::sin(x * 0.05f) * std::cos(z * 0.07f);
    return h;
}

// A 257 x 257 level terrain (131k triangles), 32-cell chunks, 4 detail levels.
void BM_BuildLevelTerrain(benchmark::State& state) {
    const std::vector<float> h = Heights(257);
    engine::HeightfieldDesc d;
    d.columns = d.rows = 257;
    d.heights = h;
    d.cellSize = 2.0f;
    d.chunkCells = 32;
    // Taken from the Arg values registered below: 1 builds full detail only and 4 adds the coarser
    // levels, so comparing the two shows what those cost.
    d.lodLevels = static_cast<int>(state.range(0));
    d.colouring.enabled = true;
    for (auto _ : state) benchmark::DoNotOptimize(engine::BuildHeightfieldChunks(d));
}
BENCHMARK(BM_BuildLevelTerrain)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

// World bounds and frustum test for 1000 submissions, as EndFrame does each frame.
void BM_CullThousandObjects(benchmark::State& state) {
    engine::Camera cam = engine::Camera::LookAt({0, 3, 0}, {0, 2, -10});
    std::vector<glm::mat4> models;
    // A grid of 40 by 25 boxes, x from -120 to 114 and z from -100 to 92. The camera looks towards
    // -Z from the middle, so boxes lie both ahead of it and behind. The varied yaw means the
    // bounds need a real transform.
    for (int i = 0; i < 1000; ++i)
        models.push_back(glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3((i % 40) * 6.0f - 120.0f, 0.0f,
                                                                                (i / 40) * 8.0f - 100.0f)),
                                     static_cast<float>(i), glm::vec3(0, 1, 0)));
    engine::Bounds local;
    local.min = glm::vec3(-1);
    local.max = glm::vec3(1);
    for (auto _ : state) {
        // Built inside the loop, so the timing includes extracting the frustum as well as the 1000
        // tests.
        const engine::Frustum f(cam.ViewProjection());
        int visible = 0;
        for (const glm::mat4& m : models) visible += f.Intersects(local.Transformed(m));
        benchmark::DoNotOptimize(visible);
    }
}
BENCHMARK(BM_CullThousandObjects);

void BM_LayoutHudLine(benchmark::State& state) {
    engine::Font font;
    // Loading happens before the timed loop; without the font the benchmark is reported as skipped
    // instead of timing an empty layout.
    if (!engine::Font::Load(engine::Font::DefaultRegularPath, 22.0f, font)) {
        state.SkipWithError("DejaVu Sans not installed");
        return;
    }
    std::vector<engine::GlyphQuad> quads;
    for (auto _ : state) {
        // Clearing keeps the capacity, so later iterations measure layout and not vector growth.
        quads.clear();
        font.Layout("LEVEL 2 - CHECKPOINT 3/5   1 240 scrap", {640, 360}, engine::TextAlign::Centre, 1.0f, quads);
        benchmark::DoNotOptimize(quads.data());
    }
}
BENCHMARK(BM_LayoutHudLine);

void BM_RadialFillQuad(benchmark::State& state) {
    engine::Quad2D q;
    q.size = {180, 180};
    q.fill = engine::FillMethod::Radial360;
    q.fillOrigin = engine::FillOrigin::Bottom;
    q.fillAmount = 0.6f;
    std::vector<engine::Vertex2D> out;
    // Reserved up front for the same reason.
    out.reserve(64);
    for (auto _ : state) {
        out.clear();
        benchmark::DoNotOptimize(engine::AppendQuad2D(q, out));
    }
}
BENCHMARK(BM_RadialFillQuad);

}  // namespace

BENCHMARK_MAIN();
