/*
 * OptionButton turns the answer of IsChosen into a colour every frame, and the subclasses supply
 * the setting behind it. A click only writes to GameController, so the old choice turns white and
 * the new one green at their next Frame without the buttons knowing each other.
 */
#include "game/screens/OptionButtons.h"

#include "engine/core/SceneObject.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/UiImage.h"
#include "game/progress/GameController.h"

namespace game {

void OptionButton::Create() {
    _image = Object().GetComponent<engine::UiImage>();
    // This override replaces the base version, so the base set-up has to be called explicitly.
    ButtonBehaviour::Create();
}

void OptionButton::Frame() {
    if (_image) _image->color = IsChosen() ? ChosenColour : OtherColour;
}

void QualityButton::Reflect(engine::FieldVisitor& f) { f.Field("qualityTypes", qualityTypes, {.required = true}); }
void QualityButton::ButtonListener() { GameController::SetQualityLevel(qualityTypes); }
bool QualityButton::IsChosen() const { return GameController::GetCurrentQuality() == qualityTypes; }

void DetailButton::Reflect(engine::FieldVisitor& f) { f.Field("detailType", detailType, {.required = true}); }
void DetailButton::ButtonListener() { GameController::SetDetailLevel(detailType); }
bool DetailButton::IsChosen() const { return GameController::GetCurrentDetailLevel() == detailType; }

void SteeringButton::Reflect(engine::FieldVisitor& f) {
    f.Field("steeringTypes", steeringTypes, {.required = true});
}
void SteeringButton::ButtonListener() { GameController::SetSteeringType(steeringTypes); }
bool SteeringButton::IsChosen() const { return GameController::GetCurrentSteeringType() == steeringTypes; }

}  // namespace game
