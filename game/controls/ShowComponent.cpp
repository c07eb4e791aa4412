/*
 * Polls one saved component count every frame and prints it on a label found once in Create, so a
 * changed count needs no notification.
 */
#include "game/controls/ShowComponent.h"

#include "engine/core/SceneObject.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Text.h"
#include "game/controls/HudFormat.h"
#include "game/progress/GameController.h"

namespace game {

void ShowComponent::Reflect(engine::FieldVisitor& f) { f.Field("componentType", componentType); }

void ShowComponent::Create() { _text = Object().GetComponentInChildren<engine::Text>(true); }

void ShowComponent::Frame() {
    if (!_text) return;
    const int kind = static_cast<int>(componentType);
    // A kind outside Brake to Ammo leaves the label untouched and never reaches ComponentCount.
    if (kind < static_cast<int>(ComponentType::Brake) || kind > static_cast<int>(ComponentType::Ammo)) return;
    SetNumber(*_text, GameController::ComponentCount(componentType));
}

}  // namespace game
