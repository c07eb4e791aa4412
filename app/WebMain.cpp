// The browser's entry: the same services as the desktop game, with the browser's animation
// callback running one frame at a time instead of a loop of our own.

#include <emscripten/emscripten.h>
#include <malloc.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include "app/Script.h"
#include "app/Services.h"
#include "engine/prefs/BrowserStorage.h"
#include "engine/core/Scene.h"
#include "engine/graphics/RenderSystem.h"
#include "engine/input/SdlInputPump.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/prefs/SaveExchange.h"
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

namespace {

// The page's size in CSS pixels; the canvas fills it at the device's pixel ratio.
EM_JS(int, PageWidth, (), { return window.innerWidth | 0; });
EM_JS(int, PageHeight, (), { return window.innerHeight | 0; });

class WebGame {
public:
    bool Start(std::ostream& log);
    void Frame();

    // Read-only views for the page and its tests.
    std::string UiPoint(const std::string& path) const;
    std::string Field(const std::string& target) const;
    engine::PrefsStore* Prefs() const { return _s ? _s->prefs.get() : nullptr; }
    app::Services* Services() const { return _s.get(); }

private:
    std::unique_ptr<app::Services> _s;
    std::unique_ptr<engine::SdlInputPump> _pump;
    std::unique_ptr<engine::GameLoop> _loop;
    double _last = 0.0;
    bool _failed = false;
};

bool WebGame::Start(std::ostream& log) {
    app::ServiceOptions so;
    so.assetsDir = "/assets";
    so.headless = false;
    so.window = true;
    so.gles = true;
    so.width = std::max(PageWidth(), 320);
    so.height = std::max(PageHeight(), 180);
    so.prefsPath = engine::BrowserSavePath();

    std::string error;
    _s = app::MakeServices(so, log, error);
    if (!_s) {
        log << "scraprun: cannot start: " << error << "\n";
        return false;
    }
    engine::KeepInBrowserStorage(*_s->prefs);
    engine::App& a = _s->app;
    game::GameController::UseServices(_s->prefs.get(), &_s->input, &_s->platform);
    game::SceneLoader::UseScenes(_s->scenes.get());
    game::AdPlacements::UseServices(_s->ads.get(), &_s->platform);
    _s->platform.SetQualityLevel(static_cast<int>(game::GameController::GetCurrentQuality()));

    _s->scenes->onSceneActivated = [this, &log](engine::Scene& scene) {
        _s->prefs->Checkpoint();
        char line[160];
        std::snprintf(line, sizeof line, "scene %s t=%.3f", scene.Name().c_str(), _s->app.time.time);
        log << line << std::endl;
    };
    try {
        _s->scenes->Activate(_s->scenes->Build("Intro"));
    } catch (const engine::SceneError& e) {
        log << e.what() << "\n";
        return false;
    }
    _pump = std::make_unique<engine::SdlInputPump>();
    _loop = std::make_unique<engine::GameLoop>(a);
    _last = emscripten_get_now();
    return true;
}

void WebGame::Frame() {
    if (_failed) return;
    engine::App& a = _s->app;
    _s->input.BeginFrame();
    _pump->Pump(_s->input, _s->window->Size(), _s->window->DrawableSize());
    const glm::ivec2 size = _s->window->DrawableSize();
    a.screenWidth = size.x;
    a.screenHeight = size.y;

    const double now = emscripten_get_now();
    // A tab in the background gets no frames; coming back must not replay the gap.
    const double dt = std::min((now - _last) / 1000.0, 0.25);
    _last = now;
    _s->renderer->BeginFrame(engine::RenderSystem::FrameSettingsFor(_s->scenes->Active(), _s->platform.QualityLevel()));
    const bool ok = _loop->RunFrame(dt);
    _s->renderer->EndFrame();
    if (!ok) {
        _failed = true;
        std::cerr << "scraprun: stopped: " << _s->scenes->Error() << std::endl;
    }
}

std::string WebGame::UiPoint(const std::string& path) const {
    engine::Scene* scene = _s->scenes->Active();
    engine::UiSystem* ui = scene ? scene->GetSystem<engine::UiSystem>() : nullptr;
    glm::vec2 p;
    if (!ui || !ui->ScreenPointOf(path, p)) return {};
    // Drawable pixels from the bottom-left to CSS pixels from the top-left.
    const glm::vec2 css(_s->window->Size());
    const glm::vec2 px(_s->window->DrawableSize());
    char text[64];
    std::snprintf(text, sizeof text, "%.1f %.1f", p.x * css.x / px.x, (px.y - p.y) * css.y / px.y);
    return text;
}

std::string WebGame::Field(const std::string& target) const {
    std::string out;
    return app::ReadField(_s->app, target, out) ? out : std::string();
}

// The browser calls back into the game through plain functions; this is the game they reach.
WebGame* gGame = nullptr;

const char* Keep(std::string text) {
    static std::string kept;
    kept = std::move(text);
    return kept.c_str();
}

}  // namespace

