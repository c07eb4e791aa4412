#include "engine/ui/UiImage.h"
#include "game/level/EndLevelAnimation.h"
#include "game/level/LevelEnd.h"
#include "tests/game/level/LevelFixture.h"

using game::EndLevelAnimation;
using game::GameController;
using game::LevelEnd;

namespace {

class Finish : public test::LevelTest {
protected:
    // The car at the start, the finish arch 40 m up the road wired to the end screen as a level
    // scene does it, and `level` as the level being played with it open and not yet finished.
    void Open(int level) {
        GameController::CurrentPlayingLevel = level;
        Prefs().SetInt(GameController::LevelValueKey, level);
        OpenLevel(std::string(test::CarAndCrate) + R"(,
            {"template": "level/Finish", "name": "Finish", "position": [0, 0, 40],
             "set": {"#LevelEnd": {"endScreenCanvas": "/EndScreen"}}},
            {"template": "ui/EndScreen", "name": "EndScreen"})");
        app.RunSeconds(0.5);
    }
    LevelEnd& Line() { return Get<LevelEnd>("Finish"); }
    engine::SceneObject& Screen() { return Find("EndScreen"); }
    EndLevelAnimation& Animation() { return Get<EndLevelAnimation>("EndScreen/Picture"); }
    // Runs quarter-second frames: they add up exactly, so 40 of them make AnimationTime.
    void Quarters(int n) { app.RunFrames(n, 0.25); }
    std::string Current() { return app.Active()->Name(); }
};

TEST_F(Finish, TheCarRecordsTheLevelAndShowsTheEndScreenOnceOnly) {
    Open(2);
    ASSERT_FALSE(Screen().ActiveSelf()) << "the end screen waits, inactive";
    Teleport("Car", {0, 1.2, 40});
    app.RunFrames(3);
    EXPECT_TRUE(Line().Finished());
    EXPECT_TRUE(Screen().ActiveSelf());
    EXPECT_EQ(GameController::GetCurrentLevel(), 3);
    EXPECT_GT(Prefs().GetInt("Pickup"), 0) << "level 2 opens the Pickup";

    // Back out and in again, with the progress rolled back and the screen hidden: a second
    // entry would record and show again.
    Prefs().SetInt(GameController::LevelValueKey, 2);
    Screen().SetActive(false);
    Teleport("Car", {0, 1.2, 10});
    app.RunFrames(3);
    Teleport("Car", {0, 1.2, 40});
    app.RunFrames(3);
    Line().OnTriggerEnter(CarCollider());  // and a second tagged collider at once
    EXPECT_EQ(GameController::GetCurrentLevel(), 2);
    EXPECT_FALSE(Screen().ActiveSelf());
}

TEST_F(Finish, UntaggedCollidersDoNothing) {
    Open(1);
    Teleport("Crate", {0, 1, 40});
    app.RunFrames(3);
    engine::SceneObject& bullet = app.Active()->CreateObject("Bullet");
    bullet.SetTag("Enemy");
    Line().OnTriggerEnter(bullet.AddComponent<engine::SphereCollider>());

    EXPECT_FALSE(Line().Finished());
    EXPECT_FALSE(Screen().ActiveSelf());
    EXPECT_EQ(GameController::GetCurrentLevel(), 1);
    EXPECT_EQ(Prefs().GetInt("Sedan"), 0);

    Line().OnTriggerEnter(CarCollider());  // the finish still works after them
    EXPECT_TRUE(Line().Finished());
}

struct Leaving {
    int level;
    const char* scene;
    int levelAfter;
};

class FinishLeaves : public Finish, public ::testing::WithParamInterface<Leaving> {};

TEST_P(FinishLeaves, AfterMoreThanTheAnimationTimeTheEndScreenLoadsTheNextScene) {
    const Leaving c = GetParam();
    Open(c.level);
    Line().OnTriggerEnter(CarCollider());
    Quarters(40);  // 10 s: not yet more than AnimationTime
    EXPECT_EQ(Current(), "TestLevel");
    EXPECT_EQ(GameController::CurrentPlayingLevel, c.level);
    Quarters(1);
    EXPECT_EQ(GameController::CurrentPlayingLevel, c.levelAfter) << "raised with the request, before the garage opens";
    app.RunFrames(4);
    EXPECT_EQ(Current(), c.scene);
    ASSERT_GE(app.SceneHistory().size(), 2u);
    EXPECT_EQ(app.SceneHistory()[app.SceneHistory().size() - 2].rfind("Loader@", 0), 0u) << "by way of the loader";
    EXPECT_EQ(GameController::CurrentPlayingLevel, c.levelAfter);
}

INSTANTIATE_TEST_SUITE_P(Levels, FinishLeaves,
                         ::testing::Values(Leaving{1, "Garage", 2}, Leaving{2, "Garage", 3},
                                           Leaving{3, "Garage", 4}, Leaving{4, "About", 4}));

TEST_F(Finish, TheEndScreenShowsThePictureOfTheFinishedLevel) {
    for (int level = 1; level <= 4; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        Open(level);
        Line().OnTriggerEnter(CarCollider());
        app.RunFrames(1);
        const auto& sprites = Animation().levelSprites;
        ASSERT_EQ(sprites.size(), 4u);
        EXPECT_EQ(Get<engine::UiImage>("EndScreen/Picture").sprite, sprites[level - 1]);
    }
    // Level 3's entry is a picture of its own, not the one the image started with.
    EXPECT_NE(Animation().levelSprites[2], Animation().levelSprites[0]);
}

TEST_F(Finish, APictureListTooShortForTheLevelLeavesTheImageAsItWas) {
    GameController::CurrentPlayingLevel = 4;
    auto scene = BuildLevel(R"({"template": "ui/EndScreen", "name": "EndScreen"})");
    auto* animation = scene->Find("EndScreen/Picture")->GetComponent<EndLevelAnimation>();
    animation->levelSprites.resize(2);
    const auto before = scene->Find("EndScreen/Picture")->GetComponent<engine::UiImage>()->sprite;
    scene->Find("EndScreen")->SetActive(true);
    Start(std::move(scene));
    EXPECT_EQ(Get<engine::UiImage>("EndScreen/Picture").sprite, before);
}

TEST_F(Finish, TheEndScreenCountStandsStillWhilePaused) {
    Open(2);
    Line().OnTriggerEnter(CarCollider());
    Quarters(20);
    EXPECT_FLOAT_EQ(Animation().Timer(), 5.0f);
    app.App().time.timeScale = 0.0f;
    Quarters(200);
    EXPECT_FLOAT_EQ(Animation().Timer(), 5.0f);
    EXPECT_EQ(Current(), "TestLevel");
    app.App().time.timeScale = 1.0f;
    Quarters(21);
    EXPECT_EQ(GameController::CurrentPlayingLevel, 3);
    app.RunFrames(4);
    EXPECT_EQ(Current(), "Garage");
}

}  // namespace
