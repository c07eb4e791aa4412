#pragma once
// What the local provider puts on screen for an advert: a full-screen canvas built in code on
// the live scene, over every game canvas, with "Advert", a countdown and a skip button. It
// catches every pointer, so the game below cannot be touched while it shows.

#include <functional>
#include <string_view>

#include "engine/ads/AdTypes.h"
#include "engine/core/Component.h"

namespace engine {

class Scene;
class Text;

class AdOverlay final : public Component {
public:
    static constexpr std::string_view StaticTypeName = "AdOverlay";
    std::string_view TypeName() const override { return StaticTypeName; }

    static constexpr std::string_view RootName = "AdvertOverlay";
    static constexpr std::string_view SkipPath = "AdvertOverlay/Skip";  // for scripted presses

    struct Hooks {
        std::function<void()> onSkip;  // the skip button was clicked
        std::function<void()> onGone;  // the overlay went with its scene (not through Close)
    };

    // Builds the overlay as a new root object of the live `scene`.
    static AdOverlay& Build(Scene& scene, AdFormat format, int sortOrder, Hooks hooks);

    // Whole seconds left, shown on the countdown; the label changes only when the value does.
    void SetSecondsLeft(int seconds);
    int SecondsShown() const { return _shown; }
    // Takes the overlay off the screen (at the end of the frame), without calling onGone.
    void Close();

protected:
    void OnDestroyed() override;

private:
    Hooks _hooks;
    Text* _countdown = nullptr;
    int _shown = -1;
};

}  // namespace engine
