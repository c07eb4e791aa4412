// An advert on screen holds the game as a real full-screen one suspends the app: the app's own
// local provider, with its overlay, over the proving ground and the garage.

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "engine/ads/AdOverlay.h"
#include "engine/ads/LocalAdProvider.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "game/garage/GarageController.h"
#include "game/progress/GameController.h"
#include "game/vehicle/Vehicle.h"
#include "tests/support/TestApp.h"

namespace {

using game::GameController;
using game::Vehicle;

// Counts every pointer event that reaches its object.
class Counter final : public engine::Behaviour, public engine::PointerHandler {
public:
    static constexpr std::string_view StaticTypeName = "Counter";
    std::string_view TypeName() const override { return StaticTypeName; }
    void OnPointerDown(const engine::PointerEventData&) override { ++events; }
    void OnPointerUp(const engine::PointerEventData&) override { ++events; }
    void OnPointerClick(const engine::PointerEventData&) override { ++events; }
    // One tap can add several, a down, an up and a click, so the tests only compare this with
    // zero.
    int events = 0;
};

// The helpers throw where something is missing, because a fatal gtest assertion only returns from
// the function it stands in and cannot be used in one that returns a value; the exception ends the
// whole test.
class AdvertHoldsTheGame : public ::testing::Test {
protected:
    AdvertHoldsTheGame() {
        engine::LocalAdSettings& s = Ads().Settings();
        // The advert is short but not instant: three frames to load leave room to act before it
        // shows, and two seconds on screen, about 120 frames, leave room to check the game under
        // it.
        s.overlay = true;
        s.loadFrames = 3;
        s.showSeconds = 2.0f;
    }
    ~AdvertHoldsTheGame() override {
        // These are statics that outlive the app, so they go back to fixed values for the next
        // test.
        Vehicle::ResetInputs();
        GameController::CurrentPlayingCar = 1;
        game::GarageController::TargetIndex = 0;
    }

