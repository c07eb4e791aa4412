/*
 * Checks which steering controls appear for a saved steering type and where the pitch buttons sit.
 * The first test opens the proving ground once per case, with the setting and the sensor put in
 * place beforehand, and reads the result from the scene. The second gives a controller a list of
 * its own buttons to show how the place depends on the position in that list.
 */
#include <optional>
#include <string>
#include <vector>

#include "ControlsFixture.h"
#include "engine/ui/RectTransform.h"
#include "game/controls/CanvasController.h"

namespace test {
namespace {

class LayoutTest : public ControlsTest {
protected:
    glm::vec2 Place(const std::string& path) { return Find(path).GetComponent<engine::RectTransform>()->anchoredPosition; }
};

TEST_F(LayoutTest, SavedSteeringTypePicksTheControls) {
    struct Case {
        std::optional<std::string> saved;
        bool sensor;
        bool buttons, wheel;
        bool tiltPlaces;
    };
    const std::vector<Case> cases = {
        {"Button", true, true, false, false},
        {"Wheel", true, false, true, false},
        {"Tilt", true, false, false, true},
        {"Tilt", false, false, true, false},        // no attitude sensor: the wheel steers
        {std::nullopt, true, false, true, false},   // nothing saved: Wheel
        {"Joystick", true, false, true, false},     // not a steering type: Wheel
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved.value_or("(none)") + (c.sensor ? " with a sensor" : " without a sensor"));
        TearDown();
        SetUp();
        // The sensor and the setting have to be in place before the scene opens, because the
        // result is read straight after its first frame.
        app.Services().input.SetAttitudeSensor(c.sensor);
        // The preferences outlast each pass of the loop, so the case with nothing saved has to
        // delete the value the case before it stored.
        if (c.saved) Prefs().SetString("SteeringType", *c.saved);
        else Prefs().DeleteKey("SteeringType");
        OpenProvingGround();
        EXPECT_EQ(Find("Canvas/Controls/Left").ActiveSelf(), c.buttons);
        EXPECT_EQ(Find("Canvas/Controls/Right").ActiveSelf(), c.buttons);
        EXPECT_EQ(Find("Canvas/Controls/Wheel").ActiveSelf(), c.wheel);
        // The pitch buttons stay up whichever way the car is steered; Tilt only moves them.
        EXPECT_TRUE(Find("Canvas/Controls/PitchBack").ActiveSelf());
        EXPECT_TRUE(Find("Canvas/Controls/PitchForward").ActiveSelf());
        if (c.tiltPlaces) {
            EXPECT_EQ(Place("Canvas/Controls/PitchBack"), glm::vec2(170, 170));
            EXPECT_EQ(Place("Canvas/Controls/PitchForward"), glm::vec2(375, 170));
        } else {
            EXPECT_NE(Place("Canvas/Controls/PitchBack"), glm::vec2(170, 170)) << "the scene's place is kept";
        }
    }
}

TEST_F(LayoutTest, InTiltEveryPitchButtonButTheSecondSharesOnePlace) {
    Prefs().SetString("SteeringType", "Tilt");
    app.Services().input.SetAttitudeSensor(true);
    engine::Scene& scene = app.OpenEmpty();
    engine::SceneObject& root = scene.CreateObject("Root");
    auto& controller = root.AddComponent<game::CanvasController>();
    std::vector<engine::RectTransform*> rects;
    for (int i = 0; i < 4; ++i) {
        engine::SceneObject& b = scene.CreateObject("Pitch" + std::to_string(i), &root);
        rects.push_back(&b.AddComponent<engine::RectTransform>());
        // Starts far from both expected places, so a button the controller failed to move cannot
        // pass.
        rects.back()->anchoredPosition = {900.0f, 600.0f};
        controller.rotationButtons.emplace_back(&b);
    }
    controller.rotationButtons.emplace_back(nullptr);  // an empty entry is skipped
    Frame();
    EXPECT_EQ(rects[0]->anchoredPosition, glm::vec2(170, 170));
    EXPECT_EQ(rects[1]->anchoredPosition, glm::vec2(375, 170));
    EXPECT_EQ(rects[2]->anchoredPosition, glm::vec2(170, 170));
    // The index decides the place: entry 1 alone goes to x 375, and later entries fall back to the
    // first one's 170 and do not step further along.
    EXPECT_EQ(rects[3]->anchoredPosition, glm::vec2(170, 170));
}

}  // namespace
}  // namespace test
