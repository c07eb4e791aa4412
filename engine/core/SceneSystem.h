#pragma once
// Per-scene engine services (physics, sound, drawing, UI, cameras) that the loop calls at
// fixed points of the frame; see docs/frame_order.md.

#include <functional>
#include <iosfwd>
#include <memory>
#include <vector>

namespace engine {

class Scene;

class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    virtual void Activated() {}            // the scene became the live one
    virtual void FixedStep(float /*dt*/) {}  // after the behaviours' fixed steps
    virtual void BeforeFrame() {}          // before the behaviours' frame steps (pointer events)
    virtual void AfterFrame() {}           // after late frame steps (cameras, sound, effects)
    virtual void Render() {}
};

// Work on a freshly built scene before it goes live, run where the scene was built (the
// loader's worker for a background load). It sees only the scene and a log for this build.
using PrepareJob = std::function<void(Scene& scene, std::ostream& log)>;
// Called on the main thread when a build is asked for, so it may read settings; returns the
// job (or an empty one for nothing to do).
using Preparer = std::function<PrepareJob()>;
// Content preparers change what is switched on (scenery thinned by a setting); derived ones
// then compute from the result (the navigation mesh).
enum class PrepareStage { Content, Derived };

// Makes the systems each scene gets when it is attached to the app, in the order they run,
// and holds the preparers every built scene goes through. Filled at start-up, read-only after.
class SceneSystemFactory {
public:
    using Maker = std::function<std::unique_ptr<SceneSystem>(Scene&)>;
    void Add(Maker maker) { _makers.push_back(std::move(maker)); }
    const std::vector<Maker>& Makers() const { return _makers; }

    void AddPreparer(PrepareStage stage, Preparer preparer) {
        (stage == PrepareStage::Content ? _content : _derived).push_back(std::move(preparer));
    }
    // The jobs for one build, content first, made now on the calling (main) thread. The
    // derived ones only read the scene as the content ones left it (each its own part), so
    // they run side by side: the navigation mesh and the fonts are most of a level's load.
    std::vector<PrepareJob> MakePrepareJobs() const {
        std::vector<PrepareJob> jobs, derived;
        for (const Preparer& p : _content)
            if (PrepareJob job = p()) jobs.push_back(std::move(job));
        for (const Preparer& p : _derived)
            if (PrepareJob job = p()) derived.push_back(std::move(job));
        if (derived.size() == 1) jobs.push_back(std::move(derived.front()));
        else if (!derived.empty()) jobs.push_back(Concurrently(std::move(derived)));
        return jobs;
    }

private:
    // One job that runs `jobs` on threads of their own and waits for them all.
    static PrepareJob Concurrently(std::vector<PrepareJob> jobs);
    std::vector<Maker> _makers;
    std::vector<Preparer> _content, _derived;
};

}  // namespace engine
