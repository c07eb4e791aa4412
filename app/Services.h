#pragma once
// Everything a running game is made of, assembled in one place so the game, the tools and the
// tests build the same thing. Members are declared so that scenes end before the devices and
// libraries they use.

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/App.h"
#include "engine/ads/LocalAdProvider.h"
#include "engine/core/SceneSystem.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneFile.h"

namespace engine {
class AudioDevice;
class PrefsStore;
class Renderer;
class SceneManager;
class Window;
}  // namespace engine

namespace app {

struct ServiceOptions {
    std::string assetsDir;                 // empty: DefaultAssetsDir()
    std::optional<std::string> prefsPath;  // nullopt: in memory (tests)
    bool headless = true;                  // null sound and drawing
    bool window = false;                   // open a window with a GL renderer (needs !headless)
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
#ifdef __EMSCRIPTEN__
    bool gles = true;        // the browser's WebGL 2 is OpenGL ES 3.0
#else
    bool gles = false;       // OpenGL ES 3.0 instead of desktop GL
#endif
};

struct Services {
    Services();
    ~Services();

    engine::App app;
    engine::Input input;
    engine::Platform platform;
    std::unique_ptr<engine::PrefsStore> prefs;
    std::unique_ptr<engine::AudioDevice> audio;
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::Renderer> renderer;
    engine::ComponentRegistry registry;
    std::unique_ptr<engine::AssetLibrary> assets;
    std::unique_ptr<engine::TemplateLibrary> templates;
    engine::SceneSystemFactory systems;
    std::unique_ptr<engine::LocalAdProvider> ads;  // adverts outlive scene changes
    std::unique_ptr<engine::SceneManager> scenes;  // last: goes first
};

// The assets/ folder: SCRAPRUN_ASSETS, else the one the build was made from.
std::string DefaultAssetsDir();
// Where baked fonts, navigation meshes and synthesised sounds are kept between runs: $SCRAPRUN_CACHE, else $XDG_CACHE_HOME/scraprun,
// else ~/.cache/scraprun; empty (no cache) in the browser or with SCRAPRUN_CACHE=off.
std::string DefaultCacheDir();

// Builds the services. On failure (no display for a window) returns nullptr with the reason.
std::unique_ptr<Services> MakeServices(const ServiceOptions& options, std::ostream& log, std::string& error);

}  // namespace app
