/*
 * Starts, steps and ends one run of the game. Start() builds the services, binds the statics,
 * loads the script and opens the first scene, giving up with an exit code at the first failure.
 * Frame() checks the stop conditions, takes window events and lets the script feed input before it
 * runs the engine frame, so that frame sees the input gathered just before it. _over latches the
 * end of the run, and _exitCode carries the result to Finish().
 */
#include "app/Game.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <ostream>

#include "engine/core/Scene.h"
#include "engine/input/SdlInputPump.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiSystem.h"
#include "game/common/Enums.h"
#include "game/progress/GameController.h"

namespace app {

namespace {

// Builds each scene without activating it and carries on after a failure, so one run reports every
// broken scene. Returns 0 or 3, the exit code for a scene that failed to load.
int CheckScenes(Services& s, std::ostream& log) {
    int failures = 0;
    namespace fs = std::filesystem;
    const std::string dir = s.assets->Root() + "/scenes";
    std::vector<std::string> names;
    std::error_code ec;
    // The error_code overloads report a missing folder through ec instead of throwing; the loop
    // also ends on an error, so ec is tested again after it.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".json") names.push_back(it->path().stem().string());
    if (ec) {
        log << "FAILED " << dir << ": cannot list the scenes: " << ec.message() << "\n";
        return 3;
    }
    // Directory order is unspecified; sorting keeps the report the same from run to run.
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

Game::Game(Key, const Options& options, std::ostream& log) : _options(options), _log(log) {}

// Members die in reverse order of declaration, so _statics unbinds while _s still exists. Left to
// that order the scenes, owned by _s, would outlive the statics, hence the explicit reset.
Game::~Game() {
    // The scenes go before the statics they may still call.
    if (_s) _s->scenes.reset();
}

std::unique_ptr<Game> Game::Start(const Options& options, std::ostream& log, int& exitCode) {
    ServiceOptions so;
    so.assetsDir = options.assetsPath.value_or("");
    so.headless = options.headless || options.checkScenes;
    so.window = !so.headless;
    so.width = options.width;
    so.height = options.height;
    so.fullscreen = options.fullscreen;
    // With --check-scenes prefsPath stays unset, so the check is not pointed at the player's save
    // file.
    if (!options.checkScenes) so.prefsPath = options.prefsPath.value_or(engine::DefaultPrefsPath());

    // Key is private to Game, so outside code cannot name it, while make_unique can still reach
    // the public constructor.
    auto g = std::make_unique<Game>(Key{}, options, log);
    std::string error;
    g->_s = MakeServices(so, log, error);
    if (!g->_s) {
        log << "scraprun: cannot open a window: " << error << "; run with --headless, or under xvfb-run -a\n";
        exitCode = 2;
        return nullptr;
    }
    Services& s = *g->_s;
    if (options.checkScenes) {
        exitCode = CheckScenes(s, log);
        return nullptr;
    }

    // The statics must be bound before GameController is asked for the quality below and before
    // the first scene is built.
    g->_statics.emplace(s);
    s.platform.SetQualityLevel(static_cast<int>(game::GameController::GetCurrentQuality()));
    if (options.car) {
        auto car = engine::ParseEnum<game::Vehicles>(*options.car);
        if (!car) {
            log << "scraprun: --car: \"" << *options.car << "\" is not a car\n";
            exitCode = 2;
            return nullptr;
        }
        game::GameController::CurrentPlayingCar = static_cast<int>(*car);
    }
    if (options.scriptPath) {
        g->_script = Script::Load(*options.scriptPath, error);
        if (!g->_script) {
            log << error << "\n";
            exitCode = 2;
            return nullptr;
        }
    }

    engine::App& app = s.app;
    s.scenes->SetDeterministic(!s.window);
    // Installed before the first Activate(), so the hook is in place for the start scene too.
    s.scenes->onSceneActivated = [&app, &log, &s](engine::Scene& scene) {
        // Fold the save file's log now, between scenes, rather than as a hitch mid-level.
        s.prefs->Checkpoint();
        char line[160];
        // snprintf cuts the line to fit the buffer, so a long scene name cannot overrun it.
        std::snprintf(line, sizeof line, "scene %s t=%.3f", scene.Name().c_str(), app.time.time);
        log << line << std::endl;
    };
    try {
        s.scenes->Activate(s.scenes->Build(options.scene));
    } catch (const std::exception& e) {
        // Whatever the files hold, the start scene fails with a message, never an abort.
        log << e.what() << "\n";
        exitCode = 3;
        return nullptr;
    }

    Services* sp = &s;
    // The callbacks look up the active scene on each call, because a scene change replaces it
    // during the run.
    g->_host.uiPoint = [sp](const std::string& path, glm::vec2& out) {
        engine::Scene* scene = sp->scenes->Active();
        engine::UiSystem* ui = scene ? scene->GetSystem<engine::UiSystem>() : nullptr;
        return ui && ui->ScreenPointOf(path, out);
    };
    g->_host.screenshot = [sp](const std::string& path, std::string& err) {
        engine::RenderStatus st = sp->renderer->ScreenshotToPng(path);
        if (!st) err = st.Message();
        return static_cast<bool>(st);
    };
    if (s.window) g->_pump = std::make_unique<engine::SdlInputPump>();
    g->_runner.emplace(s);
    // Taken last, so the time spent loading does not count towards the first frame.
    g->_last = std::chrono::steady_clock::now();
    return g;
}

bool Game::Frame() {
    if (_over) return false;
    Services& s = *_s;
    engine::App& app = s.app;
    const Options& o = _options;
    // With --frames 3, frames run while _frame is 0, 1 and 2, and the fourth call stops here. The
    // 1e-9 below lets a sum of frame times that falls a rounding error short of --seconds count as
    // reached.
    const bool byFrames = o.frames && _frame >= *o.frames;
    if (byFrames || (o.seconds && app.time.unscaledTime + 1e-9 >= *o.seconds)) {
        _over = true;
        if (_script) CutShort(byFrames ? "--frames" : "--seconds");
        return false;
    }
    if (_pump) {
        const engine::PumpResult r = _pump->Pump(s.input, s.window->Size(), s.window->DrawableSize());
        if (r.quitRequested) {
            _over = true;
            return false;
        }
        if (r.toggleFullscreen) (void)s.window->SetFullscreen(!s.window->IsFullscreen());
        const glm::ivec2 size = s.window->DrawableSize();
        app.screenWidth = size.x;
        app.screenHeight = size.y;
    }
    if (_script) {
        if (!_script->Advance(app, _host)) {
            _log << _script->Error() << "\n";
            _exitCode = 1;
            _over = true;
            return false;
        }
        // Without --frames or --seconds the script's end is the run's end. This is tested before
        // RunFrame(), so input from a last step gets a frame only if a wait follows it.
        if (_script->Finished() && !o.frames && !o.seconds) {
            _over = true;
            return false;
        }
    }

    // Headless runs use the fixed --dt for repeatable results; with a window the measured time
    // since the previous frame replaces it.
    double dt = o.dt;
    if (s.window) {
        const auto now = std::chrono::steady_clock::now();
        dt = std::chrono::duration<double>(now - _last).count();
        _last = now;
    }
    const bool ok = _runner->RunFrame(dt);
    ++_frame;
    if (!ok) {
        _exitCode = 3;
        _over = true;
        return false;
    }
    // _frame has already been counted up, so --screenshot-frame 1 means the first frame drawn.
    if (o.screenshotPath && o.screenshotFrame && _frame == *o.screenshotFrame) {
        std::string error;
        if (!_host.screenshot(*o.screenshotPath, error)) _log << "scraprun: screenshot: " << error << "\n";
    }
    return true;
}

void Game::CutShort(const char* cause) {
    // Steps due by the last frame still run; any left after them were never reached.
    if (!_script->Advance(_s->app, _host)) _log << _script->Error() << "\n";
    else if (!_script->Finished()) _log << _script->CutShortMessage(cause) << "\n";
    if (!_script->Error().empty() || !_script->Finished()) _exitCode = 1;
}

int Game::Finish() {
    _over = true;
    const auto& shotFrame = _options.screenshotFrame;
    // An earlier failure keeps its own code. A clean run that ended after frame 30 with
    // --screenshot-frame 50 gets this message and exit code 1.
    if (shotFrame && _frame < *shotFrame && _exitCode == 0) {
        _log << "scraprun: screenshot: the run ended after frame " << _frame << ", before --screenshot-frame "
             << *shotFrame << "; no picture written\n";
        _exitCode = 1;
    }
    if (_options.screenshotPath && !_options.screenshotFrame) {
        std::string error;
        if (!_host.screenshot(*_options.screenshotPath, error)) {
            _log << "scraprun: screenshot: " << error << "\n";
            if (_exitCode == 0) _exitCode = 1;
        }
    }
    return _exitCode;
}

double Game::SecondsToNextFrame() const {
    if (!_s->window) return 0.0;
    const int target = _s->platform.TargetFrameRate();
    if (target <= 0) return 0.0;
    // _last is when the latest frame began, so the work done since then comes off the wait. At a
    // target of 60 a frame is due 16.7 ms after _last: with 5 ms used, 11.7 ms remain, and a late
    // frame gives 0.
    const auto due = _last + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                 std::chrono::duration<double>(1.0 / target));
    return std::max(0.0, std::chrono::duration<double>(due - std::chrono::steady_clock::now()).count());
}

}  // namespace app
