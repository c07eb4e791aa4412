/*
 * Runs one session from parsed options to exit code. It builds the services, then either
 * test-builds the scenes and leaves, or connects the game's static classes to the services and
 * plays until a limit, a quit request, a finished script or a failure ends the loop. In a frame,
 * input is gathered from the window and the script first, then the time step is chosen, and the
 * game loop runs between the renderer's begin and end calls. The callbacks and statics use objects
 * owned by the local services pointer, so it has to outlive the loop.
 */
#include "app/GameApp.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <thread>

#include "app/Script.h"
#include "app/Services.h"
#include "engine/core/Scene.h"
#include "engine/graphics/RenderSystem.h"
#include "engine/input/SdlInputPump.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/scene/GameLoop.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiSystem.h"
#include "game/ads/AdPlacements.h"
#include "game/common/Enums.h"
#include "game/progress/GameController.h"
#include "game/screens/SceneLoader.h"

namespace app {

namespace {

// Builds the scenes one by one without activating them. A failure is logged and counted and the
// loop goes on, so one run reports every broken scene; a single failure is enough for exit code 3.
int CheckScenes(Services& s, std::ostream& log) {
    int failures = 0;
    namespace fs = std::filesystem;
    const std::string dir = s.assets->Root() + "/scenes";
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    // Directory iteration has no defined order, so sorting keeps the report the same from run to
    // run.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        try {
            s.scenes->Build(name);
            log << "ok     " << name << "\n";
        } catch (const std::exception& e) {
            log << "FAILED " << e.what() << "\n";
            ++failures;
        }
    }
    return failures == 0 ? 0 : 3;
}

}  // namespace

