#pragma once
// A leaping enemy: the first time the car comes within reach it jumps at it and strikes
// harder, with no range test and outside the attack window; after that it strikes like a
// zombie, facing the car.

#include "game/enemies/Entity.h"

namespace game {

class Alien final : public Entity {
public:
    static constexpr std::string_view StaticTypeName = "Alien";
    std::string_view TypeName() const override { return StaticTypeName; }
    void Reflect(engine::FieldVisitor& f) override;

    void Frame() override;
    void JumpAttack() override;
    void Attack() override;

    bool IsFirstAttack() const { return _isFirstAttack; }

    // Scene data.
    float jumpPower = 7.5f;  // m/s of upward speed the leap adds [>= 0]

private:
    bool _isFirstAttack = true;
};

}  // namespace game
