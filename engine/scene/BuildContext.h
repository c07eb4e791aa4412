#pragma once
// What building a scene may use, and all of it safe off the main thread: the component
// registry (read-only after start-up), the assets and templates (each locked inside), the
// preparers (read-only after start-up) and a log for this build alone. Never the App: its
// clock and devices belong to the main thread.

#include <iosfwd>

namespace engine {

class AssetLibrary;
class ComponentRegistry;
class SceneSystemFactory;
class TemplateLibrary;
struct App;

struct BuildContext {
    const ComponentRegistry& registry;
    AssetLibrary& assets;
    TemplateLibrary& templates;
    const SceneSystemFactory* systems = nullptr;  // its preparers; nullptr: none
    std::ostream* log = nullptr;                   // nullptr: messages are dropped

    // The app's own, for building on the main thread (run-time copies of templates).
    static BuildContext Of(const App& app);
};

}  // namespace engine
