// The robots' projectiles on their own: straight and homing flight, their lifetime, what they
// hit and what they fly through.

#include <glm/geometric.hpp>

#include "tests/game/enemies/EnemyFixture.h"

namespace {

using test::Enemy;
using test::StubCar;

class Projectile : public test::EnemyTest {
protected:
    // A projectile at `at` heading +Z (its template's look and settings).
    static std::string Shot(const std::string& name, glm::vec3 at) {
        return R"({"template": "enemies/RobotBullet", "name": ")" + name + R"(", "position": [)" +
               std::to_string(at.x) + ", " + std::to_string(at.y) + ", " + std::to_string(at.z) + "]}";
    }
    game::Bullet& Arm(const std::string& path, bool follow, float damage = 30.0f) {
        auto& b = Get<game::Bullet>(path);
        b.SetVehicle(&Car());
        b.SetFollow(follow);
        b.SetDamage(damage);
        return b;
    }
};

TEST_F(Projectile, AStraightShotKeepsItsHeadingAndOnlySpeedsUp) {
    OpenLevel(StubCar() + "," + Shot("B", {10, 3, -20}));
    Arm("B", false);
    const glm::vec3 start = Find("B").GetTransform().Position();
    Steps(50);  // 1 s
    const glm::vec3 v = Get<engine::RigidBody>("B").Velocity();
    EXPECT_NEAR(v.z, 17.5f, 0.05f);
    EXPECT_NEAR(v.x, 0.0f, 1e-4f);
    EXPECT_NEAR(v.y, 0.0f, 1e-4f) << "no gravity on it";
    const glm::vec3 moved = Find("B").GetTransform().Position() - start;
    EXPECT_NEAR(moved.z, 0.5f * 17.5f, 0.3f);
    EXPECT_NEAR(moved.x, 0.0f, 1e-3f);
    EXPECT_NEAR(moved.y, 0.0f, 1e-3f);
}

TEST_F(Projectile, AHomingShotCurvesOntoTheCarAndHurtsIt) {
    OpenLevel(StubCar() + "," + Shot("B", {-12, 3, -12}));
    Arm("B", true, 30.0f);
    Steps(25);
    const glm::vec3 v = Get<engine::RigidBody>("B").Velocity();
    EXPECT_GT(v.x, 1.0f) << "turned towards the car";
    EXPECT_LT(v.y, 0.0f) << "and down to it";
    for (int i = 0; i < 250 && Alive("B"); ++i) Steps(1);
    EXPECT_FALSE(Alive("B"));
    EXPECT_FLOAT_EQ(Car().MaxHeal() - Car().health, 30.0f);
    ASSERT_TRUE(Alive("Explosion"));
    EXPECT_LT(glm::distance(Find("Explosion").GetTransform().Position(), glm::vec3(0, 1, 0)), 3.0f);
}

TEST_F(Projectile, AShotThatNeverReachesTheCarGoesAfterItsLifetime) {
    for (const bool follow : {false, true}) {
        SCOPED_TRACE(follow ? "homing" : "straight");
        // Heading away from the car, or homing from farther than it can fly in 12.5 s.
        OpenLevel(StubCar() + "," + Shot("B", follow ? glm::vec3(0, 3, -1500) : glm::vec3(0, 3, 10)));
        game::Bullet& b = Arm("B", follow);
        ASSERT_FLOAT_EQ(b.lifeTime, 12.5f);
        Steps(620);  // 12.4 s
        ASSERT_TRUE(Alive("B"));
        Steps(10);
        EXPECT_FALSE(Alive("B"));
        EXPECT_EQ(Car().health, Car().MaxHeal());
    }
}

TEST_F(Projectile, ItFliesThroughAllButTheCarsTaggedColliders) {
    struct Case {
        const char* bumperTag;  // a collider on a child of the car, sticking out in front
        float hitZ;             // about where it meets the car
    };
    for (const Case c : {Case{"Untagged", -2.0f}, Case{"Vehicle", -3.7f}}) {
        SCOPED_TRACE(c.bumperTag);
        const std::string bumper = R"(, {"name": "Bumper", "tag": ")" + std::string(c.bumperTag) +
                                   R"(", "position": [0, 0, -3.7], "components": [{"type": "BoxCollider", "size": [1, 0.6, 0.5]}]})";
        OpenLevel(StubCar(0.0f, bumper) + "," + Shot("B", {0, 1, -36}) + "," +
                  // The ground itself, an untagged crate, a "Vehicle" box that is no car, an enemy.
                  R"({"name": "Crate", "position": [0, 1, -30], "components": [{"type": "BoxCollider", "size": [2, 2, 1]}]},
                     {"name": "Decoy", "tag": "Vehicle", "position": [0, 1, -24],
                      "components": [{"type": "RigidBody", "isKinematic": true}, {"type": "BoxCollider", "size": [2, 2, 1]}]},)" +
                  Enemy("Zombie", "Z", 0, -16));
        Arm("B", false, 30.0f);
        float lastZ = -36.0f;
        while (Alive("B") && lastZ < 10.0f) {
            lastZ = Find("B").GetTransform().Position().z;
            Steps(1);
        }
        ASSERT_FALSE(Alive("B")) << "flew past the car";
        EXPECT_FLOAT_EQ(Car().MaxHeal() - Car().health, 30.0f) << "one hit";
        EXPECT_FALSE(EnemyAt("Z").IsDead());
        ASSERT_TRUE(Alive("Explosion"));
        EXPECT_NEAR(Find("Explosion").GetTransform().Position().z, c.hitZ, 1.0f);
    }
}

}  // namespace
