#include "game/enemies/Zombie.h"

#include "game/common/Enums.h"
#include "game/vehicle/Vehicle.h"

namespace game {

void Zombie::Frame() {
    // It strikes without turning: the agent's own turning already faces it along its path.
    if (Chase(false)) Attack();
}

void Zombie::Attack() {
    if (!AttackWindowOpen()) return;
    if (Distance() > DamageRange()) return;
    if (Vehicle* car = Player()) car->Hit(DamagePower(), DamageType::Entity);
    Entity::Attack();
}

}  // namespace game
