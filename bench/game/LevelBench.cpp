// The figures tools/bench.sh collects, one measurement per process so each starts cold:
//   bench_level frames   --level L --quality Q [--frames N] [--passes] [--memory] [--screenshot F]
//       a level driven in a 1280x720 window (run under Xvfb for Mesa's software renderer),
//       game time at 1/60 s a frame: fps, median and 99th-percentile frame time, CPU time
//       per frame over all threads, resident memory, and with --passes the mean
//       milliseconds of each render pass, with --memory where the resident set is.
//   bench_level startup
//       the game's own start (app::Game) in a window up to its first drawn intro frame;
//       prints the wall clock then, so the caller can take it from the process's launch.
//   bench_level device
//       the GL vendor, renderer and version the window gets, and the resident memory of
//       the services with their window and nothing loaded.
//   bench_level bare [--memory]
//       the resident memory of a bare 1280x720 GL window (SDL and the GL driver, none of the
//       game's own) after 60 presented frames: the floor the game's figures stand on.
//   bench_level headless --level L [--seconds S]
//       level load (build, activate, first frame) and S seconds of game time (default 60)
//       on the null renderer with a fixed 1/60 s frame, as a multiple of real time.
// Each prints one line of key=value pairs.

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/FrameRunner.h"
#include "app/Game.h"
#include "app/GameStatics.h"
#include "app/Services.h"
#include "bench/game/LevelRun.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Window.h"
#include "engine/scene/SceneManager.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Args {
    std::string mode, level = "Level4", screenshot;
    int quality = 0, frames = 300;
    double seconds = 60.0;
    bool passes = false, memory = false;
};

// CPU time of the whole process, every thread (the software renderer's too): the work a
// frame takes, which a busy shared machine stretches in wall time but not here.
double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Percentile(std::vector<double> v, int p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, v.size() * static_cast<std::size_t>(p) / 100)];
}

std::unique_ptr<app::Services> WindowServices() {
    app::ServiceOptions options;
    options.headless = false;
    options.window = true;
    std::string error;
    auto s = app::MakeServices(options, std::cerr, error);
    if (!s) std::fprintf(stderr, "bench_level: %s (run under xvfb-run -a)\n", error.c_str());
    return s;
}

int Frames(const Args& a) {
    auto s = WindowServices();
    if (!s) return 2;
    app::GameStatics statics(*s);
    std::string error;
    engine::Scene* scene = bench::OpenLevel(*s, a.level, a.quality, error);
    if (!scene) {
        std::fprintf(stderr, "bench_level: %s\n", error.c_str());
        return 3;
    }
    auto* gl = dynamic_cast<engine::GlRenderer*>(s->renderer.get());
    app::FrameRunner runner(*s);
    bench::RoadDriver driver(*s->scenes);
    constexpr int Warmup = 120;
    std::vector<double> frameMs;
    frameMs.reserve(static_cast<std::size_t>(a.frames));
    engine::GlRenderer::PassTimes passSum;
    // Draws, triangles and binds per pass, summed over the measured frames.
    std::array<std::array<double, 3>, 5> loadSum{};
    int passFrames = 0;
    Clock::time_point measuredStart = Clock::now();
    double cpuStart = 0.0;
    for (int f = 0; f < Warmup + a.frames; ++f) {
        if (f == Warmup) {
            measuredStart = Clock::now();
            cpuStart = ProcessCpuMs();
            if (gl) gl->SetPassTiming(a.passes);
        }
        driver.Step();
        // Game time steps a fixed 1/60 s a frame, so every preset and every load sees the
        // same frames of the same drive.
        const auto now = Clock::now();
        if (!runner.RunFrame(1.0 / 60.0)) return 3;
        if (f < Warmup) continue;
        frameMs.push_back(Ms(Clock::now() - now));
        if (gl && a.passes) {
            const auto& p = gl->LastPassTimes();
            passSum.cull += p.cull;
            passSum.shadow += p.shadow;
            passSum.scene += p.scene;
            passSum.particles += p.particles;
            passSum.post += p.post;
            passSum.ui += p.ui;
            passSum.present += p.present;
            const auto& l = gl->LastFrameLoad();
            const engine::GlRenderer::PassLoad* passLoads[] = {&l.shadow, &l.scene, &l.particles, &l.post, &l.ui};
            for (std::size_t k = 0; k < loadSum.size(); ++k) {
                loadSum[k][0] += passLoads[k]->draws;
                loadSum[k][1] += static_cast<double>(passLoads[k]->triangles);
                loadSum[k][2] += passLoads[k]->binds;
            }
            ++passFrames;
        }
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - measuredStart).count();
    const double cpuMs = (ProcessCpuMs() - cpuStart) / a.frames;
    std::printf("fps=%.2f median_ms=%.2f p99_ms=%.2f cpu_ms=%.2f rss_mib=%.1f driven_m=%.0f", a.frames / seconds,
                Percentile(frameMs, 50), Percentile(frameMs, 99), cpuMs, bench::ResidentMiB(),
                static_cast<double>(driver.Driven()));
    if (passFrames > 0) {
        const double n = passFrames;
        std::printf(" cull_ms=%.2f shadow_ms=%.2f scene_ms=%.2f particles_ms=%.2f post_ms=%.2f ui_ms=%.2f present_ms=%.2f",
                    passSum.cull / n, passSum.shadow / n, passSum.scene / n, passSum.particles / n, passSum.post / n,
                    passSum.ui / n, passSum.present / n);
        const char* names[] = {"shadow", "scene", "particles", "post", "ui"};
        for (std::size_t k = 0; k < loadSum.size(); ++k)
            std::printf(" %s_draws=%.0f %s_tris=%.0f %s_binds=%.0f", names[k], loadSum[k][0] / n, names[k],
                        loadSum[k][1] / n, names[k], loadSum[k][2] / n);
    }
    if (a.memory) std::printf(" %s", bench::ResidentBreakdown().c_str());
    std::printf("\n");
    if (!a.screenshot.empty()) {
        if (gl) gl->SetPassTiming(false);
        const engine::RenderStatus st = s->renderer->ScreenshotToPng(a.screenshot);
        if (!st) std::fprintf(stderr, "bench_level: %s\n", st.Message().c_str());
    }
    return 0;
}

