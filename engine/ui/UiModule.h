#pragma once
// Hooks the UI toolkit into an app: its components, its asset loaders and its scene system.
//
//     RegisterUiComponents(registry);
//     RegisterUiAssets(assets);
//     systems.Add(MakeUiSystem);   // or UiSystemMaker(settings) for other fonts
//     AddUiFontPreparer(systems, app);

#include "engine/ui/UiSystem.h"

namespace engine {

class AssetLibrary;
class ComponentRegistry;
struct App;

// Canvas, RectTransform, Image, Text, Button, Slider, EventTrigger.
void RegisterUiComponents(ComponentRegistry& registry);
// Kind "sprite" (assets/sprites/<name>.png, "builtin:<name>"; Sprite.h) and the labels' fonts,
// baked ones kept in `fontCacheDir` between runs when it is given.
void RegisterUiAssets(AssetLibrary& assets, std::string fontCacheDir = {});
// Bakes the fonts a built scene's labels will want at `screen` (pixels) into the asset
// library, on the thread that built it, so the first frames do not bake them on the main one.
void PrepareUiFonts(const Scene& scene, AssetLibrary& assets, glm::vec2 screen, const UiSettings& settings = {});
// A preparer doing that for every scene, at the app's screen size when the build is asked for.
void AddUiFontPreparer(SceneSystemFactory& systems, const App& app, UiSettings settings = {});

}  // namespace engine
