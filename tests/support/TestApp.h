#pragma once
// A fresh headless game for one test: in-memory save store, null sound and drawing, every
// component registered, scenes from a folder of the test's choosing.

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include <glm/vec2.hpp>

#include "app/FrameRunner.h"
#include "app/GameStatics.h"
#include "app/Services.h"
#include "engine/core/Scene.h"
#include "engine/scene/SceneManager.h"

namespace test {

class TestApp {
public:
    // assetsDir empty: the game's own assets/ folder.
    explicit TestApp(const std::string& assetsDir = {});
    ~TestApp();

    app::Services& Services() { return *_services; }
    engine::App& App() { return _services->app; }
    engine::SceneManager& Scenes() { return *_services->scenes; }
    engine::Scene* Active() { return _services->scenes->Active(); }
    std::string Log() const { return _log.str(); }
    // Names of the scenes that went live, in order, as "Name@frame".
    const std::vector<std::string>& SceneHistory() const { return _history; }

    // Opens a scene by name now.
    engine::Scene& Open(const std::string& name);
    // An empty live scene for tests that build objects in code.
    engine::Scene& OpenEmpty(const std::string& name = "Test");
    // Runs frames of `dt` seconds; stops early (false) if a scene failed to load. Input given
    // between calls reaches the next frame as a player's would: key and pointer edges age
    // after each frame, not before it.
    bool RunFrames(int frames, double dt = 1.0 / 60.0);
    bool RunFrame(double dt = 1.0 / 60.0) { return _runner->RunFrame(dt); }
    bool RunSeconds(double seconds, double dt = 1.0 / 60.0);

    // Centre of a named UI object on screen; throws when it is not on screen.
    glm::vec2 ScreenPointOf(const std::string& objectPath);
    // Pointer down on the object's centre in one frame and up in the next: a tap.
    void Tap(const std::string& objectPath, int pointer = 0);

private:
    std::ostringstream _log;
    std::unique_ptr<app::Services> _services;
    std::unique_ptr<app::GameStatics> _statics;
    std::unique_ptr<app::FrameRunner> _runner;
    std::vector<std::string> _history;
};

// A folder under the system temp dir, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& Path() const { return _path; }
    // Writes `text` to Path()/relative, creating folders.
    void Write(const std::string& relative, const std::string& text) const;

private:
    std::filesystem::path _path;
};

}  // namespace test
