// The browser's entry: the same services as the desktop game, with the browser's animation
// callback running one frame at a time instead of a loop of our own.

#include <emscripten/emscripten.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include "app/Game.h"
#include "app/Script.h"
#include "app/Services.h"
#include "engine/core/Scene.h"
#include "engine/prefs/BrowserStorage.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/prefs/SaveExchange.h"
#include "engine/render/Window.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiSystem.h"
#include "game/common/Enums.h"
#include "game/progress/GameController.h"

namespace {

// The page's size in CSS pixels; the canvas fills it at the device's pixel ratio.
EM_JS(int, PageWidth, (), { return window.innerWidth | 0; });
EM_JS(int, PageHeight, (), { return window.innerHeight | 0; });
// The screen's safe-area insets in device pixels, as the page measured them (web/shell.js).
EM_JS(void, ReadSafeInsets, (float* out), {
    var s = Module.safeInsets || [0, 0, 0, 0];
    for (var i = 0; i < 4; ++i) HEAPF32[(out >> 2) + i] = s[i];
});

// The game as the page sees it: read-only views for the page and its tests.
class WebGame {
public:
    explicit WebGame(std::unique_ptr<app::Game> game) : _game(std::move(game)) {}
    void Frame();
    app::Services& Services() const { return _game->GetServices(); }
    std::string UiPoint(const std::string& path) const;
    std::string Field(const std::string& target) const;

private:
    std::unique_ptr<app::Game> _game;
    bool _over = false;
};

void WebGame::Frame() {
    if (_over) return;
    float insets[4];
    ReadSafeInsets(insets);
    Services().app.safeArea = {insets[0], insets[1], insets[2], insets[3]};
    if (_game->Frame()) return;
    // A page has nowhere to exit to: the last frame stays up with the reason on the page.
    _over = true;
    emscripten_cancel_main_loop();
    std::cerr << "scraprun: stopped: " << (Services().scenes->Failed() ? Services().scenes->Error() : "the game ended")
              << std::endl;
}

std::string WebGame::UiPoint(const std::string& path) const {
    app::Services& s = Services();
    engine::Scene* scene = s.scenes->Active();
    engine::UiSystem* ui = scene ? scene->GetSystem<engine::UiSystem>() : nullptr;
    glm::vec2 p;
    if (!ui || !ui->ScreenPointOf(path, p)) return {};
    // Drawable pixels from the bottom-left to CSS pixels from the top-left.
    const glm::vec2 css(s.window->Size());
    const glm::vec2 px(s.window->DrawableSize());
    char text[64];
    std::snprintf(text, sizeof text, "%.1f %.1f", p.x * css.x / px.x, (px.y - p.y) * css.y / px.y);
    return text;
}

std::string WebGame::Field(const std::string& target) const {
    std::string out;
    return app::ReadField(Services().app, target, out) ? out : std::string();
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
    engine::PrefsStore* prefs = gGame ? gGame->Services().prefs.get() : nullptr;
    return prefs && prefs->HasKey(key) ? prefs->GetInt(key) : missing;
}
// The scene on screen, or "".
EMSCRIPTEN_KEEPALIVE const char* scraprun_scene() {
    engine::Scene* scene = gGame ? gGame->Services().scenes->Active() : nullptr;
    return Keep(scene ? scene->Name() : std::string());
}
// Folds the save's log into its file so the file alone is the whole save (export).
EMSCRIPTEN_KEEPALIVE int scraprun_prepare_export() {
    engine::PrefsStore* prefs = gGame ? gGame->Services().prefs.get() : nullptr;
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
    if (gGame) gGame->Services().scenes->LoadScene(name);
}
EMSCRIPTEN_KEEPALIVE int scraprun_heap_used() { return static_cast<int>(mallinfo().uordblks); }

// "" when the file at `path` is a save the game can open (an import), else why not.
EMSCRIPTEN_KEEPALIVE const char* scraprun_check_save(const char* path) {
    const engine::SaveCheck check = engine::CheckSaveFile(path);
    return Keep(check.ok ? std::string() : check.reason);
}

}  // extern "C"

int main() {
    app::Options options;
    options.scene = "Intro";
    options.prefsPath = engine::BrowserSavePath();
    options.assetsPath = "/assets";   // where the page's data file unpacks
    options.width = std::max(PageWidth(), 320);
    options.height = std::max(PageHeight(), 180);
    int exitCode = 0;
    std::unique_ptr<app::Game> game = app::Game::Start(options, std::cerr, exitCode);
    if (!game) {
        std::cerr << "scraprun: stopped: the game could not start (" << exitCode << ")" << std::endl;
        return exitCode;
    }
    engine::KeepInBrowserStorage(*game->GetServices().prefs);
    static WebGame web(std::move(game));
    gGame = &web;
    // The browser's animation callback runs the frames; main() returns into the page.
    emscripten_set_main_loop_arg([](void* w) { static_cast<WebGame*>(w)->Frame(); }, &web, 0, 0);
    return 0;
}
