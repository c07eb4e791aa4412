/*
 * Feeds key, trigger, stick and pad button changes into a running proving ground and checks how
 * they merge into the car's static inputs. Each helper call sets one piece of device state and
 * runs one frame, so the order of calls is the order in which the game sees the changes. The
 * central rule is that a change on one device recomputes the affected input from what is still
 * held, while frames without a change write nothing. The later tests cover the pause menu, the
 * camera and the skill.
 */
#include "ControlsFixture.h"
#include "game/controls/DesktopControls.h"

namespace test {
namespace {

using engine::Key;
using engine::PadAxis;
using engine::PadButton;
using game::Vehicle;

class DesktopControlsTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        Prefs().SetString("SteeringType", "Button");  // no wheel writing the steering
    }
    // Marks the pad as connected on every call, so tests need no setup step. Both settings and the
    // axis value land in the same frame. Do not use it to test an unplugged pad, as it would plug
    // it back in.
    void Pad(PadAxis axis, float value) {
        Next().SetPadConnected(true);
        Next().SetPadAxis(axis, value);
        Frame();
    }
    void PadButtonTo(PadButton b, bool down) {
        Next().SetPadConnected(true);
        Next().SetPadButton(b, down);
        Frame();
    }
};

TEST_F(DesktopControlsTest, KeysDriveAndWriteOnlyWhenTheyChange) {
    OpenProvingGround();
    KeyTo(Key::W, true);
    EXPECT_TRUE(Vehicle::Gas);
    KeyTo(Key::A, true);
    EXPECT_EQ(Vehicle::HorizontalInput, -1.0f);
    EXPECT_TRUE(Vehicle::Gas);
    KeyTo(Key::W, false);
    KeyTo(Key::A, false);
    EXPECT_FALSE(Vehicle::Gas);
    EXPECT_EQ(Vehicle::HorizontalInput, 0.0f);
    KeyTo(Key::Space, true);
    EXPECT_TRUE(Vehicle::BoostParam);
    KeyTo(Key::Space, false);
    KeyTo(Key::S, true);
    EXPECT_TRUE(Vehicle::Brake);
    KeyTo(Key::S, false);

    // With no key changing, whatever another device wrote stands.
    Vehicle::Gas = true;
    // Writing the statics directly plays the part of another device, and 0.4 is a value no key
    // could produce, so an overwrite would be noticed.
    Vehicle::HorizontalInput = 0.4f;
    Frames(10);
    EXPECT_TRUE(Vehicle::Gas);
    EXPECT_FLOAT_EQ(Vehicle::HorizontalInput, 0.4f);
    // A steering key leaves the gas a touch pedal holds alone.
    KeyTo(Key::Right, true);
    EXPECT_EQ(Vehicle::HorizontalInput, 1.0f);
    EXPECT_TRUE(Vehicle::Gas);
    KeyTo(Key::Right, false);
    // Releasing the key centres the steering; the 0.4 from before the press is not restored.
    EXPECT_EQ(Vehicle::HorizontalInput, 0.0f);
    EXPECT_TRUE(Vehicle::Gas);
}

TEST_F(DesktopControlsTest, PitchKeysAndShouldersCombine) {
    OpenProvingGround();
    KeyTo(Key::Q, true);
    EXPECT_EQ(Vehicle::RotationInput, -1.0f);
    KeyTo(Key::E, true);
    // Q counts as -1 and E as 1, which add up to 0. Pitch is therefore worked out from both keys,
    // unlike the touch steering buttons, where the later press wins.
    EXPECT_EQ(Vehicle::RotationInput, 0.0f) << "opposite keys cancel";
    KeyTo(Key::Q, false);
    EXPECT_EQ(Vehicle::RotationInput, 1.0f) << "the key still held takes over";
    // The shoulder goes down while E is still held, so the next step can release E without a gap
    // in between.
    PadButtonTo(PadButton::RightShoulder, true);
    KeyTo(Key::E, false);
    EXPECT_EQ(Vehicle::RotationInput, 1.0f) << "the shoulder still holds it";
    PadButtonTo(PadButton::RightShoulder, false);
    EXPECT_EQ(Vehicle::RotationInput, 0.0f);
    PadButtonTo(PadButton::LeftShoulder, true);
    EXPECT_EQ(Vehicle::RotationInput, -1.0f);
}

