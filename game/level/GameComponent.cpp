#include "game/level/GameComponent.h"

#include <algorithm>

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

void GameComponent::Reflect(engine::FieldVisitor& f) {
    f.Field("componentType", componentType, {.required = true});
    f.Field("rotationDirectionY", rotationDirectionY);
    f.Field("pointLight", pointLight);
    f.Field("clip", clip);
}

void GameComponent::Create() {
    TrackPickup::Create();
    _qualityTypes = GameController::GetCurrentQuality();
    if (engine::SceneObject* light = pointLight.Get()) light->SetActive(_qualityTypes > QualityTypes::High);
}

void GameComponent::Frame() {
    if (_qualityTypes > QualityTypes::VeryLow) {
        const glm::vec3 axis = rotationDirectionY ? glm::vec3(0, 1, 0) : glm::vec3(-1, 0, 0);
        GetTransform().Rotate(axis, _rotationSpeed * GetApp().time.deltaTime, engine::Space::Self);
    }
    DestroyEffect();
}

void GameComponent::DestroyEffect() {
    if (!_collisionController) return;
    const float dt = GetApp().time.deltaTime;
    _rotationSpeed += 10.0f;  // per frame on purpose: the spin-up follows the frame rate
    _timer += dt;
    // Each frame the scale moves the fraction t towards a ten-thousandth of itself.
    const float t = std::clamp(dt * 7.0f / _deathTimer, 0.0f, 1.0f);
    engine::Transform& transform = GetTransform();
    const glm::vec3 s = transform.LocalScale();
    transform.SetLocalScale(s + (s / 10000.0f - s) * t);
    if (_timer > _deathTimer && !Object().IsDestroyed()) GetScene().Destroy(Object());
}

void GameComponent::OnTriggerEnter(engine::Collider& other) {
    engine::SceneObject& entering = other.Object();
    if (!entering.CompareTag("Vehicle")) return;
    GameController::Add(componentType, 1);
    // A tagged object without the car's behaviour is not a supported set-up; the saved count
    // still goes up, only the run's tally has nowhere to go.
    if (Vehicle* vehicle = entering.GetComponent<Vehicle>()) ++vehicle->PickedValues()[componentType];
    if (Sound() && !Sound()->IsPlaying()) {
        Sound()->SetClip(clip);
        PlayClip();
    }
    _collisionController = true;
}

}  // namespace game
