// The creatures of every level against the car the level is meant for: each can walk to the
// road, and each kind that reaches the stopped car hurts it through its durability.

#include <cmath>
#include <map>
#include <ostream>
#include <set>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/EnumNames.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/PhysicsComponents.h"
#include "game/enemies/Alien.h"
#include "game/enemies/Entity.h"
#include "game/enemies/Robot.h"
#include "game/enemies/Zombie.h"
#include "game/vehicle/Gun.h"
#include "tests/game/levels/LevelFixture.h"

using game::Vehicles;
using test::Flat;

namespace {

struct LevelCar {
    int level;
    Vehicles car;
};
// Test names and failures show the case, not its bytes.
void PrintTo(const LevelCar& c, std::ostream* os) { *os << "Level" << c.level << " " << engine::EnumName(c.car); }

const LevelCar kLevelCars[] = {{1, Vehicles::Hatchback}, {2, Vehicles::Sedan}, {3, Vehicles::Pickup}, {4, Vehicles::Bugee}};

std::string KindOf(game::Entity& e) {
    if (dynamic_cast<game::Zombie*>(&e)) return "Zombie";
    if (dynamic_cast<game::Alien*>(&e)) return "Alien";
    if (dynamic_cast<game::Robot*>(&e)) return "Robot";
    return "?";
}

class LevelEnemies : public test::LevelScene, public ::testing::WithParamInterface<LevelCar> {
protected:
    std::vector<game::Entity*> Enemies() {
        std::vector<game::Entity*> all;
        app.Active()->FindAll(all);
        return all;
    }
    glm::vec3 RoadPointNear(glm::vec3 p) {
        float along = 0.0f;
        road.Distance(Flat(p), &along);
        const glm::vec2 r = road.At(along);
        return {r.x, terrain->HeightAt({r.x, 0.0f, r.y}), r.y};
    }
};

std::string Name(const ::testing::TestParamInfo<LevelCar>& info) { return "Level" + std::to_string(info.param.level); }

}  // namespace

TEST_P(LevelEnemies, EveryCreatureHasAWalkToTheRoad) {
    Open(GetParam().level, GetParam().car);
    app.RunFrames(2);  // the navigation mesh is cut in the first fixed step
    engine::NavSystem* nav = app.Active()->GetSystem<engine::NavSystem>();
    ASSERT_NE(nav, nullptr);
    ASSERT_NE(nav->Mesh(), nullptr);
    const auto enemies = Enemies();
    ASSERT_FALSE(enemies.empty());
    for (game::Entity* e : enemies) {
        SCOPED_TRACE(e->Object().Path());
        const glm::vec3 from = e->GetTransform().Position() - glm::vec3(0, e->Agent()->baseOffset, 0);
        const glm::vec3 to = RoadPointNear(from);
        std::vector<glm::vec3> corners;
        ASSERT_EQ(nav->Mesh()->FindPath(from, to, corners), engine::NavPathStatus::Complete) << "cut off from the road";
        // A walk, not a trek: at a zombie's pace well inside a run.
        EXPECT_LT(engine::NavMesh::PathLength(corners), 150.0f);
    }
}

// A car on a short cut is as much in reach as one on the road: the cut's bend is walked to
// from both of its mouths along the cut itself.
TEST_P(LevelEnemies, EveryShortCutIsOnTheWalkFromTheRoad) {
    Open(GetParam().level, GetParam().car);
    app.RunFrames(2);
    engine::NavSystem* nav = app.Active()->GetSystem<engine::NavSystem>();
    ASSERT_NE(nav, nullptr);
    ASSERT_NE(nav->Mesh(), nullptr);
    const test::CutLegs cuts(*terrain);
    auto ground = [&](glm::vec2 p) { return glm::vec3(p.x, terrain->HeightAt({p.x, 0.0f, p.y}), p.y); };
    for (size_t i = 0; i + 3 < cuts.points.size(); i += 4) {
        SCOPED_TRACE("cut " + std::to_string(i / 4));
        const glm::vec2 apex = cuts.points[i + 1];
        for (glm::vec2 mouth : {cuts.points[i], cuts.points[i + 3]}) {
            std::vector<glm::vec3> corners;
            ASSERT_EQ(nav->Mesh()->FindPath(ground(mouth), ground(apex), corners), engine::NavPathStatus::Complete);
            EXPECT_LT(engine::NavMesh::PathLength(corners), glm::length(apex - mouth) * 1.3f) << "a detour off the cut";
        }
    }
}

TEST_P(LevelEnemies, EachKindComesForTheStoppedCarAndHurtsIt) {
    std::set<std::string> kinds;
    {
        Open(GetParam().level, GetParam().car);
        for (game::Entity* e : Enemies()) kinds.insert(KindOf(*e));
    }
    ASSERT_FALSE(kinds.empty());
    for (const std::string& kind : kinds) {
        SCOPED_TRACE(kind);
        Open(GetParam().level, GetParam().car);
        game::Vehicle& car = Car();
        // The gun would settle it from 40 m; here the creature has to do the work.
        std::vector<game::Gun*> guns;
        car.Object().GetComponentsInChildren(guns);
        for (game::Gun* g : guns) g->SetAmmo(0);
        // The creature of this kind standing nearest the road (not in a horde on it), and the
        // car stopped on the road beside it.
        game::Entity* target = nullptr;
        float nearest = 1e9f;
        for (game::Entity* e : Enemies()) {
            const float d = road.Distance(Flat(e->GetTransform().Position()));
            if (KindOf(*e) == kind && e->Object().Name().rfind("Horde", 0) != 0 && d < nearest) {
                nearest = d;
                target = e;
            }
        }
        ASSERT_NE(target, nullptr);
        // Alone, so that it is this creature's strike or shot that tells.
        for (game::Entity* e : Enemies())
            if (e != target) e->Object().SetActive(false);
        const glm::vec3 stop = RoadPointNear(target->GetTransform().Position()) + glm::vec3(0, 1.0f, 0);
        float along = 0.0f;
        road.Distance(Flat(stop), &along);
        const glm::vec2 dir = road.Direction(along);
        car.Body()->Teleport(stop, glm::angleAxis(std::atan2(dir.x, dir.y), glm::vec3(0, 1, 0)));
        const float health = car.health;
        app.RunSeconds(1.5);
        car.SetHandbrake(true);
        engine::Ref<game::Entity> watched(target);
        auto attacked = [&] {
            game::Entity* e = watched.Get();
            if (!e) return false;
            auto* alien = dynamic_cast<game::Alien*>(e);
            return e->LastAttackTime() > 0.0f || (alien && !alien->IsFirstAttack());
        };
        bool struck = false;
        for (double t = 0.0; t < 20.0 && !struck; t += 0.25) {
            app.RunSeconds(0.25);
            struck = attacked() && car.health < health;
        }
        EXPECT_TRUE(struck) << "the " << kind << " at " << watched->Distance() << " m did not hurt the stopped car (health "
                            << car.health << " of " << health << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelEnemies, ::testing::ValuesIn(kLevelCars), Name);
