/*
 * Chases the car through the shared Entity logic and strikes once Chase reports it within reach.
 * The first such frame takes the leap and clears a flag, which sends later frames to the ordinary
 * attack.
 */
#include "game/enemies/Alien.h"

#include <glm/vec3.hpp>

#include "engine/physics/PhysicsComponents.h"
#include "engine/scene/Reflect.h"
#include "game/common/Enums.h"
#include "game/vehicle/Vehicle.h"

namespace game {

namespace {

// The leap hits this much harder than an ordinary strike.
constexpr float LeapDamageFactor = 1.5f;

}  // namespace

void Alien::Reflect(engine::FieldVisitor& f) {
    Entity::Reflect(f);
    f.Field("jumpPower", jumpPower, {.unit = "m/s", .min = 0});
}

void Alien::Frame() {
    if (!Chase(false)) return;
    FaceTarget();
    if (_isFirstAttack) {
        JumpAttack();
        _isFirstAttack = false;
    } else {
        Attack();
    }
}

void Alien::JumpAttack() {
    // Added to the current velocity, so the run carries on through the leap.
    if (engine::RigidBody* body = Body()) body->SetVelocity(body->Velocity() + glm::vec3(0, 1, 0) * jumpPower);
    if (Vehicle* car = Player()) car->Hit(DamagePower() * LeapDamageFactor, DamageType::Entity);
    // The base call leaves the last attack time alone, so the leap does not delay the first
    // ordinary strike.
    Entity::JumpAttack();
}

void Alien::Attack() {
    if (!AttackWindowOpen()) return;
    if (Distance() > DamageRange()) return;
    if (Vehicle* car = Player()) car->Hit(DamagePower(), DamageType::Entity);
    Entity::Attack();
}

}  // namespace game
