/*
 * Reads the steering type once, at creation, and switches the button and wheel groups on or off to
 * match, then moves the pitch buttons if the type is Tilt.
 */
#include "game/controls/CanvasController.h"

#include "engine/scene/Reflect.h"
#include "engine/ui/RectTransform.h"
#include "game/progress/GameController.h"

namespace game {

void CanvasController::Reflect(engine::FieldVisitor& f) {
    f.Field("button", button);
    f.Field("wheel", wheel);
    f.Field("rotationButtons", rotationButtons);
}

void CanvasController::Create() {
    _steering = GameController::GetCurrentSteeringType();
    for (const engine::ObjectRef& o : button)
        if (o) o->SetActive(_steering == SteeringTypes::Button);
    for (const engine::ObjectRef& o : wheel)
        if (o) o->SetActive(_steering == SteeringTypes::Wheel);
    if (_steering != SteeringTypes::Tilt) return;
    // Position in the list decides the place: index 1 goes to (375, 170), index 0 to (170, 170).
    // Empty references still count.
    for (size_t i = 0; i < rotationButtons.size(); ++i) {
        engine::SceneObject* o = rotationButtons[i].Get();
        auto* rect = o ? o->GetComponent<engine::RectTransform>() : nullptr;
        if (rect) rect->anchoredPosition = i == 1 ? TiltSecondPosition : TiltOtherPosition;
    }
}

}  // namespace game
