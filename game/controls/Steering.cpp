/*
 * Turns pointer events on the wheel's picture into an accumulated angle and passes it on as the
 * car's steering input. Create hooks the press, drag and release handlers to the picture. A press
 * fixes the centre and a starting pointer angle, and each drag adds the change since the last
 * event. Frame unwinds a released wheel, rotates the picture and writes the input.
 */
#include "game/controls/Steering.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include <glm/geometric.hpp>

#include "engine/core/App.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/vehicle/Vehicle.h"

namespace game {

namespace {

constexpr float DeadRadius = 20.0f;  // pixels about the centre in which dragging turns nothing
constexpr float RadToDeg = 57.29578f;

}  // namespace

void Steering::Reflect(engine::FieldVisitor& f) {
    f.Field("uiElement", uiElement, {.required = true});
    // GetClampedValue divides by this angle, so it must stay above zero.
    f.Field("maximumSteeringAngle", maximumSteeringAngle, {.unit = "degrees", .min = 0.001});
    f.Field("wheelReleasedSpeed", wheelReleasedSpeed, {.unit = "degrees per second", .min = 0});
}

void Steering::Create() {
    engine::Graphic* picture = uiElement.Get();
    if (!picture) {
        if (GetApp().log) *GetApp().log << "Steering on \"" << Object().Path() << "\": uiElement is not set\n";
        return;
    }
    _rectT = picture->GetRectTransform();
    InitEventsSystem();
}

void Steering::InitEventsSystem() {
    engine::SceneObject& target = uiElement->Object();
    auto* trigger = target.GetComponent<engine::EventTrigger>();
    if (!trigger) trigger = &target.AddComponent<engine::EventTrigger>();
    // Appended, so entries the scene set up keep running first.
    trigger->Add(engine::PointerEventType::PointerDown, [this](const engine::PointerEventData& e) { PressEvent(e); });
    trigger->Add(engine::PointerEventType::Drag, [this](const engine::PointerEventData& e) { DragEvent(e); });
    trigger->Add(engine::PointerEventType::PointerUp, [this](const engine::PointerEventData& e) { ReleaseEvent(e); });
}

float Steering::PointerAngle(glm::vec2 p, glm::vec2 centre) {
    const glm::vec2 d = p - centre;
    const glm::vec2 up(0.0f, 1.0f);
    const float n = std::sqrt(glm::dot(up, up) * glm::dot(d, d));
    // `up` has length 1, so n is the pointer's distance from the centre; at the centre itself the
    // division below would be by zero.
    if (n < 1e-15f) return 0.0f;
    // The clamp stops rounding from pushing the cosine past 1, where acos gives NaN. An offset of
    // (30, 0) has cosine 0 and gives 90.
    return std::acos(std::clamp(glm::dot(up, d) / n, -1.0f, 1.0f)) * RadToDeg;
}

void Steering::PressEvent(const engine::PointerEventData& eventData) {
    _wheelBeingHeld = true;
    if (_rectT) {
        const engine::App& app = GetApp();
        const glm::vec2 screen(static_cast<float>(app.screenWidth), static_cast<float>(app.screenHeight));
        _centerPoint = engine::WorldToScreenPoint(eventData.pressEventCamera, _rectT->WorldPosition(), screen);
    }
    // Starting from the finger's own angle means that grabbing the wheel turns nothing, even while
    // it is still springing back.
    _wheelPrevAngle = PointerAngle(eventData.position, _centerPoint);
}

void Steering::DragEvent(const engine::PointerEventData& eventData) {
    const glm::vec2 p = eventData.position;
    const float angle = PointerAngle(p, _centerPoint);
    if (glm::distance(p, _centerPoint) > DeadRadius) {
        // The unsigned angle takes its sign from the half the finger is in: clockwise about
        // the centre raises it on both sides, and the halves meet at 0 and 180 without a jump.
        const float delta = angle - _wheelPrevAngle;
        // Right of the centre, 80 to 100 adds 20; on the left, 100 to 80 gives a delta of -20,
        // which also adds 20.
        if (p.x > _centerPoint.x) _wheelAngle += delta;
        else _wheelAngle -= delta;
    }
    _wheelAngle = std::clamp(_wheelAngle, -maximumSteeringAngle, maximumSteeringAngle);
    // Updated inside the dead radius too, so leaving it does not add the whole angle swept there
    // at once.
    _wheelPrevAngle = angle;
}

void Steering::ReleaseEvent(const engine::PointerEventData& eventData) {
    DragEvent(eventData);
    _wheelBeingHeld = false;
}

void Steering::Frame() {
    if (!_wheelBeingHeld && _wheelAngle != 0.0f) {
        const float step = wheelReleasedSpeed * GetApp().time.deltaTime;
        // At 200 degrees per second and a 0.02 s frame the step is 4, so a wheel at 3 lands on 0
        // instead of swinging past it.
        if (std::fabs(step) > std::fabs(_wheelAngle)) _wheelAngle = 0.0f;
        else if (_wheelAngle > 0.0f) _wheelAngle -= step;
        else _wheelAngle += step;
    }
    if (engine::Graphic* picture = uiElement.Get())
        picture->Object().GetTransform().SetLocalEulerAngles({0.0f, 0.0f, -_wheelAngle});
    const float value = GetClampedValue();
    // _written starts empty, so the first frame writes even a centred wheel's 0.
    if (!_written || *_written != value) {
        Vehicle::HorizontalInput = value;
        _written = value;
    }
}

}  // namespace game
