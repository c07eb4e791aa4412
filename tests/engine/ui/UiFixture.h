/*
 * Wires an engine app by hand from the fixture's own members, headless and with asset and template
 * paths that are not meant to exist, and steps its scene one frame at a time. A test builds its
 * canvas and elements first, then sends pointer events: each pointer helper puts an event into the
 * shared Input and runs a frame, and the first frame also activates the scene.
 */
#pragma once
// A bare app and one live scene with a UiSystem, for building UI in code and pressing it
// through ordinary pointer input.

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/App.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiModule.h"

namespace uitest {

// Writes what its object hears, as "down#1", "drag#1", "up#1", "click#1".
class Recorder final : public engine::Behaviour, public engine::PointerHandler {
public:
    static constexpr std::string_view StaticTypeName = "Recorder";
    std::string_view TypeName() const override { return StaticTypeName; }
    std::vector<std::string> events;
    engine::PointerEventData last;

    void OnPointerDown(const engine::PointerEventData& e) override { Note("down", e); }
    void OnPointerUp(const engine::PointerEventData& e) override { Note("up", e); }
    void OnDrag(const engine::PointerEventData& e) override { Note("drag", e); }
    void OnPointerClick(const engine::PointerEventData& e) override { Note("click", e); }

private:
    // All four handlers end here, so the list keeps the order of arrival across event kinds. The
    // event is copied, so last can be read after the dispatch is over.
    void Note(const char* what, const engine::PointerEventData& e) {
        events.push_back(std::string(what) + "#" + std::to_string(e.pointerId));
        last = e;
    }
};

struct Rect {
    // The defaults give a 100 x 100 element centred in its parent; tests name just the fields they
    // change.
    glm::vec2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f}, position{0.0f}, size{100.0f};
};

class UiFixture : public ::testing::Test {
protected:
    explicit UiFixture(std::string assetsRoot = "/nonexistent-assets") : assets(std::move(assetsRoot)) {
        engine::RegisterUiComponents(registry);
        engine::RegisterUiAssets(assets);
        systems.Add(engine::MakeUiSystem);
        app.input = &input;
        app.registry = &registry;
        app.assets = &assets;
        app.templates = &templates;
        app.systems = &systems;
        app.log = &log;
        app.headless = true;
        // The scene comes after the app is filled in and the UI system's factory is added, because
        // the system is fetched from it on the next line.
        scene = std::make_unique<engine::Scene>(app, "UiTest");
        ui = scene->GetSystem<engine::UiSystem>();
    }

    void SetScreen(int w, int h) {
        app.screenWidth = w;
        app.screenHeight = h;
    }

    engine::SceneObject& MakeCanvas(const std::string& name = "Canvas", int sortOrder = 0) {
        engine::SceneObject& o = scene->CreateObject(name);
        auto& c = o.AddComponent<engine::Canvas>();
        // At this reference size the default Rect is centred on 1280 / 2, 720 / 2, which is the
        // point 640, 360 in canvas units.
        c.referenceResolution = {1280.0f, 720.0f};
        c.sortOrder = sortOrder;
        o.AddComponent<engine::RectTransform>();
        return o;
    }

    engine::SceneObject& MakeElement(engine::SceneObject& parent, const std::string& name, const Rect& r,
                                     bool image = true) {
        engine::SceneObject& o = scene->CreateObject(name, &parent);
        auto& rt = o.AddComponent<engine::RectTransform>();
        rt.anchorMin = r.anchorMin;
        rt.anchorMax = r.anchorMax;
        rt.pivot = r.pivot;
        rt.anchoredPosition = r.position;
        rt.sizeDelta = r.size;
        if (image) o.AddComponent<engine::UiImage>();
        return o;
    }

    // One frame as the loop runs it; the pointer edges age at the start of the next.
    void Frame() {
        if (!scene->IsLive()) scene->Activate();
        scene->RunCreates();
        scene->RunFrame();
        scene->RunRender();
        scene->FlushDestroyed();
        ++app.time.frameCount;
        _fresh = false;
    }
    // Input for the coming frame; several calls before Frame() land in one frame.
    engine::Input& Next() {
        if (!_fresh) {
            // Runs once per frame at most: a second call before Frame() would age the edges of
            // events already queued for it.
            input.BeginFrame();
            _fresh = true;
        }
        return input;
    }
    void Down(int id, glm::vec2 p) { Next().PointerDown(id, p); Frame(); }
    void Move(int id, glm::vec2 p) { Next().PointerMove(id, p); Frame(); }
    void Up(int id, glm::vec2 p) { Next().PointerUp(id, p); Frame(); }
    // Press and release fall in two separate frames, so a tap advances the scene by two.
    void Tap(int id, glm::vec2 p) { Down(id, p); Up(id, p); }

    std::ostringstream log;
    engine::Input input;
    engine::ComponentRegistry registry;
    engine::AssetLibrary assets;
    // Takes the registry while being constructed, so registry must stay declared above it.
    engine::TemplateLibrary templates{"/nonexistent-templates", registry};
    engine::SceneSystemFactory systems;
    engine::App app;
    // Declared after the app and its services, so it is destroyed before them and they still exist
    // while it shuts down.
    std::unique_ptr<engine::Scene> scene;
    engine::UiSystem* ui = nullptr;

private:
    bool _fresh = false;
};

}  // namespace uitest
