#pragma once
// Root of a UI tree, drawn over the scene in screen space. Its rectangle is the whole
// screen in canvas units (a RectTransform on the canvas object itself is overwritten with
// that, not read); children lay out inside it. A canvas below another canvas is an ordinary
// element of the outer one.

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/ui/UiEnums.h"

namespace engine {

class Canvas final : public Component {
public:
    static constexpr std::string_view StaticTypeName = "Canvas";
    std::string_view TypeName() const override { return StaticTypeName; }
    void Reflect(FieldVisitor& f) override;

    // ScaleWithScreenSize: a canvas unit is a pixel at referenceResolution and scales with the
    // screen. ConstantPixelSize: a canvas unit is scaleFactor pixels on any screen.
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    glm::vec2 referenceResolution{1280.0f, 720.0f};  // pixels, > 0
    // 0 follows the screen's width, 1 its height; between, a geometric blend of the two.
    float matchWidthOrHeight = 0.5f;  // 0..1
    float scaleFactor = 1.0f;         // pixels per canvas unit for ConstantPixelSize, > 0
    int sortOrder = 0;                // canvases with a higher order draw over and take input first

    // Pixels per canvas unit on a screen of `screen` pixels.
    float ScaleFor(glm::vec2 screen) const;

protected:
    // Active canvases tell their scene's UiSystem, so it never searches the scene for them.
    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;
};

}  // namespace engine
