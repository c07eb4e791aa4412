/*
 * Checks the order and number of behaviour steps that the main loop makes per frame. Small
 * behaviours append a short tag to a shared call log as each step runs, and the tests drive frames
 * of chosen length through the test app, then compare the log as one joined string or count single
 * tags. Warm-up calls are cleared from the log first, so that only the frames under test are
 * compared. Fixed steps are checked against scaled time, a pause and one very long frame.
 */
#include <gtest/gtest.h>

#include "tests/engine/core/Recorder.h"
#include "tests/support/TestApp.h"

namespace {

// Counts whole tags, not substrings, so "a.fixed" does not match a longer tag that contains it.
int CountOf(const test::CallLog& log, const std::string& what) {
    int n = 0;
    for (const auto& c : log.calls) n += c == what;
    return n;
}

// Behaviours with one step each, and one with none.
class FrameOnly final : public engine::Behaviour {
public:
    std::string_view TypeName() const override { return "FrameOnly"; }
    explicit FrameOnly(test::CallLog* log) : _log(log) {}
    void Frame() override { _log->calls.push_back("f.frame"); }

private:
    test::CallLog* _log;
};

class FixedOnly final : public engine::Behaviour {
public:
    std::string_view TypeName() const override { return "FixedOnly"; }
    explicit FixedOnly(test::CallLog* log) : _log(log) {}
    void FixedStep() override { _log->calls.push_back("x.fixed"); }

private:
    test::CallLog* _log;
};

class Bare final : public engine::Behaviour {
public:
    std::string_view TypeName() const override { return "Bare"; }
};

}  // namespace

// Behaviours without a step are left out of it; the others keep their order, also once one
// left out before them is gone, and a disabled one runs again once enabled.
TEST(Loop, EachStepCallsTheBehavioursThatHaveItInOrder) {
    test::TestApp app;
    engine::Scene& scene = app.OpenEmpty();
    test::CallLog log;
    app.App().time.fixedDeltaTime = 1.0f / 60.0f;
    engine::SceneObject& bare = scene.CreateObject("Bare");
    bare.AddComponent<Bare>();
    scene.CreateObject("F").AddComponent<FrameOnly>(&log);
    auto& r = scene.CreateObject("R").AddComponent<test::Recorder>(&log, "r");
    r.noteLate = true;
    auto& x = scene.CreateObject("X").AddComponent<FixedOnly>(&log);
    x.SetEnabled(false);
    app.RunFrames(3, 1.0 / 60.0);
    log.calls.clear();
    app.RunFrames(1, 1.0 / 60.0);
    EXPECT_EQ(log.Joined(), "r.fixed f.frame r.frame r.late");
    x.SetEnabled(true);
    scene.Destroy(bare);
    // Destruction takes effect at the end of a frame, so this frame is run and its log dropped;
    // the two after it run with Bare gone.
    app.RunFrames(1, 1.0 / 60.0);
    log.calls.clear();
    app.RunFrames(2, 1.0 / 60.0);
    EXPECT_EQ(log.Joined(), "r.fixed x.fixed f.frame r.frame r.late r.fixed x.fixed f.frame r.frame r.late");
}

TEST(Loop, FixedStepsFollowGameTimeAndStopWhenPaused) {
    test::TestApp app;
    engine::Scene& scene = app.OpenEmpty();
    test::CallLog log;
    scene.CreateObject("A").AddComponent<test::Recorder>(&log, "a");
    app.App().time.fixedDeltaTime = 0.02f;
    app.RunFrames(60, 1.0 / 60.0);  // one second
    // One second at 0.02 s a step gives 50 fixed steps over 60 frames, so some frames run none.
    EXPECT_EQ(CountOf(log, "a.fixed"), 50);
    EXPECT_EQ(CountOf(log, "a.frame"), 60);

    app.App().time.timeScale = 0.0f;
    log.calls.clear();
    app.RunFrames(30, 1.0 / 60.0);
    EXPECT_EQ(CountOf(log, "a.fixed"), 0);
    EXPECT_EQ(CountOf(log, "a.frame"), 30) << "frames go on while paused";
    EXPECT_FLOAT_EQ(app.App().time.deltaTime, 0.0f);
    EXPECT_GT(app.App().time.unscaledDeltaTime, 0.0f);
}

TEST(Loop, ALongFrameIsCappedInsteadOfSpiralling) {
    test::TestApp app;
    engine::Scene& scene = app.OpenEmpty();
    test::CallLog log;
    scene.CreateObject("A").AddComponent<test::Recorder>(&log, "a");
    engine::Time& t = app.App().time;
    t.fixedDeltaTime = 0.01f;
    t.maxFixedStepsPerFrame = 8;
    app.RunFrames(1, 5.0);  // a five-second hitch
    // Five seconds at 0.01 s would be 500 steps; the per-frame limit holds it to 8.
    EXPECT_EQ(CountOf(log, "a.fixed"), 8);
    EXPECT_NEAR(t.unscaledDeltaTime, t.maximumDeltaTime, 1e-6);
    log.calls.clear();
    app.RunFrames(1, 0.01);
    // A 0.01 s frame owes one step of its own; the second allows for a remainder carried over.
    EXPECT_LE(CountOf(log, "a.fixed"), 2) << "the backlog was dropped";
}
