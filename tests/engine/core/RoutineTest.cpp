/*
 * Checks when a routine resumes and what ends it. The routine writes the frame number at each
 * stage, so the entries show in which frame each wait finished. A behaviour must own the routine,
 * and its object's state decides whether the routine goes on.
 */
#include <gtest/gtest.h>

#include "engine/core/Routine.h"
#include "tests/engine/core/Recorder.h"
#include "tests/support/TestApp.h"

namespace {

// Takes a reference and a pointer, which must stay valid across the waits. The pointer is read
// anew after each resume, giving the current frame and not the starting one.
engine::Routine Steps(std::vector<std::string>& out, uint64_t* frame) {
    out.push_back("start@" + std::to_string(*frame));
    co_await engine::NextFrame{};
    out.push_back("next@" + std::to_string(*frame));
    co_await engine::WaitSeconds{0.1f};
    out.push_back("after0.1@" + std::to_string(*frame));
}

class Host : public engine::Behaviour {
public:
    static constexpr std::string_view StaticTypeName = "Host";
    std::string_view TypeName() const override { return StaticTypeName; }
};

}  // namespace

TEST(Routines, RunToTheFirstWaitThenResumeFrameByFrame) {
    test::TestApp app;
    engine::Scene& scene = app.OpenEmpty();
    auto& host = scene.CreateObject("H").AddComponent<Host>();
    std::vector<std::string> out;
    host.StartRoutine(Steps(out, &app.App().time.frameCount));
    // The first part has already run when StartRoutine returns, before any frame.
    ASSERT_EQ(out, std::vector<std::string>{"start@0"});
    app.RunFrames(1, 0.05);
    // The counter still reads 0 during the first frame's resume.
    EXPECT_EQ(out.back(), "next@0");
    app.RunFrames(1, 0.05);  // 0.05 s of the 0.1 s wait
    EXPECT_EQ(out.size(), 2u);
    app.RunFrames(1, 0.05);
    // The wait began in frame 0, whose own time does not count: frames 1 and 2 add 0.05 s each and
    // reach 0.1 s in frame 2.
    EXPECT_EQ(out.back(), "after0.1@2");
}

TEST(Routines, StopWithTheirObject) {
    test::TestApp app;
    engine::Scene& scene = app.OpenEmpty();
    engine::SceneObject& o = scene.CreateObject("H");
    auto& host = o.AddComponent<Host>();
    std::vector<std::string> out;
    host.StartRoutine(Steps(out, &app.App().time.frameCount));
    o.SetActive(false);
    app.RunFrames(3, 0.05);
    EXPECT_EQ(out.size(), 1u) << "a deactivated owner ends its routines";

    o.SetActive(true);
    host.StartRoutine(Steps(out, &app.App().time.frameCount));
    scene.Destroy(o);
    app.RunFrames(3, 0.05);
    // The restart adds a second "start" entry, and destroying the owner keeps any later one from
    // appearing.
    EXPECT_EQ(out.size(), 2u);
}
