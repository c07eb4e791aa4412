#pragma once
// The services of one running app, handed to every live scene. Owned by main() or by a test.
// Main thread only, and never copied: a scene built on a worker sees a BuildContext instead.

#include <iosfwd>
#include <memory>
#include <string>

#include "engine/core/Time.h"

namespace engine {

class Input;
class Platform;
class PrefsStore;
class AudioDevice;
class Renderer;
class SceneManager;
class ComponentRegistry;
class AssetLibrary;
class TemplateLibrary;
class SceneSystemFactory;

struct App {
    App() = default;
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    Time time;
    Input* input = nullptr;
    Platform* platform = nullptr;
    PrefsStore* prefs = nullptr;
    AudioDevice* audio = nullptr;
    Renderer* renderer = nullptr;
    SceneManager* scenes = nullptr;
    const ComponentRegistry* registry = nullptr;
    AssetLibrary* assets = nullptr;
    TemplateLibrary* templates = nullptr;
    const SceneSystemFactory* systems = nullptr;  // what each new scene gets (physics, ...)
    std::ostream* log = nullptr;                   // engine messages; stderr in the game
    bool headless = false;
    int screenWidth = 1280;   // pixels of the drawable area
    int screenHeight = 720;
    // Pixels at each edge of the drawable area that notches and rounded corners may hide; the
    // platform sets them where it knows them, and UI marked safeArea keeps out of them.
    struct Insets {
        float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
    } safeArea;
};

}  // namespace engine
