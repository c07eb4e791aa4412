#pragma once
// Watches one run from outside, reading the scene each frame without touching it: where the
// car's health went (crashes, each kind of enemy, projectiles), which enemies met, chased,
// attacked and were killed, and what the car picked up.

#include <map>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"

namespace engine {
class Scene;
}
namespace game {
class Entity;
class Gun;
class Vehicle;
}

namespace autopilot {

struct EnemyTally {
    int total = 0, met = 0, chased = 0, attacked = 0, killed = 0, gunKills = 0;
};

class RunObserver {
public:
    // After the level's first frame, once the car is chosen and the enemies exist.
    void Begin(engine::Scene& scene, game::Vehicle& car);
    // After every frame.
    void Observe(engine::Scene& scene, game::Vehicle& car);

    const std::map<std::string, float>& Damage() const { return _damage; }
    EnemyTally Enemies() const;
    int FuelCansTaken() const { return _fuelCansTaken; }
    int FuelCans() const { return _fuelCans; }
    int Pickups() const { return _pickups; }

private:
    struct Watched {
        engine::Ref<game::Entity> entity;
        std::string kind;
        bool met = false, chased = false, attacked = false, dead = false;
        float lastAttack = 0.0f;
        bool leapt = false;
        glm::vec3 at{0.0f};
    };
    std::vector<Watched> _enemies;
    std::vector<engine::ObjectRef> _bullets;
    std::map<std::string, float> _damage;
    float _health = 0.0f;
    int _gunAmmo = 0;
    int _gunKills = 0;
    int _fuelCans = 0;
    int _fuelCansTaken = 0;
    int _pickups = 0;
    game::Gun* _gun = nullptr;
};

}  // namespace autopilot
