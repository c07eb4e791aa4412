/*
 * Builds an on-screen steering wheel on a canvas and checks how finger moves become its angle and
 * the shared static Vehicle::HorizontalInput. Most tests call the wheel's press, drag and release
 * handlers directly, which changes the angle at once; one sends simulated pointer input through
 * the UI instead. HorizontalInput is written when a frame runs, so the tests run Frame() between
 * moving the wheel and reading that value. A held wheel keeps its angle from frame to frame, while
 * a released one turns back towards zero at 200 degrees per second of game time.
 */
#include <cmath>
#include <vector>

#include "ControlsFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/controls/Steering.h"

namespace test {
namespace {

using game::Steering;
using game::Vehicle;

// A point `degrees` clockwise from straight above the centre, `radius` pixels out; exactly on
// the vertical line at 0 and 180 degrees.
glm::vec2 Clock(float degrees, float radius = 100.0f) {
    const float r = glm::radians(degrees);
    // The sine of a float pi is not quite zero, so at 180 or 360 degrees x would come out near
    // 1e-5 with a sign set by rounding. Snapping it to zero keeps such points from falling on the
    // left or right of the line by accident.
    auto exact = [](float v) { return std::fabs(v) < 1e-3f ? 0.0f : v; };
    return {exact(radius * std::sin(r)), exact(radius * std::cos(r))};
}

enum class Act { Press, Drag, Release };
struct Move {
    Act act;
    glm::vec2 offset;  // from the wheel's centre, pixels
};

class SteeringTest : public ControlsTest {
protected:
    static constexpr glm::vec2 Centre{300.0f, 300.0f};

    void SetUp() override {
        ControlsTest::SetUp();
        engine::Scene& scene = app.OpenEmpty();
        engine::SceneObject& canvas = scene.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        canvas.AddComponent<engine::RectTransform>();
        engine::SceneObject& wheel = scene.CreateObject("Wheel", &canvas);
        auto& rect = wheel.AddComponent<engine::RectTransform>();
        // Both anchors sit on the canvas's corner, so the wheel's place does not depend on the
        // canvas size. At 240 pixels across, the picture reaches 120 from its centre and so
        // contains the default 100 pixel radius of Clock, which the pointer test needs in order to
        // hit it.
        rect.anchorMin = rect.anchorMax = {0.0f, 0.0f};
        rect.anchoredPosition = Centre;
        rect.sizeDelta = {240.0f, 240.0f};
        auto& picture = wheel.AddComponent<engine::UiImage>();
        steering = &wheel.AddComponent<Steering>();
        steering->uiElement = &picture;
        Frame();  // creation and layout
    }

    // Calls the handler without hit testing or a frame, and fills in no event field but the
    // position. The angle can therefore be read straight afterwards.
    void Do(const Move& m) {
        engine::PointerEventData e;
        e.position = Centre + m.offset;
        switch (m.act) {
            case Act::Press: steering->PressEvent(e); break;
            case Act::Drag: steering->DragEvent(e); break;
            case Act::Release: steering->ReleaseEvent(e); break;
        }
    }
    // No frame runs between the moves, so a held wheel has no chance to publish and a released one
    // none to spring back until the caller runs a frame.
    void Do(const std::vector<Move>& moves) {
        for (const Move& m : moves) Do(m);
    }
    // Turns the wheel `degrees` clockwise from the top and lets go.
    void TurnAndRelease(float degrees) {
        // The release repeats the last drag position, so it adds no turn of its own. The turn is
        // made in a single drag, so keep it under 180 degrees either way: a longer one could as
        // well be read as a shorter turn the other way.
        Do({{Act::Press, Clock(0)}, {Act::Drag, Clock(degrees)}, {Act::Release, Clock(degrees)}});
    }

