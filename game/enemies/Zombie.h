#pragma once
// A shambling enemy: chases the car inside its detection range and strikes it when close.

#include "game/enemies/Entity.h"

namespace game {

class Zombie final : public Entity {
public:
    static constexpr std::string_view StaticTypeName = "Zombie";
    std::string_view TypeName() const override { return StaticTypeName; }

    void Frame() override;
    void Attack() override;
};

}  // namespace game
