// The touch controls and HUD on phone screens: every target big enough for a finger, nothing
// on top of anything else, and all of it clear of a notch.

#include <cmath>
#include <string>
#include <vector>

#include "ControlsFixture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace test {
namespace {

// A 6-inch phone of 2400 x 1080 pixels.
constexpr float PhonePixelsPerMm = 2631.78f / (6.0f * 25.4f);  // the diagonal's pixels over its length
// The smallest allowed side of a touch target. The phone has about 17.3 pixels per millimetre
// (2631.78 over 152.4), so 9 mm is roughly 155 pixels.
constexpr float FingerMm = 9.0f;

// An upright rectangle in screen pixels; the name is there for the failure messages.
struct Box {
    std::string name;
    glm::vec2 min, max;
};

// The comparisons are strict, so boxes that merely share an edge do not overlap: one from 0 to 100
// and one from 100 to 200 stand side by side. They have to cross on both axes to count.
bool Overlap(const Box& a, const Box& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

bool Contains(const Box& outer, const Box& inner) {
    constexpr float Slack = 0.5f;  // pixels: edges laid flush may round apart
    // With the slack, an inner edge at 99.6 still lies within an outer edge at 100, while one at
    // 99.4 does not.
    return outer.min.x <= inner.min.x + Slack && outer.min.y <= inner.min.y + Slack &&
           outer.max.x + Slack >= inner.max.x && outer.max.y + Slack >= inner.max.y;
}

// An object counts as below itself, so a text on the very object that takes the press is found
// too. A null object gives false.
bool Below(const engine::SceneObject* o, const engine::SceneObject* ancestor) {
    for (; o; o = o->Parent())
        if (o == ancestor) return true;
    return false;
}

class PhoneLayout : public ControlsTest {
protected:
    // Sets only the numbers the layout works from, so call it before running the frames whose
    // layout is to be measured.
    void Screen(int w, int h) {
        App().screenWidth = w;
        App().screenHeight = h;
    }
    std::vector<engine::UiSystem::PressTarget> Targets() { return Scene().GetSystem<engine::UiSystem>()->PressTargets(); }
    static void ExpectFingerSized(const std::vector<engine::UiSystem::PressTarget>& targets) {
        for (const auto& t : targets) {
            // The density is that of the 2400 x 1080 phone, so the millimetres are right only
            // after Screen(2400, 1080).
            const glm::vec2 mm = (t.max - t.min) / PhonePixelsPerMm;
            EXPECT_GE(mm.x, FingerMm) << t.handler->Name() << " is " << mm.x << " mm wide";
            EXPECT_GE(mm.y, FingerMm) << t.handler->Name() << " is " << mm.y << " mm tall";
        }
    }
    Box BoxOf(const std::string& path) {
        auto* rt = Find(path).GetComponent<engine::RectTransform>();
        // A rectangle that has had no layout yet has no corners worth measuring; throwing names
        // the path instead of comparing meaningless numbers.
        if (!rt || !rt->HasLayout()) throw std::runtime_error("not laid out: " + path);
        // Starts inside out, with the minimum at plus infinity and the maximum at minus infinity,
        // so the first corner sets both. Taking all corners gives the enclosing upright box even
        // if the rectangle is turned.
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
        // The panel is switched on directly, without playing up to it. The frame that follows lays
        // it out, and only then are the targets collected.
        if (c.panel) Find(c.panel).SetActive(true);
        Frame();
        const auto targets = Targets();
        // The size check loops over the targets and would pass on an empty list, so too few of
        // them has to stop the test first.
        ASSERT_GT(targets.size(), 3u);
        ExpectFingerSized(targets);
    }
}

TEST_F(PhoneLayout, EveryTouchTargetOfTheMenusAndTheGarageIsAtLeastNineMillimetres) {
    const struct {
        const char* scene;
        const char* panel;  // shown over the screen, or null
    } cases[] = {{"Menu", nullptr},   {"LevelPicker", nullptr},        {"Settings", nullptr},
                 {"Garage", nullptr}, {"Garage", "Canvas/NeedsPanel"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + (c.panel ? c.panel : ""));
        Screen(2400, 1080);
        app.Open(c.scene);
        Frames(2);
        // Shown only after the scene has settled for two frames; the extra frame below gives the
        // panel its own layout before measuring.
        if (c.panel) Find(c.panel).SetActive(true);
        Frame();
        const auto targets = Targets();
        ASSERT_GT(targets.size(), 1u);
        ExpectFingerSized(targets);
    }
}

// Every button, slider and heading of the menus stands on its own on screens from 4:3 to
// 20:9: nothing overlaps a target or another label, and a panel holds what it holds whole.
TEST_F(PhoneLayout, NoTargetOrHeadingOfTheMenusOverlapsAnotherOnAnyScreenShape) {
    const struct {
        const char* scene;
        std::vector<std::string> panels;  // backings that hold targets and labels
    } cases[] = {{"Menu", {}},
                 {"LevelPicker", {}},
                 {"Settings", {"Canvas/Panel/LeftBacking", "Canvas/Panel/RightBacking"}},
                 {"Garage", {"Canvas/Upgrades"}}};
    // In order 16:9, 20:9, 19.5:9 and 4:3, all 1080 pixels high, so only the width changes between
    // them.
    const glm::ivec2 screens[] = {{1920, 1080}, {2400, 1080}, {2340, 1080}, {1440, 1080}};
    for (const glm::ivec2 screen : screens)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.scene) + " at " + std::to_string(screen.x) + "x" + std::to_string(screen.y));
            Screen(screen.x, screen.y);
            app.Open(c.scene);
            Frames(2);
            // One box per target (the union of what takes its presses), then every label that
            // is not part of a target.
            std::vector<Box> boxes;
            std::vector<const engine::SceneObject*> handlers;
            // Several targets can name the same handler. They are merged into one box, or the
            // parts of a single control would be reported as overlapping each other.
            for (const auto& t : Targets()) {
                size_t i = 0;
                while (i < handlers.size() && handlers[i] != t.handler) ++i;
                if (i == handlers.size()) {
                    handlers.push_back(t.handler);
                    boxes.push_back({t.handler->Name(), t.min, t.max});
                } else {
                    // The union also covers a gap between the parts: pieces from 0 to 50 and from
                    // 80 to 120 become 0 to 120, so nothing else may stand in between.
                    boxes[i].min = glm::min(boxes[i].min, t.min);
                    boxes[i].max = glm::max(boxes[i].max, t.max);
                }
            }
            std::vector<engine::Text*> texts;
            Scene().FindAll(texts);
            for (engine::Text* text : texts) {
                const engine::SceneObject* o = &text->Object();
                // A label that is empty or switched off draws nothing, so it cannot collide with
                // anything.
                if (text->text.empty() || !text->IsActiveAndEnabled()) continue;
                bool partOfTarget = false;
                // A button's own caption lies on the button by design. Its area is left to the
                // handler's box, as a box of its own would overlap that one.
                for (const auto* h : handlers) partOfTarget = partOfTarget || Below(o, h);
                if (partOfTarget) continue;
                std::string path = o->Name();
                // Walks up to the root and puts each parent's name in front, which gives the full
                // path that BoxOf looks up.
                for (const auto* p = o->Parent(); p; p = p->Parent()) path = p->Name() + "/" + path;
                boxes.push_back(BoxOf(path));
            }
            // Guards the loops below, which would pass without checking anything if the scene had
            // come up empty.
            ASSERT_GT(boxes.size(), 2u);
            for (size_t i = 0; i < boxes.size(); ++i) {
                EXPECT_GE(boxes[i].min.x, 0.0f) << boxes[i].name << " leaves the screen";
                EXPECT_GE(boxes[i].min.y, 0.0f) << boxes[i].name << " leaves the screen";
                EXPECT_LE(boxes[i].max.x, screen.x) << boxes[i].name << " leaves the screen";
                EXPECT_LE(boxes[i].max.y, screen.y) << boxes[i].name << " leaves the screen";
                // Starting after i compares each pair once and keeps a box from being compared
                // with itself.
                for (size_t j = i + 1; j < boxes.size(); ++j)
                    EXPECT_FALSE(Overlap(boxes[i], boxes[j])) << boxes[i].name << " overlaps " << boxes[j].name;
            }
            // A backing overlaps what it holds, so it is tested apart from the pairs above. Each
            // box has to be either clear of the panel or wholly inside it.
            for (const std::string& path : c.panels) {
                const Box panel = BoxOf(path);
                for (const Box& b : boxes)
                    EXPECT_TRUE(!Overlap(panel, b) || Contains(panel, b)) << b.name << " straddles the edge of " << path;
            }
        }
}

