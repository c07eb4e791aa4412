// A run from the player's side: restarts, short key taps, the end of a run, Tilt without a
// sensor.

#include "ControlsFixture.h"
#include "engine/physics/PhysicsComponents.h"
#include "game/level/LevelEnd.h"

namespace test {
namespace {

using engine::Key;
using game::Vehicle;

class RunFlowTest : public ControlsTest {
protected:
    // Frames until `scene` is live (through the loader); throws if it never comes.
    void FramesUntil(const std::string& scene) {
        for (int i = 0; i < 600 && Scene().Name() != scene; ++i) Frame();
        if (Scene().Name() != scene) throw std::runtime_error("never reached " + scene);
    }
    game::Vehicle& Car() {
        game::Vehicle* v = Scene().FindFirstActive<game::Vehicle>();
        if (!v) throw std::runtime_error("no car");
        return *v;
    }
    // Down and up between two frames: the frame never sees the key held.
    void Tap(Key key) {
        Next().SetKey(key, true);
        Next().SetKey(key, false);
        Frame();
    }
};

TEST_F(RunFlowTest, GasHeldAcrossARestartLeavesTheNewRunNeutral) {
    game::GameController::CurrentPlayingLevel = 1;
    OpenProvingGround();
    Press("Canvas/Controls/Gas", 0);
    Frames(30);
    ASSERT_TRUE(Vehicle::Gas);
    // A second finger pauses and restarts while the first stays on the pedal.
    Press("Canvas/Controls/Menu", 1);
    Release("Canvas/Controls/Menu", 1);
    Press("Canvas/PauseMenu/Panel/Restart", 1);
    Release("Canvas/PauseMenu/Panel/Restart", 1);
    FramesUntil("Level1");
    Frame();
    EXPECT_FALSE(Vehicle::Gas) << "the new run starts neutral";
    Frames(30);
    Release("Canvas/Controls/Gas", 0);  // lifted over the new scene's gas pedal
    Frames(120);
    EXPECT_FALSE(Vehicle::Gas);
    EXPECT_LT(std::fabs(Car().Speed()), 5.0f) << "nobody pressed the gas in this run";
    // The new scene's pedal still works for a fresh press.
    Press("Canvas/Controls/Gas", 0);
    EXPECT_TRUE(Vehicle::Gas);
    game::GameController::CurrentPlayingLevel = 1;
}

TEST_F(RunFlowTest, KeyTapsShorterThanAFrameAreNotLost) {
    Prefs().SetString("SteeringType", "Button");
    OpenProvingGround();
    Tap(Key::Escape);
    EXPECT_TRUE(Find("Canvas/PauseMenu").ActiveSelf());
    Tap(Key::Escape);
    EXPECT_FALSE(Find("Canvas/PauseMenu").ActiveSelf());
    EXPECT_EQ(App().time.timeScale, 1.0f);

    const std::string before = Prefs().GetString("CameraType", "Tps");
    Tap(Key::C);
    EXPECT_NE(Prefs().GetString("CameraType", "Tps"), before);

    Frames(300);  // past the skill's first cooldown
    Vehicle& car = Car();
    ASSERT_TRUE(car.CanUseSkill());
    Tap(Key::R);
    EXPECT_FALSE(car.CanUseSkill()) << "the skill was used";

    // A tap of a held control leaves nothing held.
    Tap(Key::W);
    EXPECT_FALSE(Vehicle::Gas);
}

TEST_F(RunFlowTest, ThePauseKeyDoesNothingOnceTheRunHasEnded) {
    struct Case {
        const char* how;
        const char* panel;
        bool finish;  // else out of fuel
    };
    const Case cases[] = {{"out of fuel", "Canvas/GameOver", false}, {"past the finish", "EndScreen", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        TearDown();
        SetUp();
        game::GameController::CurrentPlayingLevel = 1;
        game::GameController::CurrentPlayingCar = static_cast<int>(game::Vehicles::Sedan);
        app.Open("Level1");
        Frames(10);
        if (c.finish) {
            auto* finish = Scene().FindFirstActive<game::LevelEnd>();
            auto* body = Car().Object().GetComponent<engine::Collider>();
            ASSERT_TRUE(finish && body);
            finish->OnTriggerEnter(*body);
        } else {
            Car().fuel = 0.0f;
        }
        Frames(30);
        engine::SceneObject* panel = Scene().Find(c.panel);
        ASSERT_TRUE(panel && panel->ActiveInHierarchy()) << c.panel << " is up";
        Tap(Key::Escape);
        EXPECT_FALSE(Find("Canvas/PauseMenu").ActiveSelf());
        EXPECT_EQ(App().time.timeScale, 1.0f) << "the game does not freeze";
        Next().SetPadConnected(true);
        Next().SetPadButton(engine::PadButton::Start, true);
        Frame();
        EXPECT_FALSE(Find("Canvas/PauseMenu").ActiveSelf()) << "nor does the pad's Start";
    }
}

TEST_F(RunFlowTest, TiltWithoutAnAttitudeSensorSteersFromTheKeys) {
    Prefs().SetString("SteeringType", "Tilt");
    for (bool sensor : {false, true}) {
        SCOPED_TRACE(sensor ? "with a sensor" : "without a sensor");
        TearDown();
        SetUp();
        app.Services().input.SetAttitudeSensor(sensor);
        Vehicle& car = OpenProvingGround();
        KeyTo(Key::D, true);
        Frames(10);
        // With a sensor the device's attitude (level here) steers, not the keys.
        if (sensor) EXPECT_FLOAT_EQ(car.RealHorizontalInput(), 0.0f);
        else EXPECT_FLOAT_EQ(car.RealHorizontalInput(), 1.0f);
        KeyTo(Key::D, false);
    }
}

}  // namespace
}  // namespace test