TEST_F(DesktopControlsTest, PadAndKeyboardDoNotCancelEachOther) {
    OpenProvingGround();
    Pad(PadAxis::RightTrigger, 0.9f);
    EXPECT_TRUE(Vehicle::Gas);
    KeyTo(Key::W, true);
    KeyTo(Key::W, false);
    EXPECT_TRUE(Vehicle::Gas) << "the trigger is still down";
    KeyTo(Key::Up, true);
    // The roles are now swapped: the trigger lets go while the key holds, so neither device takes
    // priority over the other.
    Pad(PadAxis::RightTrigger, 0.0f);
    EXPECT_TRUE(Vehicle::Gas) << "the key is still down";
    KeyTo(Key::Up, false);
    EXPECT_FALSE(Vehicle::Gas);

    // Trigger hysteresis: pressed from 0.35, released below 0.2.
    Pad(PadAxis::LeftTrigger, 0.3f);
    EXPECT_FALSE(Vehicle::Brake);
    Pad(PadAxis::LeftTrigger, 0.4f);
    EXPECT_TRUE(Vehicle::Brake);
    Pad(PadAxis::LeftTrigger, 0.25f);
    // Between the two thresholds the previous state decides: 0.3 left a released pedal up, while
    // the lower 0.25 keeps a pressed one down. This stops a trigger resting near one limit from
    // flickering.
    EXPECT_TRUE(Vehicle::Brake);
    Pad(PadAxis::LeftTrigger, 0.1f);
    EXPECT_FALSE(Vehicle::Brake);

    // The stick steers past its dead zone, scaled to full lock at the edge.
    Pad(PadAxis::LeftX, 0.1f);
    // Must be exactly 0, as a deflection of 0.1 lies inside the dead zone.
    EXPECT_EQ(Vehicle::HorizontalInput, 0.0f);
    Pad(PadAxis::LeftX, -1.0f);
    EXPECT_FLOAT_EQ(Vehicle::HorizontalInput, -1.0f);
    KeyTo(Key::D, true);
    Pad(PadAxis::LeftX, 0.0f);
    // No key changed in this frame. Centring the stick is what makes the steering be worked out
    // again, and D, held since the step before, then gives 1.
    EXPECT_EQ(Vehicle::HorizontalInput, 1.0f) << "the key steering still held takes over";
    KeyTo(Key::D, false);
    EXPECT_EQ(Vehicle::HorizontalInput, 0.0f);

    // South boosts and drives, as the touch boost button does.
    PadButtonTo(PadButton::South, true);
    EXPECT_TRUE(Vehicle::Gas);
    EXPECT_TRUE(Vehicle::BoostParam);
    PadButtonTo(PadButton::South, false);
    EXPECT_FALSE(Vehicle::Gas);
    EXPECT_FALSE(Vehicle::BoostParam);

    // Unplugging the pad lets go of what it held.
    Pad(PadAxis::RightTrigger, 1.0f);
    ASSERT_TRUE(Vehicle::Gas);
    // The trigger is left at 1.0 on purpose, so the release has to come from the lost connection
    // and not from an axis change.
    Next().SetPadConnected(false);
    Frame();
    EXPECT_FALSE(Vehicle::Gas);
}

TEST_F(DesktopControlsTest, EscapeTogglesThePauseMenuAndCCyclesTheCamera) {
    OpenProvingGround();
    KeyTo(Key::Escape, true);
    EXPECT_TRUE(Find("Canvas/PauseMenu").ActiveSelf());
    EXPECT_EQ(App().time.timeScale, 0.0f);
    KeyTo(Key::Escape, false);
    Frames(3);
    EXPECT_TRUE(Find("Canvas/PauseMenu").ActiveSelf()) << "one press, one toggle";
    // The game is paused at this point, so the key must be handled at time scale 0 too, or the
    // menu could not be closed again.
    KeyTo(Key::Escape, true);
    EXPECT_FALSE(Find("Canvas/PauseMenu").ActiveSelf());
    EXPECT_EQ(App().time.timeScale, 1.0f);
    KeyTo(Key::Escape, false);

    PadButtonTo(PadButton::Start, true);
    EXPECT_TRUE(Find("Canvas/PauseMenu").ActiveSelf());
    PadButtonTo(PadButton::Start, false);

    // The menu opened with Start is still up here, so the camera key is also shown to work while
    // paused.
    KeyTo(Key::C, true);
    EXPECT_EQ(Prefs().GetString("CameraType"), "Right");
    KeyTo(Key::C, false);
    // The key went up in between, which makes this a new press and moves the camera on from Right
    // to Left.
    KeyTo(Key::C, true);
    EXPECT_EQ(Prefs().GetString("CameraType"), "Left");
}

TEST_F(DesktopControlsTest, SkillKeyAndPadButtonUseTheSkill) {
    Vehicle& car = OpenProvingGround(game::Vehicles::KnightRider);
    // Short enough to wait out between rounds: 70 frames at 1/60 s are about 1.17 s, just past the
    // 1 s cooldown.
    car.skillCooldown = 1.0f;
    for (const Key key : {Key::R, Key::LeftShift}) {
        // The skill has to be ready first, otherwise the check after the key press would pass
        // without the key doing anything.
        ASSERT_TRUE(car.CanUseSkill());
        KeyTo(key, true);
        EXPECT_FALSE(car.CanUseSkill()) << "used";
        KeyTo(key, false);
        Frames(70);
    }
    ASSERT_TRUE(car.CanUseSkill());
    PadButtonTo(PadButton::West, true);
    EXPECT_FALSE(car.CanUseSkill());
}

}  // namespace
}  // namespace test
