/*
 * Settles on one steering type when the object is created, then switches two groups of controls to
 * match it and, for Tilt alone, moves a third.
 */
#include "game/controls/CanvasController.h"

#include "engine/core/App.h"
#include "engine/input/Input.h"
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
    // Tilting cannot steer a device without an attitude sensor: it gets the wheel instead.
    const engine::Input* input = GetApp().input;
    // A missing input service counts as no sensor. Only the local copy changes, so the saved
    // choice is not overwritten.
    if (_steering == SteeringTypes::Tilt && !(input && input->HasAttitudeSensor())) _steering = SteeringTypes::Wheel;
    for (const engine::ObjectRef& o : button)
        if (o) o->SetActive(_steering == SteeringTypes::Button);
    for (const engine::ObjectRef& o : wheel)
        if (o) o->SetActive(_steering == SteeringTypes::Wheel);
    if (_steering != SteeringTypes::Tilt) return;
    // Position goes by list index, and an empty entry still uses up its index. With two entries
    // the first lands at (170, 170) and the second at (375, 170).
    for (size_t i = 0; i < rotationButtons.size(); ++i) {
        engine::SceneObject* o = rotationButtons[i].Get();
        auto* rect = o ? o->GetComponent<engine::RectTransform>() : nullptr;
        if (rect) rect->anchoredPosition = i == 1 ? TiltSecondPosition : TiltOtherPosition;
    }
}

}  // namespace game
