#include "game/level/FuelCan.h"

#include <glm/vec3.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/core/App.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/scene/Reflect.h"
#include "game/progress/GameController.h"
#include "game/vehicle/Vehicle.h"

namespace game {

void FuelCan::Reflect(engine::FieldVisitor& f) {
    f.Field("fuel", fuel, {.min = 0});
    f.Field("clip", clip);
}

void FuelCan::Create() { _audioSource = Object().GetComponent<engine::AudioSource>(); }

void FuelCan::Frame() {
    if (!_taken) GetTransform().Rotate(glm::vec3(0, 1, 0), 90.0f * GetApp().time.deltaTime, engine::Space::Self);
}

void FuelCan::OnTriggerEnter(engine::Collider& other) {
    // Taken once: a car that backs out and in again gets nothing more.
    if (_taken || !other.Object().CompareTag("Vehicle")) return;
    Vehicle* vehicle = other.Object().GetComponent<Vehicle>();
    // A car already out of fuel has stopped for good; a can it rolls into does not restart it.
    if (!vehicle || vehicle->FuelEmpty()) return;
    _taken = true;
    vehicle->AddFuel(fuel);
    if (_audioSource && clip) {
        const float volume = GameController::GetSfxVolume();
        _audioSource->SetVolume(volume);
        _audioSource->PlayOneShot(clip, volume);
    }
    // Only the look goes, so the sound plays out; the trigger is spent.
    for (engine::SceneObject* child : Object().Children()) child->SetActive(false);
}

}  // namespace game
