// Frame rate of the game on the proving ground with the car driving, in a real window with
// the GL renderer, one run per quality level. Under Xvfb this is Mesa's software rasteriser:
//   xvfb-run -a -s "-screen 0 1280x720x24" graphics_frame_rate [--frames N] [--quality Q]
//                                                               [--screenshot out.png]
// Per level: frames per second over the run, the frame time's median and 99th percentile, and
// the CPU time of draw submission (RenderSystem::Render, against the GL renderer) mean and p99.
// The frame is the app's own (app::FrameRunner).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "app/FrameRunner.h"
#include "app/GameStatics.h"
#include "app/Services.h"
#include "bench/graphics/DrivingScene.h"
#include "engine/core/SceneObject.h"
#include "engine/graphics/RenderSystem.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"

namespace {

// Takes its own copy because it sorts. The index is size * p / 100 rounded down: 600 samples give
// index 594 for p99 and 300 for the median, the upper of the two middle values. The min keeps p =
// 100 on the last element, and an empty list gives 0.
double Percentile(std::vector<double> v, int p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, v.size() * static_cast<std::size_t>(p) / 100)];
}

double Mean(const std::vector<double>& v) {
    double s = 0;
    for (double x : v) s += x;
    return v.empty() ? 0.0 : s / static_cast<double>(v.size());
}

// Runs one level from start to finish with its own services, statics and scene, so nothing held in
// those objects carries over to the next. Returns 0 on success, 2 when the services can't be made
// and 3 when the scene can't be opened or a frame fails; main passes the code on as the exit
// status.
int RunLevel(int quality, int frames, const std::string& screenshot) {
    app::ServiceOptions options;
    options.headless = false;
    options.window = true;
    std::string error;
    auto services = app::MakeServices(options, std::cerr, error);
    if (!services) {
        std::fprintf(stderr, "graphics_frame_rate: %s (run under xvfb-run -a)\n", error.c_str());
        return 2;
    }
    app::GameStatics statics(*services);
    engine::Scene* scene = bench::OpenDrivingScene(*services, quality, "Tps", error);
    if (!scene) {
        std::fprintf(stderr, "graphics_frame_rate: %s\n", error.c_str());
        return 3;
    }
    app::FrameRunner runner(*services);
    bench::Driver driver;
    const engine::SceneObject* car = scene->Find("Cars/Sedan");
    const glm::vec3 from = car ? car->GetTransform().Position() : glm::vec3(0.0f);
    engine::Renderer& renderer = *services->renderer;
    using Clock = std::chrono::steady_clock;
    std::vector<double> frameMs, submitMs;
    frameMs.reserve(static_cast<std::size_t>(frames));
    submitMs.reserve(static_cast<std::size_t>(frames));
    // These frames are driven and drawn like the rest but left out of the samples and the frame
    // rate, so start-up costs don't weigh on the figures.
    const int warmup = 30;
    auto last = Clock::now();
    const auto start = last;
    Clock::time_point measuredStart = start;
    for (int f = 0; f < warmup + frames; ++f) {
        // The clock restarts at the first measured frame, so the elapsed time covers exactly
        // `frames` frames.
        if (f == warmup) measuredStart = Clock::now();
        driver.Step(*scene);
        const auto now = Clock::now();
        // The game advances by the real time since the previous frame began. The first frame has
        // no predecessor and takes a nominal 1/60 s.
        const double dt = f == 0 ? 1.0 / 60.0 : std::chrono::duration<double>(now - last).count();
        last = now;
        if (!runner.RunFrame(dt)) return 3;
        if (f >= warmup) {
            // Times RunFrame alone, whereas the frame rate comes from wall time over the whole
            // loop and so also includes the driver step and this bookkeeping.
            frameMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - now).count());
            // Read straight after the frame, while LastCounts still describes it. Without a render
            // system no sample is added, and Mean and Percentile then report 0.
            if (auto* rs = services->scenes->Active()->GetSystem<engine::RenderSystem>())
                submitMs.push_back(rs->LastCounts().cpuMilliseconds);
        }
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - measuredStart).count();
    const engine::FrameStats& st = renderer.LastFrameStats();
    std::string device;
    if (auto* gl = dynamic_cast<engine::GlRenderer*>(&renderer)) device = gl->DeviceDescription();
    // Straight-line distance from the start, not the length of the path, so it can shrink again
    // while the car circles.
    const float driven = car ? glm::distance(from, car->GetTransform().Position()) : 0.0f;
    std::printf("quality %d: %6.1f fps  frame median %5.2f ms p99 %5.2f ms  submit mean %.3f ms p99 %.3f ms"
                "  (%d draws, %lld triangles, %d lights; car %.0f m from the start)\n",
                quality, static_cast<double>(frames) / seconds, Percentile(frameMs, 50), Percentile(frameMs, 99),
                Mean(submitMs), Percentile(submitMs, 99), st.drawCalls, static_cast<long long>(st.triangles),
                st.localLights, static_cast<double>(driven));
    if (quality == 0) std::printf("device: %s\n", device.c_str());
    if (!screenshot.empty()) {
        const engine::RenderStatus s = renderer.ScreenshotToPng(screenshot);
        // A failed screenshot is reported but doesn't fail the level, whose figures are already
        // printed.
        if (!s) std::fprintf(stderr, "graphics_frame_rate: %s\n", s.Message().c_str());
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 600;
    // A negative value means every level is run.
    int only = -1;
    std::string screenshot;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // At least one frame is kept, so "--frames 0" measures 1 and the samples are never empty.
        // An option that comes last without its value falls through to the usage message.
        if (a == "--frames" && i + 1 < argc) frames = std::max(1, std::atoi(argv[++i]));
        else if (a == "--quality" && i + 1 < argc) only = std::atoi(argv[++i]);
        else if (a == "--screenshot" && i + 1 < argc) screenshot = argv[++i];
        else {
            std::fprintf(stderr, "usage: %s [--frames N] [--quality 0..4] [--screenshot out.png]\n", argv[0]);
            return 2;
        }
    }
    std::printf("proving ground, Sedan driving, 1280x720, %d frames per level\n", frames);
    for (int q = 0; q <= 4; ++q) {
        if (only >= 0 && q != only) continue;
        // The first level that fails ends the whole run with its code.
        if (const int rc = RunLevel(q, frames, screenshot); rc != 0) return rc;
    }
    return 0;
}
