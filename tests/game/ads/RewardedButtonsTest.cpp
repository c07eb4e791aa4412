// The rewarded level actions on the proving ground, with the local provider in auto mode: the
// buttons are pressed through ordinary pointer input on the level canvas.

#include <functional>
#include <map>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "engine/ads/LocalAdProvider.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "game/ads/AdPlacements.h"
#include "game/level/RewardedButtons.h"
#include "game/progress/GameController.h"
#include "game/vehicle/Vehicle.h"
#include "tests/support/TestApp.h"

namespace {

using game::ComponentType;
using game::GameController;

constexpr const char* Refuel = "Canvas/GameOver/Panel/Rewards/Refuel";
constexpr const char* GameOverDouble = "Canvas/GameOver/Panel/Rewards/DoubleParts";
constexpr const char* PauseDouble = "Canvas/PauseMenu/DoubleParts";

// Hands the ad services a provider of its own, so the tests can set failures and delays and read
// its counts. The destructor clears the pointers in its body, which runs before the members are
// destroyed, so AdPlacements is not left pointing at a dead provider.
class RewardedButtonsTest : public ::testing::Test {
protected:
    RewardedButtonsTest() {
        engine::AddAdSystem(app.Services().systems, provider);
        game::AdPlacements::UseServices(&provider, &app.Services().platform);
    }
    ~RewardedButtonsTest() override {
        game::AdPlacements::UseServices(nullptr, nullptr);
        GameController::CurrentPlayingCar = 1;
    }

    // The proving ground with the hatchback, burning no fuel so amounts can be exact.
    game::Vehicle& OpenLevel() {
        GameController::CurrentPlayingCar = static_cast<int>(game::Vehicles::Hatchback);
        app.Open("ProvingGround");
        Frame();
        game::Vehicle* v = app.Active()->FindFirstActive<game::Vehicle>();
        if (!v) throw std::runtime_error("no car became active");
        // Zeroed on this car only, so each opening does it again. The frame before may already
        // have burned a little; exact tests set the fuel themselves in StopCar.
        v->idlingFuelConsumption = 0.0f;
        v->gasFuelConsumption = 0.0f;
        return *v;
    }
    // Runs the car dry (or wrecks it) and waits for its game-over panel.
    void StopCar(game::Vehicle& car, float fuel, float health) {
        // Either value at zero stops the car: the tests pass no fuel with full health, or no
        // health with fuel left.
        car.fuel = fuel;
        car.health = health;
        RunUntil([&] { return Find("Canvas/GameOver").ActiveSelf(); }, "the game-over panel");
        ASSERT_TRUE(car.Handbrake());
    }

    engine::SceneObject& Find(const std::string& path) {
        engine::SceneObject* o = app.Active()->Find(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    template <class T>
    T& Get(const std::string& path) {
        T* c = Find(path).GetComponent<T>();
        if (!c) throw std::runtime_error("no such component on " + path);
        return *c;
    }
    // The red channel stands for the whole tint: 1.0 on a button that can be used, 0.5 on a grey
    // one.
    float Tint(const std::string& path) { return Get<engine::UiImage>(path).color.r; }

    void Frame() {
        if (!app.RunFrames(1)) throw std::runtime_error("a scene failed to load: " + app.Log());
    }
    // Checks before each frame, so a condition that already holds costs none. FAIL only leaves
    // this helper, and the test goes on with its own checks after it.
    void RunUntil(const std::function<bool()>& done, const char* what, int maxFrames = 300) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return;
            Frame();
        }
        FAIL() << "gave up waiting for " << what;
    }
    // A tap: down (the buttons act here), then up where it went down.
    void Tap(const std::string& path) { app.Tap(path); }

