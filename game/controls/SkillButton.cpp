/*
 * Drives a button that swaps between an icon and a countdown as the car's skill becomes ready or
 * not. Create finds the car and settles whether the button can show and with which sprite; Frame
 * then polls the car and toggles the two objects. A press is passed to the car even during the
 * cooldown.
 */
#include "game/controls/SkillButton.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/controls/HudFormat.h"
#include "game/vehicle/Vehicle.h"

namespace game {

void SkillButton::Reflect(engine::FieldVisitor& f) {
    ButtonEffect::Reflect(f);
    f.Field("subImage", subImage);
    f.Field("text", text);
    f.Field("jump", jump);
    f.Field("heal", heal);
}

void SkillButton::Create() {
    ButtonEffect::Create();
    _vehicle = FindCar(GetScene());
    // Frame uses _vehicle without a test and relies on this flag being false when there is no car.
    // Both sprites must be set, though a car shows just one.
    _canShow = subImage && _vehicle && jump && heal;
    SelectSprite();
}

void SkillButton::SelectSprite() {
    if (!_vehicle) return;
    switch (_vehicle->GetVehicleType()) {
        case VehicleType::OldSedanVip: _showSprite = heal; break;
        case VehicleType::KnightRider: _showSprite = jump; break;
        // Overrides the flag worked out in Create, so this has to run after it.
        case VehicleType::Normal: _canShow = false; break;
    }
}

void SkillButton::Frame() {
    if (!_canShow) {
        Object().SetActive(false);
        return;
    }
    engine::UiImage* icon = subImage.Get();
    engine::Text* number = text.Get();
    if (!_vehicle->CanUseSkill()) {
        // A timer of 2.5 shows 2 and 0.4 shows 0; one below zero also shows 0.
        const double seconds = std::max(0.0, RoundHalfEven(_vehicle->SkillTimer()));
        if (icon) icon->Object().SetActive(false);
        if (number) {
            number->Object().SetActive(true);
            SetNumber(*number, static_cast<long long>(seconds));
        }
    } else {
        if (icon) {
            icon->Object().SetActive(true);
            icon->sprite = _showSprite;
        }
        if (number) number->Object().SetActive(false);
    }
}

void SkillButton::OnPointerDown(const engine::PointerEventData&) {
    if (_vehicle) _vehicle->UseSkill();
    Press();
}

void SkillButton::OnPointerUp(const engine::PointerEventData&) { Up(); }

}  // namespace game
