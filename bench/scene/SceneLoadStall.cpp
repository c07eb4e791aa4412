// The main thread's longest frame while a level loads in the background, headless: from the
// menu through the loading screen into the level and its first seconds (the first fixed steps
// are where work the background load missed shows up). Frames run back to back with a fixed
// 1/60 s step and do not wait for the worker, as in a window.
//   scene_load_stall [--level 1..4] [--runs N]
// Per level: the longest frame (median over the runs, and the worst) and whether it came after
// the frame the level took over in; that frame's own time; the load's wall time.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/FrameRunner.h"
#include "app/GameStatics.h"
#include "app/Services.h"
#include "engine/core/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/common/Enums.h"
#include "game/screens/SceneLoader.h"

namespace {

struct Stall {
    double longestMs = 0.0;
    bool inLevel = false;
    double switchMs = 0.0;     // the frame the level took over in
    double loadSeconds = 0.0;  // from the request to the level going live
};

bool RunOnce(int level, Stall& out) {
    app::ServiceOptions options;  // headless: null sound and drawing
    std::string error;
    auto services = app::MakeServices(options, std::cerr, error);
    if (!services) {
        std::fprintf(stderr, "scene_load_stall: %s\n", error.c_str());
        return false;
    }
    app::GameStatics statics(*services);
    app::FrameRunner runner(*services);
    engine::SceneManager& scenes = *services->scenes;
    scenes.Activate(scenes.Build("Menu"));
    const double dt = 1.0 / 60.0;
    for (int i = 0; i < 30; ++i)
        if (!runner.RunFrame(dt)) return false;

    const std::string name = "Level" + std::to_string(level);
    game::SceneLoader::Load(static_cast<game::Scenes>(static_cast<int>(game::Scenes::Level1) + level - 1));
    using Clock = std::chrono::steady_clock;
    int afterLive = -1;
    const auto start = Clock::now();
    for (int frame = 0; afterLive < 180; ++frame) {
        if (Clock::now() - start > std::chrono::seconds(120)) {
            std::fprintf(stderr, "scene_load_stall: %s did not go live (%s is)\n", name.c_str(),
                         scenes.Active() ? scenes.Active()->Name().c_str() : "none");
            return false;
        }
        const auto t0 = Clock::now();
        if (!runner.RunFrame(dt)) return false;
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        const bool live = scenes.Active() && scenes.Active()->Name() == name;
        if (live && afterLive < 0) {
            out.switchMs = ms;
            out.loadSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        }
        if (ms > out.longestMs) {
            out.longestMs = ms;
            // The frame that switched scenes belongs to the loading side.
            out.inLevel = afterLive >= 0;
        }
        if (live) ++afterLive;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int only = 0, runs = 3;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--level" && i + 1 < argc) only = std::atoi(argv[++i]);
        else if (a == "--runs" && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
        else {
            std::fprintf(stderr, "usage: %s [--level 1..4] [--runs N]\n", argv[0]);
            return 2;
        }
    }
    std::printf("longest main-thread frame, menu -> loader -> level + 3 s, headless, %d runs\n", runs);
    for (int level = 1; level <= 4; ++level) {
        if (only && level != only) continue;
        std::vector<double> longest, switching, load;
        int inLevel = 0;
        for (int r = 0; r < runs; ++r) {
            Stall s;
            if (!RunOnce(level, s)) return 1;
            longest.push_back(s.longestMs);
            switching.push_back(s.switchMs);
            load.push_back(s.loadSeconds);
            inLevel += s.inLevel ? 1 : 0;
        }
        auto median = [](std::vector<double> v) {
            std::sort(v.begin(), v.end());
            return v[v.size() / 2];
        };
        std::printf("Level%d: longest median %6.1f ms worst %6.1f ms (after the switch in %d of %d runs)  "
                    "switch frame %6.1f ms  load %.2f s\n",
                    level, median(longest), *std::max_element(longest.begin(), longest.end()), inLevel, runs,
                    median(switching), median(load));
    }
    return 0;
}
