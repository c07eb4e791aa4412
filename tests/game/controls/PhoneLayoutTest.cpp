// The touch controls and HUD on phone screens: every target big enough for a finger, nothing
// on top of anything else, and all of it clear of a notch.

#include <cmath>
#include <string>
#include <vector>

#include "ControlsFixture.h"
#include "engine/ui/RectTransform.h"

namespace test {
namespace {

// A 6-inch phone of 2400 x 1080 pixels.
constexpr float PhonePixelsPerMm = 2631.78f / (6.0f * 25.4f);  // the diagonal's pixels over its length
constexpr float FingerMm = 9.0f;

struct Box {
    std::string name;
    glm::vec2 min, max;
};

bool Overlap(const Box& a, const Box& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

class PhoneLayout : public ControlsTest {
protected:
    void Screen(int w, int h) {
        App().screenWidth = w;
        App().screenHeight = h;
    }
    std::vector<engine::UiSystem::PressTarget> Targets() { return Scene().GetSystem<engine::UiSystem>()->PressTargets(); }
    Box BoxOf(const std::string& path) {
        auto* rt = Find(path).GetComponent<engine::RectTransform>();
        if (!rt || !rt->HasLayout()) throw std::runtime_error("not laid out: " + path);
        Box b{path, glm::vec2(INFINITY), glm::vec2(-INFINITY)};
        for (const glm::vec2 c : rt->ScreenCorners()) {
            b.min = glm::min(b.min, c);
            b.max = glm::max(b.max, c);
        }
        return b;
    }
};

TEST_F(PhoneLayout, EveryTouchTargetOfTheLevelIsAtLeastNineMillimetres) {
    Prefs().SetInt("FpsCounter", 1);
    const struct {
        const char* steering;
        const char* panel;  // shown over the level, or null
    } cases[] = {{"Wheel", nullptr},         {"Button", nullptr},         {"Tilt", nullptr},
                 {"Wheel", "Canvas/PauseMenu"}, {"Wheel", "Canvas/GameOver"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.steering) + " " + (c.panel ? c.panel : ""));
        TearDown();
        SetUp();
        app.Services().input.SetAttitudeSensor(true);
        Prefs().SetString("SteeringType", c.steering);
        Screen(2400, 1080);
        OpenProvingGround();
        if (c.panel) Find(c.panel).SetActive(true);
        Frame();
        const auto targets = Targets();
        ASSERT_GT(targets.size(), 3u);
        for (const auto& t : targets) {
            const glm::vec2 mm = (t.max - t.min) / PhonePixelsPerMm;
            EXPECT_GE(mm.x, FingerMm) << t.handler->Name() << " is " << mm.x << " mm wide";
            EXPECT_GE(mm.y, FingerMm) << t.handler->Name() << " is " << mm.y << " mm tall";
        }
    }
}

TEST_F(PhoneLayout, EveryTouchTargetOfTheMenusAndTheGarageIsAtLeastNineMillimetres) {
    const struct {
        const char* scene;
        const char* panel;  // shown over the screen, or null
    } cases[] = {{"Menu", nullptr}, {"LevelPicker", nullptr}, {"Garage", nullptr}, {"Garage", "Canvas/NeedsPanel"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + (c.panel ? c.panel : ""));
        Screen(2400, 1080);
        app.Open(c.scene);
        Frames(2);
        if (c.panel) Find(c.panel).SetActive(true);
        Frame();
        const auto targets = Targets();
        ASSERT_GT(targets.size(), 1u);
        for (const auto& t : targets) {
            const glm::vec2 mm = (t.max - t.min) / PhonePixelsPerMm;
            EXPECT_GE(mm.x, FingerMm) << t.handler->Name() << " is " << mm.x << " mm wide";
            EXPECT_GE(mm.y, FingerMm) << t.handler->Name() << " is " << mm.y << " mm tall";
        }
    }
}

TEST_F(PhoneLayout, TheHudAndTheControlsNeverOverlapOnAnyScreenShape) {
    Prefs().SetInt("FpsCounter", 1);  // the frame counter shows too
    const std::vector<std::string> hud = {"Canvas/HUD/SpeedPanel", "Canvas/HUD/DistancePanel", "Canvas/HUD/Bars",
                                          "Canvas/HUD/PartsPanel", "Canvas/HUD/FrameCounter"};
    for (const glm::ivec2 screen : {glm::ivec2(2400, 1080), glm::ivec2(2160, 1080), glm::ivec2(1920, 1080)})
        for (const char* steering : {"Wheel", "Button"}) {
            SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y) + " " + steering);
            TearDown();
            SetUp();
            Prefs().SetString("SteeringType", steering);
            Screen(screen.x, screen.y);
            OpenProvingGround();
            Frame();
            std::vector<Box> boxes;
            for (const std::string& path : hud) boxes.push_back(BoxOf(path));
            for (const auto& t : Targets()) boxes.push_back({t.handler->Name(), t.min, t.max});
            for (size_t i = 0; i < boxes.size(); ++i) {
                EXPECT_GE(boxes[i].min.x, 0.0f) << boxes[i].name << " leaves the screen";
                EXPECT_GE(boxes[i].min.y, 0.0f) << boxes[i].name << " leaves the screen";
                EXPECT_LE(boxes[i].max.x, screen.x) << boxes[i].name << " leaves the screen";
                EXPECT_LE(boxes[i].max.y, screen.y) << boxes[i].name << " leaves the screen";
                for (size_t j = i + 1; j < boxes.size(); ++j)
                    EXPECT_FALSE(Overlap(boxes[i], boxes[j])) << boxes[i].name << " overlaps " << boxes[j].name;
            }
        }
}

TEST_F(PhoneLayout, TheHudAndTheControlsKeepClearOfTheSafeAreaInsets) {
    Screen(2400, 1080);
    // A notch on the left of a phone held landscape, and rounded corners all round.
    App().safeArea = {.left = 110.0f, .right = 40.0f, .top = 30.0f, .bottom = 30.0f};
    OpenProvingGround();
    Frame();
    std::vector<Box> boxes = {BoxOf("Canvas/HUD/SpeedPanel"), BoxOf("Canvas/HUD/Bars"), BoxOf("Canvas/HUD/PartsPanel")};
    for (const auto& t : Targets()) boxes.push_back({t.handler->Name(), t.min, t.max});
    for (const Box& b : boxes) {
        EXPECT_GE(b.min.x, 110.0f) << b.name;
        EXPECT_LE(b.max.x, 2400.0f - 40.0f) << b.name;
        EXPECT_GE(b.min.y, 30.0f) << b.name;
        EXPECT_LE(b.max.y, 1080.0f - 30.0f) << b.name;
    }
    // The pause menu's dimmed backdrop still covers the whole screen.
    Find("Canvas/PauseMenu").SetActive(true);
    Frame();
    const Box back = BoxOf("Canvas/PauseMenu");
    EXPECT_EQ(back.min, glm::vec2(0.0f));
    EXPECT_EQ(back.max, glm::vec2(2400.0f, 1080.0f));
    App().safeArea = {};
}

}  // namespace
}  // namespace test
