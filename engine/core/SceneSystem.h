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
    // The jobs for one build, content first, made now on the calling (main) thread.
    std::vector<PrepareJob> MakePrepareJobs() const {
        std::vector<PrepareJob> jobs;
        for (const auto* list : {&_content, &_derived})
            for (const Preparer& p : *list)
                if (PrepareJob job = p()) jobs.push_back(std::move(job));
        return jobs;
    }

private:
    std::vector<Maker> _makers;
    std::vector<Preparer> _content, _derived;
};

}  // namespace engine
