/*
 * Counts the pointers holding the button and turns that count and `interactable` into a tint on
 * the target graphic. Pointer events update the tint at once, and LateFrame repeats it. A click
 * reaches onClick only while interactable, though presses are counted either way.
 */
#include "engine/ui/Button.h"

#include "engine/scene/Reflect.h"

namespace engine {

void Button::Reflect(FieldVisitor& f) {
    f.Field("interactable", interactable);
    f.Field("targetGraphic", targetGraphic);
    f.Field("pressedTint", pressedTint, {.unit = "RGBA 0..1", .min = 0, .max = 1});
    f.Field("disabledTint", disabledTint, {.unit = "RGBA 0..1", .min = 0, .max = 1});
}

Graphic* Button::Target() const {
    if (targetGraphic.IsSet()) return targetGraphic.Get();
    // Searches again for as long as no graphic has been found.
    if (!_ownGraphic) _ownGraphic = Object().GetComponent<Graphic>();
    return _ownGraphic.Get();
}

void Button::ApplyTint() {
    if (Graphic* g = Target()) g->SetTint(!interactable ? disabledTint : IsPressed() ? pressedTint : glm::vec4(1.0f));
}

void Button::OnPointerDown(const PointerEventData&) {
    ++_pressCount;
    ApplyTint();
}

void Button::OnPointerUp(const PointerEventData&) {
    // OnDisable may have zeroed the count during a press; going to -1 would hide the next press.
    if (_pressCount > 0) --_pressCount;
    ApplyTint();
}

void Button::OnPointerClick(const PointerEventData&) {
    if (interactable) onClick.Invoke();
}

// `interactable` is a plain field: pick up changes once a frame.
void Button::LateFrame() { ApplyTint(); }

void Button::OnDisable() {
    _pressCount = 0;
    if (Graphic* g = Target()) g->SetTint(glm::vec4(1.0f));
}

}  // namespace engine
