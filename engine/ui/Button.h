#pragma once
// A clickable element: runs its onClick handlers when a pointer goes down and up on it, and
// darkens its target graphic while pressed (and when not interactable).
//
//     button->onClick.AddListener([this] { Load(Scenes::Garage); });

#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button final : public Behaviour, public PointerHandler {
public:
    static constexpr std::string_view StaticTypeName = "Button";
    std::string_view TypeName() const override { return StaticTypeName; }
    void Reflect(FieldVisitor& f) override;

    bool interactable = true;
    Ref<Graphic> targetGraphic;  // unset: the first Image or Text on the button's own object
    glm::vec4 pressedTint{0.78f, 0.78f, 0.78f, 1.0f};   // RGBA 0..1 over the graphic's colour
    glm::vec4 disabledTint{0.78f, 0.78f, 0.78f, 0.5f};  // RGBA 0..1 while not interactable
    UiEvent<> onClick;

    bool IsPressed() const { return _pressCount > 0; }

    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;
    void OnPointerClick(const PointerEventData&) override;
    void LateFrame() override;
    void OnDisable() override;

private:
    Graphic* Target() const;
    void ApplyTint();
    int _pressCount = 0;  // pointers holding it (two fingers may)
    mutable Ref<Graphic> _ownGraphic;  // found once when targetGraphic is unset
};

}  // namespace engine
