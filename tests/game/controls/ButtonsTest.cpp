/*
 * Drives the on-screen buttons of the proving ground and checks what they write: the car's static
 * inputs, the pause state, the saved preferences and the current scene. Most input travels as a
 * real pointer press through the UI, one frame per press or release, while some menu buttons have
 * their handler called directly. The car inputs are statics and the preferences outlive a scene,
 * so tests that loop over several buttons either reset by hand or rely on what the previous round
 * saved.
 */
#include <functional>
#include <string>
#include <vector>

#include "ControlsFixture.h"
#include "engine/ui/UiImage.h"
#include "game/controls/MenuButtons.h"
#include "game/screens/SceneLoader.h"

namespace test {
namespace {

using game::Vehicle;

class ButtonsTest : public ControlsTest {
protected:
    // The steering type has to be saved before the scene opens, since the layout is chosen from
    // it. Without a saved value the wheel would be picked and the Left and Right buttons these
    // tests press would be hidden.
    void SetUp() override {
        ControlsTest::SetUp();
        Prefs().SetString("SteeringType", "Button");
        OpenProvingGround();
    }
    float Opacity(const std::string& path) { return Find(path).GetComponent<engine::UiImage>()->color.a; }
};

TEST_F(ButtonsTest, EachDrivingButtonHoldsItsInputAndShowsItIsHeld) {
    struct Case {
        const char* path;
        // A function rather than a value, so that the static is read afresh after the press, while
        // held and after the release.
        std::function<float()> input;
        float held;
    };
    const std::vector<Case> cases = {
        {"Canvas/Controls/Gas", [] { return Vehicle::Gas ? 1.0f : 0.0f; }, 1},
        {"Canvas/Controls/Brake", [] { return Vehicle::Brake ? 1.0f : 0.0f; }, 1},
        {"Canvas/Controls/Left", [] { return Vehicle::HorizontalInput; }, -1},
        {"Canvas/Controls/Right", [] { return Vehicle::HorizontalInput; }, 1},
        {"Canvas/Controls/PitchBack", [] { return Vehicle::RotationInput; }, -1},
        {"Canvas/Controls/PitchForward", [] { return Vehicle::RotationInput; }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Taken before the press, so the colour after the release can be compared with the
        // untouched one.
        const glm::vec4 colour = Find(c.path).GetComponent<engine::UiImage>()->color;
        Press(c.path, 1);
        EXPECT_EQ(c.input(), c.held);
        EXPECT_FLOAT_EQ(Opacity(c.path), 0.6f) << "the scene's alpha while held";
        // No pointer event is fed in these frames, so the input has to survive on the earlier
        // press alone.
        Frames(3);
        EXPECT_EQ(c.input(), c.held) << "held, not a pulse";
        Release(c.path, 1);
        EXPECT_EQ(c.input(), 0.0f);
        const glm::vec4 after = Find(c.path).GetComponent<engine::UiImage>()->color;
        EXPECT_EQ(glm::vec3(after), glm::vec3(colour)) << "the tint is kept";
        EXPECT_FLOAT_EQ(after.a, 1.0f);
    }
    // Boost drives too.
    Press("Canvas/Controls/Boost", 2);
    EXPECT_TRUE(Vehicle::Gas);
    EXPECT_TRUE(Vehicle::BoostParam);
    Release("Canvas/Controls/Boost", 2);
    EXPECT_FALSE(Vehicle::Gas);
    EXPECT_FALSE(Vehicle::BoostParam);
}

// The buttons do not count how many fingers hold an input. Each press writes its value and each
// release writes the neutral one, so the last event decides, even when another button for the same
// input is still down.
TEST_F(ButtonsTest, LiftingAnyHeldButtonWritesItsResetWhateverElseIsHeld) {
    Press("Canvas/Controls/Gas", 1);
    Press("Canvas/Controls/Boost", 2);
    Release("Canvas/Controls/Boost", 2);
    EXPECT_FALSE(Vehicle::Gas) << "the boost finger clears Gas although the gas pedal is still down";
    EXPECT_FALSE(Vehicle::BoostParam);
    Release("Canvas/Controls/Gas", 1);

    Press("Canvas/Controls/Left", 1);
    Press("Canvas/Controls/Right", 2);
    // Left wrote -1 first and Right then overwrote it with 1; the two are not added up to 0.
    EXPECT_EQ(Vehicle::HorizontalInput, 1.0f) << "the later press wins";
    Release("Canvas/Controls/Left", 1);
    EXPECT_EQ(Vehicle::HorizontalInput, 0.0f) << "either one lifting centres the steering";
}

TEST_F(ButtonsTest, MenuPausesWithoutResettingHeldInputs) {
    Press("Canvas/Controls/Gas", 1);
    Press("Canvas/Controls/Menu", 2);
    EXPECT_TRUE(Find("Canvas/PauseMenu").ActiveSelf());
    EXPECT_EQ(App().time.timeScale, 0.0f);
    EXPECT_TRUE(Vehicle::Gas);
    Release("Canvas/Controls/Menu", 2);
    EXPECT_TRUE(Vehicle::Gas);
    EXPECT_EQ(App().time.timeScale, 0.0f) << "letting go of the menu button does not resume";
    // The held finger still belongs to the gas pedal, under the menu's dimmed backdrop.
    Next().PointerUp(1, ScreenPoint("Canvas/Controls/Gas"));
    // Pointer events are still delivered at time scale 0, so a pedal can be let go while the game
    // is paused.
    Frame();
    EXPECT_FALSE(Vehicle::Gas);
}

TEST_F(ButtonsTest, EveryMenuButtonHidesItsPanelAndResumes) {
    const std::vector<std::string> buttons = {"Close", "Camera", "FrameCounter", "Garage", "Restart"};
    for (const std::string& name : buttons) {
        SCOPED_TRACE(name);
        // Running the fixture steps by hand gives each button a newly opened scene and neutral car
        // inputs. The app object itself stays the same, so saved preferences carry over between
        // rounds.
        TearDown();
        SetUp();
        Press("Canvas/Controls/Menu", 1);
        Release("Canvas/Controls/Menu", 1);
        // Stops here if the menu did not pause, since the later check for a time scale of 1 would
        // then prove nothing.
        ASSERT_EQ(App().time.timeScale, 0.0f);
        // Called directly: a scene change would replace the scene at the end of the frame.
        Find("Canvas/PauseMenu/Panel/" + name).GetComponent<game::ParentButton>()->OnPointerDown({});
        EXPECT_FALSE(Find("Canvas/PauseMenu").ActiveSelf());
        EXPECT_EQ(App().time.timeScale, 1.0f);
        // A requested scene change takes effect within this frame, which is why the scene name is
        // read after it.
        Frame();
        const bool leaves = name == "Garage" || name == "Restart";
        // Compares two truth values, so it also fails when Close, Camera or FrameCounter leads to
        // the loader.
        EXPECT_EQ(Scene().Name() == "Loader", leaves);
        Frames(10);  // let a scene change finish before the next round
    }
}

TEST_F(ButtonsTest, GameOverButtonsHideThePanelAndLeave) {
    for (const char* name : {"Restart", "Garage"}) {
        SCOPED_TRACE(name);
        TearDown();
        SetUp();
        // The panel is shown by hand instead of wrecking the car, and the frame after it lets the
        // newly active objects run their creation steps before a handler is called.
        Find("Canvas/GameOver").SetActive(true);
        Frame();
        Find(std::string("Canvas/GameOver/Panel/") + name).GetComponent<game::ParentButton>()->OnPointerDown({});
        EXPECT_FALSE(Find("Canvas/GameOver").ActiveSelf());
        Frames(10);
        EXPECT_NE(Scene().Name(), "ProvingGround");
    }
    // Depends on the order of the list above: Garage is the last round, so its scene is the one
    // left open.
    EXPECT_EQ(Scene().Name(), "Garage");
}

TEST_F(ButtonsTest, CameraButtonCyclesTheSavedChaseCamera) {
    // With nothing saved, the first press gives Right, just as it does from Tps. The fourth entry
    // proves the wrap: Right, Left, Tps, then Right again.
    for (const char* expected : {"Right", "Left", "Tps", "Right"}) {
        // The menu has to be reopened each round because the camera button hides it, and pressing
        // a button that is not on screen throws.
        Press("Canvas/Controls/Menu", 1);
        Release("Canvas/Controls/Menu", 1);
        Press("Canvas/PauseMenu/Panel/Camera", 2);
        Release("Canvas/PauseMenu/Panel/Camera", 2);
        EXPECT_EQ(Prefs().GetString("CameraType"), expected);
    }
}

TEST_F(ButtonsTest, FrameCounterButtonStoresOnAsIntMaxAndAnyNonZeroAsOn) {
    struct Case {
        bool stored;
        int before;
        int after;
    };
    // In the first case the key is absent and the 0 merely labels the trace; it must switch on
    // just like a stored 0. The last case starts from 1, which counts as on and therefore goes to
    // 0.
    for (const Case c : {Case{false, 0, 2147483647}, Case{true, 0, 2147483647}, Case{true, 2147483647, 0}, Case{true, 1, 0}}) {
        SCOPED_TRACE(c.before);
        if (c.stored) Prefs().SetInt("FpsCounter", c.before);
        else Prefs().DeleteKey("FpsCounter");
        Press("Canvas/Controls/Menu", 1);
        Release("Canvas/Controls/Menu", 1);
        Press("Canvas/PauseMenu/Panel/FrameCounter", 2);
        Release("Canvas/PauseMenu/Panel/FrameCounter", 2);
        // The fallback of -1 tells a missing key from a stored 0, so switching off has to write
        // the value.
        EXPECT_EQ(Prefs().GetInt("FpsCounter", -1), c.after);
        EXPECT_EQ(Find("Canvas/HUD/FrameCounter").ActiveSelf(), c.after != 0) << "shown within a frame";
    }
    EXPECT_EQ(game::FPSButton::OnValue, 2147483647);
}

}  // namespace
}  // namespace test
