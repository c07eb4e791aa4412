#pragma once
// Scenes by name (assets/scenes/<Name>.json): load one replacing all loaded scenes at the end
// of the frame, or build one in the background and let it take over when ready. A background
// build sees only the build context (never the App); the scene is attached to the app, which
// makes its systems, on the main thread when it takes over.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <sstream>

#include "engine/core/App.h"
#include "engine/core/Scene.h"
#include "engine/scene/BuildContext.h"

namespace engine {

// A background load: progress 0..1, done once the scene has taken over.
class AsyncLoad {
public:
    ~AsyncLoad();
    float Progress() const { return _progress.load(); }
    bool IsDone() const { return _done.load(); }
    const std::string& SceneName() const { return _name; }

private:
    friend class SceneManager;
    std::string _name;
    std::atomic<float> _progress{0.0f};
    std::atomic<bool> _built{false};
    std::atomic<bool> _done{false};
    // Written by the worker before _built; read by the main thread after joining it.
    std::unique_ptr<Scene> _scene;
    std::string _error;
    std::ostringstream _log;  // the build's messages, passed on to the app's log at take-over
    std::vector<PrepareJob> _jobs;  // without workers: kept for the build at a frame's end
    std::thread _worker;
    int _framesWaited = 0;   // without workers: ends of frame passed since the request
};

class SceneManager {
public:
    SceneManager(App& app, std::string sceneDirectory);
    ~SceneManager();

    // Scene names are file names: letters, digits, '_' and '-', at most MaxSceneName long, so
    // no name reaches outside the scene folder or past a file system's limit.
    static constexpr std::size_t MaxSceneName = 100;
    static bool IsSceneName(std::string_view name);
    bool Exists(const std::string& name) const;
    // Parses, builds and prepares the scene now, on this thread; detached until Activate.
    // Throws SceneError.
    std::unique_ptr<Scene> Build(const std::string& name) const;

    // Replaces all loaded scenes with `name` at the end of this frame. The latest request wins.
    void LoadScene(const std::string& name);
    // Parses and builds `name` on a worker thread; the scene takes over at the end of the first
    // frame after it is ready.
    std::shared_ptr<const AsyncLoad> LoadSceneAsync(const std::string& name);

    Scene* Active() const { return _active.get(); }
    // Attaches `scene` (if it is not yet) and makes it the live one now (start-up and tests).
    void Activate(std::unique_ptr<Scene> scene);

    // End of frame: switches to a requested or ready scene. False once a scene failed to
    // load; Error() then holds the message (also written to the log).
    bool ProcessPending();
    bool Failed() const { return !_error.empty(); }
    const std::string& Error() const { return _error; }

    // Headless runs keep a fixed frame time, far faster than the wall clock; there the end of
    // each frame waits for background loads so a run takes the same frames every time.
    void SetDeterministic(bool on) { _deterministic = on; }
    // Off: a background load builds on the main thread at the end of the frame after the one
    // that asked for it, so the loading screen shows first (at once when deterministic). Off
    // by default only where there are no threads (a browser page without them).
    void SetThreads(bool on) { _threads = on; }

    // Called after each switch with the new scene (the app prints "scene <Name> t=<time>").
    std::function<void(Scene&)> onSceneActivated;

private:
    std::string PathOf(const std::string& name) const;
    std::string NoScene(const std::string& name) const;   // why Build refuses `name`
    void BuildAsync(AsyncLoad& op, const std::vector<PrepareJob>& jobs) const;
    std::unique_ptr<Scene> BuildWith(const std::string& name, const BuildContext& context,
                                     const std::vector<PrepareJob>& jobs) const;
    void Fail(const std::string& message);

    App& _app;
    const BuildContext _build;  // taken from the app at start-up; what workers may use
    std::string _directory;
    std::string _pendingSync;
    std::vector<std::shared_ptr<AsyncLoad>> _async;
    std::unique_ptr<Scene> _active;
    std::string _error;
    bool _deterministic = false;
    bool _threads = true;
};

}  // namespace engine
