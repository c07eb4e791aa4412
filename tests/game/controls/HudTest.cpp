/*
 * Checks what the driving HUD and the end panels put on screen: rounded numbers, bar fills, the
 * skill button, the frame counter and the parts summary. Tests on a real scene write values
 * straight into the car, run a frame and read the label, fill or active flag back by its path.
 * Where a physics step would disturb those values, the frame runs with the time scale at zero. Two
 * tests build a small scene by hand instead, and the rounding and summary format tests call the
 * formatting functions without a game.
 */
#include <map>
#include <string>
#include <vector>

#include "ControlsFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/controls/CarReadouts.h"
#include "game/controls/FrameCounter.h"
#include "game/controls/HudFormat.h"
#include "game/controls/RunSummary.h"
#include "game/level/LevelEnd.h"
#include "engine/physics/PhysicsComponents.h"
#include "game/controls/ShowComponent.h"
#include "game/controls/SkillButton.h"

namespace test {
namespace {

using game::Vehicle;
using game::Vehicles;

TEST(HudRounding, HalvesGoToTheEvenNeighbour) {
    // Exact halves go down or up by parity: 2.5 gives 2 but 3.5 gives 4. The near misses 2.4999
    // and 2.5001 pin that anything off the half goes to the nearest number.
    const std::vector<std::pair<double, double>> cases = {
        {2.5, 2}, {3.5, 4}, {0.5, 0}, {1.5, 2}, {10.5, 10}, {11.5, 12}, {2.4999, 2}, {2.5001, 3},
        {-0.5, 0}, {-1.5, -2}, {-2.5, -2}, {0.4, 0}, {0.0, 0}, {1e7 + 0.5, 1e7}};
    for (const auto& [value, expected] : cases) EXPECT_EQ(game::RoundHalfEven(value), expected) << value;
}

class HudTest : public ControlsTest {
protected:
    // Find throws on a missing path, but the component is not checked, so the path has to name the
    // object that carries the Text itself, not its parent.
    std::string Label(const std::string& path) { return Find(path).GetComponent<engine::Text>()->text; }
    // A frame with the game paused: no physics step overwrites what the test set on the car.
    void PausedFrame() {
        App().time.timeScale = 0.0f;
        Frame();
        // The scale goes back to 1, not to what it was before, so a test that wants to stay paused
        // has to set zero again.
        App().time.timeScale = 1.0f;
    }
};

TEST_F(HudTest, SpeedAndDistanceShowRoundedWholeNumbers) {
    Vehicle& car = OpenProvingGround();
    struct Case {
        float value;
        const char* shown;
    };
    // -40.4 has to show as 40: the readout drops the sign, so reversing reads as a plain speed.
    for (const Case c : {Case{2.5f, "2"}, Case{3.5f, "4"}, Case{-40.4f, "40"}, Case{0.49f, "0"}, Case{123.5f, "124"}}) {
        car.speed = c.value;
        PausedFrame();
        EXPECT_EQ(Label("Canvas/HUD/SpeedPanel/Speed"), c.shown) << c.value;
    }
    // Distance is measured from the car's start position, so each case moves the car from there
    // and not from the world's origin.
    for (const Case c : {Case{10.5f, "10"}, Case{11.5f, "12"}, Case{0.0f, "0"}}) {
        car.GetTransform().SetPosition(car.StartPosition() + glm::vec3(0.0f, 0.0f, c.value));
        PausedFrame();
        EXPECT_EQ(Label("Canvas/HUD/DistancePanel/Distance"), c.shown) << c.value;
    }
    // 6 across and 8 along make 10 by Pythagoras. A readout of one axis would show 6 or 8, and a
    // sum of both 14.
    car.GetTransform().SetPosition(car.StartPosition() + glm::vec3(-6.0f, 0.0f, 8.0f));
    PausedFrame();
    EXPECT_EQ(Label("Canvas/HUD/DistancePanel/Distance"), "10") << "straight-line, any direction";
}

TEST_F(HudTest, BarsAndSliderFollowTheCar) {
    Vehicle& car = OpenProvingGround();
    // Three different fractions, each taken from the car's own maximum, so a bar wired to the
    // wrong value fails whatever the car's capacities are.
    car.fuel = car.MaxFuel() * 0.25f;
    car.boost = car.maxBoost * 0.5f;
    car.health = car.MaxHeal() * 0.75f;
    PausedFrame();
    EXPECT_FLOAT_EQ(Find("Canvas/HUD/Bars/Fuel/Track/Fill").GetComponent<engine::UiImage>()->fillAmount, 0.25f);
    EXPECT_FLOAT_EQ(Find("Canvas/HUD/Bars/Boost/Track/Fill").GetComponent<engine::UiImage>()->fillAmount, 0.5f);
    EXPECT_FLOAT_EQ(Find("Canvas/HUD/Bars/Health/Slider").GetComponent<engine::Slider>()->Value(), 0.75f);
}

TEST_F(HudTest, NormalCarHidesTheSkillButtonInItsFirstFrame) {
    OpenProvingGround(Vehicles::Sedan);
    // OpenProvingGround has run just one frame here, so a button that needed a second one to hide
    // would fail.
    EXPECT_FALSE(Find("Canvas/Controls/Skill").ActiveSelf());
}

TEST_F(HudTest, SkillButtonShowsTheIconWhenReadyAndTheSecondsOtherwise) {
    Vehicle& car = OpenProvingGround(Vehicles::KnightRider);
    engine::SceneObject& icon = Find("Canvas/Controls/Skill/Icon");
    engine::SceneObject& number = Find("Canvas/Controls/Skill/Cooldown");
    auto* skill = Find("Canvas/Controls/Skill").GetComponent<game::SkillButton>();
    ASSERT_TRUE(skill->CanShow());
    EXPECT_TRUE(icon.ActiveSelf());
    EXPECT_FALSE(number.ActiveSelf());
    EXPECT_EQ(icon.GetComponent<engine::UiImage>()->sprite, skill->jump) << "the jump car shows the jump icon";

    // Shortened before the press so the wait is brief. Press and Release run one frame of 1/60 s
    // each, so at most about 0.03 s is gone when the label is read, and what is left still rounds
    // to 2.
    car.skillCooldown = 2.0f;
    Press("Canvas/Controls/Skill", 1);
    Release("Canvas/Controls/Skill", 1);
    ASSERT_FALSE(car.CanUseSkill()) << "the press used the skill";
    EXPECT_FALSE(icon.ActiveSelf());
    EXPECT_TRUE(number.ActiveSelf());
    EXPECT_EQ(number.GetComponent<engine::Text>()->text, "2");
    while (car.SkillTimer() > 0.4f) Frame(1.0 / 100.0);
    // The icon follows whether the skill is ready, not the number shown: 0.4 rounds to 0 while
    // there is still time to wait.
    EXPECT_EQ(number.GetComponent<engine::Text>()->text, "0") << "0.4 s left shows 0 before the icon is back";
    EXPECT_FALSE(icon.ActiveSelf());
    // 50 frames of 1/100 s make 0.5 s, more than the 0.4 s that can be left after the loop.
    Frames(50, 1.0 / 100.0);
    EXPECT_TRUE(icon.ActiveSelf());
    EXPECT_FALSE(number.ActiveSelf());

    // A destroyed car shows a number, never the icon.
    car.health = 0.0f;
    // The cooldown has just run out, so health alone is what takes the icon away here.
    Frame();
    EXPECT_FALSE(icon.ActiveSelf());
    EXPECT_EQ(number.GetComponent<engine::Text>()->text, "0");
}

TEST_F(HudTest, HealCarShowsTheHealIcon) {
    OpenProvingGround(Vehicles::Fustang);
    auto* skill = Find("Canvas/Controls/Skill").GetComponent<game::SkillButton>();
    EXPECT_EQ(Find("Canvas/Controls/Skill/Icon").GetComponent<engine::UiImage>()->sprite, skill->heal);
}

TEST_F(HudTest, FrameCounterShowsOnAnyNonZeroSetting) {
    OpenProvingGround();
    engine::SceneObject& counter = Find("Canvas/HUD/FrameCounter");
    // -1 is not stored; it marks the case where the key is deleted, which has to hide the counter
    // just as a stored 0 does.
    for (const auto& [stored, shown] : std::vector<std::pair<int, bool>>{{2147483647, true}, {1, true}, {0, false}, {-1, false}}) {
        if (stored >= 0) Prefs().SetInt("FpsCounter", stored);
        else Prefs().DeleteKey("FpsCounter");
        Frame();
        EXPECT_EQ(counter.ActiveSelf(), shown) << stored;
    }
}

TEST_F(HudTest, FrameCounterRoundsUpTheRateOfOneFrameAndStandsStillWhilePaused) {
    OpenProvingGround();
    Prefs().SetInt("FpsCounter", 1);
    Frame();  // shown: its creation step comes with the next frame
    engine::Text& label = *Find("Canvas/HUD/FrameCounter/Value").GetComponent<engine::Text>();
    const std::string before = label.text;
    const double dt = 1.0 / 59.2;
    Frames(14, dt);  // 14 frames gathered: 0.236 s
    EXPECT_EQ(label.text, before);
    Frame(dt);       // 0.253 s: past a quarter second
    // Rounding to the nearest would give 59, so 60 shows that the rate is rounded up.
    EXPECT_EQ(label.text, "60") << "59.2 frames per second shows as 60";

    App().time.timeScale = 0.0f;
    // Two seconds of real frames at 30 per second: if the counter gathered unscaled time, the
    // label would turn to 30.
    Frames(60, 1.0 / 30.0);
    EXPECT_EQ(label.text, "60") << "paused: game time does not gather";
    App().time.timeScale = 1.0f;

    // Hidden, its timer stands still too; shown again, the first number takes a quarter second.
    Prefs().SetInt("FpsCounter", 0);
    // A third of a second passes while hidden, enough to reach the quarter second if the timer
    // kept running.
    Frames(10, 1.0 / 30.0);
    Prefs().SetInt("FpsCounter", 1);
    Frames(7, 1.0 / 30.0);  // at most 0.233 s gathered since it came back
    EXPECT_EQ(label.text, "60") << "its timer did not run while hidden";
    // Nine frames since it came back make 0.3 s. Even if the first one only brings the counter up,
    // eight make 0.267 s, still past the quarter second.
    Frames(2, 1.0 / 30.0);
    EXPECT_EQ(label.text, "30");
}

TEST_F(HudTest, ReadoutsWithoutACarKeepWhatTheSceneShows) {
    engine::Scene& scene = app.OpenEmpty();
    engine::SceneObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    engine::SceneObject& speed = scene.CreateObject("Speed", &canvas);
    speed.AddComponent<engine::RectTransform>();
    // A placeholder no speed could produce, so a write by the readout would be noticed.
    speed.AddComponent<engine::Text>().text = "--";
    speed.AddComponent<game::SpeedShow>();
    engine::SceneObject& skill = scene.CreateObject("Skill", &canvas);
    skill.AddComponent<engine::RectTransform>();
    skill.AddComponent<engine::UiImage>();
    skill.AddComponent<game::SkillButton>();
    Frames(2);
    EXPECT_EQ(speed.GetComponent<engine::Text>()->text, "--");
    EXPECT_FALSE(skill.ActiveSelf()) << "a skill button without a car hides itself";
}

TEST_F(HudTest, ComponentLabelShowsTheSavedCount) {
    engine::Scene& scene = app.OpenEmpty();
    engine::SceneObject& o = scene.CreateObject("Motors");
    engine::SceneObject& child = scene.CreateObject("Label", &o);
    auto& text = child.AddComponent<engine::Text>();
    text.text = "?";
    auto& show = o.AddComponent<game::ShowComponent>();
    show.componentType = game::ComponentType::Motor;
    game::GameController::SetMotorCount(12);
    Frame();
    EXPECT_EQ(text.text, "12") << "the first label below it";
    // A second count after the first was shown proves the label is read again and not just filled
    // once.
    game::GameController::SetMotorCount(13);
    Frame();
    EXPECT_EQ(text.text, "13");
    // The cast makes a value that names no kind, and the label gets a word no count could give, so
    // a stray write would show.
    show.componentType = static_cast<game::ComponentType>(8);
    text.text = "kept";
    Frame();
    EXPECT_EQ(text.text, "kept") << "a kind outside the eight leaves the label";
}

TEST(RunSummaryFormat, DistanceThenThePartsByKindInTheKindsOrder) {
    using game::ComponentType;
    // Kinds with a count of zero are left out, and a run with nothing but zeros reads the same as
    // an empty one. In the last case 3 and 2 make the total of 5. The map sorts its keys, so the
    // order written here does not reach Format.
    const struct {
        long long metres;
        std::map<ComponentType, int> picked;
        const char* text;
    } cases[] = {
        {0, {}, "0 m driven\nNO PARTS"},
        {412, {{ComponentType::Motor, 0}}, "412 m driven\nNO PARTS"},
        {87, {{ComponentType::Turbo, 1}}, "87 m driven\nPARTS 1: 1 TURBO"},
        {1500, {{ComponentType::Ammo, 3}, {ComponentType::Brake, 2}, {ComponentType::Steel, 0}},
         "1500 m driven\nPARTS 5: 2 BRAKE, 3 AMMO"},
    };
    for (const auto& c : cases) EXPECT_EQ(game::RunSummary::Format(c.metres, c.picked), c.text);
}

TEST_F(HudTest, TheHudAndTheEndPanelsShowWhatTheRunCollected) {
    Vehicle& car = OpenProvingGround();
    EXPECT_EQ(Label("Canvas/HUD/PartsPanel/Value"), "0");
    car.PickedValues()[game::ComponentType::Motor] = 2;
    car.PickedValues()[game::ComponentType::Turbo] = 1;
    PausedFrame();
    EXPECT_EQ(Label("Canvas/HUD/PartsPanel/Value"), "3") << "this run's parts, not the saved counts";

    car.fuel = 0.0f;
    Frames(30);
    ASSERT_TRUE(Find("Canvas/GameOver").ActiveSelf());
    const std::string over = Label("Canvas/GameOver/Panel/Summary");
    // Only the text from the unit onwards is compared, because the metres in front depend on how
    // far the car rolled.
    EXPECT_NE(over.find(" m driven\nPARTS 3: 2 MOTOR, 1 TURBO"), std::string::npos) << over;

    // The finish screen of a level says the same.
    TearDown();
    // This resets the static inputs and the chosen car. The app itself lives on, so the level
    // opens in the same one.
    SetUp();
    game::GameController::CurrentPlayingCar = static_cast<int>(Vehicles::Sedan);
    app.Open("Level1");
    Frames(5);
    // Looked up anew, because the earlier car belongs to the proving ground and must not be used
    // after the level opens.
    Vehicle& runner = *Scene().FindFirstActive<Vehicle>();
    runner.PickedValues()[game::ComponentType::Steel] = 4;
    // The finish trigger is called by hand with the car's collider, which spares the test driving
    // the whole level.
    Scene().FindFirstActive<game::LevelEnd>()->OnTriggerEnter(*runner.Object().GetComponent<engine::Collider>());
    Frames(2);
    const std::string finish = Label("EndScreen/SummaryBand/Summary");
    EXPECT_NE(finish.find(" m driven\nPARTS 4: 4 STEEL"), std::string::npos) << finish;
}

}  // namespace
}  // namespace test
