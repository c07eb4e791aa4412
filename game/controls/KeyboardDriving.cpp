/*
 * Runs GameController's debug input routine once per frame and nothing else.
 */
#include "game/controls/KeyboardDriving.h"

#include "game/progress/GameController.h"

namespace game {

void KeyboardDriving::Frame() { GameController::GetDebugInputs(); }

}  // namespace game
