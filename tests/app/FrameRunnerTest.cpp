// The frame as the game, the tests and the benchmarks run it: what a frame draws still exists
// when it is drawn, and input fed between frames is seen by exactly the next one.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/input/Input.h"
#include "tests/support/StubRenderer.h"
#include "tests/support/TestApp.h"

namespace {

// Draws nothing; tells the test when a frame is presented.
class PresentProbe final : public test::StubRenderer {
public:
    std::function<void()> onPresent;

    void EndFrame() override {
        if (onPresent) onPresent();
    }
};

// Writes down, per frame, the key and pointer edges the frame saw.
class EdgeWatcher final : public engine::Behaviour {
public:
    std::string_view TypeName() const override { return "EdgeWatcher"; }
    void Frame() override {
        const engine::Input& in = *GetApp().input;
        std::string seen;
        if (in.GetKeyDown(engine::Key::Space)) seen += "keyDown ";
        if (in.GetKeyUp(engine::Key::Space)) seen += "keyUp ";
        for (const engine::Pointer& p : in.Pointers()) {
            if (p.pressed) seen += "pressed ";
            if (p.released) seen += "released ";
        }
        frames.push_back(seen);
    }
    std::vector<std::string> frames;
};

class FrameRunnerTest : public ::testing::Test {
protected:
    FrameRunnerTest() {
        dir.Write("scenes/Old.json", R"({"objects":[{"name":"Thing"}]})");
        dir.Write("scenes/New.json", R"({"objects":[]})");
    }
    test::TempDir dir;
    test::TestApp app{dir.Path().string()};
};

TEST_F(FrameRunnerTest, PresentsBeforeDestructionAndTheSceneChange) {
    auto probe = std::make_unique<PresentProbe>();
    PresentProbe& p = *probe;
    app.Services().renderer = std::move(probe);
    app.App().renderer = &p;

    engine::Scene& old = app.Open("Old");
    engine::SceneObject* thing = old.Find("Thing");
    ASSERT_NE(thing, nullptr);
    const engine::ObjectId id = thing->Id();
    old.Destroy(*thing);
    app.Scenes().LoadScene("New");

    std::string presentedIn;
    bool thingAliveAtPresent = false;
    p.onPresent = [&] {
        presentedIn = app.Active()->Name();
        thingAliveAtPresent = app.Active()->IsAlive(id);
    };
    ASSERT_TRUE(app.RunFrame());
    EXPECT_EQ(presentedIn, "Old");
    EXPECT_TRUE(thingAliveAtPresent) << "an object destroyed this frame was gone before the frame was drawn";
    EXPECT_EQ(app.Active()->Name(), "New");
}

TEST_F(FrameRunnerTest, InputFedBetweenFramesIsSeenByTheNextFrameOnly) {
    engine::Scene& scene = app.OpenEmpty();
    auto& watcher = scene.CreateObject("Watcher").AddComponent<EdgeWatcher>();
    ASSERT_TRUE(app.RunFrame());  // creation step

    engine::Input& in = app.Services().input;
    in.SetKey(engine::Key::Space, true);
    in.PointerDown(0, {100.0f, 100.0f});
    ASSERT_TRUE(app.RunFrames(2));
    in.SetKey(engine::Key::Space, false);
    in.PointerUp(0, {100.0f, 100.0f});
    ASSERT_TRUE(app.RunFrames(2));

    const std::vector<std::string> expected = {"", "keyDown pressed ", "", "keyUp released ", ""};
    EXPECT_EQ(watcher.frames, expected);
}

}  // namespace
