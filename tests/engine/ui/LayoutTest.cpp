/*
 * Checks the rectangles Frame() gives to RectTransforms, the scale of a canvas, and the order in
 * which canvases draw. Tests build a small hierarchy, run Frame() and compare corners or positions
 * in pixels, with y upwards. Anchors pick points in the parent's rect as fractions, the size is
 * added to the span between them, and the pivot is the element's own point that the position
 * places. The canvas scale turns the resulting units into pixels.
 */
#include <cmath>

#include "UiFixture.h"

namespace uitest {
namespace {

using engine::RectTransform;

// Takes the minimum and maximum over the four corners, so their order doesn't matter. A turned
// element would be compared by its bounding box.
void ExpectRect(const RectTransform& rt, glm::vec2 lo, glm::vec2 hi, const std::string& what) {
    const auto c = rt.ScreenCorners();
    const glm::vec2 mn = glm::min(glm::min(c[0], c[1]), glm::min(c[2], c[3]));
    const glm::vec2 mx = glm::max(glm::max(c[0], c[1]), glm::max(c[2], c[3]));
    EXPECT_NEAR(mn.x, lo.x, 1e-3f) << what;
    EXPECT_NEAR(mn.y, lo.y, 1e-3f) << what;
    EXPECT_NEAR(mx.x, hi.x, 1e-3f) << what;
    EXPECT_NEAR(mx.y, hi.y, 1e-3f) << what;
}

class LayoutTest : public UiFixture {};

TEST_F(LayoutTest, AnchorsPivotAndSizeAtTwoScreenSizes) {
    struct Case {
        const char* name;
        // The values are, in order, the minimum anchor, maximum anchor, pivot, position and size.
        Rect rect;
        glm::vec2 lo720, hi720;    // 1280 x 720: one pixel per canvas unit
        glm::vec2 lo1440, hi1440;  // 2560 x 1440: two pixels per unit
    };
    // In the bottom strip the width is 1280 - 100 = 1180 and the pivot sits at 0.25 x 1280 + 10 =
    // 330, so the left edge is 330 - 0.25 x 1180 = 35 and the right one 1215. Where both anchors
    // are equal the span is zero, and the size is the plain width and height.
    const Case cases[] = {
        {"centred", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}},
         {590, 310}, {690, 410}, {1180, 620}, {1380, 820}},
        {"bottom-left corner", {{0, 0}, {0, 0}, {0, 0}, {20, 30}, {200, 100}},
         {20, 30}, {220, 130}, {40, 60}, {440, 260}},
        {"top-right corner", {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 50}},
         {1220, 660}, {1270, 710}, {2440, 1320}, {2540, 1420}},
        {"stretched with inset", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}},
         {20, 20}, {1260, 700}, {40, 40}, {2520, 1400}},
        {"bottom strip, pivot off-centre", {{0, 0}, {1, 0}, {0.25f, 0}, {10, 5}, {-100, 80}},
         {35, 5}, {1215, 85}, {70, 10}, {2430, 170}},  // the 100 units lost split 25:75
    };
    engine::SceneObject& canvas = MakeCanvas();
    // Filled in the order of the cases, so one index pairs them. The same elements serve both
    // screen sizes, which shows that a resize lays out existing elements anew.
    std::vector<RectTransform*> rts;
    for (const Case& c : cases) rts.push_back(MakeElement(canvas, c.name, c.rect).GetComponent<RectTransform>());

    SetScreen(1280, 720);
    Frame();
    for (size_t i = 0; i < rts.size(); ++i) ExpectRect(*rts[i], cases[i].lo720, cases[i].hi720, cases[i].name);
    SetScreen(2560, 1440);
    Frame();
    for (size_t i = 0; i < rts.size(); ++i) ExpectRect(*rts[i], cases[i].lo1440, cases[i].hi1440, cases[i].name);
}

TEST_F(LayoutTest, CanvasScaleMatchesWidthOrHeight) {
    // No scene is needed: ScaleFor() works from the canvas's fields and the screen size passed in.
    engine::Canvas c;
    c.referenceResolution = {1280, 720};
    struct Case { glm::vec2 screen; float match; float scale; };
    // The scale is the width ratio to the power 1 - match, times the height ratio to the power
    // match. For 2560 x 360 the ratios are 2 and 0.5, which blend to 1; a plain average would give
    // 1.25.
    const Case cases[] = {
        {{1280, 720}, 0.5f, 1.0f},
        {{1920, 1080}, 0.5f, 1.5f},
        {{2560, 720}, 0.0f, 2.0f},                      // width only
        {{2560, 720}, 1.0f, 1.0f},                      // height only
        {{2560, 360}, 0.5f, 1.0f},                      // twice as wide, half as tall
        {{1920, 720}, 0.5f, std::sqrt(1.5f)},           // the blend is geometric
    };
    for (const Case& k : cases) {
        c.matchWidthOrHeight = k.match;
        EXPECT_NEAR(c.ScaleFor(k.screen), k.scale, 1e-4f) << k.screen.x << "x" << k.screen.y << " match " << k.match;
    }
    // In this mode the reference size and match don't count: the screen is smaller than the
    // reference, yet the result is the set factor.
    c.scaleMode = engine::CanvasScaleMode::ConstantPixelSize;
    c.scaleFactor = 3.0f;
    EXPECT_FLOAT_EQ(c.ScaleFor({640, 480}), 3.0f);
}

