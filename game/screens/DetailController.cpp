#include "game/screens/DetailController.h"

#include <vector>

#include "engine/core/SceneObject.h"
#include "game/progress/GameController.h"

namespace game {

void DetailController::Create() {
    const DetailType detail = GameController::GetCurrentDetailLevel();
    if (detail == DetailType::High) return;
    const size_t every = static_cast<size_t>(detail == DetailType::Low ? LowKeepsEvery : MediumKeepsEvery);
    // A copy: switching a child on runs its set-up, which may add objects of its own.
    const std::vector<engine::SceneObject*> children = Object().Children();
    for (size_t i = 0; i < children.size(); ++i) children[i]->SetActive(i % every == 0);
}

}  // namespace game
