/*
 * Switches an object's direct children on or off by their index, either at creation or from a job
 * run over a whole scene.
 */
#include "game/screens/DetailController.h"

#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/progress/GameController.h"

namespace game {

void DetailController::Create() { Apply(GameController::GetCurrentDetailLevel()); }

engine::PrepareJob DetailController::MakePrepareJob() {
    // Captured by value, so a later change of the setting does not affect this job.
    const DetailType detail = GameController::GetCurrentDetailLevel();
    return [detail](engine::Scene& scene, std::ostream&) {
        std::vector<DetailController*> all;
        scene.FindAll(all);
        for (DetailController* c : all) c->Apply(detail);
    };
}

void DetailController::Apply(DetailType detail) {
    if (detail == DetailType::High) return;
    const size_t every = static_cast<size_t>(detail == DetailType::Low ? LowKeepsEvery : MediumKeepsEvery);
    // A copy: switching a child on runs its set-up, which may add objects of its own.
    const std::vector<engine::SceneObject*> children = Object().Children();
    // With seven children, Low keeps indices 0 and 4, Medium 0, 2, 4 and 6.
    for (size_t i = 0; i < children.size(); ++i) children[i]->SetActive(i % every == 0);
}

}  // namespace game