    engine::LocalAdProvider& Ads() { return *app.Services().ads; }
    engine::Input& Input() { return app.Services().input; }
    engine::Scene& Scene() { return *app.Active(); }
    engine::SceneObject& Find(const std::string& path) {
        engine::SceneObject* o = Scene().Find(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    void Frames(int n) {
        if (!app.RunFrames(n)) throw std::runtime_error("a scene failed to load: " + app.Log());
    }
    // Needs an advert already asked for. Gives it up to 120 frames, then throws, so a caller may
    // count on the overlay being there.
    void FramesUntilShowing() {
        for (int i = 0; i < 120 && !Ads().IsShowing(); ++i) Frames(1);
        if (!Ads().IsShowing()) throw std::runtime_error("the advert never showed");
        Frames(1);  // the overlay is up, and the app suspended
    }
    Vehicle& OpenProvingGround() {
        GameController::CurrentPlayingCar = static_cast<int>(game::Vehicles::Sedan);
        app.Open("ProvingGround");
        Frames(1);
        Vehicle* v = Scene().FindFirstActive<Vehicle>();
        if (!v) throw std::runtime_error("no car");
        return *v;
    }
    // A rewarded advert asked for as the pause menu's double-parts button does.
    void PauseAndAskForDoubleParts() {
        app.Tap("Canvas/Controls/Menu");
        app.Tap("Canvas/PauseMenu/DoubleParts");
    }

    test::TestApp app;
};

TEST_F(AdvertHoldsTheGame, GameTimeSoundAndKeysStandStillUntilItCloses) {
    Vehicle& car = OpenProvingGround();
    Input().SetKey(engine::Key::W, true);
    Frames(60);
    // Without real speed here, a car that was merely parked would pass the standstill check below.
    ASSERT_GT(car.Speed(), 5.0f);
    PauseAndAskForDoubleParts();
    FramesUntilShowing();

    // Taken once the advert is up, so this test covers only the time under it; the stretch from
    // the press to the advert is the next test's.
    const glm::vec3 at = car.GetTransform().Position();
    const double gameTime = app.App().time.time;
    const float fuel = car.fuel;
    EXPECT_TRUE(app.App().audio->Suspended());
    // Keys pressed under the advert do nothing: no pause menu, no camera change, and the
    // gas let go of meanwhile is not seen until it closes.
    const std::string camera = app.Services().prefs->GetString("CameraType", "Tps");
    // The pause menu the advert was asked from stays as it was.
    const bool menuOpen = Find("Canvas/PauseMenu").ActiveSelf();
    Input().SetKey(engine::Key::Escape, true);
    Input().SetKey(engine::Key::C, true);
    Input().SetKey(engine::Key::W, false);
    // One frame with the keys changed, then 30 more after two are let go: about half a second,
    // well inside the advert's two.
    Frames(1);
    Input().SetKey(engine::Key::Escape, false);
    Input().SetKey(engine::Key::C, false);
    Frames(30);
    ASSERT_TRUE(Ads().IsShowing());
    EXPECT_LT(glm::distance(car.GetTransform().Position(), at), 0.01f) << "the car stands still";
    // Compared exactly, unlike the position: a suspended clock must not advance at all.
    EXPECT_EQ(app.App().time.time, gameTime);
    EXPECT_EQ(car.fuel, fuel);
    EXPECT_TRUE(Vehicle::Gas) << "held as it was";
    EXPECT_EQ(Find("Canvas/PauseMenu").ActiveSelf(), menuOpen) << "Escape did nothing";
    EXPECT_EQ(app.Services().prefs->GetString("CameraType", "Tps"), camera);

    // With the 31 frames already run this makes 151, past the two seconds the advert stays.
    Frames(120);  // the countdown runs out
    ASSERT_FALSE(Ads().IsShowing());
    Frames(2);
    EXPECT_FALSE(app.App().time.suspended);
    EXPECT_FALSE(app.App().audio->Suspended());
    EXPECT_GT(app.App().time.time, gameTime);
    EXPECT_FALSE(Vehicle::Gas) << "the gas let go of under the advert";
    EXPECT_EQ(Find("Canvas/PauseMenu").ActiveSelf(), menuOpen) << "nor once it closed";
}

// The press that asks for the advert holds the game at once, however long the advert takes
// to arrive, and lets it go when the advert closes or never comes.
TEST_F(AdvertHoldsTheGame, TheCarStandsStillFromThePressUntilTheAdvertHasGone) {
    // Only the first outcome shows an advert and so adds to the closed count; the other two must
    // let the game go without one.
    const struct {
        const char* name;
        engine::LocalAdFailure failure;
    } cases[] = {{"watched", engine::LocalAdFailure::None},
                 {"fails to load", engine::LocalAdFailure::FailToLoad},
                 {"service never answers", engine::LocalAdFailure::NoInitialization}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ads().Settings().loadFrames = 40;  // a slow network: two thirds of a second
        Ads().Settings().failure = c.failure;
        // Opened afresh for each case, so the car has to gather speed again and the button is
        // unused.
        Vehicle& car = OpenProvingGround();
        Input().SetKey(engine::Key::W, true);
        Frames(60);
        ASSERT_GT(car.Speed(), 5.0f);
        app.Tap("Canvas/Controls/Menu");
        const glm::vec3 at = car.GetTransform().Position();
        const double gameTime = app.App().time.time;
        // The menu has set the time scale to 0, and this press sets it back to 1 while the advert
        // loads. From here on only the suspension keeps the car still, which is what the loop
        // measures.
        app.Tap("Canvas/PauseMenu/DoubleParts");

        const int closedBefore = Ads().Stats().closed;
        bool held = true, heard = false;
        int frames = 0;
        // Ends when nothing is in flight and the app runs, or after 600 frames. An advert that
        // hangs is caught by the suspended check further down.
        for (; frames < 600 && (Ads().InFlight() > 0 || app.App().time.suspended); ++frames) {
            Frames(1);
            // Leaves before measuring, since the car may move again in the very frame the hold is
            // lifted.
            if (!app.App().time.suspended) break;
            // Both flags latch, so one bad frame is enough to fail the case.
            held = held && glm::distance(car.GetTransform().Position(), at) < 0.01f && app.App().time.time == gameTime;
            heard = heard || !app.App().audio->Suspended();
        }
        EXPECT_TRUE(held) << "the car moved before the advert had gone";
        EXPECT_FALSE(heard) << "the game's sound played on";
        if (c.failure == engine::LocalAdFailure::None) {
            EXPECT_EQ(Ads().Stats().closed, closedBefore + 1);
        }
        // W is still down, so half a second of play must carry the car on.
        Frames(30);
        EXPECT_FALSE(app.App().time.suspended) << "the game runs again";
        EXPECT_GT(glm::distance(car.GetTransform().Position(), at), 0.5f) << "and the car with it";
        Input().SetKey(engine::Key::W, false);
    }
}

TEST_F(AdvertHoldsTheGame, SkipSitsClearOfEveryButtonUnderneath) {
    struct Case {
        const char* scene;
        const char* panel;  // shown under the advert, or null
    };
    const Case cases[] = {{"ProvingGround", nullptr}, {"ProvingGround", "Canvas/PauseMenu"},
                          {"ProvingGround", "Canvas/GameOver"}, {"Garage", nullptr}};
    for (const glm::ivec2 screen : {glm::ivec2(1280, 720), glm::ivec2(2400, 1080), glm::ivec2(1024, 768)})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.scene) + " " + (c.panel ? c.panel : "") + " at " + std::to_string(screen.x) +
                         "x" + std::to_string(screen.y));
            app.App().screenWidth = screen.x;
            app.App().screenHeight = screen.y;
            app.Open(c.scene);
            Frames(2);
            if (c.panel) Find(c.panel).SetActive(true);
            auto* ui = Scene().GetSystem<engine::UiSystem>();
            // Collected before the overlay is built, so it holds the game's own targets and SKIP
            // is not compared with itself.
            std::vector<engine::UiSystem::PressTarget> under = ui->PressTargets();
            engine::AdOverlay::Build(Scene(), engine::AdFormat::Rewarded, 1000, {});
            engine::UiSystem::PressTarget skip;
            // Looked up by object among the new targets. If SKIP takes no press at all, the
            // handler stays unset and the assertion below stops the test.
            for (const auto& t : ui->PressTargets())
                if (t.handler == Scene().Find(engine::AdOverlay::SkipPath)) skip = t;
            ASSERT_TRUE(skip.handler);
            for (const auto& t : under) {
                // Two boxes overlap only if they do so on both axes. Sharing an edge is allowed: a
                // button ending at x = 100 and SKIP starting at 100 fail 100 < 100.
                const bool overlap = t.min.x < skip.max.x && skip.min.x < t.max.x && t.min.y < skip.max.y &&
                                     skip.min.y < t.max.y;
                EXPECT_FALSE(overlap) << t.handler->Name() << " lies under SKIP";
            }
        }
}

