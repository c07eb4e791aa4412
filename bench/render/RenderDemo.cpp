// Opens a 1280x720 window and draws the demo scene.
//   --screenshot out.png   write the last frame to a PNG and exit
//   --frames N             frames to draw before exiting (default: run until closed)
//   --bench                draw 300 frames (or --frames) without vsync and print fps and
//                          the CPU cost of submitting a frame
//   --quality Q            quality level 0..4 (default 2)
//   --time T               scene time in seconds at the first frame (default 0)
//   --terrain-lods L       terrain detail levels 1..4 (default 4; 1 = full detail everywhere)
//   --size WxH             window size (default 1280x720)
//   --hidden               no visible window
//   --gles                 OpenGL ES 3.0 context (checks the shaders' ES path)

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/render/DemoScene.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Window.h"

namespace {

struct Options {
    std::string screenshot;
    int frames = -1;
    bool bench = false;
    int quality = 2;
    float startTime = 0.0f;
    bool hidden = false;
    int terrainLods = 4;
    int width = 1280, height = 720;
    bool gles = false;
};

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--screenshot") { const char* v = next(); if (!v) return false; o.screenshot = v; }
        else if (a == "--frames") { const char* v = next(); if (!v) return false; o.frames = std::atoi(v); }
        else if (a == "--quality") { const char* v = next(); if (!v) return false; o.quality = std::atoi(v); }
        else if (a == "--time") { const char* v = next(); if (!v) return false; o.startTime = static_cast<float>(std::atof(v)); }
        else if (a == "--terrain-lods") { const char* v = next(); if (!v) return false; o.terrainLods = std::atoi(v); }
        else if (a == "--size") {
            const char* v = next();
            if (!v || std::sscanf(v, "%dx%d", &o.width, &o.height) != 2 || o.width < 16 || o.height < 16) return false;
        }
        else if (a == "--bench") o.bench = true;
        else if (a == "--hidden") o.hidden = true;
        else if (a == "--gles") o.gles = true;
        else return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    if (!Parse(argc, argv, opt)) {
        std::fprintf(stderr,
                     "usage: render_demo [--screenshot out.png] [--frames N] [--bench] [--quality 0..4] [--time T] "
                     "[--terrain-lods L] [--size WxH] [--hidden] [--gles]\n");
        return 2;
    }
    if (opt.bench && opt.frames < 0) opt.frames = 300;
    if (!opt.screenshot.empty() && opt.frames < 0) opt.frames = 3;

    engine::WindowDesc desc;
    desc.title = "Scrap Run render demo";
    desc.vsync = !opt.bench && opt.screenshot.empty();
    desc.resizable = false;
    desc.width = opt.width;
    desc.height = opt.height;
    desc.hidden = opt.hidden;
    desc.gles = opt.gles;
    std::unique_ptr<engine::Window> window;
    if (engine::RenderStatus s = engine::Window::Create(desc, window); !s) {
        std::fprintf(stderr, "render_demo: %s\n", s.Message().c_str());
        return 1;
    }
    std::unique_ptr<engine::GlRenderer> renderer;
    if (engine::RenderStatus s = engine::GlRenderer::Create(*window, renderer); !s) {
        std::fprintf(stderr, "render_demo: %s\n", s.Message().c_str());
        return 1;
    }
    std::printf("device: %s\n", renderer->DeviceDescription().c_str());

    demo::DemoScene scene(*renderer, opt.terrainLods);
    if (!scene.FontsLoaded()) std::fprintf(stderr, "render_demo: DejaVu fonts not found, HUD text is missing\n");

    using Clock = std::chrono::steady_clock;
    std::vector<double> submitMs, frameMs;
    float fps = 60.0f;
    const auto start = Clock::now();
    auto last = start;
    for (int frame = 0; opt.frames < 0 || frame < opt.frames; ++frame) {
        if (window->PumpEvents().quitRequested) break;
        // Fixed 60 Hz scene time so screenshots are repeatable.
        const float t = opt.startTime + static_cast<float>(frame) / 60.0f;
        const auto t0 = Clock::now();
        renderer->BeginFrame(scene.Settings(opt.quality));
        scene.Submit(*renderer, t, opt.quality, frame >= 30 ? fps : 0.0f);  // too few frames: no honest figure
        const auto t1 = Clock::now();
        renderer->EndFrame();
        const auto t2 = Clock::now();
        submitMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        frameMs.push_back(std::chrono::duration<double, std::milli>(t2 - last).count());
        const double dt = std::chrono::duration<double>(t2 - last).count();
        fps = static_cast<float>(0.9 * fps + 0.1 * (dt > 0 ? 1.0 / dt : 0.0));
        last = t2;
    }
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();

    if (opt.bench && !submitMs.empty()) {
        // Skip the first frames: shader compilation and first-use costs.
        const std::size_t skip = submitMs.size() > 20 ? 10 : 0;
        double sub = 0.0, tot = 0.0;
        for (std::size_t i = skip; i < submitMs.size(); ++i) {
            sub += submitMs[i];
            tot += frameMs[i];
        }
        const double n = static_cast<double>(submitMs.size() - skip);
        const engine::FrameStats& st = renderer->LastFrameStats();
        const glm::ivec2 size = renderer->DrawableSize();
        std::printf("quality %d at %dx%d: %.1f fps (%.2f ms/frame), CPU submit %.3f ms/frame, %d frames in %.2f s\n",
                    opt.quality, size.x, size.y, 1000.0 / (tot / n), tot / n, sub / n, static_cast<int>(submitMs.size()),
                    wall);
        std::printf("last frame: %d submitted, %d culled, %d draw calls, %lld triangles, %d shadow casters, "
                    "%d local lights, %d billboards, %d 2D quads\n",
                    st.submitted, st.culled, st.drawCalls, static_cast<long long>(st.triangles), st.shadowCasters,
                    st.localLights, st.billboards, st.quads2D);
    }
    if (!opt.screenshot.empty()) {
        if (engine::RenderStatus s = renderer->ScreenshotToPng(opt.screenshot); !s) {
            std::fprintf(stderr, "render_demo: %s\n", s.Message().c_str());
            return 1;
        }
        std::printf("wrote %s\n", opt.screenshot.c_str());
    }
    return 0;
}
