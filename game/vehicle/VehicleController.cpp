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
    const CameraTypes camera = GameController::GetCurrentCamera();
    const auto& list = camera == CameraTypes::Left    ? leftCameras
                       : camera == CameraTypes::Right ? rightCameras
                                                      : tpsCameras;
    const auto i = static_cast<size_t>(_index);
    // A scene whose lists do not match its cars has nothing sensible to show.
    const bool valid = i < list.size() && list[i] && i < vehicles.size() && vehicles[i];
    engine::VirtualCamera* chosen = valid ? list[i].Get() : nullptr;
    // Only cameras whose state changes are switched: switching the followed camera off and on
    // again would restart it from where it wants to be, and its damping would never show.
    for (const auto* cameras : {&leftCameras, &rightCameras, &tpsCameras})
        for (const auto& ref : *cameras)
            if (ref && ref.Get() != chosen && ref->Object().ActiveSelf()) ref->Object().SetActive(false);
    if (!chosen) return;
    if (!chosen->Object().ActiveSelf()) chosen->Object().SetActive(true);
    chosen->follow.Reset(&vehicles[i]->Object());
    chosen->lookAt.Reset(&vehicles[i]->Object());
}

}  // namespace game
