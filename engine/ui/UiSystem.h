#pragma once
// The UI of one scene: lays out every canvas for the current screen size, routes pointers to
// UI elements, and draws the canvases through the renderer's 2D layer.
//
// Each frame, before the behaviours' frame steps: layout, then pointer events. Every finger
// is its own pointer. A press goes to the topmost raycast target under it (canvases by sort
// order, then hierarchy order; later siblings and children are on top), or rather to the
// nearest object from there up its parents that has a pointer handler; that object keeps the
// pointer's drag and up events until it lifts, even when the finger leaves it. A click is a
// down and an up on the same object.
//
// An object shows one graphic, its first Image or Text; both are drawn and hit-tested only
// while active and enabled.

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>

#include "engine/core/Ref.h"
#include "engine/core/SceneSystem.h"
#include "engine/render/Font.h"
#include "engine/render/Handles.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiAtlas.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

class Canvas;
class Graphic;
class RectTransform;
class Renderer;
class Scene;
class Slider;
class Text;
class UiImage;
struct Pointer;

struct UiSettings {
    std::string regularFont = Font::DefaultRegularPath;  // TrueType file for labels
    std::string boldFont = Font::DefaultBoldPath;        // for labels marked bold
};

class UiSystem final : public SceneSystem {
public:
    explicit UiSystem(Scene& scene, UiSettings settings = {});
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    void BeforeFrame() override;  // layout, then pointer events
    void Render() override;       // layout, draw list, then the renderer (when there is one)

    // Lays out every active canvas for App::screenWidth x screenHeight.
    void Layout();
    // The object of the topmost raycast target under a screen point (pixels), or nullptr.
    SceneObject* Raycast(glm::vec2 screen) const;
    // Centre on screen (pixels) of the UI object at `objectPath` ("Canvas/Gas"), laid out
    // now; false when there is no such object or it is not shown on an active canvas. Lets a
    // scripted run press, drag and release UI objects through ordinary pointer input.
    bool ScreenPointOf(const std::string& objectPath, glm::vec2& out);
    // The object holding pointer `pointerId` since its press, or nullptr.
    SceneObject* PointerTarget(int pointerId) const;

    // What a press can reach now: every shown raycast target whose press goes to a pointer
    // handler, with its rectangle on screen (pixels) and the object that takes the press.
    // For checking touch-target sizes and what lies under what.
    struct PressTarget {
        SceneObject* hit = nullptr;
        SceneObject* handler = nullptr;
        glm::vec2 min{0.0f}, max{0.0f};
    };
    std::vector<PressTarget> PressTargets();

    // Canvases report in and out as they become active or not (Canvas does this).
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);

    // Rebuilt by Render(); BuildDrawList() alone fills it without drawing.
    const UiDrawList& DrawList() const { return _drawList; }
    void BuildDrawList();

private:
    // The UI parts of one object, found in one pass over its components.
    struct Parts {
        RectTransform* rect = nullptr;
        UiImage* image = nullptr;  // the object's graphic: an Image or a Text
        Text* text = nullptr;
        Slider* slider = nullptr;
    };
    struct Node {
        SceneObject* object;
        Canvas* canvas;
        glm::mat3 toScreen;  // local (canvas units, origin at the pivot) to screen pixels
        glm::vec2 rectMin, rectMax;
        Parts parts;
    };
    struct Held {
        int pointerId;
        ObjectRef target;  // receives drag and up; may be empty (pressed on nothing)
        glm::vec2 pressPosition;
        glm::vec2 last;
    };
    struct TextureEntry {
        std::weak_ptr<const void> owner;  // the pixels' owner: a stale key is noticed
        TextureId id;
        bool hasOwner = false;
    };

    static Parts PartsOf(const SceneObject& o);
    void LayoutChildren(const Node& parent);
    void RoutePointers();
    void SafeAnchors(const Node& parent, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2& lo, glm::vec2& hi) const;
    void Press(const Pointer& p);
    void Drag(std::size_t heldIndex, glm::vec2 position);
    void Lift(std::size_t heldIndex, glm::vec2 position, bool allowClick);
    SceneObject* HandlerObject(SceneObject* hit) const;
    void Deliver(SceneObject* target, PointerEventType type, const PointerEventData& data);
    std::size_t FindHeld(int pointerId) const;

    void AddImage(const Node& node, const UiImage& image);
    void AddSliced(const Node& node, const UiImage& image, glm::vec2 origin, float angle, glm::vec2 scale);
    void AddText(const Node& node, Text& text);
    const Font* ResolveFont(Text& text, float sizePixels);
    void Submit(Renderer& renderer);
    // A texture of its own for a picture the atlas cannot take; `coverage` pixels are one
    // byte a texel (a font's atlas), otherwise RGBA.
    TextureId TextureFor(Renderer& renderer, const void* key, const std::shared_ptr<const void>* owner,
                         const std::uint8_t* pixels, std::size_t bytes, int width, int height, bool coverage = false);
    void Log(const std::string& message) const;

    Scene& _scene;
    UiSettings _settings;
    std::vector<Node> _nodes;  // draw order, bottom first
    std::vector<Canvas*> _activeCanvases;  // as reported, in no particular order
    std::vector<Canvas*> _canvases;        // this layout's roots, in draw order
    std::vector<std::pair<ObjectId, RectTransform*>> _laidOut;
    std::vector<Held> _held;
    std::vector<bool> _seen;
    UiDrawList _drawList;
    // Each label's glyphs as last laid out, so one that did not change is not laid out again.
    struct LaidText {
        std::string text;
        const Font* font = nullptr;
        glm::vec2 origin{0.0f};
        float scale = 0.0f;
        TextAlign align = TextAlign::Left;
        std::vector<GlyphQuad> glyphs;
    };
    std::unordered_map<const SceneObject*, LaidText> _laidText;
    std::unordered_map<const void*, TextureEntry> _textures;  // pictures the atlas does not take
    UiAtlas _atlas;
    Renderer* _textureRenderer = nullptr;  // the renderer the textures were made on
};

// For the app's SceneSystemFactory: every scene gets a UiSystem.
std::unique_ptr<SceneSystem> MakeUiSystem(Scene& scene);
SceneSystemFactory::Maker UiSystemMaker(UiSettings settings);

}  // namespace engine
