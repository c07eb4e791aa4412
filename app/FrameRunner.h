#pragma once
// One frame of the game, in the order of docs/frame_order.md: clock, creation and fixed steps,
// the frame, drawing, destruction, the scene change, then the input edges age. The app, the
// tests' app and the benchmarks all run their frames through here; a browser's animation
// callback calls RunFrame once per frame.

namespace app {

struct Services;

class FrameRunner {
public:
    explicit FrameRunner(Services& services) : _s(services) {}
    FrameRunner(const FrameRunner&) = delete;
    FrameRunner& operator=(const FrameRunner&) = delete;

    // Runs one frame that took `realSeconds` of the app's clock; the frame's input has been
    // fed into Services::input before the call. False once a scene failed to load.
    bool RunFrame(double realSeconds);
    int StepsLastFrame() const { return _stepsLastFrame; }

private:
    void AdvanceClock(double realSeconds);
    void Update();
    void Draw();
    void ReturnStartScratch();

    Services& _s;
    double _accumulator = 0.0;
    int _stepsLastFrame = 0;
    const void* _scene = nullptr;  // the scene the frames below were counted in
    int _framesInScene = 0;
};

}  // namespace app
