#include "app/FrameRunner.h"

#include <algorithm>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/Services.h"
#include "engine/core/Scene.h"
#include "engine/graphics/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"

namespace app {

bool FrameRunner::RunFrame(double realSeconds) {
    engine::Time& t = _s.app.time;
    AdvanceClock(realSeconds);
    t.inFrame = true;
    Update();
    // Drawn before destruction and the scene change: what was submitted still exists.
    Draw();
    if (engine::Scene* scene = _s.scenes->Active()) scene->FlushDestroyed();
    ReturnStartScratch();
    ++t.frameCount;
    const bool ok = _s.scenes->ProcessPending();
    t.inFrame = false;
    // The frame has seen its key and pointer edges; input fed from now on belongs to the next.
    _s.input.BeginFrame();
    return ok;
}

void FrameRunner::ReturnStartScratch() {
    const engine::Scene* scene = _s.scenes->Active();
    if (scene != _scene) {
        _scene = scene;
        _framesInScene = 0;
    }
    ++_framesInScene;
#if defined(__GLIBC__)
    // A scene's first frames upload its meshes and textures and have the driver compile its
    // shaders: short-lived allocations by the tens of MB that the heap would otherwise keep
    // at their peak for the whole level; a few more passes catch what later first uses left.
    if (_framesInScene == 2 || _framesInScene == 60 || _framesInScene == 300) malloc_trim(0);
#endif
}

void FrameRunner::AdvanceClock(double realSeconds) {
    engine::Time& t = _s.app.time;
    const float dt = std::min(static_cast<float>(realSeconds), t.maximumDeltaTime);
    t.unscaledDeltaTime = dt;
    t.deltaTime = t.suspended ? 0.0f : dt * t.timeScale;
    t.realtimeSinceStartup += realSeconds;
    t.unscaledTime += dt;
    t.time += t.deltaTime;
}

void FrameRunner::Update() {
    engine::Time& t = _s.app.time;
    engine::Scene* scene = _s.scenes->Active();
    _stepsLastFrame = 0;
    if (!scene) return;
    scene->RunCreates();
    _accumulator += t.deltaTime;
    const double step = t.fixedDeltaTime;
    while (_accumulator + 1e-9 >= step && _stepsLastFrame < t.maxFixedStepsPerFrame) {
        t.inFixedStep = true;
        scene->RunCreates();
        scene->RunFixedStep();
        t.inFixedStep = false;
        t.fixedTime += step;
        _accumulator -= step;
        ++_stepsLastFrame;
    }
    // A frame too long for the cap drops the backlog rather than spiralling.
    if (_stepsLastFrame == t.maxFixedStepsPerFrame) _accumulator = std::min(_accumulator, step);
    scene->RunCreates();
    scene->RunFrame();
}

void FrameRunner::Draw() {
    engine::Scene* scene = _s.scenes->Active();
    engine::Renderer& renderer = *_s.renderer;
    renderer.BeginFrame(engine::RenderSystem::FrameSettingsFor(scene, _s.platform.QualityLevel()));
    if (scene) scene->RunRender();
    renderer.EndFrame();
}

}  // namespace app
