#include "game/enemies/Bullet.h"

#include <cmath>

#include <glm/vec3.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/core/App.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneBuilder.h"
#include "game/common/Enums.h"
#include "game/progress/GameController.h"
#include "game/vehicle/Vehicle.h"

namespace game {

void Bullet::Reflect(engine::FieldVisitor& f) {
    f.Field("speed", speed, {.unit = "m/s2", .min = 0});
    f.Field("lifeTime", lifeTime, {.unit = "s", .min = 0});
    f.Field("explosionParticle", explosionParticle);
    f.Field("boomSound", boomSound);
}

void Bullet::SetVehicle(Vehicle* v) { _vehicle.Reset(v); }

void Bullet::Create() { _body = Object().GetComponent<engine::RigidBody>(); }

void Bullet::FixedStep() {
    const float dt = GetApp().time.fixedDeltaTime;
    engine::Transform& t = GetTransform();
    if (_follow)
        if (const Vehicle* car = _vehicle.Get()) t.LookAt(car->GetTransform().Position());
    // The old velocity stays, so a homing shot curves in rather than turning on the spot.
    if (_body) _body->SetVelocity(_body->Velocity() + t.Forward() * speed * dt);
    _timer += dt;
    if (_timer > lifeTime && !Object().IsDestroyed()) GetScene().Destroy(Object());
    // The spin is far past a turn per step; only its remainder of a turn shows.
    const double spin = std::fmod(std::pow(static_cast<double>(speed), 5.5) * static_cast<double>(dt), 360.0);
    t.Rotate(glm::vec3(0, 0, 1), static_cast<float>(spin), engine::Space::Self);
}

void Bullet::OnTriggerEnter(engine::Collider& other) {
    // Two tagged colliders met in one step: the first hit already spent it.
    if (Object().IsDestroyed()) return;
    engine::SceneObject& entering = other.Object();
    if (!entering.CompareTag("Vehicle")) return;
    Vehicle* car = entering.GetComponentInParent<Vehicle>();
    if (!car) return;
    car->Hit(_damage, DamageType::Entity);
    if (explosionParticle.IsSet()) {
        const engine::Transform& t = GetTransform();
        engine::SceneObject& boom = engine::Instantiate(GetScene(), explosionParticle, t.Position(), t.Rotation());
        auto& source = boom.AddComponent<engine::AudioSource>();
        const float sfx = GameController::GetSfxVolume();
        source.SetVolume(sfx);
        if (boomSound) source.PlayOneShot(boomSound, sfx);
    }
    GetScene().Destroy(Object());
}

}  // namespace game
