/*
 * Activates one car during set-up and then rewrites the camera state every frame. EarlySetup
 * leaves the matching car's slot in _index, and Frame looks up that slot in the camera list for
 * the saved camera position, so all the lists must stay parallel. EarlySetup has to run first,
 * because Frame only checks that the index is in range, not that it belongs to the chosen car.
 */
#include "game/vehicle/VehicleController.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/Reflect.h"
#include "game/progress/GameController.h"
#include "game/vehicle/Vehicle.h"

namespace game {

void VehicleController::Reflect(engine::FieldVisitor& f) {
    f.Field("tpsCameras", tpsCameras);
    f.Field("rightCameras", rightCameras);
    f.Field("leftCameras", leftCameras);
    f.Field("vehicles", vehicles);
}

void VehicleController::EarlySetup() {
    if (tpsCameras.size() != vehicles.size() || tpsCameras.empty()) return;
    const Vehicles chosen = GameController::GetCurrentCar();
    for (const auto& v : vehicles) {
        if (v && v->VehicleEnum() == chosen) {
            v->Object().SetActive(true);
            return;
        }
        // Empty entries are counted too, which keeps the index in step with the camera lists. If
        // no car matches, it ends at vehicles.size() and Frame returns before it turns a camera
        // on.
        ++_index;
    }
}

void VehicleController::Frame() {
    auto setActive = [](const std::vector<engine::Ref<engine::VirtualCamera>>& list, size_t i, bool on) {
        if (i < list.size() && list[i]) list[i]->Object().SetActive(on);
    };
    for (size_t i = 0; i < leftCameras.size(); ++i) {
        setActive(leftCameras, i, false);
        setActive(rightCameras, i, false);
        setActive(tpsCameras, i, false);
    }
    const CameraTypes camera = GameController::GetCurrentCamera();
    const auto& list = camera == CameraTypes::Left    ? leftCameras
                       : camera == CameraTypes::Right ? rightCameras
                                                      : tpsCameras;
    const auto i = static_cast<size_t>(_index);
    // A scene whose lists do not match its cars has nothing sensible to show.
    if (i >= list.size() || !list[i] || i >= vehicles.size() || !vehicles[i]) return;
    engine::VirtualCamera& cam = *list[i];
    cam.Object().SetActive(true);
    cam.follow.Reset(&vehicles[i]->Object());
    cam.lookAt.Reset(&vehicles[i]->Object());
}

}  // namespace game