TEST_F(PhoneLayout, TheHudAndTheControlsNeverOverlapOnAnyScreenShape) {
    Prefs().SetInt("FpsCounter", 1);  // the frame counter shows too
    const std::vector<std::string> hud = {"Canvas/HUD/SpeedPanel", "Canvas/HUD/DistancePanel", "Canvas/HUD/Bars",
                                          "Canvas/HUD/PartsPanel", "Canvas/HUD/FrameCounter"};
    // 20:9, 18:9 and 16:9. The narrowest leaves the least room between the HUD and the controls at
    // the same height.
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
            // Unlike in the menus, targets are not merged by handler here, so even two targets of
            // one control have to keep apart.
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
        // With these insets the usable area runs from 110 to 2360 across and from 30 to 1050 in
        // height.
        EXPECT_LE(b.max.x, 2400.0f - 40.0f) << b.name;
        EXPECT_GE(b.min.y, 30.0f) << b.name;
        EXPECT_LE(b.max.y, 1080.0f - 30.0f) << b.name;
    }
    // The pause menu's dimmed backdrop still covers the whole screen.
    Find("Canvas/PauseMenu").SetActive(true);
    Frame();
    const Box back = BoxOf("Canvas/PauseMenu");
    // Compared exactly, because the backdrop has to ignore the insets: kept to the safe area, it
    // would leave undimmed strips along the edges.
    EXPECT_EQ(back.min, glm::vec2(0.0f));
    EXPECT_EQ(back.max, glm::vec2(2400.0f, 1080.0f));
    App().safeArea = {};
}

}  // namespace
}  // namespace test
