#include "game/enemies/Robot.h"

#include <glm/vec3.hpp>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneBuilder.h"
#include "game/enemies/Bullet.h"
#include "game/vehicle/Vehicle.h"

namespace game {

namespace {

// Where a shot starts: one metre ahead of the robot and this far above its origin (the
// launcher on its shoulders).
constexpr float MuzzleAhead = 1.0f;   // m
constexpr float MuzzleHeight = 3.7f;  // m

}  // namespace

void Robot::Reflect(engine::FieldVisitor& f) {
    Entity::Reflect(f);
    f.Field("bullet", bullet);
    f.Field("followBullet", followBullet);
}

void Robot::Frame() {
    if (!Chase(true)) return;
    FaceTarget();
    Attack();
}

void Robot::Attack() {
    if (!AttackWindowOpen()) return;
    if (Distance() > DamageRange()) return;
    Shoot();
    Entity::Attack();
}

void Robot::Shoot() {
    if (!bullet.IsSet()) return;
    const engine::Transform& t = GetTransform();
    const glm::vec3 at = t.Position() + t.Forward() * MuzzleAhead + glm::vec3(0, MuzzleHeight, 0);
    engine::SceneObject& copy = engine::Instantiate(GetScene(), bullet, at, t.Rotation());
    if (Bullet* b = copy.GetComponent<Bullet>()) {
        b->SetVehicle(Player());
        b->SetFollow(followBullet);
        b->SetDamage(DamagePower());
    }
}

}  // namespace game
