/*
 * Enters the UI's component types in the component registry and its two loaders in the asset
 * library. The sprite loader is made for the library's root, while the font loader is a plain
 * function that reads path and size from the asset name.
 */
#include "engine/ui/UiModule.h"

#include "engine/scene/AssetLibrary.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFont.h"
#include "engine/ui/UiImage.h"

namespace engine {

void RegisterUiComponents(ComponentRegistry& registry) {
    registry.Register<Canvas>();
    registry.Register<RectTransform>();
    registry.Register<UiImage>();
    registry.Register<Text>();
    registry.Register<Button>();
    registry.Register<Slider>();
    registry.Register<EventTrigger>();
}

void RegisterUiAssets(AssetLibrary& assets) {
    assets.Register<Sprite>("sprite", MakeSpriteLoader(assets.Root()));
    assets.Register<UiFont>("font", &LoadUiFont);
}

}  // namespace engine
