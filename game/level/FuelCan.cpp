#include "game/level/FuelCan.h"

#include <glm/vec3.hpp>

#include "engine/core/App.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/scene/Reflect.h"
#include "game/vehicle/Vehicle.h"

namespace game {

void FuelCan::Reflect(engine::FieldVisitor& f) {
    f.Field("fuel", fuel, {.min = 0});
    f.Field("clip", clip);
}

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
    if (Sound() && clip) PlayClip();
    // Only the look goes, so the sound plays out; the trigger is spent.
    for (engine::SceneObject* child : Object().Children()) child->SetActive(false);
}

}  // namespace game
