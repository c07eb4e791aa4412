#pragma once
// A shooting enemy: chases the car (including exactly at its detection range), faces it and,
// in each attack window with the car within damage range, fires a projectile at it that may
// home in.

#include "engine/scene/TemplateRef.h"
#include "game/enemies/Entity.h"

namespace game {

class Robot final : public Entity {
public:
    static constexpr std::string_view StaticTypeName = "Robot";
    std::string_view TypeName() const override { return StaticTypeName; }
    void Reflect(engine::FieldVisitor& f) override;

    void Frame() override;
    void Attack() override;
    // Spawns one projectile ahead of and above the robot, aimed along its heading.
    void Shoot();

    // Scene data.
    engine::TemplateRef bullet;  // a template whose root carries a Bullet
    bool followBullet = false;   // its projectiles home in on the car
};

}  // namespace game
