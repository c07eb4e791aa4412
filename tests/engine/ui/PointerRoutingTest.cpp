#include "UiFixture.h"

namespace uitest {
namespace {

using Events = std::vector<std::string>;

class PointerRoutingTest : public UiFixture {
protected:
    // An image element at `centre` (canvas units = pixels at 1280 x 720) that records events.
    Recorder& Target(engine::SceneObject& parent, const std::string& name, glm::vec2 centre, glm::vec2 size = {100, 100}) {
        engine::SceneObject& o = MakeElement(parent, name, {.position = centre - glm::vec2(640, 360), .size = size});
        return o.AddComponent<Recorder>();
    }
};

TEST_F(PointerRoutingTest, TopmostRaycastTargetTakesThePress) {
    engine::SceneObject& low = MakeCanvas("Low", 0);
    engine::SceneObject& high = MakeCanvas("High", 5);
    // The higher canvas was made second, so put its rival on the lower one made first too.
    Recorder& under = Target(low, "Under", {300, 300});
    Recorder& over = Target(low, "Over", {300, 300});          // later sibling: on top
    // A child is on top of its parent.
    Recorder& inner = MakeElement(over.Object(), "Inner", {.size = {40, 40}}).AddComponent<Recorder>();
    Recorder& onHigh = Target(high, "OnHigh", {600, 300});
    Recorder& onLow = Target(low, "OnLowLater", {600, 300});   // later in the hierarchy, lower canvas
    engine::SceneObject& glass = MakeElement(high, "Glass", {.position = {-40, -60}, .size = {100, 100}});
    glass.GetComponent<engine::UiImage>()->raycastTarget = false;  // over (600, 300) but lets it through

    Tap(1, {270, 300});  // on Over, beside Inner
    Tap(2, {300, 300});  // on Inner
    Tap(3, {600, 300});
    EXPECT_TRUE(under.events.empty());
    EXPECT_EQ(over.events, (Events{"down#1", "up#1", "click#1"}));
    EXPECT_EQ(inner.events, (Events{"down#2", "up#2", "click#2"}));
    EXPECT_EQ(onHigh.events, (Events{"down#3", "up#3", "click#3"}));
    EXPECT_TRUE(onLow.events.empty());

    // Hidden or disabled elements catch nothing: the press falls through to what is below.
    onHigh.Object().SetActive(false);
    over.Object().GetComponent<engine::UiImage>()->SetEnabled(false);
    inner.Object().SetActive(false);
    Tap(4, {600, 300});
    Tap(5, {300, 300});
    EXPECT_EQ(onLow.events, (Events{"down#4", "up#4", "click#4"}));
    EXPECT_EQ(under.events, (Events{"down#5", "up#5", "click#5"}));
    EXPECT_EQ(ui->Raycast({1000, 100}), nullptr);
}

TEST_F(PointerRoutingTest, PressGoesToTheNearestParentWithAHandler) {
    engine::SceneObject& canvas = MakeCanvas();
    Recorder& button = Target(canvas, "Button", {640, 360}, {200, 100});
    engine::SceneObject& icon = MakeElement(button.Object(), "Icon", {.size = {40, 40}});  // no handler
    Tap(1, {640, 360});
    EXPECT_EQ(button.events, (Events{"down#1", "up#1", "click#1"}));
    EXPECT_EQ(button.last.pointerCurrent, &icon);  // what was hit, not who handles it
    EXPECT_EQ(button.last.pointerPress, &button.Object());
}

TEST_F(PointerRoutingTest, HeldPointerKeepsItsElementWhenDraggedOff) {
    engine::SceneObject& canvas = MakeCanvas();
    Recorder& wheel = Target(canvas, "Wheel", {200, 200});
    Recorder& other = Target(canvas, "Other", {600, 200});
    Down(1, {200, 200});
    Move(1, {600, 200});   // over the other element
    Move(1, {1000, 600});  // over nothing
    Frame();               // no movement: no drag
    Up(1, {600, 200});     // lifted over the other element, after moving there
    EXPECT_EQ(wheel.events, (Events{"down#1", "drag#1", "drag#1", "drag#1", "up#1"}));  // no click
    EXPECT_TRUE(other.events.empty());
    EXPECT_EQ(wheel.last.pressPosition, glm::vec2(200, 200));
    EXPECT_EQ(wheel.last.position, glm::vec2(600, 200));
    EXPECT_EQ(wheel.last.delta, glm::vec2(0, 0));  // the move went out as a drag just before
    EXPECT_EQ(wheel.last.pressEventCamera, nullptr);
    EXPECT_EQ(ui->PointerTarget(1), nullptr);
}

TEST_F(PointerRoutingTest, TwoFingersHoldTwoElementsIndependently) {
    engine::SceneObject& canvas = MakeCanvas();
    Recorder& gas = Target(canvas, "Gas", {1100, 150});
    Recorder& wheel = Target(canvas, "Wheel", {200, 200});
    Next().PointerDown(7, {1100, 150});
    Next().PointerDown(8, {200, 200});
    Frame();
    EXPECT_EQ(ui->PointerTarget(7), &gas.Object());
    EXPECT_EQ(ui->PointerTarget(8), &wheel.Object());

    Move(8, {240, 230});  // turning the wheel does not disturb the gas
    Up(8, {240, 230});
    EXPECT_EQ(wheel.events, (Events{"down#8", "drag#8", "up#8", "click#8"}));
    EXPECT_EQ(gas.events, (Events{"down#7"}));
    EXPECT_EQ(ui->PointerTarget(7), &gas.Object());

    Move(7, {1105, 150});
    Up(7, {1105, 150});
    EXPECT_EQ(gas.events, (Events{"down#7", "drag#7", "up#7", "click#7"}));
}

TEST_F(PointerRoutingTest, ClickOnlyWhenLiftedOverThePressedElement) {
    engine::SceneObject& canvas = MakeCanvas();
    Recorder& a = Target(canvas, "A", {300, 300});
    Recorder& b = Target(canvas, "B", {600, 300});
    struct Case { const char* name; glm::vec2 down, up; Events a, b; };
    const Case cases[] = {
        {"down and up on A", {300, 300}, {320, 310}, {"down#1", "drag#1", "up#1", "click#1"}, {}},
        {"down on A, up on B", {300, 300}, {600, 300}, {"down#1", "drag#1", "up#1"}, {}},
        {"down on nothing, up on B", {900, 600}, {600, 300}, {}, {}},
        {"down on A, off and back", {300, 300}, {300, 300}, {"down#1", "drag#1", "drag#1", "up#1", "click#1"}, {}},
    };
    for (const Case& c : cases) {
        a.events.clear();
        b.events.clear();
        Down(1, c.down);
        if (std::string(c.name) == "down on A, off and back") Move(1, {1000, 100});
        Move(1, c.up);
        Up(1, c.up);
        EXPECT_EQ(a.events, c.a) << c.name;
        EXPECT_EQ(b.events, c.b) << c.name;
    }
    // Down and up within one frame still make a click.
    a.events.clear();
    Next().PointerDown(2, {300, 300});
    Next().PointerUp(2, {300, 300});
    Frame();
    EXPECT_EQ(a.events, (Events{"down#2", "up#2", "click#2"}));
}

TEST_F(PointerRoutingTest, PressesEndCleanlyWhenPointersOrTargetsGoAway) {
    engine::SceneObject& canvas = MakeCanvas();
    Recorder& a = Target(canvas, "A", {300, 300});
    Recorder& b = Target(canvas, "B", {600, 300});
    Recorder& c = Target(canvas, "C", {900, 300});
    // The same finger reported down again without an up: the old press ends, no click.
    Down(1, {300, 300});
    Down(1, {600, 300});
    Up(1, {600, 300});
    EXPECT_EQ(a.events, (Events{"down#1", "up#1"}));
    EXPECT_EQ(b.events, (Events{"down#1", "up#1", "click#1"}));
    // A target hidden while held hears nothing more.
    Down(2, {300, 300});
    a.Object().SetActive(false);
    Move(2, {310, 300});
    Up(2, {310, 300});
    EXPECT_EQ(a.events.back(), "down#2");
    // One destroyed while held is let go of, not touched.
    Down(3, {900, 300});
    scene->Destroy(c.Object());
    Move(3, {910, 300});
    EXPECT_EQ(ui->PointerTarget(3), nullptr);
    Up(3, {910, 300});
    // Focus lost: input reports every held pointer released where it was.
    Down(4, {600, 300});
    Next().ReleaseAll();
    Frame();
    EXPECT_EQ(b.events.back(), "click#4");
    EXPECT_EQ(ui->PointerTarget(4), nullptr);
}

TEST_F(PointerRoutingTest, ScreenPointOfLetsAScriptPressANamedObject) {
    engine::SceneObject& canvas = MakeCanvas();
    // Panel in the bottom-right corner: canvas units x 960..1260, y 20..220.
    engine::SceneObject& panel = MakeElement(canvas, "Panel", {{1, 0}, {1, 0}, {1, 0}, {-20, 20}, {300, 200}}, false);
    // Gas inside it: x 970..1050, y 30..150, so its centre is (1010, 90) and not its pivot.
    engine::SceneObject& gasObject = MakeElement(panel, "Gas", {{0, 0}, {0, 0}, {0, 0}, {10, 10}, {80, 120}});
    Recorder& gas = gasObject.AddComponent<Recorder>();
    SetScreen(2560, 1440);  // two pixels per canvas unit
    glm::vec2 p;
    EXPECT_FALSE(ui->ScreenPointOf("Canvas/Panel/Gas", p));  // nothing is on screen before the scene is live
    Frame();
    ASSERT_TRUE(ui->ScreenPointOf("Canvas/Panel/Gas", p));
    EXPECT_NEAR(p.x, 2020.0f, 1e-3f);
    EXPECT_NEAR(p.y, 180.0f, 1e-3f);
    Tap(1, p);
    EXPECT_EQ(gas.events, (Events{"down#1", "up#1", "click#1"}));

    EXPECT_FALSE(ui->ScreenPointOf("Canvas/Panel/Brake", p));
    panel.SetActive(false);
    EXPECT_FALSE(ui->ScreenPointOf("Canvas/Panel/Gas", p));
}

}  // namespace
}  // namespace uitest
