// The enemy templates are placed by the level scenes; this proves they load and carry what the
// behaviours look up, and that every car carries its gun.

#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/ParticleEffect.h"
#include "game/enemies/TimedDestroy.h"
#include "game/vehicle/Gun.h"
#include "tests/game/enemies/EnemyFixture.h"

namespace {

class EnemyTemplates : public test::EnemyTest {};

// Places each kind alone in a fresh scene, so a failing part belongs to the kind named in the
// trace. The ASSERT lines guard pointers that later lines read; a missing component ends the test
// instead of crashing it.
TEST_F(EnemyTemplates, EachCreatureIsATaggedCapsuleOnAnAgentWithAnimatedParts) {
    for (const char* kind : {"Zombie", "Alien", "Robot"}) {
        SCOPED_TRACE(kind);
        auto scene = BuildLevel(test::Enemy(kind, "E", 0, 0));
        engine::SceneObject& e = *scene->Find("E");
        EXPECT_TRUE(e.CompareTag("Enemy"));
        auto* entity = e.GetComponent<game::Entity>();
        ASSERT_NE(entity, nullptr);
        EXPECT_EQ(entity->TypeName(), kind);
        auto* body = e.GetComponent<engine::RigidBody>();
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->freezeRotation);
        EXPECT_TRUE(body->useGravity);
        auto* capsule = e.GetComponent<engine::CapsuleCollider>();
        ASSERT_NE(capsule, nullptr);
        EXPECT_FALSE(capsule->isTrigger);
        auto* agent = e.GetComponent<engine::NavAgent>();
        ASSERT_NE(agent, nullptr);
        // The object's origin lies at the capsule's middle, so the agent must hold it half a
        // height above the ground. A capsule 2 m high needs an offset of 1, and the animator's
        // groundLevel below is then -1, the feet measured from that same origin.
        EXPECT_FLOAT_EQ(agent->baseOffset, capsule->height / 2) << "the capsule is centred on the origin";
        EXPECT_NE(e.GetComponent<engine::AudioSource>(), nullptr);
        auto* animator = e.GetComponent<engine::Animator>();
        ASSERT_NE(animator, nullptr);
        EXPECT_FLOAT_EQ(animator->groundLevel, -agent->baseOffset) << "falls about its feet";
        for (const char* part : {"Body", "Body/Head", "ArmLeft", "ArmRight", "LegLeft", "LegRight"})
            EXPECT_NE(e.Find(part), nullptr) << part;
        ASSERT_TRUE(entity->idlingAndRunning && entity->attacking && entity->death) << "all three clips";
        std::vector<engine::MeshRenderer*> meshes;
        e.GetComponentsInChildren(meshes, true);
        // A lower bound, so a model may gain parts without breaking the test.
        EXPECT_GE(meshes.size(), 15u) << "a model of many parts";
    }
    auto scene = BuildLevel(test::Enemy("Robot", "R", 0, 0));
    const auto* robot = scene->Find("R")->GetComponent<game::Robot>();
    ASSERT_TRUE(robot->bullet.IsSet());
    EXPECT_EQ(robot->bullet.name, "enemies/RobotBullet");
}

TEST_F(EnemyTemplates, TheProjectileIsAWeightlessTriggerAndTheExplosionClearsItself) {
    // The two objects are joined by a comma because BuildLevel receives them as entries of one
    // JSON list.
    auto scene = BuildLevel(R"({"template": "enemies/RobotBullet", "name": "B"},
                               {"template": "enemies/Explosion", "name": "X"})");
    engine::SceneObject& b = *scene->Find("B");
    ASSERT_NE(b.GetComponent<game::Bullet>(), nullptr);
    EXPECT_FALSE(b.GetComponent<engine::RigidBody>()->useGravity);
    EXPECT_TRUE(b.GetComponent<engine::SphereCollider>()->isTrigger);
    const auto* bullet = b.GetComponent<game::Bullet>();
    ASSERT_TRUE(bullet->explosionParticle.IsSet());
    // The bullet refers to its explosion by template name, so this must stay the same name that X
    // is built from above.
    EXPECT_EQ(bullet->explosionParticle.name, "enemies/Explosion");
    ASSERT_TRUE(bullet->boomSound);
    EXPECT_EQ(bullet->boomSound->Name(), "explosion");

    engine::SceneObject& x = *scene->Find("X");
    ASSERT_NE(x.GetComponent<game::TimedDestroy>(), nullptr);
    std::vector<engine::ParticleEffect*> effects;
    x.GetComponentsInChildren(effects, true);
    ASSERT_FALSE(effects.empty());
    for (const auto* p : effects) {
        EXPECT_TRUE(p->playOnAwake);
        EXPECT_FALSE(p->looping);
        // The longest-lived particle is taken to start at the end of the duration and to last a
        // fifth over its lifetime. With a duration of 0.5 and a lifetime of 1, the delay must
        // exceed 0.5 + 1.2 = 1.7 seconds.
        EXPECT_LT(p->duration + p->lifetime * 1.2f, x.GetComponent<game::TimedDestroy>()->delay)
            << "done before it is removed";
    }
}

TEST_F(EnemyTemplates, EveryCarCarriesAGunWithItsSoundAndMuzzleFlash) {
    // Walks the Vehicles enum itself, so a car added there is tested at once. Its template under
    // cars/ must bear the enum entry's name, and its gun must sit at GunMount/Gun.
    for (const engine::EnumEntry& car : game::DescribeEnum(game::Vehicles{}).entries) {
        const std::string name(car.name);
        SCOPED_TRACE(name);
        auto scene = BuildLevel(R"({"template": "cars/)" + name + R"(", "name": "Car"})");
        engine::SceneObject* gun = scene->Find("Car/GunMount/Gun");
        ASSERT_NE(gun, nullptr);
        const auto* g = gun->GetComponent<game::Gun>();
        ASSERT_NE(g, nullptr);
        ASSERT_TRUE(g->gunSound);
        EXPECT_EQ(g->gunSound->Name(), "gun_shot");
        EXPECT_NE(gun->GetComponent<engine::AudioSource>(), nullptr);
        std::vector<engine::ParticleEffect*> effects;
        gun->GetComponentsInChildren(effects, true);
        EXPECT_EQ(effects.size(), 1u);
    }
}

}  // namespace
