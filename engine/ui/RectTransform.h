#pragma once
// Where a UI element sits in its parent's rectangle. UI objects are ordinary scene objects
// under a Canvas; children are UI children. Units are canvas units (pixels at the canvas's
// reference resolution); the UiSystem turns them into screen pixels each frame.
//
// Position comes from these fields; rotation (about z) and scale come from the object's
// Transform (SetLocalEulerAngles({0, 0, degrees}): positive turns anticlockwise on screen).
// The Transform's local position is not used for UI objects.
//
// Layout: the anchors pick two points of the parent's rectangle (fractions 0..1 of its
// width and height from its bottom-left). The element's size is the distance between them
// plus sizeDelta; its pivot sits at anchoredPosition from the point the pivot picks between
// the two anchors.

#include <array>

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {

class Canvas;

class RectTransform final : public Component {
public:
    static constexpr std::string_view StaticTypeName = "RectTransform";
    std::string_view TypeName() const override { return StaticTypeName; }
    void Reflect(FieldVisitor& f) override;

    glm::vec2 anchorMin{0.5f};         // fraction of the parent's rect, 0..1 (may exceed)
    glm::vec2 anchorMax{0.5f};         // fraction of the parent's rect, 0..1 (may exceed)
    glm::vec2 pivot{0.5f};             // fraction of own rect, 0..1: origin, rotation centre
    glm::vec2 anchoredPosition{0.0f};  // canvas units, pivot from its anchor point
    glm::vec2 sizeDelta{100.0f};       // canvas units, size minus the anchors' span
    // Anchor inside the display's safe area (App::safeArea) rather than the parent's full
    // rectangle; for elements of a full-screen parent such as the HUD.
    bool safeArea = false;

    // --- results of the last layout (UiSystem) ---
    // False until laid out, and again once the element left every active canvas.
    bool HasLayout() const { return _laidOut; }
    // Own rectangle in its local space (canvas units, origin at the pivot).
    glm::vec2 RectMin() const { return _rectMin; }
    glm::vec2 RectMax() const { return _rectMax; }
    glm::vec2 Size() const { return _rectMax - _rectMin; }
    // Local space to screen pixels, through every parent's position, rotation and scale.
    const glm::mat3& LocalToScreen() const { return _toScreen; }
    // The origin (pivot) on the screen, in pixels: what a steering wheel turns about.
    glm::vec2 ScreenPosition() const;
    // World position: for screen-space canvases the world is the screen (z = 0), so this is
    // ScreenPosition; project it with WorldToScreenPoint (PointerHandler.h).
    glm::vec3 WorldPosition() const;
    glm::vec2 ScreenCentre() const;                 // centre of the rectangle on screen
    std::array<glm::vec2, 4> ScreenCorners() const; // bottom-left, bottom-right, top-right, top-left
    // Screen pixels to local space; false when the element has no area on screen.
    bool ScreenToLocal(glm::vec2 screen, glm::vec2& local) const;
    bool ContainsScreenPoint(glm::vec2 screen) const;
    Canvas* GetCanvas() const { return _canvas; }

    // Written by the layout pass.
    void SetLayout(glm::vec2 rectMin, glm::vec2 rectMax, const glm::mat3& toScreen, Canvas* canvas);
    void ClearLayout() { _laidOut = false; _canvas = nullptr; }

private:
    glm::vec2 _rectMin{0.0f}, _rectMax{0.0f};
    glm::mat3 _toScreen{1.0f};
    Canvas* _canvas = nullptr;
    bool _laidOut = false;
};

}  // namespace engine
