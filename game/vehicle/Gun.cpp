/*
 * Create collects the sound source and particle effects; Frame asks the physics system for the
 * colliders within Range and walks them, spending rounds until the ammunition or the list runs
 * out. Once the gun is empty, only its volume is still updated.
 */
#include "game/vehicle/Gun.h"

#include <limits>

#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/graphics/ParticleEffect.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/scene/Reflect.h"
#include "game/enemies/Entity.h"
#include "game/progress/GameController.h"

namespace game {

void Gun::Reflect(engine::FieldVisitor& f) {
    f.Field("localRotationOffset", localRotationOffset, {.unit = "degrees"});
    f.Field("gunSound", gunSound);
}

void Gun::Create() {
    _audioSource = Object().GetComponent<engine::AudioSource>();
    _particleSystems.clear();
    Object().GetComponentsInChildren(_particleSystems);
}

void Gun::Frame() {
    const float sfx = GameController::GetSfxVolume();
    if (_audioSource) _audioSource->SetVolume(sfx);
    if (_ammo <= 0) return;
    const auto* physics = GetScene().GetSystem<engine::PhysicsSystem>();
    if (!physics) return;
    engine::Transform& t = GetTransform();
    _inRange.clear();
    physics->OverlapSphere(t.Position(), Range, _inRange);
    for (engine::Collider* c : _inRange) {
        // Tested per collider because the count can reach 0 midway: 2 rounds and 3 enemies leave
        // the third alive.
        if (_ammo <= 0) break;
        engine::SceneObject& target = c->Object();
        if (!target.CompareTag("Enemy")) continue;
        // Several colliders of one enemy cost one round: after it the enemy is dead.
        Entity* enemy = target.GetComponent<Entity>();
        if (!enemy || enemy->IsDead()) continue;
        t.LookAt(target.GetTransform().Position());
        // LookAt sets the rotation, so the model's offset has to follow it; applied earlier, it
        // would be overwritten.
        t.SetLocalRotation(t.LocalRotation() * engine::EulerDegrees(localRotationOffset));
        enemy->Hit(std::numeric_limits<float>::max());
        --_ammo;
        if (_audioSource && gunSound) _audioSource->PlayOneShot(gunSound, sfx);
        for (engine::ParticleEffect* p : _particleSystems) p->Play();
    }
}

}  // namespace game