    test::TestApp app;
    // With no overlay there is nothing to tap: an advert loads in three frames and closes by
    // itself after three more.
    engine::LocalAdProvider provider{engine::LocalAdSettings{.overlay = false, .loadFrames = 3, .autoShowFrames = 3}};
};

struct RefuelCase {
    const char* name;
    float fuelShare, healthShare;  // of the maximum when the car stops
    float fuelAfter, healthAfter;  // of the maximum after the reward
};

class RefuelTest : public RewardedButtonsTest, public ::testing::WithParamInterface<RefuelCase> {};

TEST_P(RefuelTest, GivesAShareOfFuelAndHealthBackAndTheCarDrivesOn) {
    const RefuelCase& c = GetParam();
    game::Vehicle& car = OpenLevel();
    StopCar(car, c.fuelShare * car.MaxFuel(), c.healthShare * car.MaxHeal());
    EXPECT_EQ(Tint(Refuel), 1.0f);

    Tap(Refuel);
    // Stops as soon as the provider counts the reward, with no frame after it, so the checks below
    // hold only if the button acted in that same frame.
    RunUntil([&] { return provider.Stats().rewarded == 1; }, "the reward");
    EXPECT_FLOAT_EQ(car.fuel, c.fuelAfter * car.MaxFuel());
    EXPECT_FLOAT_EQ(car.health, c.healthAfter * car.MaxHeal());
    EXPECT_FALSE(car.Handbrake());
    EXPECT_FALSE(car.CanUseGoTo10());
    EXPECT_TRUE(car.CanUseDoubleComponent()) << "the other action is not touched";
    EXPECT_FALSE(Find("Canvas/GameOver").ActiveSelf());
    // The panel with the button on it has just closed, and the sound must be heard all the same.
    EXPECT_TRUE(Get<game::GoTo10>(Refuel).Source()->IsPlaying()) << "the success sound";

    for (int i = 0; i < 120; ++i) Frame();  // past the winding-down sound: the engine runs again
    EXPECT_TRUE(car.CanMove());
    EXPECT_FALSE(car.Handbrake()) << "stopped again";
    EXPECT_FALSE(Find("Canvas/GameOver").ActiveSelf());
    ASSERT_EQ(provider.Created().size(), 1u);

    // Stopping again shows the panel with the action used.
    StopCar(car, 0.0f, car.MaxHeal());
    // The panel is up, but the button needs a frame to take on its grey tint.
    Frame();
    EXPECT_EQ(Tint(Refuel), 0.5f);
}

INSTANTIATE_TEST_SUITE_P(
    Stops, RefuelTest,
    ::testing::Values(RefuelCase{"OutOfFuel", 0.0f, 1.0f, 1.0f / 9.5f, 1.0f},
                      RefuelCase{"WreckedWithFuelLeft", 0.5f, 0.0f, 0.5f + 1.0f / 9.5f, 1.0f / 8.75f},
                      RefuelCase{"FuelNeverAboveItsMaximum", 0.99f, 0.0f, 1.0f, 1.0f / 8.75f}),
    [](const ::testing::TestParamInfo<RefuelCase>& p) { return std::string(p.param.name); });

TEST_F(RewardedButtonsTest, DoublingCountsTheRunsTallyOnceMoreFromThePausedMenu) {
    game::Vehicle& car = OpenLevel();
    // The run's tally is kept apart from the saved counts, and the reward adds it to them: Motor 5
    // + 2 = 7, Steel 0 + 1 = 1, and Brake, which was not picked up, stays 0.
    car.PickedValues() = {{ComponentType::Motor, 2}, {ComponentType::Steel, 1}};
    GameController::SetMotorCount(5);
    Tap("Canvas/Controls/Menu");
    ASSERT_EQ(app.App().time.timeScale, 0.0f);

    Tap(PauseDouble);
    EXPECT_EQ(app.App().time.timeScale, 1.0f) << "the game resumes while the advert loads";
    EXPECT_EQ(GameController::MotorCount(), 5) << "a press grants nothing by itself";
    RunUntil([&] { return provider.Stats().rewarded == 1; }, "the reward");
    EXPECT_EQ(GameController::MotorCount(), 7);
    EXPECT_EQ(GameController::SteelCount(), 1);
    EXPECT_EQ(GameController::BrakeCount(), 0);
    EXPECT_FALSE(car.CanUseDoubleComponent());
    EXPECT_TRUE(car.CanUseGoTo10());
    Frame();
    EXPECT_EQ(Tint(PauseDouble), 0.5f);
}

TEST_F(RewardedButtonsTest, TheGameOverPanelOffersTheDoublingToo) {
    game::Vehicle& car = OpenLevel();
    car.PickedValues() = {{ComponentType::Capsule, 3}};
    StopCar(car, 0.0f, car.MaxHeal());
    Tap(GameOverDouble);
    RunUntil([&] { return provider.Stats().rewarded == 1; }, "the reward");
    EXPECT_EQ(GameController::CapsuleCount(), 3);
    EXPECT_FALSE(car.CanUseDoubleComponent());
    EXPECT_TRUE(car.CanUseGoTo10());
    EXPECT_TRUE(Find("Canvas/GameOver").ActiveSelf()) << "only the refuel closes the panel";
    Frame();
    EXPECT_EQ(Tint(GameOverDouble), 0.5f);
    EXPECT_EQ(Tint(Refuel), 1.0f);
}

TEST_F(RewardedButtonsTest, TwoPressesBeforeTheAdvertArriveEarnTwoRewards) {
    // Slow enough for the second tap to land before the first advert arrives. The car's flag is
    // cleared by the reward and not by the press, so both taps ask for an advert, and the tally of
    // 2 is added twice: 5 + 2 + 2 = 9.
    provider.Settings().loadFrames = 20;
    game::Vehicle& car = OpenLevel();
    car.PickedValues() = {{ComponentType::Motor, 2}};
    GameController::SetMotorCount(5);
    Find("Canvas/PauseMenu").SetActive(true);
    Frame();
    Tap(PauseDouble);
    Tap(PauseDouble);
    RunUntil([&] { return provider.Stats().rewarded == 2; }, "two rewards");
    EXPECT_EQ(provider.Stats().shown, 2);
    EXPECT_EQ(GameController::MotorCount(), 9);
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(GameController::MotorCount(), 9);
}

TEST_F(RewardedButtonsTest, AGreyButtonRefusesWithItsSoundAndStartsNoAdvert) {
    game::Vehicle& car = OpenLevel();
    // Marks the action as used without running an advert, so the provider's counts stay at zero
    // for the checks at the end.
    car.SetCanUseDoubleComponent(false);
    Find("Canvas/PauseMenu").SetActive(true);
    Frame();
    EXPECT_EQ(Tint(PauseDouble), 0.5f);
    // An accepted press sets the time scale to 1, so starting from 0 shows that a refused one
    // leaves it alone.
    app.App().time.timeScale = 0.0f;
    engine::AudioSource& sound = *Get<game::DoubleGameComponentButton>(PauseDouble).Source();

    Tap(PauseDouble);
    EXPECT_TRUE(sound.IsPlaying());
    EXPECT_EQ(app.App().time.timeScale, 0.0f) << "stays paused";
    const int voices = app.App().audio->ActiveVoiceCount();
    Tap(PauseDouble);
    EXPECT_EQ(app.App().audio->ActiveVoiceCount(), voices) << "not played over itself";

    app.App().time.timeScale = 1.0f;  // sound runs on game time
    RunUntil([&] { return !sound.IsPlaying(); }, "the refusal sound to end");
    Tap(PauseDouble);
    EXPECT_TRUE(sound.IsPlaying()) << "plays again once the last one ended";

    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(provider.Stats().initializations, 0);
    EXPECT_TRUE(provider.Created().empty());
}

TEST_F(RewardedButtonsTest, ARewardArrivingAfterTheLevelEndedIsDropped) {
    provider.Settings().loadFrames = 10;
    game::Vehicle& car = OpenLevel();
    StopCar(car, 0.0f, car.MaxHeal());
    Tap(Refuel);
    // From here car belongs to the scene that was replaced, so only next is read. The provider
    // still counts the reward though its button is gone.
    game::Vehicle& next = OpenLevel();  // restarted before the advert came
    RunUntil([&] { return provider.Stats().rewarded == 1; }, "the reward");
    Frame();
    EXPECT_TRUE(next.CanUseGoTo10()) << "the new run's action is its own";
}

class RefusedAdvertTest : public RewardedButtonsTest, public ::testing::WithParamInterface<engine::LocalAdFailure> {};

TEST_P(RefusedAdvertTest, GrantsNothingAndTheActionStaysAvailable) {
    provider.Settings().failure = GetParam();
    game::Vehicle& car = OpenLevel();
    StopCar(car, 0.0f, car.MaxHeal());
    Tap(Refuel);
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(provider.Stats().rewarded, 0);
    EXPECT_EQ(car.fuel, 0.0f);
    EXPECT_TRUE(car.Handbrake());
    EXPECT_TRUE(car.CanUseGoTo10());
    EXPECT_TRUE(Find("Canvas/GameOver").ActiveSelf());
    EXPECT_EQ(Tint(Refuel), 1.0f);

    // The same button on the same car has to work once adverts do, so a failed try may leave
    // nothing behind that blocks the next.
    provider.Settings().failure = engine::LocalAdFailure::None;
    Tap(Refuel);
    RunUntil([&] { return provider.Stats().rewarded == 1; }, "the reward on the second try");
    EXPECT_FALSE(car.CanUseGoTo10());
    EXPECT_FALSE(car.Handbrake());
}

INSTANTIATE_TEST_SUITE_P(Failures, RefusedAdvertTest,
                         ::testing::Values(engine::LocalAdFailure::FailToLoad, engine::LocalAdFailure::CloseEarly,
                                           engine::LocalAdFailure::NoInitialization),
                         [](const ::testing::TestParamInfo<engine::LocalAdFailure>& p) {
                             switch (p.param) {
                                 case engine::LocalAdFailure::FailToLoad: return std::string("FailToLoad");
                                 case engine::LocalAdFailure::CloseEarly: return std::string("CloseEarly");
                                 // Covers NoInitialization alone. Another failure added to the
                                 // list needs a case of its own, because gtest does not accept two
                                 // tests with the same name.
                                 default: return std::string("NoInitialization");
                             }
                         });

// A small scene built here: the button's car is the last one active in the hierarchy.
class CarChoiceTest : public RewardedButtonsTest {
protected:
    // The text goes in as further entries of the objects array, after a comma, so it must hold at
    // least one object and end without a comma. The ground is 1 high around y = -0.5, which puts
    // its top at y = 0 under the cars.
    engine::Scene& OpenScene(const std::string& objects) {
        const std::string json = R"({"objects": [
            {"name": "Ground", "position": [0, -0.5, 0],
             "components": [{"type": "BoxCollider", "size": [400, 1, 400]}]},
            {"name": "Menu"},
            )" + objects + "]}";
        app::Services& s = app.Services();
        engine::SceneDef def = engine::ParseScene(engine::ParseJson(json, "CarChoice.json"), "CarChoice",
                                                  "CarChoice.json", s.registry, *s.templates);
        app.Scenes().Activate(engine::SceneBuilder(engine::BuildContext::Of(app.App())).Build(def));
        Frame();
        return *app.Active();
    }
};