int Run(const Options& options, std::ostream& log) {
    ServiceOptions so;
    so.assetsDir = options.assetsPath.value_or("");
    so.headless = options.headless || options.checkScenes;
    so.window = !so.headless;
    so.width = options.width;
    so.height = options.height;
    so.fullscreen = options.fullscreen;
    // When checking scenes the path stays unset, which makes MakeServices use an in-memory store
    // and leaves the player's save file alone.
    if (!options.checkScenes) so.prefsPath = options.prefsPath.value_or(engine::DefaultPrefsPath());

    std::string error;
    std::unique_ptr<Services> s = MakeServices(so, log, error);
    if (!s) {
        log << "scraprun: cannot open a window: " << error
            << "; run with --headless, or under xvfb-run -a\n";
        return 2;
    }
    if (options.checkScenes) return CheckScenes(*s, log);

    engine::App& app = s->app;
    // These statics receive raw pointers into the services. They are connected before the quality
    // level is read and before the first scene is built.
    game::GameController::UseServices(s->prefs.get(), &s->input, &s->platform);
    game::SceneLoader::UseScenes(s->scenes.get());
    game::AdPlacements::UseServices(s->ads.get(), &s->platform);
    s->platform.SetQualityLevel(static_cast<int>(game::GameController::GetCurrentQuality()));
    if (options.car) {
        auto car = engine::ParseEnum<game::Vehicles>(*options.car);
        if (!car) {
            log << "scraprun: --car: \"" << *options.car << "\" is not a car\n";
            return 2;
        }
        game::GameController::CurrentPlayingCar = static_cast<int>(*car);
    }

    std::optional<Script> script;
    if (options.scriptPath) {
        script = Script::Load(*options.scriptPath, error);
        if (!script) {
            log << error << "\n";
            return 2;
        }
    }

    s->scenes->SetDeterministic(!s->window);
    // Set before the first Activate below, so the callback is already in place for the opening
    // scene.
    s->scenes->onSceneActivated = [&app, &log, &s](engine::Scene& scene) {
        // Fold the save file's log now, between scenes, rather than as a hitch mid-level.
        s->prefs->Checkpoint();
        char line[160];
        std::snprintf(line, sizeof line, "scene %s t=%.3f", scene.Name().c_str(), app.time.time);
        log << line << std::endl;
    };
    try {
        s->scenes->Activate(s->scenes->Build(options.scene));
    } catch (const engine::SceneError& e) {
        log << e.what() << "\n";
        return 3;
    }

    ScriptHost host;
    host.uiPoint = [&s](const std::string& path, glm::vec2& out) {
        engine::Scene* scene = s->scenes->Active();
        engine::UiSystem* ui = scene ? scene->GetSystem<engine::UiSystem>() : nullptr;
        return ui && ui->ScreenPointOf(path, out);
    };
    host.screenshot = [&s](const std::string& path, std::string& err) {
        engine::RenderStatus st = s->renderer->ScreenshotToPng(path);
        if (!st) err = st.Message();
        return static_cast<bool>(st);
    };

    std::unique_ptr<engine::SdlInputPump> pump;
    if (s->window) pump = std::make_unique<engine::SdlInputPump>();

    engine::GameLoop loop(app);
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    long long frame = 0;
    int exitCode = 0;
    while (true) {
        if (options.frames && frame >= *options.frames) break;
        // The small tolerance absorbs rounding in a summed clock. Ten steps of 0.1 add up to
        // 0.9999999999999999 in doubles, which without it would cost an extra frame at a limit of
        // 1 second.
        if (options.seconds && app.time.unscaledTime + 1e-9 >= *options.seconds) break;

        // Must come before both the pump and the script, so that input from either lands in the
        // frame about to run.
        s->input.BeginFrame();
        if (pump) {
            const engine::PumpResult r = pump->Pump(s->input, s->window->Size(), s->window->DrawableSize());
            if (r.quitRequested) break;
            if (r.toggleFullscreen) (void)s->window->SetFullscreen(!s->window->IsFullscreen());
            const glm::ivec2 size = s->window->DrawableSize();
            app.screenWidth = size.x;
            app.screenHeight = size.y;
        }
        if (script) {
            if (!script->Advance(app, host)) {
                log << script->Error() << "\n";
                exitCode = 1;
                break;
            }
            // Steps run ahead of the frame, so without a frame or time limit the loop ends here
            // before the last step has been simulated. A closing "wait 1 frames" gives it a frame
            // to act in.
            if (script->Finished() && !options.frames && !options.seconds) break;
        }

        double dt = options.dt;
        // With a window the step is the real time since the previous frame and the --dt value is
        // not used; without one every frame gets the same fixed step.
        if (s->window) {
            const auto now = Clock::now();
            dt = std::chrono::duration<double>(now - last).count();
            last = now;
        }
        s->renderer->BeginFrame(engine::RenderSystem::FrameSettingsFor(s->scenes->Active(), s->platform.QualityLevel()));
        const bool ok = loop.RunFrame(dt);
        s->renderer->EndFrame();
        // Counted before the screenshot test, so --screenshot-frame 1 means the picture after the
        // first frame has been drawn.
        ++frame;
        if (!ok) {
            exitCode = 3;
            break;
        }
        if (options.screenshotPath && options.screenshotFrame && frame == *options.screenshotFrame) {
            if (!host.screenshot(*options.screenshotPath, error)) log << "scraprun: screenshot: " << error << "\n";
        }
        if (s->window) {
            // Pace to the frame-rate target when the display does not (no vsync).
            const int target = s->platform.TargetFrameRate();
            if (target > 0) {
                // The clock was read near the start of this frame, so the work already done counts
                // towards the target. At 60 frames a second the slot is about 16.7 ms: a frame
                // that took 10 ms sleeps for the other 6.7, and one that took longer goes straight
                // on.
                const auto frameEnd = last + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / target));
                if (Clock::now() < frameEnd) std::this_thread::sleep_until(frameEnd);
            }
        }
    }
    if (options.screenshotPath && !options.screenshotFrame) {
        if (!host.screenshot(*options.screenshotPath, error)) {
            log << "scraprun: screenshot: " << error << "\n";
            // A failed screenshot turns a good result into 1 but does not hide an earlier code,
            // such as 3 from a failed frame.
            if (exitCode == 0) exitCode = 1;
        }
    }
    return exitCode;
}

}  // namespace app
