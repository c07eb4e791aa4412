/*
 * Feeds inline JSON through the parser, the scene definition and the scene builder, then checks
 * what comes out. One test builds a whole HUD and reads its components while the scene is still
 * unattached, then attaches and activates it to see the slider clamp and the canvas lay out. The
 * other test puts one bad component at a time under a small canvas and expects a SceneError that
 * names the culprit.
 */
#include "UiFixture.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/scene/SceneError.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace uitest {
namespace {

class SceneDataTest : public UiFixture {
protected:
    // Returns the scene built but neither attached nor activated, so a test can look at the loaded
    // values before anything live changes them. Errors thrown while parsing or building pass
    // straight through to the caller, which the refusal test relies on.
    std::unique_ptr<engine::Scene> Build(const std::string& json) {
        const engine::SceneDef def =
            engine::ParseScene(engine::ParseJson(json, "Hud.json"), "Hud", "Hud.json", registry, templates);
        return engine::SceneBuilder(engine::BuildContext::Of(app)).Build(def);
    }
};

TEST_F(SceneDataTest, UiComponentsLoadFromSceneFiles) {
    auto hud = Build(R"({ "objects": [
      { "name": "Canvas", "components": [
          { "type": "Canvas", "referenceResolution": [1920, 1080], "matchWidthOrHeight": 1, "sortOrder": 2 },
          { "type": "RectTransform" } ],
        "children": [
          { "name": "Fuel", "components": [
              { "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                "anchoredPosition": [20, -20], "sizeDelta": [300, 30] },
              { "type": "Image", "sprite": "builtin:bar", "color": [1, 0.8, 0, 1], "fillMethod": "Horizontal",
                "fillOrigin": "Left", "fillAmount": 0.4, "raycastTarget": false } ] },
          { "name": "Speed", "components": [
              { "type": "RectTransform" },
              { "type": "Text", "text": "0", "fontSize": 48, "alignment": "Right", "verticalAlignment": "Bottom",
                "bold": true } ] },
          { "name": "Health", "components": [
              { "type": "RectTransform", "sizeDelta": [400, 40] },
              { "type": "Image" },
              { "type": "Slider", "value": 3, "maxValue": 1, "fillRect": "Fill" } ],
            "children": [ { "name": "Fill", "components": [ { "type": "RectTransform" }, { "type": "Image" } ] } ] },
          { "name": "Play", "components": [
              { "type": "RectTransform" }, { "type": "Image", "sprite": "builtin:roundrect", "imageType": "Sliced" },
              { "type": "Button", "pressedTint": [0.5, 0.5, 0.5, 1] }, { "type": "EventTrigger" } ] } ] } ] })");
    auto* canvas = hud->Find("Canvas")->GetComponent<engine::Canvas>();
    EXPECT_EQ(canvas->referenceResolution, glm::vec2(1920, 1080));
    EXPECT_EQ(canvas->sortOrder, 2);
    auto* fuel = hud->Find("Canvas/Fuel")->GetComponent<engine::UiImage>();
    ASSERT_TRUE(fuel->sprite);
    EXPECT_EQ(fuel->sprite->name, "builtin:bar");
    EXPECT_EQ(fuel->fillMethod, engine::FillMethod::Horizontal);
    EXPECT_FLOAT_EQ(fuel->fillAmount, 0.4f);
    EXPECT_FALSE(fuel->raycastTarget);
    auto* speed = hud->Find("Canvas/Speed")->GetComponent<engine::Text>();
    EXPECT_EQ(speed->alignment, engine::TextAlign::Right);
    EXPECT_EQ(speed->verticalAlignment, engine::VerticalAlign::Bottom);
    EXPECT_TRUE(speed->bold);
    auto* slider = hud->Find("Canvas/Health")->GetComponent<engine::Slider>();
    // The JSON gives just the name "Fill"; building has to turn it into the RectTransform of the
    // slider's child.
    EXPECT_EQ(slider->fillRect.Get(), hud->Find("Canvas/Health/Fill")->GetComponent<engine::RectTransform>());
    EXPECT_EQ(hud->Find("Canvas/Play")->GetComponent<engine::UiImage>()->imageType, engine::ImageType::Sliced);
    EXPECT_EQ(hud->Find("Canvas/Play")->GetComponent<engine::Button>()->pressedTint, glm::vec4(0.5f, 0.5f, 0.5f, 1));

    // Going live clamps the slider's scene value into its range without an event.
    int events = 0;
    // Listening starts before Attach and Activate, so an event raised by either would be counted.
    slider->onValueChanged.AddListener([&](float) { ++events; });
    EXPECT_EQ(hud->GetSystem<engine::UiSystem>(), nullptr) << "a built scene has no systems until attached";
    hud->Attach(app);
    hud->Activate();
    EXPECT_FLOAT_EQ(slider->Value(), 1.0f);
    EXPECT_EQ(events, 0);

    // Attached, the scene got its own UiSystem from the app's factory, laid out at 1280 x 720:
    // matching height, 1080 reference rows fill 720 pixels.
    auto* system = hud->GetSystem<engine::UiSystem>();
    ASSERT_NE(system, nullptr);
    glm::vec2 p;
    ASSERT_TRUE(system->ScreenPointOf("Canvas/Fuel", p));
    // One reference unit is 2/3 of a pixel. Fuel hangs by its top left corner, 20 units in and 20
    // down, so its centre is 170 units across and 35 down: x = 113.33, and y = 720 - 23.33 =
    // 696.67, as screen y counts up from the bottom.
    const float s = 720.0f / 1080.0f;
    EXPECT_NEAR(p.x, (20 + 150) * s, 1e-3f);
    EXPECT_NEAR(p.y, 720.0f - (20 + 15) * s, 1e-3f);
}

TEST_F(SceneDataTest, BadValuesAreRefusedWithTheirNames) {
    struct Case { const char* component; const char* mentions; };
    // For the two enum fields the expected word is a valid value that the input does not contain,
    // so the message has to offer the accepted names. The other cases look for the refused value
    // or the name of its field.
    const Case cases[] = {
        {R"({ "type": "Image", "fillMethod": "Diagonal" })", "Radial360"},
        {R"({ "type": "Image", "sprite": "builtin:teapot" })", "builtin:teapot"},
        {R"({ "type": "Image", "fillAmount": 2 })", "fillAmount"},
        {R"({ "type": "Text", "alignment": "Middle" })", "Centre"},
        {R"({ "type": "RectTransform", "anchorMin": [0] })", "anchorMin"},
        {R"({ "type": "Slider", "fillRect": "Nowhere" })", "Nowhere"},
    };
    for (const Case& c : cases) {
        try {
            // The bad component is the only one on object E, beneath a plain canvas, which is why
            // each message must also hold the path "Canvas/E".
            Build(std::string(R"({ "objects": [ { "name": "Canvas", "components": [ { "type": "Canvas" } ],
                "children": [ { "name": "E", "components": [ )") + c.component + " ] } ] } ] }");
            // Reached only when Build returns. An exception of another type is not caught below
            // and fails the test before the remaining cases run.
            ADD_FAILURE() << c.component << " was accepted";
        } catch (const engine::SceneError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(c.mentions), std::string::npos) << what;
            EXPECT_NE(what.find("Canvas/E"), std::string::npos) << what;
        }
    }
}

}  // namespace
}  // namespace uitest