// Second is the answer for a different reason beside each of the others: First is active but
// earlier, Parked comes later but is inactive, and Spare is itself active under an inactive
// parent.
TEST_F(CarChoiceTest, TheLastActiveCarIsTheRunsCar) {
    OpenScene(R"(
        {"template": "cars/Hatchback", "name": "First", "position": [0, 1.2, 0]},
        {"template": "cars/Sedan", "name": "Second", "position": [10, 1.2, 0]},
        {"template": "cars/Pickup", "name": "Parked", "position": [20, 1.2, 0], "active": false},
        {"name": "Spares", "active": false,
         "children": [{"template": "cars/Bugee", "name": "Spare", "position": [30, 1.2, 0]}]},
        {"name": "Button", "components": [{"type": "GoTo10", "menu": "/Menu"}]})");
    auto& button = Get<game::GoTo10>("Button");
    EXPECT_EQ(button.Car(), Find("Second").GetComponent<game::Vehicle>());
}

TEST_F(CarChoiceTest, WithoutACarTheButtonIsGreyAndARewardDoesNothing) {
    OpenScene(R"({"name": "Button", "components": [{"type": "DoubleGameComponentButton"}]})");
    auto& button = Get<game::DoubleGameComponentButton>("Button");
    EXPECT_EQ(button.Car(), nullptr);
    EXPECT_FALSE(button.Available());
    auto sender = provider.CreateRewarded("unit");
    // Called directly, since a grey button would not ask for an advert. With no car there is
    // nothing to add to, and the success sound stays silent.
    button.Reward(*sender, engine::AdReward{});
    EXPECT_FALSE(button.Source()->IsPlaying());
}

}  // namespace
