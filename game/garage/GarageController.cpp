#include "game/garage/GarageController.h"

#include "engine/audio/AudioSource.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/Reflect.h"
#include "game/progress/GameController.h"

namespace game {

namespace {

void ShowAll(const std::vector<engine::ObjectRef>& objects, bool shown) {
    for (const engine::ObjectRef& ref : objects)
        if (engine::SceneObject* o = ref.Get()) o->SetActive(shown);
}

}  // namespace

void GarageController::Reflect(engine::FieldVisitor& f) {
    f.Field("cameraPositions", cameraPositions);
    f.Field("cars", cars);
    f.Field("clip", clip);
    f.Field("mediumLights", mediumLights);
    f.Field("highLights", highLights);
    f.Field("lowLights", lowLights);
}

void GarageController::Create() {
    _audioSource = Object().GetComponent<engine::AudioSource>();
    // The scene holds one virtual camera; an inactive one still counts, as it may be switched on.
    std::vector<engine::VirtualCamera*> found;
    GetScene().FindAll(found, true);
    _virtualCamera.Reset(found.empty() ? nullptr : found.front());

    const int quality = static_cast<int>(GameController::GetCurrentQuality());
    ShowAll(lowLights, quality > 0);
    ShowAll(mediumLights, quality > 1);
    ShowAll(highLights, quality > 2);
}

void GarageController::Frame() {
    GameController::CurrentPlayingCar = TargetIndex + 1;

    if (_audioSource) {
        _audioSource->SetVolume(GameController::GetMusicVolume());
        if (!_audioSource->IsPlaying() && clip) {
            _audioSource->SetClip(clip);
            _audioSource->Play();
        }
    }

    const int count = static_cast<int>(cameraPositions.size());
    if (TargetIndex >= count) TargetIndex = 0;
    else if (TargetIndex < 0) TargetIndex = count - 1;

    // With mismatched lists there is no telling which spot belongs to which car.
    if (cars.size() != cameraPositions.size() || count == 0) return;
    engine::VirtualCamera* camera = _virtualCamera.Get();
    if (!camera) return;
    const auto i = static_cast<size_t>(TargetIndex);
    // The rig glides to the spot (it follows it at the camera's own followOffset, zero in the
    // garage) rather than jumping there, and turns to the car with its own damping.
    camera->follow = cameraPositions[i];
    camera->lookAt = cars[i];
}

}  // namespace game