TEST_F(AdvertHoldsTheGame, TheTapThatClosesItReachesNothingUnderneath) {
    app.Services().registry.Register<Counter>();
    OpenProvingGround();
    // Something that takes a press anywhere on screen, under everything else.
    engine::SceneObject& under = Scene().CreateObject("Under");
    under.AddComponent<engine::Canvas>().sortOrder = -100;
    under.AddComponent<engine::RectTransform>();
    engine::SceneObject& catcher = Scene().CreateObject("Catcher", &under);
    auto& rect = catcher.AddComponent<engine::RectTransform>();
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = {0, 0};
    catcher.AddComponent<engine::UiImage>().color = {0, 0, 0, 0};
    Counter& counter = catcher.AddComponent<Counter>();
    Frames(1);

    PauseAndAskForDoubleParts();
    // The taps that asked for the advert are not what is tested, so counting starts after them.
    counter.events = 0;
    FramesUntilShowing();
    // Tapped down and up within one frame, and slowly over two.
    const glm::vec2 skip = app.ScreenPointOf(std::string(engine::AdOverlay::SkipPath));
    Input().PointerDown(3, skip);
    Input().PointerUp(3, skip);
    for (int i = 0; i < 5; ++i) Frames(1);
    EXPECT_FALSE(Ads().IsShowing()) << "SKIP closed it";
    EXPECT_EQ(counter.events, 0);
    EXPECT_FALSE(app.App().time.suspended);

    PauseAndAskForDoubleParts();
    counter.events = 0;
    FramesUntilShowing();
    app.Tap(std::string(engine::AdOverlay::SkipPath), 4);
    Frames(3);
    EXPECT_FALSE(Ads().IsShowing());
    EXPECT_EQ(counter.events, 0);
}

TEST_F(AdvertHoldsTheGame, TheGaragesAdvertIsCalledOffWhenTheGarageGoes) {
    GameController::CurrentPlayingLevel = 1;
    app.Open("Garage");
    Frames(1);
    app.Tap("Canvas/Play");  // before its advert has loaded
    for (int i = 0; i < 300 && Scene().Name() != "Level1"; ++i) Frames(1);
    ASSERT_EQ(Scene().Name(), "Level1");
    // Far longer than the three frames of loading, so an advert still on its way would have shown
    // by now.
    Frames(120);
    EXPECT_EQ(Ads().Stats().shown, 0) << "no advert over the level";
    EXPECT_EQ(Ads().InFlight(), 0) << "and none left waiting";
    EXPECT_FALSE(app.App().time.suspended);

    // Staying in the garage, it shows and holds the garage meanwhile.
    app.Open("Garage");
    // Nothing is tapped: the garage asks for its advert by itself.
    FramesUntilShowing();
    EXPECT_TRUE(app.App().time.suspended);
}

}  // namespace
