// Kept apart from GameController.cpp so the rules build and test without the scene loader.
#include "game/progress/GameController.h"
#include "game/screens/SceneLoader.h"

namespace game {

void GameController::ReLoadCurrentLevel() {
    if (const std::optional<Scenes> scene = LevelScene(CurrentPlayingLevel))
        SceneLoader::Load(*scene);
}

}  // namespace game
