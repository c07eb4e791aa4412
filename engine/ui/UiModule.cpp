/*
 * Registers the UI components and asset loaders with an app, and bakes label fonts ahead of
 * drawing. AddUiFontPreparer queues a job for each scene build, and that job calls PrepareUiFonts,
 * which turns each label into a font asset name and asks the library for it. The "font" loader
 * registered by RegisterUiAssets then answers those requests, so it has to be registered before a
 * prepared scene is built.
 */
#include "engine/ui/UiModule.h"

#include <set>

#include "engine/core/App.h"
#include "engine/core/Scene.h"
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

void RegisterUiAssets(AssetLibrary& assets, std::string fontCacheDir) {
    assets.Register<Sprite>("sprite", MakeSpriteLoader(assets.Root()));
    // The directory is moved into the closure, which keeps it for as long as the loader is
    // registered.
    assets.Register<UiFont>("font", [dir = std::move(fontCacheDir)](const std::string& name, std::string& error) {
        return LoadUiFont(name, error, dir);
    });
}

void PrepareUiFonts(const Scene& scene, AssetLibrary& assets, glm::vec2 screen, const UiSettings& settings) {
    // Hidden panels too: they will show later in the scene.
    std::vector<Text*> texts;
    scene.FindAll(texts, true);
    // A set, so labels that share a font and baked size ask the library once.
    std::set<std::string> names;
    for (const Text* text : texts) {
        const Canvas* canvas = text->Object().GetComponentInParent<Canvas>();
        const float scale = canvas ? canvas->ScaleFor(screen) : 1.0f;
        // The label's own font wins over the bold flag, which only picks between the two defaults.
        // A label of size 20 on a canvas scaled 1.5 passes 30 to UiFontBakeSize; with no canvas
        // above it, it passes 20.
        const std::string& path = !text->font.empty() ? text->font : text->bold ? settings.boldFont : settings.regularFont;
        names.insert(UiFontAssetName(path, UiFontBakeSize(text->fontSize * scale)));
    }
    for (const std::string& name : names) {
        std::string error;  // a font that fails says so when it is drawn
        (void)assets.Get<UiFont>(name, error);
    }
}

void AddUiFontPreparer(SceneSystemFactory& systems, const App& app, UiSettings settings) {
    // The app is held by reference and must outlive the factory's use of this preparer. The screen
    // size and library pointer are read when the job is made, and the job carries its own copies,
    // so it does not touch the app while it runs.
    systems.AddPreparer(PrepareStage::Derived, [&app, settings] {
        const glm::vec2 screen(static_cast<float>(app.screenWidth), static_cast<float>(app.screenHeight));
        AssetLibrary* assets = app.assets;
        if (!assets) return PrepareJob();
        return PrepareJob([assets, screen, settings](Scene& scene, std::ostream&) {
            PrepareUiFonts(scene, *assets, screen, settings);
        });
    });
}

}  // namespace engine
