#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "game/progress/GameController.h"
#include "game/screens/SceneLoader.h"
#include "tests/support/TestApp.h"

using game::Scenes;
using game::SceneLoader;

namespace {

class SceneFlow : public ::testing::Test {
protected:
    std::string Current() { return app.Active() ? app.Active()->Name() : "(none)"; }
    test::TestApp app;
};

}  // namespace

TEST_F(SceneFlow, IntroOpensTheMenuThroughTheLoaderAtSixPointTwoFiveSeconds) {
    app.Open("Intro");
    app.App().time.timeScale = 0.0f;  // the intro sets it back to 1 itself
    // A second intro is activated while the clock is stopped. No frame has run yet, so the count
    // below still starts at 0.
    app.Scenes().Activate(app.Scenes().Build("Intro"));
    EXPECT_FLOAT_EQ(app.App().time.timeScale, 1.0f);
    app.RunFrames(374);
    EXPECT_EQ(Current(), "Intro");
    app.RunFrames(1);  // frame 375: 375/60 s = 6.25 s summed
    EXPECT_EQ(Current(), "Loader");
    app.RunFrames(3);
    EXPECT_EQ(Current(), "Menu");
    ASSERT_GE(app.SceneHistory().size(), 3u);
    // The last entry is the menu, so the one before it must be the loader, live since frame 375.
    EXPECT_EQ(app.SceneHistory()[app.SceneHistory().size() - 2], "Loader@375");
    EXPECT_EQ(app.App().platform->TargetFrameRate(), game::GameController::TargetFPS);
}

TEST_F(SceneFlow, TheLastLoadBeforeTheLoaderRunsWins) {
    app.Open("Menu");
    SceneLoader::Load(Scenes::Settings);
    SceneLoader::Load(Scenes::About);
    app.RunFrames(4);
    EXPECT_EQ(Current(), "About");
    EXPECT_FALSE(SceneLoader::HasPendingLoad());
    EXPECT_FLOAT_EQ(SceneLoader::GetProgress(), 1.0f);
}

TEST_F(SceneFlow, LoaderOpenedDirectlyWaitsForever) {
    EXPECT_FLOAT_EQ(SceneLoader::GetProgress(), 0.01f);
    app.Open("Loader");
    app.RunFrames(120);
    EXPECT_EQ(Current(), "Loader");
}

TEST_F(SceneFlow, AboutLeavesAfterItsTimeOrAtOnceOnAnyKey) {
    app.Open("About");
    app.RunSeconds(35.0);
    EXPECT_EQ(Current(), "About") << "35 s is not more than time";
    app.RunFrames(5);
    EXPECT_EQ(Current(), "Menu");

    app.Open("About");
    app.App().input->SetKey(engine::Key::Space, true);
    app.RunFrames(1);
    app.App().input->SetKey(engine::Key::Space, false);
    EXPECT_EQ(Current(), "Loader") << "a key held in the first frame is enough";

    // Pressed and let go between two frames, or a key the game maps to nothing.
    struct Case {
        const char* what;
        void (*press)(engine::Input&);
    };
    const Case cases[] = {
        {"a quick tap", [](engine::Input& i) { i.SetKey(engine::Key::Return, true); i.SetKey(engine::Key::Return, false); }},
        {"an unmapped key", [](engine::Input& i) { i.OtherKeyPressed(); }},
        {"a quick click", [](engine::Input& i) { i.PointerDown(0, {10, 10}); i.PointerUp(0, {10, 10}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app.Open("About");
        app.RunFrames(3);
        ASSERT_EQ(Current(), "About");
        c.press(*app.App().input);
        app.RunFrames(1);
        EXPECT_EQ(Current(), "Loader");
    }
}

TEST_F(SceneFlow, ReloadingTheCurrentLevelGoesThroughTheLoader) {
    app.Open("Menu");
    game::GameController::CurrentPlayingLevel = 3;
    game::GameController::ReLoadCurrentLevel();
    app.RunFrames(4);
    EXPECT_EQ(Current(), "Level3");

    game::GameController::CurrentPlayingLevel = 7;  // no such level: nothing happens
    game::GameController::ReLoadCurrentLevel();
    app.RunFrames(4);
    EXPECT_EQ(Current(), "Level3");
    // The level is static and outlives this test, so it is put back to 1.
    game::GameController::CurrentPlayingLevel = 1;
}

// Without threads (the browser) the loader's build runs at the end of a frame; the loading
// screen still shows first and the same level, prepared the same way, takes over.
TEST_F(SceneFlow, WithoutThreadsTheLoaderBuildsAtTheEndOfAFrame) {
    app.Scenes().SetThreads(false);
    app.Open("Menu");
    SceneLoader::Load(Scenes::Level1);
    app.RunFrames(4);
    EXPECT_EQ(Current(), "Level1");
    const std::vector<std::string>& history = app.SceneHistory();
    ASSERT_GE(history.size(), 2u);
    EXPECT_EQ(history[history.size() - 2].substr(0, 7), "Loader@");
    app.RunFrames(60);  // the first fixed steps settle the navigation mesh cut while loading
    EXPECT_EQ(app.Log().find("NavMeshSurface"), std::string::npos) << app.Log();
}
