/*
 * Advances the clocks, runs the due fixed steps, then the frame, rendering and destruction, and
 * handles pending scene changes last, after the final use of the scene pointer.
 */
#include "engine/scene/GameLoop.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/scene/SceneManager.h"

namespace engine {

bool GameLoop::RunFrame(double realSeconds) {
    Time& t = _app.time;
    const float dt = std::min(static_cast<float>(realSeconds), t.maximumDeltaTime);
    t.unscaledDeltaTime = dt;
    t.deltaTime = dt * t.timeScale;
    t.realtimeSinceStartup += realSeconds;
    t.unscaledTime += dt;
    t.time += t.deltaTime;

    t.inFrame = true;
    SceneManager& scenes = *_app.scenes;
    Scene* scene = scenes.Active();
    _stepsLastFrame = 0;
    if (scene) {
        scene->RunCreates();
        _accumulator += t.deltaTime;
        const double step = t.fixedDeltaTime;
        // The tiny tolerance keeps rounding from delaying a step that is due. With a step of 0.02
        // and 0.05 accumulated, two steps run and about 0.01 carries over.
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
        scene->RunRender();
        scene->FlushDestroyed();
    }
    ++t.frameCount;
    const bool ok = scenes.ProcessPending();
    t.inFrame = false;
    return ok;
}

}  // namespace engine
