#pragma once
// Pointer events delivered by the UiSystem. Any component (most often a Behaviour) may also
// derive from PointerHandler to hear the events of its own scene object:
//
//     class GasButton : public engine::Behaviour, public engine::PointerHandler { ... };
//
// A press goes to the nearest object, from the topmost raycast target under the pointer up
// through its parents, that carries a handler; that object then keeps the pointer's drag and
// up events until the pointer lifts, wherever it moves.

#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

struct Camera;
class SceneObject;

enum class PointerEventType : std::uint8_t { PointerDown, PointerUp, Drag, PointerClick };

struct PointerEventData {
    int pointerId = 0;             // stable from down to up; each finger is its own pointer
    glm::vec2 position{0.0f};      // screen pixels, origin bottom-left, y up
    glm::vec2 delta{0.0f};         // pixels moved since the previous event of this pointer
    glm::vec2 pressPosition{0.0f}; // where the pointer went down
    // The camera that sees the canvas of the press. Screen-space canvases have none (nullptr):
    // their world space is the screen. Project with WorldToScreenPoint below.
    const Camera* pressEventCamera = nullptr;
    SceneObject* pointerPress = nullptr;    // the object holding this pointer (receiving it)
    SceneObject* pointerCurrent = nullptr;  // topmost raycast target under the pointer now
};

// Screen pixels of a world point seen by `camera`; with no camera (screen-space canvases)
// the point's x and y already are screen pixels.
glm::vec2 WorldToScreenPoint(const Camera* camera, const glm::vec3& world, glm::vec2 screenSize);

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    // Down and up on the same object.
    virtual void OnPointerClick(const PointerEventData&) {}

protected:
    PointerHandler() = default;
    PointerHandler(const PointerHandler&) = default;
    PointerHandler& operator=(const PointerHandler&) = default;
};

}  // namespace engine
