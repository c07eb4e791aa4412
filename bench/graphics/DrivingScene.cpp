/*
 * Opens a scene with a chosen car, quality and camera, and drives the Sedan through a fixed
 * manoeuvre. OpenScene stores the choices before building, then disables the desktop controls on
 * the active scene. Driver.Step then writes the static vehicle inputs before each frame.
 */
#include "bench/graphics/DrivingScene.h"

#include <exception>

#include "engine/prefs/PrefsStore.h"
#include "engine/scene/SceneManager.h"
#include "game/controls/DesktopControls.h"
#include "game/progress/GameController.h"
#include "game/vehicle/Vehicle.h"

namespace bench {

engine::Scene* OpenScene(app::Services& s, const std::string& sceneName, game::Vehicles car, int quality,
                         const std::string& camera, std::string& error) {
    s.prefs->SetInt("QualitySettings", quality);
    s.prefs->SetString("CameraType", camera);
    s.platform.SetQualityLevel(quality);
    game::GameController::CurrentPlayingCar = static_cast<int>(car);
    try {
        // A std::exception from building or activating becomes the error text; the settings
        // written above stay changed.
        s.scenes->Activate(s.scenes->Build(sceneName));
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
    engine::Scene* scene = s.scenes->Active();
    // A scene without this object or component is accepted as it is.
    if (engine::SceneObject* keys = scene ? scene->Find("DesktopControls") : nullptr)
        if (auto* c = keys->GetComponent<game::DesktopControls>()) c->SetEnabled(false);
    return scene;
}

engine::Scene* OpenDrivingScene(app::Services& s, int quality, const std::string& camera, std::string& error) {
    return OpenScene(s, "ProvingGround", game::Vehicles::Sedan, quality, camera, error);
}

void Driver::Step(const engine::Scene& scene) {
    const engine::SceneObject* car = scene.Find("Cars/Sedan");
    // A latch: once past 46 m the turn holds, even when the circle brings the car back below that
    // z.
    if (car && car->GetTransform().Position().z > 46.0f) _turning = true;  // between the posts at 40 and 60 m
    game::Vehicle::Gas = true;
    game::Vehicle::Brake = false;
    game::Vehicle::HorizontalInput = _turning ? 0.6f : 0.0f;
}

}  // namespace bench
