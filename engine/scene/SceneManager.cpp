/*
 * Takes scenes from a name to a file, to a built tree, to the live scene. LoadScene and
 * LoadSceneAsync record requests, and ProcessPending carries them out at the end of a frame, the
 * immediate one first. Both kinds build through BuildWith and go live through Activate. A
 * background build touches only its AsyncLoad and the build context until the main thread has
 * joined it. The first failure is kept, and from then on ProcessPending returns false.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <filesystem>
#include <ostream>

#include "engine/scene/SceneBuilder.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneFile.h"

namespace engine {

namespace {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
// A browser page without cross-origin isolation gets no threads: background loads are built
// on the main thread, one frame late, so the loading screen has reached the screen first.
constexpr bool HasWorkers = false;
#else
constexpr bool HasWorkers = true;
#endif
}  // namespace

// Destroying a std::thread that is still joinable ends the program. Joining in the body also keeps
// the members the worker writes to alive until it has finished.
AsyncLoad::~AsyncLoad() {
    if (_worker.joinable()) _worker.join();
}

SceneManager::SceneManager(App& app, std::string sceneDirectory)
    : _app(app), _build(BuildContext::Of(app)), _directory(std::move(sceneDirectory)), _threads(HasWorkers) {}

SceneManager::~SceneManager() {
    // The workers use this manager through a raw pointer, so they must end before its members go,
    // even if a caller still holds the AsyncLoad.
    for (auto& op : _async)
        if (op->_worker.joinable()) op->_worker.join();
    _active.reset();
}

std::string SceneManager::PathOf(const std::string& name) const { return _directory + "/" + name + ".json"; }

std::string SceneManager::NoScene(const std::string& name) const {
    if (IsSceneName(name)) return PathOf(name) + ": no scene named \"" + name + "\"";
    const std::string shown = name.size() > 40 ? name.substr(0, 40) + "..." : name;
    return "\"" + shown + "\" is not a scene name (letters, digits, _ and -, at most " +
           std::to_string(MaxSceneName) + ")";
}

bool SceneManager::IsSceneName(std::string_view name) {
    if (name.empty() || name.size() > MaxSceneName) return false;
    // Spelled-out ranges give the same answer whatever the locale, unlike isalnum.
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

bool SceneManager::Exists(const std::string& name) const {
    if (!IsSceneName(name)) return false;
    // With the error code, a file system error counts as "does not exist" and does not throw.
    std::error_code ec;
    return std::filesystem::is_regular_file(PathOf(name), ec);
}

std::unique_ptr<Scene> SceneManager::BuildWith(const std::string& name, const BuildContext& context,
                                              const std::vector<PrepareJob>& jobs) const {
    if (!Exists(name)) throw SceneError(NoScene(name));
    SceneDef def = LoadSceneFile(PathOf(name), name, context.registry, context.templates);
    SceneBuilder builder(context);
    std::unique_ptr<Scene> scene = builder.Build(def);
    builder.Prepare(*scene, jobs);
    return scene;
}

std::unique_ptr<Scene> SceneManager::Build(const std::string& name) const {
    const std::vector<PrepareJob> jobs = _build.systems ? _build.systems->MakePrepareJobs() : std::vector<PrepareJob>{};
    return BuildWith(name, _build, jobs);
}

// A second request in the same frame overwrites the first. An empty string stands for no request.
void SceneManager::LoadScene(const std::string& name) { _pendingSync = name; }

std::shared_ptr<const AsyncLoad> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncLoad>();
    op->_name = name;
    AsyncLoad* raw = op.get();
    // Made here, on the main thread: preparers may read settings while making their jobs.
    std::vector<PrepareJob> jobs = _build.systems ? _build.systems->MakePrepareJobs() : std::vector<PrepareJob>{};
    // The thread gets a raw pointer because _async owns the load until it is joined. A shared
    // pointer held by the worker could become the last one and make the thread join itself.
    if (_threads) op->_worker = std::thread([this, raw, jobs = std::move(jobs)] { BuildAsync(*raw, jobs); });
    else raw->_jobs = std::move(jobs);
    _async.push_back(op);
    return op;
}

void SceneManager::BuildAsync(AsyncLoad& op, const std::vector<PrepareJob>& jobs) const {
    BuildContext context = _build;
    // Messages go to the load's own stream, so the worker never writes to the app's log while the
    // main thread uses it.
    context.log = &op._log;
    try {
        op._progress = 0.1f;
        op._scene = BuildWith(op._name, context, jobs);
        op._progress = 0.9f;
    } catch (const std::exception& e) {
        op._error = e.what();
    }
    // Set last and after a failure too, so that ProcessPending collects the error as it would a
    // scene.
    op._built = true;
}

void SceneManager::Activate(std::unique_ptr<Scene> scene) {
    // The old scene goes first: its objects and systems end before the new one starts.
    _active.reset();
    _active = std::move(scene);
    _active->Attach(_app);
    _active->Activate();
    if (onSceneActivated) onSceneActivated(*_active);
}

void SceneManager::Fail(const std::string& message) {
    // Error() keeps the first failure, while the log gets each one.
    if (_error.empty()) _error = message;
    if (_app.log) *_app.log << message << std::endl;
}

bool SceneManager::ProcessPending() {
    if (!_pendingSync.empty()) {
        // Cleared before the build, so a failed request is not repeated and a LoadScene made
        // during activation waits for the next call.
        const std::string name = std::exchange(_pendingSync, {});
        try {
            Activate(Build(name));
        } catch (const std::exception& e) {
            Fail(e.what());
            return false;
        }
    }
    for (size_t i = 0; i < _async.size(); ++i) {
        std::shared_ptr<AsyncLoad> op = _async[i];
        // Without threads the build runs here, at the end of a frame after the loading screen showed.
        if (!op->_worker.joinable() && !op->_built && (_deterministic || op->_framesWaited++ > 0))
            BuildAsync(*op, std::exchange(op->_jobs, {}));
        if (!op->_built && !_deterministic) continue;
        // A deterministic run may wait here for an unfinished build.
        if (op->_worker.joinable()) op->_worker.join();
        _async.erase(_async.begin() + static_cast<std::ptrdiff_t>(i));
        // At index 0 this wraps around and the loop's ++i brings it back to 0, which is well
        // defined for unsigned types. The local op keeps the load alive after the erase.
        --i;
        // Written before the error check, so a failed build's messages still appear.
        if (_app.log && op->_log.tellp() > 0) *_app.log << op->_log.str() << std::flush;
        if (!op->_error.empty()) {
            Fail(op->_error);
            return false;
        }
        // If several loads are ready, each goes live in turn and the last one stays.
        Activate(std::move(op->_scene));
        op->_progress = 1.0f;
        op->_done = true;
    }
    return !Failed();
}

}  // namespace engine
