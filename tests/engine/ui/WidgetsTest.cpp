#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Slider.h"

namespace uitest {
namespace {

using engine::Button;
using engine::EventTrigger;
using engine::PointerEventData;
using engine::PointerEventType;
using engine::Slider;

class WidgetsTest : public UiFixture {};

TEST_F(WidgetsTest, ButtonClicksAndTintsWithoutTouchingTheImageColour) {
    engine::SceneObject& canvas = MakeCanvas();
    engine::SceneObject& o = MakeElement(canvas, "Play", {.size = {200, 80}});
    auto& image = *o.GetComponent<engine::UiImage>();
    image.color = {0, 1, 0, 1};  // game code owns the colour (an option button shown green)
    auto& button = o.AddComponent<Button>();
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });

    Down(1, {640, 360});
    EXPECT_TRUE(button.IsPressed());
    EXPECT_EQ(image.DrawColour(), image.color * button.pressedTint);
    EXPECT_EQ(image.color, glm::vec4(0, 1, 0, 1));
    Up(1, {640, 360});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(image.DrawColour(), image.color);

    Down(1, {640, 360});
    Up(1, {100, 100});  // lifted off the button
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button.IsPressed());

    button.interactable = false;
    Tap(1, {640, 360});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(image.Tint(), button.disabledTint);
}

TEST_F(WidgetsTest, SliderRaisesValueChangedOncePerChange) {
    engine::SceneObject& canvas = MakeCanvas();
    engine::SceneObject& o = MakeElement(canvas, "Volume", {.size = {400, 40}}, false);
    auto& slider = o.AddComponent<Slider>();
    std::vector<float> seen;
    // Like a settings slider: the handler stores the value and sets it back.
    slider.onValueChanged.AddListener([&](float v) {
        seen.push_back(v);
        slider.SetValue(v);
    });
    Frame();

    slider.SetValue(0.0f);  // already 0: no event
    slider.SetValue(0.5f);
    slider.SetValue(0.5f);
    slider.SetValue(7.0f);  // clamps to 1
    slider.SetValue(9.0f);  // still 1
    slider.SetValueWithoutNotify(0.25f);
    EXPECT_EQ(seen, (std::vector<float>{0.5f, 1.0f}));
    EXPECT_FLOAT_EQ(slider.Value(), 0.25f);

    slider.minValue = 0;
    slider.maxValue = 10;
    slider.wholeNumbers = true;
    seen.clear();
    slider.SetValue(3.4f);
    slider.SetValue(3.2f);  // rounds to the same 3
    slider.SetValue(std::nanf(""));
    EXPECT_EQ(seen, (std::vector<float>{3.0f, 0.0f}));
}

TEST_F(WidgetsTest, DraggingASliderSetsItsValueAndMovesFillAndHandle) {
    engine::SceneObject& canvas = MakeCanvas();
    // Track 400 wide centred: x 440..840.
    engine::SceneObject& o = MakeElement(canvas, "Health", {.size = {400, 40}});  // its image catches the press
    engine::SceneObject& area = MakeElement(o, "FillArea", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, false);
    engine::SceneObject& fill = MakeElement(area, "Fill", {{0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    engine::SceneObject& handle = MakeElement(area, "Handle", {{0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {20, 0}});
    auto& slider = o.AddComponent<Slider>();
    slider.fillRect = fill.GetComponent<engine::RectTransform>();
    slider.handleRect = handle.GetComponent<engine::RectTransform>();
    int events = 0;
    slider.onValueChanged.AddListener([&](float) { ++events; });

    Down(1, {540, 360});  // a quarter along, on the handle's track
    EXPECT_NEAR(slider.Value(), 0.25f, 1e-5f);
    Move(1, {740, 380});  // three quarters; height does not matter
    EXPECT_NEAR(slider.Value(), 0.75f, 1e-5f);
    Move(1, {2000, 360});  // far past the end
    EXPECT_FLOAT_EQ(slider.Value(), 1.0f);
    Up(1, {2000, 360});
    EXPECT_EQ(events, 3);

    slider.SetValue(0.5f);
    Frame();
    const auto* fillRt = fill.GetComponent<engine::RectTransform>();
    EXPECT_FLOAT_EQ(fillRt->anchorMax.x, 0.5f);
    EXPECT_NEAR(fillRt->ScreenCorners()[2].x, 640.0f, 1e-3f);  // fill reaches the middle
    EXPECT_NEAR(handle.GetComponent<engine::RectTransform>()->ScreenPosition().x, 640.0f, 1e-3f);

    slider.direction = engine::SliderDirection::RightToLeft;
    Down(2, {540, 360});
    EXPECT_NEAR(slider.Value(), 0.75f, 1e-5f);
    Up(2, {540, 360});
    slider.interactable = false;
    Tap(3, {800, 360});
    EXPECT_NEAR(slider.Value(), 0.75f, 1e-5f);
}

TEST_F(WidgetsTest, EventTriggerRunsEntriesOfTheEventsType) {
    engine::SceneObject& canvas = MakeCanvas();
    engine::SceneObject& wheel = MakeElement(canvas, "Wheel", {.size = {200, 200}});
    auto& trigger = wheel.AddComponent<EventTrigger>();
    std::vector<std::string> log;
    trigger.Add(PointerEventType::PointerDown, [&](const PointerEventData& e) { log.push_back("press " + std::to_string(int(e.position.x))); });
    trigger.Add(PointerEventType::Drag, [&](const PointerEventData& e) { log.push_back("drag " + std::to_string(int(e.position.x))); });
    trigger.Add(PointerEventType::PointerUp, [&](const PointerEventData&) {
        log.push_back("release");
        // Entries added while an event runs (the list may move) run from the next event.
        trigger.Add(PointerEventType::PointerUp, [&](const PointerEventData&) { log.push_back("late"); });
    });
    Down(1, {600, 360});
    Move(1, {900, 360});  // off the wheel: still its drag
    Up(1, {900, 360});
    EXPECT_EQ(log, (std::vector<std::string>{"press 600", "drag 900", "release"}));
    log.clear();
    Tap(2, {640, 360});
    EXPECT_EQ(log, (std::vector<std::string>{"press 640", "release", "late"}));
}

TEST_F(WidgetsTest, TriggerAddedWhileLiveStartsReceiving) {
    // A steering wheel adds its trigger in its creation step, once the scene is live.
    engine::SceneObject& canvas = MakeCanvas();
    engine::SceneObject& wheel = MakeElement(canvas, "Wheel", {.size = {200, 200}});
    Frame();
    int presses = 0;
    wheel.AddComponent<EventTrigger>().Add(PointerEventType::PointerDown, [&](const PointerEventData&) { ++presses; });
    Down(1, {640, 360});
    EXPECT_EQ(presses, 1);
}

}  // namespace
}  // namespace uitest
