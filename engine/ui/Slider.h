#pragma once
// A value between minValue and maxValue, shown by stretching a fill rect and placing a handle,
// set by code or by dragging along the slider.
//
//     slider->onValueChanged.AddListener([this](float v) { UpdateValue(v); });
//     slider->SetValue(stored);  // raises onValueChanged only if the value changes

#include "engine/core/Ref.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEnums.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Slider final : public Behaviour, public PointerHandler {
public:
    static constexpr std::string_view StaticTypeName = "Slider";
    std::string_view TypeName() const override { return StaticTypeName; }
    void Reflect(FieldVisitor& f) override;

    bool interactable = true;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;  // values round to whole numbers
    SliderDirection direction = SliderDirection::LeftToRight;
    // Stretched from the start of its parent's rect to the value (its anchors on the slider's
    // axis are set by the slider).
    Ref<RectTransform> fillRect;
    // Placed at the value along its parent's rect; dragging measures along that parent too.
    Ref<RectTransform> handleRect;
    UiEvent<float> onValueChanged;

    float Value() const { return _value; }
    // Clamps (and rounds for wholeNumbers); raises onValueChanged when the result differs.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float NormalizedValue() const;  // 0..1 between min and max
    void SetNormalizedValue(float t);

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void EarlySetup() override;
    void LateFrame() override;

    // Sets the fill and handle anchors from the value; the UiSystem calls it before layout.
    void UpdateVisuals();

private:
    float Sanitise(float value) const;
    void SetFromPointer(glm::vec2 screen);
    RectTransform* Track() const;
    float _value = 0.0f;
};

}  // namespace engine
