/*
 * Keeps a number inside a range and shows it by moving the anchors of a fill and a handle. Setting
 * by code, by fraction or by pointer ends in Sanitise before the value is stored. Reflect hands
 * the stored field over raw, so EarlySetup puts it through the same path without raising the
 * event. Drawing runs the other way, from the stored value through NormalizedValue to the anchors.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Reflect.h"

namespace engine {

void Slider::Reflect(FieldVisitor& f) {
    f.Field("interactable", interactable);
    f.Field("minValue", minValue);
    f.Field("maxValue", maxValue);
    f.Field("wholeNumbers", wholeNumbers);
    f.Field("value", _value, {.unit = "between minValue and maxValue"});
    f.Field("direction", direction);
    f.Field("fillRect", fillRect);
    f.Field("handleRect", handleRect);
}

// NaN is replaced first because a clamp would let it through. Sorting the bounds allows minValue
// above maxValue, a case std::clamp does not define.
float Slider::Sanitise(float value) const {
    if (std::isnan(value)) value = minValue;
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    value = std::clamp(value, lo, hi);
    if (wholeNumbers) value = std::round(value);
    return value;
}

void Slider::SetValue(float value) {
    const float v = Sanitise(value);
    // An unchanged value stays silent, so a listener that writes the same value back does not
    // loop.
    if (v == _value) return;
    _value = v;
    UpdateVisuals();
    onValueChanged.Invoke(v);
}

void Slider::SetValueWithoutNotify(float value) {
    _value = Sanitise(value);
    UpdateVisuals();
}

// A descending range works too: minValue 10, maxValue 0 and value 7.5 give -2.5 / -10 = 0.25.
// Equal bounds would divide by zero.
float Slider::NormalizedValue() const {
    if (maxValue == minValue) return 0.0f;
    return std::clamp((_value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f)); }

void Slider::EarlySetup() { SetValueWithoutNotify(_value); }
// The range and direction are public fields that change without a setter, so the anchors are
// derived again here.
void Slider::LateFrame() { UpdateVisuals(); }

void Slider::UpdateVisuals() {
    const int axis = (direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft) ? 0 : 1;
    const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const float t = NormalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        // Only the slider's own axis is written. Reversed at t = 0.3, the fill spans 0.7 to 1.
        fill->anchorMin[axis] = reversed ? 1.0f - t : 0.0f;
        fill->anchorMax[axis] = reversed ? 1.0f : t;
    }
    if (RectTransform* handle = handleRect.Get()) {
        const float at = reversed ? 1.0f - t : t;
        handle->anchorMin[axis] = at;
        handle->anchorMax[axis] = at;
    }
}

RectTransform* Slider::Track() const {
    // The handle's parent wins over the fill's; without either, the slider's own rect is measured.
    for (const Ref<RectTransform>* r : {&handleRect, &fillRect})
        if (RectTransform* rt = r->Get())
            if (SceneObject* parent = rt->Object().Parent())
                if (auto* track = parent->GetComponent<RectTransform>()) return track;
    return Object().GetComponent<RectTransform>();
}

void Slider::SetFromPointer(glm::vec2 screen) {
    RectTransform* track = Track();
    glm::vec2 local;
    if (!interactable || !track || !track->ScreenToLocal(screen, local)) return;
    const int axis = (direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft) ? 0 : 1;
    const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const float length = track->RectMax()[axis] - track->RectMin()[axis];
    if (length <= 0.0f) return;
    const float t = std::clamp((local[axis] - track->RectMin()[axis]) / length, 0.0f, 1.0f);
    // RightToLeft on a track from -100 to 100: a pointer at 50 gives t = 0.75, stored as 0.25.
    SetNormalizedValue(reversed ? 1.0f - t : t);
}

void Slider::OnPointerDown(const PointerEventData& e) { SetFromPointer(e.position); }
void Slider::OnDrag(const PointerEventData& e) { SetFromPointer(e.position); }

}  // namespace engine