// The game's own start, as scraprun makes it, up to its first frame; a save file of its own
// so an earlier run's settings do not carry over.
int Startup() {
    char dir[] = "/tmp/scraprun-bench-XXXXXX";
    if (!mkdtemp(dir)) return 2;
    app::Options options;
    options.prefsPath = std::string(dir) + "/prefs.db";
    int exitCode = 0;
    std::unique_ptr<app::Game> game = app::Game::Start(options, std::cerr, exitCode);
    if (!game) return exitCode ? exitCode : 2;
    game->Frame();
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::printf("first_frame_epoch=%lld.%09ld rss_mib=%.1f\n", static_cast<long long>(now.tv_sec), now.tv_nsec,
                bench::ResidentMiB());
    game.reset();
    std::filesystem::remove_all(dir);
    return 0;
}

int Bare(const Args& a) {
    engine::WindowDesc desc;
    desc.width = 1280;
    desc.height = 720;
    desc.vsync = false;
    std::unique_ptr<engine::Window> window;
    if (engine::RenderStatus st = engine::Window::Create(desc, window); !st) {
        std::fprintf(stderr, "bench_level: %s (run under xvfb-run -a)\n", st.Message().c_str());
        return 2;
    }
    for (int f = 0; f < 60; ++f) window->SwapBuffers();
    std::printf("rss_mib=%.1f", bench::ResidentMiB());
    if (a.memory) std::printf(" %s", bench::ResidentBreakdown().c_str());
    std::printf("\n");
    return 0;
}

int Headless(const Args& a) {
    app::ServiceOptions options;
    std::string error;
    auto s = app::MakeServices(options, std::cerr, error);
    if (!s) return 2;
    app::GameStatics statics(*s);
    s->scenes->SetDeterministic(true);
    const auto t0 = Clock::now();
    engine::Scene* scene = bench::OpenLevel(*s, a.level, a.quality, error);
    if (!scene) {
        std::fprintf(stderr, "bench_level: %s\n", error.c_str());
        return 3;
    }
    app::FrameRunner runner(*s);
    bench::RoadDriver driver(*s->scenes);
    const double dt = 1.0 / 60.0;
    driver.Step();
    if (!runner.RunFrame(dt)) return 3;
    const auto t1 = Clock::now();
    const int frames = static_cast<int>(a.seconds / dt);
    for (int f = 1; f < frames; ++f) {
        driver.Step();
        if (!runner.RunFrame(dt)) return 3;
    }
    const auto t2 = Clock::now();
    const double wall = std::chrono::duration<double>(t2 - t0).count();
    std::printf("load_ms=%.1f run_s=%.3f realtime_x=%.1f steady_x=%.1f rss_mib=%.1f driven_m=%.0f\n", Ms(t1 - t0), wall,
                a.seconds / wall, (a.seconds - dt) / std::chrono::duration<double>(t2 - t1).count(),
                bench::ResidentMiB(), static_cast<double>(driver.Driven()));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Args a;
    if (argc >= 2) a.mode = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::string k = argv[i];
        const bool more = i + 1 < argc;
        if (k == "--level" && more) a.level = argv[++i];
        else if (k == "--quality" && more) a.quality = std::atoi(argv[++i]);
        else if (k == "--frames" && more) a.frames = std::max(1, std::atoi(argv[++i]));
        else if (k == "--seconds" && more) a.seconds = std::max(1.0, std::atof(argv[++i]));
        else if (k == "--screenshot" && more) a.screenshot = argv[++i];
        else if (k == "--passes") a.passes = true;
        else if (k == "--memory") a.memory = true;
        else a.mode = "?";
    }
    if (a.mode == "frames") return Frames(a);
    if (a.mode == "startup") return Startup();
    if (a.mode == "headless") return Headless(a);
    if (a.mode == "bare") return Bare(a);
    if (a.mode == "device") {
        auto s = WindowServices();
        auto* gl = s ? dynamic_cast<engine::GlRenderer*>(s->renderer.get()) : nullptr;
        if (!gl) return 2;
        std::printf("%s\nrss_mib=%.1f\n", gl->DeviceDescription().c_str(), bench::ResidentMiB());
        return 0;
    }
    std::fprintf(stderr,
                 "usage: %s frames --level L --quality Q [--frames N] [--passes] [--memory] [--screenshot F]\n"
                 "       %s startup\n"
                 "       %s bare [--memory]\n"
                 "       %s headless --level L [--seconds S]\n",
                 argv[0], argv[0], argv[0], argv[0]);
    return 2;
}
