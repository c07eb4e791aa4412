#pragma once
// One frame of the app: fixed physics steps from an accumulator, then the frame, drawing,
// destruction and scene changes. docs/frame_order.md describes the order.

#include "engine/core/App.h"

namespace engine {

class GameLoop {
public:
    explicit GameLoop(App& app) : _app(app) {}
    // Runs one frame that took `realSeconds` of the app's clock. False once a scene failed to load.
    bool RunFrame(double realSeconds);
    int StepsLastFrame() const { return _stepsLastFrame; }

private:
    App& _app;
    double _accumulator = 0.0;
    int _stepsLastFrame = 0;
};

}  // namespace engine
