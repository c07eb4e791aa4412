#pragma once
// Per-scene engine services (physics, sound, drawing, UI, cameras) that the loop calls at
// fixed points of the frame; see docs/frame_order.md.

#include <functional>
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

// Makes the systems each new scene gets, in the order they run.
class SceneSystemFactory {
public:
    using Maker = std::function<std::unique_ptr<SceneSystem>(Scene&)>;
    void Add(Maker maker) { _makers.push_back(std::move(maker)); }
    const std::vector<Maker>& Makers() const { return _makers; }

private:
    std::vector<Maker> _makers;
};

}  // namespace engine