    Steering* steering = nullptr;
};

// Left and right both give 90 degrees, so the result alone cannot tell a clockwise turn from an
// anticlockwise one. A pointer on the centre has no direction and must give 0 rather than NaN.
TEST(SteeringAngle, IsUnsignedFromStraightUp) {
    EXPECT_FLOAT_EQ(Steering::PointerAngle({0, 50}, {0, 0}), 0.0f);
    EXPECT_NEAR(Steering::PointerAngle({50, 0}, {0, 0}), 90.0f, 1e-4f);
    EXPECT_NEAR(Steering::PointerAngle({-50, 0}, {0, 0}), 90.0f, 1e-4f);
    EXPECT_NEAR(Steering::PointerAngle({0, -50}, {0, 0}), 180.0f, 1e-4f);
    EXPECT_FLOAT_EQ(Steering::PointerAngle({3, 4}, {3, 4}), 0.0f) << "on the centre itself";
}

TEST_F(SteeringTest, FingerMovesTurnTheWheel) {
    struct Case {
        const char* what;
        std::vector<Move> moves;
        float angle;  // degrees after the moves, wheel still held
    };
    std::vector<Move> fullCircle{{Act::Press, Clock(0)}};
    // Steps of 10 degrees keep the direction of every drag plain. The turns add up to 360, far
    // beyond the 200 degree stop.
    for (int d = 10; d <= 360; d += 10) fullCircle.push_back({Act::Drag, Clock(static_cast<float>(d))});
    std::vector<Move> circleAndBack = fullCircle;
    // From 360 back to 350 is a turn of -10, so the stopped wheel goes from 200 to 190. Had the
    // surplus beyond the stop been stored, it would still stand at 200.
    circleAndBack.push_back({Act::Drag, Clock(350)});

    // The offset (12, 16) is exactly 20 pixels long and lies atan(12/16) = 36.87 degrees from the
    // top, which tests the edge of the dead zone and supplies the angle subtracted in the case
    // after it.
    const std::vector<Case> cases = {
        {"100 degrees clockwise", {{Act::Press, Clock(0)}, {Act::Drag, Clock(100)}}, 100.0f},
        {"100 degrees anticlockwise", {{Act::Press, Clock(0)}, {Act::Drag, Clock(-100)}}, -100.0f},
        {"a press alone turns nothing", {{Act::Press, Clock(70)}}, 0.0f},
        {"past the bottom it clamps at 200",
         {{Act::Press, Clock(0)}, {Act::Drag, Clock(90)}, {Act::Drag, Clock(170)}, {Act::Drag, Clock(190)}, {Act::Drag, Clock(270)}},
         200.0f},
        {"a full circle clockwise stops at 200", fullCircle, 200.0f},
        {"turning back after the circle counts at once", circleAndBack, 190.0f},
        {"within 20 px (20 included) nothing turns", {{Act::Press, Clock(0)}, {Act::Drag, {12, 16}}}, 0.0f},
        // Inside the circle the reference angle follows the finger (to 36.87 degrees), so
        // leaving it counts only the turn made outside.
        {"the reference follows inside the dead zone",
         {{Act::Press, Clock(0)}, {Act::Drag, {12, 16}}, {Act::Drag, Clock(90)}},
         90.0f - 36.869898f},
        {"just outside 20 px it turns", {{Act::Press, Clock(0)}, {Act::Drag, {21, 0}}}, 90.0f},
        {"dragging across the top runs on without a jump",
         {{Act::Press, Clock(-60)}, {Act::Drag, Clock(-30)}, {Act::Drag, Clock(0)}, {Act::Drag, Clock(30)}},
         90.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rebuilds the scene by hand so that every case starts with a new, unturned wheel;
        // otherwise a case would begin at the angle the last one left. The framework still runs
        // its own TearDown after the final case.
        TearDown();
        SetUp();
        Do(c.moves);
        EXPECT_NEAR(steering->GetAngle(), c.angle, 1e-3f);
        Frame();  // held: the frame only publishes the angle
        EXPECT_NEAR(steering->GetAngle(), c.angle, 1e-3f);
        // 200 degrees is full lock, so 100 gives 0.5 and -100 gives -0.5.
        EXPECT_NEAR(Vehicle::HorizontalInput, c.angle / 200.0f, 1e-5f);
        EXPECT_FLOAT_EQ(steering->GetClampedValue(), Vehicle::HorizontalInput);
    }
}

TEST_F(SteeringTest, PressAndReleaseOnOneSpotKeepTheAngle) {
    Do({{Act::Press, Clock(0)}, {Act::Drag, Clock(100)}});
    // The wheel is still held at 100 when this second press comes. A press just takes a new
    // reference angle; if it turned the wheel to the finger, the angle would become 40.
    Do({{Act::Press, Clock(40)}, {Act::Release, Clock(40)}});
    EXPECT_NEAR(steering->GetAngle(), 100.0f, 1e-3f);
    EXPECT_FALSE(steering->IsHeld());
    // 1/64 s is exact in binary, so the frame times bring in no rounding of their own: 200 / 64 =
    // 3.125 degrees.
    Frame(1.0 / 64.0);
    EXPECT_NEAR(steering->GetAngle(), 100.0f - 3.125f, 1e-3f) << "then it springs back from there";
}

TEST_F(SteeringTest, ReleasedWheelSpringsBackInHalfASecondAndStopsOnZero) {
    // 200 degrees per second at 1/64 s frames: 3.125 a frame, 32 frames for 100 degrees.
    TurnAndRelease(100);
    float previous = steering->GetAngle();
    for (int frame = 1; frame <= 32; ++frame) {
        Frame(1.0 / 64.0);
        EXPECT_LT(steering->GetAngle(), previous) << frame;
        EXPECT_GE(steering->GetAngle(), 0.0f) << "no overshoot at frame " << frame;
        previous = steering->GetAngle();
    }
    // A tolerance is needed because the starting angle came from trigonometry and may be a hair
    // over 100. The extra frame below takes up that remainder, after which exact zero can be
    // demanded.
    EXPECT_LT(steering->GetAngle(), 1e-3f) << "back after half a second";
    Frame(1.0 / 64.0);
    EXPECT_EQ(steering->GetAngle(), 0.0f);
    EXPECT_EQ(Vehicle::HorizontalInput, 0.0f);

    // A last step shorter than the rest lands on zero instead of going past it.
    Do({{Act::Press, Clock(0)}, {Act::Drag, Clock(-10)}, {Act::Release, Clock(-10)}});
    // Three frames bring -10 to -0.625. A full fourth step would end at 2.5, so the rest has to be
    // cut short; the fifth frame shows that the wheel then stays put.
    Frames(3, 1.0 / 64.0);
    EXPECT_NEAR(steering->GetAngle(), -10.0f + 9.375f, 1e-3f);
    Frame(1.0 / 64.0);
    EXPECT_EQ(steering->GetAngle(), 0.0f);
    Frame(1.0 / 64.0);
    EXPECT_EQ(steering->GetAngle(), 0.0f);
}

TEST_F(SteeringTest, PausedWheelStaysTurned) {
    TurnAndRelease(100);
    // With game time stopped the spring gets a zero step, yet the wheel's steering value has to
    // stay in force.
    App().time.timeScale = 0.0f;
    Frames(30);
    EXPECT_NEAR(steering->GetAngle(), 100.0f, 1e-3f);
    EXPECT_NEAR(Vehicle::HorizontalInput, 0.5f, 1e-5f);
    App().time.timeScale = 1.0f;
    Frames(30);
    EXPECT_LT(steering->GetAngle(), 100.0f);
}

TEST_F(SteeringTest, NewPressStopsASpringingWheelWhereItIs) {
    TurnAndRelease(100);
    // 16 frames of 3.125 degrees take the wheel halfway back, to 50.
    Frames(16, 1.0 / 64.0);
    const float caught = steering->GetAngle();
    ASSERT_NEAR(caught, 50.0f, 1e-2f);
    // Pressed far from the wheel's current angle and at another radius, to show that neither pulls
    // the wheel; holding it is what stops the spring.
    Do({Act::Press, Clock(200, 60)});
    Frames(10, 1.0 / 64.0);
    EXPECT_FLOAT_EQ(steering->GetAngle(), caught);
    EXPECT_FLOAT_EQ(Vehicle::HorizontalInput, caught / 200.0f);
}

TEST_F(SteeringTest, PointerEventsReachTheWheelThroughItsEventTrigger) {
    // Input queued through Next() is handled by the following Frame(), so each pointer step needs
    // its own frame before its effect is checked.
    Next().PointerDown(1, Centre + Clock(0));
    Frame();
    EXPECT_TRUE(steering->IsHeld());
    Next().PointerMove(1, Centre + Clock(100));
    Frame();
    EXPECT_NEAR(steering->GetAngle(), 100.0f, 1e-3f);
    EXPECT_NEAR(Vehicle::HorizontalInput, 0.5f, 1e-5f);
    // The picture turns clockwise on screen: a negative turn about z.
    const glm::quat shown = steering->Object().GetTransform().LocalRotation();
    // A quaternion and its negative describe the same rotation, so the absolute dot product is
    // compared with 1.
    EXPECT_NEAR(std::fabs(glm::dot(shown, engine::EulerDegrees({0, 0, -100}))), 1.0f, 1e-5f);
    Next().PointerUp(1, Centre + Clock(100));
    Frame();
    EXPECT_FALSE(steering->IsHeld());
    // The frame that handles the release also springs back once: 200 / 60 = 3.33 degrees, leaving
    // about 96.67.
    EXPECT_NEAR(steering->GetAngle(), 100.0f - 200.0f / 60.0f, 1e-2f);
}

TEST_F(SteeringTest, RestingWheelLeavesOtherWritersAlone) {
    // The wheel wrote its rest value once; another device's steering then stands until the
    // wheel itself moves.
    Vehicle::HorizontalInput = 0.3f;
    Frames(5);
    EXPECT_FLOAT_EQ(Vehicle::HorizontalInput, 0.3f);
    Do({{Act::Press, Clock(0)}, {Act::Drag, Clock(20)}});
    Frame();
    // 20 of 200 degrees gives 0.1, which replaces the 0.3 written from outside.
    EXPECT_NEAR(Vehicle::HorizontalInput, 0.1f, 1e-5f);
}

}  // namespace
}  // namespace test
