/*
 * Resets the time scale, requests the target frame rate, then sums frame time until IntroTime is
 * reached and the menu is loaded.
 */
#include "game/screens/IntroAnimator.h"

#include "engine/core/App.h"
#include "engine/platform/Platform.h"
#include "game/progress/GameController.h"
#include "game/screens/SceneLoader.h"

namespace game {

void IntroAnimator::EarlySetup() { GetApp().time.timeScale = 1.0f; }

void IntroAnimator::Create() {
    if (GetApp().platform) GetApp().platform->SetTargetFrameRate(GameController::TargetFPS);
}

void IntroAnimator::Frame() {
    _timer += GetApp().time.deltaTime;
    if (_timer >= IntroTime) SceneLoader::Load(Scenes::Menu);
}

}  // namespace game
