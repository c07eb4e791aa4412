/*
 * Works out what happened in a run by comparing each frame with the one before. Begin lists the
 * enemies and takes the starting health and ammunition; Observe then updates flags on each enemy,
 * looks for a likely culprit and books any health lost under that one cause. It relies on being
 * called every frame, since a longer gap would lump several losses together. Enemies sums the
 * flags at any time.
 */
#include "tools/autopilot/RunObserver.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/enemies/Alien.h"
#include "game/enemies/Bullet.h"
#include "game/enemies/Robot.h"
#include "game/enemies/Zombie.h"
#include "game/level/FuelCan.h"
#include "game/level/GameComponent.h"
#include "game/vehicle/Gun.h"
#include "game/vehicle/Vehicle.h"

namespace autopilot {

namespace {

constexpr float MetRange = 10.0f;  // m: an enemy this close to the car has met it

std::string KindOf(game::Entity& e) {
    if (dynamic_cast<game::Zombie*>(&e)) return "zombie";
    if (dynamic_cast<game::Alien*>(&e)) return "alien";
    if (dynamic_cast<game::Robot*>(&e)) return "robot";
    return "enemy";
}

}  // namespace

void RunObserver::Begin(engine::Scene& scene, game::Vehicle& car) {
    std::vector<game::Entity*> all;
    scene.FindAll(all);
    // Entries are appended and nothing is reset, so an observer serves one run.
    for (game::Entity* e : all) _enemies.push_back({e, KindOf(*e)});
    std::vector<game::FuelCan*> cans;
    scene.FindAll(cans);
    _fuelCans = static_cast<int>(cans.size());
    std::vector<game::GameComponent*> pickups;
    scene.FindAll(pickups);
    _pickups = static_cast<int>(pickups.size());
    _health = car.health;
    std::vector<game::Gun*> guns;
    car.Object().GetComponentsInChildren(guns);
    _gun = guns.empty() ? nullptr : guns.front();
    _gunAmmo = _gun ? _gun->Ammo() : 0;
}

void RunObserver::Observe(engine::Scene& scene, game::Vehicle& car) {
    const glm::vec3 carAt = car.GetTransform().Position();
    // Who struck this frame: an ordinary attack moves the enemy's last-attack time; an alien's
    // leap clears its first-attack flag.
    std::string struck;
    for (Watched& w : _enemies) {
        game::Entity* e = w.entity.Get();
        if (!e) {
            // An enemy whose object is gone from the scene counts as killed, like one that reports
            // itself dead.
            w.dead = true;
            continue;
        }
        w.at = e->GetTransform().Position();
        if (e->IsDead()) {
            w.dead = true;
            continue;
        }
        const float d = e->Distance();
        if (d < MetRange) w.met = true;
        if (d <= e->Radius() && car.CanMove()) w.chased = true;
        if (e->LastAttackTime() != w.lastAttack) {
            w.lastAttack = e->LastAttackTime();
            w.attacked = true;
            struck = w.kind;
        }
        // The flag stays cleared after the leap, so leapt makes it count once.
        if (auto* alien = dynamic_cast<game::Alien*>(e); alien && !alien->IsFirstAttack() && !w.leapt) {
            w.leapt = w.attacked = true;
            struck = "alien leap";
        }
    }
    // Every round the gun fires kills.
    if (_gun) _gunKills = _gunAmmo - _gun->Ammo();

    // Projectiles: one that vanished close to the car hit it.
    bool shot = false;
    // These are the projectiles that were within 4 m of the car last frame, so they must be tested
    // before the list is rebuilt.
    for (auto& b : _bullets)
        if (b.IsSet() && !b.Get()) shot = true;
    _bullets.clear();
    std::vector<game::Bullet*> flying;
    scene.FindAll(flying);
    for (game::Bullet* b : flying)
        if (glm::distance(b->GetTransform().Position(), carAt) < 4.0f) _bullets.emplace_back(&b->Object());

    const float lost = _health - car.health;
    // The whole loss goes to one cause: a projectile first, then the last enemy in the list that
    // struck, else a crash. Health falling from 80 to 74 as a zombie attacks adds 6 to "zombie". A
    // gain in health adds nothing.
    if (lost > 0.0f) _damage[shot ? "projectile" : struck.empty() ? "crash" : struck] += lost;
    _health = car.health;

    std::vector<game::FuelCan*> cans;
    scene.FindAll(cans);
    // Recounted from the scene each frame rather than added up, so a taken can is not counted
    // twice.
    _fuelCansTaken = static_cast<int>(std::count_if(cans.begin(), cans.end(), [](auto* c) { return c->IsTaken(); }));
}

EnemyTally RunObserver::Enemies() const {
    EnemyTally t;
    for (const Watched& w : _enemies) {
        ++t.total;
        // Each flag adds 0 or 1, so one enemy can appear in several of these counts.
        t.met += w.met;
        t.chased += w.chased;
        t.attacked += w.attacked;
        t.killed += w.dead;
    }
    t.gunKills = _gunKills;
    return t;
}

}  // namespace autopilot