extern "C" {

// "x y" in CSS pixels of a UI object's centre, or "" when it is not on screen.
EMSCRIPTEN_KEEPALIVE const char* scraprun_ui_point(const char* path) {
    return Keep(gGame ? gGame->UiPoint(path) : std::string());
}
// A component field as the scripts read it ("Cars/Sedan#Vehicle.speed"), or "".
EMSCRIPTEN_KEEPALIVE const char* scraprun_field(const char* target) {
    return Keep(gGame ? gGame->Field(target) : std::string());
}
EMSCRIPTEN_KEEPALIVE int scraprun_saved_int(const char* key, int missing) {
    engine::PrefsStore* prefs = gGame ? gGame->Prefs() : nullptr;
    return prefs && prefs->HasKey(key) ? prefs->GetInt(key) : missing;
}
// The scene on screen, or "".
EMSCRIPTEN_KEEPALIVE const char* scraprun_scene() {
    app::Services* s = gGame ? gGame->Services() : nullptr;
    engine::Scene* scene = s ? s->scenes->Active() : nullptr;
    return Keep(scene ? scene->Name() : std::string());
}
// Folds the save's log into its file so the file alone is the whole save (export).
EMSCRIPTEN_KEEPALIVE int scraprun_prepare_export() {
    engine::PrefsStore* prefs = gGame ? gGame->Prefs() : nullptr;
    if (!prefs || !prefs->IsPersistent()) return 0;
    prefs->Checkpoint();
    return 1;
}

// The car the player drives, by name.
EMSCRIPTEN_KEEPALIVE const char* scraprun_car() {
    const int car = game::GameController::CurrentPlayingCar;
    return Keep(std::string(game::DescribeEnum(game::Vehicles{}).Name(car)));
}
EMSCRIPTEN_KEEPALIVE void scraprun_load_scene(const char* name) {
    if (app::Services* s = gGame ? gGame->Services() : nullptr) s->scenes->LoadScene(name);
}
EMSCRIPTEN_KEEPALIVE int scraprun_heap_used() { return static_cast<int>(mallinfo().uordblks); }

// "" when the file at `path` is a save the game can open (an import), else why not.
EMSCRIPTEN_KEEPALIVE const char* scraprun_check_save(const char* path) {
    const engine::SaveCheck check = engine::CheckSaveFile(path);
    return Keep(check.ok ? std::string() : check.reason);
}

}  // extern "C"

int main() {
    static WebGame game;
    if (!game.Start(std::cerr)) {
        std::cerr << "scraprun: stopped: the game could not start" << std::endl;
        return 1;
    }
    gGame = &game;
    emscripten_set_main_loop_arg([](void* g) { static_cast<WebGame*>(g)->Frame(); }, &game, 0, 1);
    return 0;
}
