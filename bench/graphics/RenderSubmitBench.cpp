// CPU time of one frame's draw submission (RenderSystem::Render) on the proving ground with
// the car driving, headless on the null renderer: the glue's own cost (walking the scene,
// meshes, lights, particles, terrain culling), without any GL work. Reports mean and p99.

#include <algorithm>
#include <chrono>
#include <iostream>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/FrameRunner.h"
#include "app/GameStatics.h"
#include "app/Services.h"
#include "bench/graphics/DrivingScene.h"
#include "engine/graphics/RenderSystem.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Renderer.h"

namespace {

void BM_ProvingGroundSubmit(benchmark::State& state) {
    app::ServiceOptions options;  // headless: null renderer at 1280x720
    std::string error;
    auto services = app::MakeServices(options, std::cerr, error);
    if (!services) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Headless runs skip the scene's gathering; the glue's cost is what is measured here.
    static_cast<engine::NullRenderer&>(*services->renderer).SetWantsScene(true);
    app::GameStatics statics(*services);
    engine::Scene* scene = bench::OpenDrivingScene(*services, static_cast<int>(state.range(0)), "Tps", error);
    if (!scene) {
        state.SkipWithError(error.c_str());
        return;
    }
    app::FrameRunner runner(*services);
    bench::Driver driver;
    engine::Renderer& renderer = *services->renderer;
    auto* rs = scene->GetSystem<engine::RenderSystem>();
    const double dt = 1.0 / 60.0;
    for (int i = 0; i < 120; ++i) {  // creation steps, settle, get rolling
        driver.Step(*scene);
        runner.RunFrame(dt);
    }
    std::vector<double> samples;
    samples.reserve(1 << 16);
    for (auto _ : state) {
        state.PauseTiming();
        driver.Step(*scene);
        runner.RunFrame(dt);  // moves the car on (and renders once, untimed)
        renderer.BeginFrame(rs->NextFrameSettings(static_cast<int>(state.range(0))));
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        rs->Render();
        samples.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        state.PauseTiming();
        renderer.EndFrame();
        state.ResumeTiming();
    }
    std::sort(samples.begin(), samples.end());
    double sum = 0;
    for (double s : samples) sum += s;
    state.counters["mean_us"] = samples.empty() ? 0 : sum / static_cast<double>(samples.size());
    state.counters["p99_us"] = samples.empty() ? 0 : samples[samples.size() * 99 / 100];
    const engine::RenderCounts c = rs->LastCounts();
    state.counters["meshes"] = c.meshes;
    state.counters["chunks"] = c.terrainChunks;
    state.counters["billboards"] = c.billboards;
}
BENCHMARK(BM_ProvingGroundSubmit)->Arg(0)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace

BENCHMARK_MAIN();
