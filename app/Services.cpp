/*
 * Builds the set of objects a run works from and takes it apart again. MakeServices opens the
 * settings store, chooses renderer and sound device from the options, then sets up the asset
 * libraries and fills engine::App with plain pointers to them all. The App owns none of these, so
 * the Services object must outlive every user of its App. The scene manager is made last, from an
 * App that is otherwise filled in, and the destructor ends it first.
 */
#include "app/Services.h"

#include <cstdlib>
#include <ostream>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/EngineModules.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/OpenAlDevice.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Window.h"
#include "engine/scene/SceneManager.h"
#include "game/GameComponents.h"

#ifndef SCRAPRUN_ASSET_DIR
// A relative path, so without a build-time value the folder is looked up from the working
// directory.
#define SCRAPRUN_ASSET_DIR "assets"
#endif

namespace app {

Services::Services() = default;

Services::~Services() {
    // Scenes first: their components still talk to the devices below.
    scenes.reset();
    // The GL renderer was created on the window, so it has to go before it.
    renderer.reset();
    window.reset();
    audio.reset();
}

std::string DefaultAssetsDir() {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("SCRAPRUN_ASSETS"); env && *env) return env;
    return SCRAPRUN_ASSET_DIR;
}

std::string DefaultCacheDir() {
#ifdef __EMSCRIPTEN__
    return {};
#else
    // "off" returns an empty path at once, without trying the two fallbacks below.
    if (const char* env = std::getenv("SCRAPRUN_CACHE"); env && *env) return std::string(env) == "off" ? "" : env;
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) return std::string(xdg) + "/scraprun";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.cache/scraprun";
    return {};
#endif
}

std::unique_ptr<Services> MakeServices(const ServiceOptions& options, std::ostream& log, std::string& error) {
#if defined(__GLIBC__)
    // Before the driver's and our worker threads start: each thread that allocates would
    // otherwise get an arena of its own, and its touched pages stay resident.
    mallopt(M_ARENA_MAX, 2);
#endif
    auto s = std::make_unique<Services>();
    const std::string assetsDir = options.assetsDir.empty() ? DefaultAssetsDir() : options.assetsDir;

    s->prefs = options.prefsPath ? engine::PrefsStore::Open(*options.prefsPath, log) : engine::PrefsStore::InMemory();

    if (options.window && !options.headless) {
        // Held in a named local so that it spans the creation of both window and renderer.
        const engine::Platform::VideoHold video = engine::Platform::HoldDisplay(error);
        if (!video) return nullptr;
        engine::WindowDesc desc;
        desc.width = options.width;
        desc.height = options.height;
        desc.fullscreen = options.fullscreen;
        desc.gles = options.gles;
        engine::RenderStatus status = engine::Window::Create(desc, s->window);
        if (!status) {
            error = status.Message();
            return nullptr;
        }
        // Create fills a pointer of the concrete type, which moves into the base-class member only
        // after success.
        std::unique_ptr<engine::GlRenderer> gl;
        status = engine::GlRenderer::Create(*s->window, gl);
        if (!status) {
            error = status.Message();
            return nullptr;
        }
        s->renderer = std::move(gl);
    } else {
        auto null = std::make_unique<engine::NullRenderer>(glm::ivec2(options.width, options.height));
        // With neither headless nor window set, nothing is displayed but the renderer still asks
        // for the scene.
        null->SetWantsScene(!options.headless);
        s->renderer = std::move(null);
    }
    // Sound depends on headless alone, so a run without a window can still open a real device.
    if (options.headless) {
        s->audio = std::make_unique<engine::NullAudioDevice>();
    } else if (!engine::Platform::LikelyHasSoundOutput()) {
        log << "audio: no sound device found; continuing without sound" << std::endl;
        s->audio = std::make_unique<engine::NullAudioDevice>();
    } else {
        s->audio = engine::OpenAlDevice::Create();
    }

    s->assets = std::make_unique<engine::AssetLibrary>(assetsDir);
    s->templates = std::make_unique<engine::TemplateLibrary>(assetsDir + "/templates", s->registry);

    engine::App& app = s->app;
    // These addresses point into the heap-allocated Services, so they stay valid when the
    // unique_ptr is moved.
    app.input = &s->input;
    app.platform = &s->platform;
    app.prefs = s->prefs.get();
    app.audio = s->audio.get();
    app.renderer = s->renderer.get();
    app.registry = &s->registry;
    app.assets = s->assets.get();
    app.templates = s->templates.get();
    app.systems = &s->systems;
    // The caller's stream must outlive the services.
    app.log = &log;
    app.headless = options.headless;
    // Taken from the renderer, since a window's drawable size can differ from the size requested.
    const glm::ivec2 size = s->renderer->DrawableSize();
    app.screenWidth = size.x;
    app.screenHeight = size.y;

    // Our own advert provider: an overlay with a countdown in a window, rewards on their own
    // headless so scripted runs and tests get them too.
    s->ads = std::make_unique<engine::LocalAdProvider>(engine::LocalAdSettings{.overlay = !options.headless});
    RegisterEngineModules(*s);
    game::RegisterGameComponents(s->registry);
    game::AddGamePreparers(s->systems);

    // The constructor receives app before app.scenes is set on the next line.
    s->scenes = std::make_unique<engine::SceneManager>(app, assetsDir + "/scenes");
    app.scenes = s->scenes.get();
    return s;
}

}  // namespace app
