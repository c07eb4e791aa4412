/*
 * Turns the tagged car's first entry into a recorded finish, then the end screen.
 */
#include "game/level/LevelEnd.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/scene/Reflect.h"
#include "game/progress/GameController.h"

namespace game {

void LevelEnd::Reflect(engine::FieldVisitor& f) { f.Field("endScreenCanvas", endScreenCanvas); }

void LevelEnd::OnTriggerEnter(engine::Collider& other) {
    if (!other.Object().CompareTag("Vehicle") || _onlyOne) return;
    GameController::GoNextLevel();
    if (engine::SceneObject* screen = endScreenCanvas.Get()) screen->SetActive(true);
    // Without this, re-entering after EndLevelAnimation has moved CurrentPlayingLevel from 1 to 2
    // would record level 2 as finished.
    _onlyOne = true;
}

}  // namespace game
