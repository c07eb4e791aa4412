#pragma once
// Hooks the UI toolkit into an app: its components, its asset loaders and its scene system.
//
//     RegisterUiComponents(registry);
//     RegisterUiAssets(assets);
//     systems.Add(MakeUiSystem);   // or UiSystemMaker(settings) for other fonts

#include "engine/ui/UiSystem.h"

namespace engine {

class AssetLibrary;
class ComponentRegistry;

// Canvas, RectTransform, Image, Text, Button, Slider, EventTrigger.
void RegisterUiComponents(ComponentRegistry& registry);
// Kind "sprite" (assets/sprites/<name>.png, "builtin:<name>"; Sprite.h) and the labels' fonts.
void RegisterUiAssets(AssetLibrary& assets);

}  // namespace engine