TEST_F(LayoutTest, ParentRotationAndScaleCarryToChildren) {
    engine::SceneObject& canvas = MakeCanvas();
    engine::SceneObject& turned = MakeElement(canvas, "Turned", {.size = {200, 200}});
    turned.GetTransform().SetLocalEulerAngles({0, 0, 90});  // a quarter turn anticlockwise
    // Centred on the parent's right edge, 100 units from its middle. The quarter turn takes the
    // offset (100, 0) to (0, 100), hence (640, 460) below.
    engine::SceneObject& tip = MakeElement(turned, "Tip", {{1, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {20, 20}});
    engine::SceneObject& grown = MakeElement(canvas, "Grown", {.position = {-300, 0}, .size = {50, 50}});
    grown.GetTransform().SetLocalScale({2, 2, 1});
    // Position and size are in the parent's units, which the scale doubles. The parent's centre is
    // at x 640 - 300 = 340, so this one is centred at 440 and spans 430 to 450.
    engine::SceneObject& offset = MakeElement(grown, "Offset", {.position = {50, 0}, .size = {10, 10}});
    Frame();

    // The right edge of the turned parent now points up.
    const glm::vec2 tipPos = tip.GetComponent<RectTransform>()->ScreenPosition();
    EXPECT_NEAR(tipPos.x, 640.0f, 1e-3f);
    EXPECT_NEAR(tipPos.y, 460.0f, 1e-3f);
    // Doubled parent: 50 units along is 100 pixels, and the child is 20 pixels wide.
    auto* off = offset.GetComponent<RectTransform>();
    EXPECT_NEAR(off->ScreenPosition().x, 340.0f + 100.0f, 1e-3f);
    ExpectRect(*off, {430, 350}, {450, 370}, "offset child of a scaled parent");
    // The turned parent's own origin is its centre, which is what a wheel turns about.
    EXPECT_NEAR(turned.GetComponent<RectTransform>()->ScreenPosition().x, 640.0f, 1e-3f);
    EXPECT_EQ(turned.GetComponent<RectTransform>()->WorldPosition(), glm::vec3(640, 360, 0));
}

TEST_F(LayoutTest, AnObjectWithoutRectTransformFillsItsParent) {
    engine::SceneObject& canvas = MakeCanvas();
    // 400 x 200 about (640, 360) puts the bottom-left corner at (440, 260).
    engine::SceneObject& panel = MakeElement(canvas, "Panel", {.size = {400, 200}});
    engine::SceneObject& group = scene->CreateObject("Group", &panel);  // a plain container
    // Anchored to its parent's bottom-left, so it would land elsewhere if the container counted as
    // a point at the panel's centre or as the whole canvas.
    engine::SceneObject& leaf = MakeElement(group, "Leaf", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10}});
    Frame();
    ExpectRect(*leaf.GetComponent<RectTransform>(), {440, 260}, {450, 270}, "leaf at the container's corner");
}

TEST_F(LayoutTest, ElementsOffEveryActiveCanvasLoseTheirLayout) {
    engine::SceneObject& canvas = MakeCanvas();
    engine::SceneObject& e = MakeElement(canvas, "E", {});
    // It has a RectTransform but no canvas above it, so Frame() gives it no layout.
    engine::SceneObject& loose = scene->CreateObject("Loose");
    auto& looseRt = loose.AddComponent<RectTransform>();
    Frame();
    EXPECT_TRUE(e.GetComponent<RectTransform>()->HasLayout());
    EXPECT_FALSE(looseRt.HasLayout());
    // Done after a good layout, to show that the next Frame() drops the old one.
    canvas.SetActive(false);
    Frame();
    EXPECT_FALSE(e.GetComponent<RectTransform>()->HasLayout());
}

TEST_F(LayoutTest, CanvasesDrawBySortOrderThenHierarchy) {
    // Each canvas holds one image element, so the parent's name of each command's source spells
    // out the canvas order. The list is read afresh at each call.
    auto drawn = [&] {
        std::vector<std::string> names;
        for (const auto& c : ui->DrawList().Commands()) names.push_back(c.source->Parent()->Name());
        return names;
    };
    // The first entry names std::pair, and the type of the others follows from it. C sorts first
    // with -1; A and B tie and keep the order they were made in.
    for (auto [name, order] : {std::pair{"A", 0}, {"B", 0}, {"C", -1}}) MakeElement(MakeCanvas(name, order), "E", {});
    Frame();
    EXPECT_EQ(drawn(), (std::vector<std::string>{"C", "A", "B"}));
    // Made while the scene is live; then one hidden and shown again, one destroyed.
    MakeElement(MakeCanvas("D", 0), "E", {});
    scene->Find("A")->SetActive(false);
    Frame();
    EXPECT_EQ(drawn(), (std::vector<std::string>{"C", "B", "D"}));
    // A comes back ahead of D: its place follows the hierarchy, not the moment it was switched on.
    scene->Find("A")->SetActive(true);
    scene->Destroy(*scene->Find("B"));
    Frame();
    Frame();
    EXPECT_EQ(drawn(), (std::vector<std::string>{"C", "A", "D"}));
}

}  // namespace
}  // namespace uitest
