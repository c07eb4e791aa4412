/*
 * Puts an advert's screen together from scene objects and reports back to its owner through two
 * hooks. Build makes a root with a canvas, hangs the backdrop, texts and skip button under it, and
 * adds the AdOverlay component to that root last. A click on the button just calls onSkip; taking
 * the overlay down is left to Close. The overlay can end in two ways: Close empties the hooks
 * before it destroys the root, while destruction from elsewhere finds them still set and calls
 * onGone.
 */
#include "engine/ads/AdOverlay.h"

#include <string>
#include <utility>

#include "engine/core/App.h"
#include "engine/core/Scene.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace engine {

namespace {

// Where an element sits in its parent. The defaults centre it, and y grows upwards, so a negative
// y offset from a top anchor moves it down.
struct Place {
    glm::vec2 anchor{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 position{0.0f};  // canvas units
    glm::vec2 size{100.0f};    // canvas units
};

// Both anchors are set to the same point, so the size is the element's own. An element that should
// fill its parent is made with size zero, and its anchors are spread to the corners afterwards.
SceneObject& Element(Scene& scene, SceneObject& parent, std::string name, const Place& p) {
    SceneObject& o = scene.CreateObject(std::move(name), &parent);
    auto& rt = o.AddComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = p.anchor;
    rt.pivot = p.pivot;
    rt.anchoredPosition = p.position;
    rt.sizeDelta = p.size;
    return o;
}

Text& Label(SceneObject& o, std::string text, float size, glm::vec4 colour, bool bold) {
    auto& t = o.AddComponent<Text>();
    t.text = std::move(text);
    t.fontSize = size;
    t.color = colour;
    t.alignment = TextAlign::Centre;
    t.verticalAlignment = VerticalAlign::Middle;
    t.bold = bold;
    return t;
}

// The rounded button picture when the app has its sprites; a plain rectangle otherwise.
std::shared_ptr<const Sprite> ButtonSprite(Scene& scene) {
    // A null sprite is a normal result here, with or without a library. The caller tests just the
    // pointer, so the error text is not passed on.
    AssetLibrary* assets = scene.GetApp().assets;
    if (!assets) return nullptr;
    std::string error;
    return assets->Get<Sprite>("builtin:roundrect", error);
}

}  // namespace

AdOverlay& AdOverlay::Build(Scene& scene, AdFormat format, int sortOrder, Hooks hooks) {
    SceneObject& root = scene.CreateObject(std::string(RootName));
    auto& canvas = root.AddComponent<Canvas>();
    canvas.referenceResolution = {1280.0f, 720.0f};
    canvas.sortOrder = sortOrder;
    root.AddComponent<RectTransform>();

    SceneObject& backdrop = Element(scene, root, "Backdrop", {.size = {0.0f, 0.0f}});
    auto& backRect = *backdrop.GetComponent<RectTransform>();
    backRect.anchorMin = {0.0f, 0.0f};
    backRect.anchorMax = {1.0f, 1.0f};
    auto& back = backdrop.AddComponent<UiImage>();
    back.color = {0.05f, 0.06f, 0.09f, 0.97f};

    // The texts are stacked around the centre without overlapping: the title covers y 65 to 155,
    // the caption 20 to 60 and the countdown -110 to -10.
    SceneObject& title = Element(scene, root, "Title", {.position = {0, 110}, .size = {800, 90}});
    Label(title, "Advert", 72.0f, {1.0f, 0.62f, 0.12f, 1.0f}, true);

    const char* note = format == AdFormat::Rewarded ? "Watch to the end to earn the reward"
                                                    : "The game goes on when it closes";
    SceneObject& caption = Element(scene, root, "Caption", {.position = {0, 40}, .size = {800, 40}});
    Label(caption, note, 26.0f, {0.8f, 0.82f, 0.86f, 1.0f}, false);

    SceneObject& countdown = Element(scene, root, "Countdown", {.position = {0, -60}, .size = {200, 100}});
    // Stays blank until the first SetSecondsLeft, which reaches this text through the pointer
    // stored below.
    Text& number = Label(countdown, "", 80.0f, {1.0f, 1.0f, 1.0f, 1.0f}, true);

    // Top centre: the one place no screen of the game puts a button, so a second tap on SKIP
    // lands on nothing once the advert has gone.
    SceneObject& skip = Element(scene, root, "Skip",
                                {.anchor = {0.5f, 1.0f}, .pivot = {0.5f, 1.0f}, .position = {0, -40}, .size = {200, 64}});
    auto& skipImage = skip.AddComponent<UiImage>();
    skipImage.color = {0.2f, 0.22f, 0.27f, 1.0f};
    if (auto sprite = ButtonSprite(scene)) {
        skipImage.sprite = std::move(sprite);
        skipImage.imageType = ImageType::Sliced;
        skipImage.sliceScale = 0.75f;
    }
    auto& button = skip.AddComponent<Button>();
    SceneObject& skipLabel = Element(scene, skip, "Label", {.size = {0, 0}});
    auto& labelRect = *skipLabel.GetComponent<RectTransform>();
    labelRect.anchorMin = {0.0f, 0.0f};
    labelRect.anchorMax = {1.0f, 1.0f};
    Label(skipLabel, "SKIP", 26.0f, {1.0f, 1.0f, 1.0f, 1.0f}, true);

    // Sits on the root, so destroying its object takes the whole overlay along, button and
    // listener included.
    auto& overlay = root.AddComponent<AdOverlay>();
    overlay._hooks = std::move(hooks);
    overlay._countdown = &number;
    // The hook is looked up at the click and not copied, so a click that still arrives after Close
    // finds it empty and does nothing.
    button.onClick.AddListener([&overlay] {
        if (overlay._hooks.onSkip) overlay._hooks.onSkip();
    });
    return overlay;
}

void AdOverlay::SetSecondsLeft(int seconds) {
    // _shown starts at -1, so a first value of 0 is still written.
    if (seconds == _shown) return;
    _shown = seconds;
    if (_countdown) _countdown->text = std::to_string(seconds);
}

void AdOverlay::Close() {
    // Must come before Destroy: OnDestroyed would otherwise call onGone for a closing the owner
    // asked for itself.
    _hooks = {};
    GetScene().Destroy(Object());
}

void AdOverlay::OnDestroyed() {
    // The hook is moved out and the rest cleared before the call, so the component holds no
    // callbacks while onGone runs, and what onGone captured is released when this function
    // returns.
    auto gone = std::move(_hooks.onGone);
    _hooks = {};
    if (gone) gone();
}

}  // namespace engine
