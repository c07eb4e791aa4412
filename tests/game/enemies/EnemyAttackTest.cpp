// The attack window every kind shares, the zombie's strike through the car's durability, the
// alien's opening leap and the robot's shots.

#include <cmath>

#include "tests/game/enemies/EnemyFixture.h"

namespace {

using test::Enemy;
using test::StubCar;

class EnemyAttack : public test::EnemyTest {
protected:
    // One drop in the car's health, as seen across a single physics step.
    struct Strike {
        float clock;   // the enemy's clock when it landed
        float damage;  // health the car lost
    };
    // Steps one physics step per frame for `seconds`, noting every loss of the car's health.
    std::vector<Strike> Watch(const std::string& enemy, double seconds) {
        std::vector<Strike> out;
        // Adding 0.5 rounds to the nearest step, so a quotient that falls just short of a whole
        // number does not lose one: 16.5 s at 0.02 s is 825 steps.
        const int steps = static_cast<int>(seconds / app.App().time.fixedDeltaTime + 0.5);
        for (int i = 0; i < steps; ++i) {
            // Health is compared across one step to tie the loss to the enemy's clock at that
            // moment. Two blows within the same step would be noted as one entry with their damage
            // summed, so the tests put a single enemy near the car.
            const float before = Car().health;
            Steps(1);
            if (Car().health != before) out.push_back({EnemyAt(enemy).Timer(), before - Car().health});
        }
        return out;
    }
};

TEST_F(EnemyAttack, AZombieStrikesOncePerPeriodInTheWindowAfterEachMultipleOfAttackSpeed) {
    // 4.5 m from the marker: within stopRange and damageRange, clear of the car's box.
    OpenLevel(StubCar() + "," + Enemy("Zombie", "Z", 0, 4.5f));
    const game::Entity& z = EnemyAt("Z");
    ASSERT_FLOAT_EQ(z.AttackSpeed(), 5.0f);
    // 16.5 s runs past the third window, which closes at 15.35 s, and stops well before the
    // fourth. A window spans some 17 steps, so a count of three also shows that the zombie does
    // not strike again while a window is still open.
    const std::vector<Strike> strikes = Watch("Z", 16.5);
    ASSERT_EQ(strikes.size(), 3u) << "at 5, 10 and 15 s of its clock, never before 5 s";
    for (size_t i = 0; i < strikes.size(); ++i) {
        SCOPED_TRACE(i);
        // The two checks work together: the first rules out a strike before its own multiple of 5
        // s, the second holds it to the start of a period. A clock of 10.02 passes for the second
        // strike, since it is over 10 and its remainder is 0.02.
        EXPECT_GT(strikes[i].clock, 5.0f * static_cast<float>(i + 1));
        EXPECT_LE(std::fmod(strikes[i].clock, 5.0f), 0.35f);
        EXPECT_FLOAT_EQ(strikes[i].damage, 45.0f);
    }
    EXPECT_FLOAT_EQ(z.LastAttackTime(), strikes.back().clock);
}

TEST_F(EnemyAttack, TheWindowFollowsAttackSpeed) {
    // A 2 s period: strikes in the first 0.35 s after 2, 4, 6 and 8 s of its clock.
    OpenLevel(StubCar() + "," + Enemy("Zombie", "Z", 0, 4.5f, R"({"#Zombie": {"attackSpeed": 2}})"));
    // 9 s takes in the window from 8 to 8.35 s but not the next one at 10 s.
    const std::vector<Strike> strikes = Watch("Z", 9.0);
    ASSERT_EQ(strikes.size(), 4u);
    for (size_t i = 0; i < strikes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(strikes[i].clock, 2.0f * static_cast<float>(i + 1));
        EXPECT_LE(std::fmod(strikes[i].clock, 2.0f), 0.35f);
    }
}

TEST_F(EnemyAttack, ACarArrivingMidPeriodWaitsForTheNextWindow) {
    OpenLevel(StubCar() + "," + Enemy("Zombie", "Z", 40, 0));
    // Called just to let time pass: at 40 m the zombie is out of range, and its clock still runs
    // on to about 7 s.
    Watch("Z", 7.0);
    // Long past attackSpeed since the last attack, but 2 s into a period: not yet.
    Place("Z", {0, 0.9f, 4.5f});
    // Watches from about 7 to 11 s, which holds a single window, the one at 10 s. A strike on
    // arrival would show up as a clock near 7.
    const std::vector<Strike> strikes = Watch("Z", 4.0);
    ASSERT_EQ(strikes.size(), 1u);
    EXPECT_GT(strikes[0].clock, 10.0f);
    EXPECT_LE(strikes[0].clock, 10.35f);
}

TEST_F(EnemyAttack, StrikesGoThroughTheCarsDurability) {
    struct Case {
        float durability;
        float loss;
    };
    // Durability is taken off the 45 points of a strike and the loss stops at zero: 30 leaves 15,
    // 45 leaves nothing, and 50 must not heal the car by 5.
    for (const Case c : {Case{0, 45}, Case{30, 15}, Case{45, 0}, Case{50, 0}}) {
        SCOPED_TRACE(c.durability);
        OpenLevel(StubCar(c.durability) + "," + Enemy("Zombie", "Z", 0, 4.5f));
        const float health = Car().health;
        // Ends just after the first window closes at 5.35 s, so the loss is that of one strike.
        Watch("Z", 5.4);
        EXPECT_FLOAT_EQ(health - Car().health, c.loss);
        EXPECT_GT(EnemyAt("Z").LastAttackTime(), 5.0f) << "the strike happened, whether it hurt or not";
    }
}

TEST_F(EnemyAttack, AZombieWithinStopRangeButOutsideDamageRangeDoesNotStrike) {
    OpenLevel(StubCar() + "," + Enemy("Zombie", "Z", 0, 4.5f, R"({"#Zombie": {"damageRange": 3}})"));
    // 11 s covers the windows at 5 and 10 s. The zombie stands at 4.5 m with a reach of 3 m, and a
    // window missed this way must not be recorded as an attack either.
    EXPECT_TRUE(Watch("Z", 11.0).empty());
    EXPECT_EQ(EnemyAt("Z").LastAttackTime(), 0.0f);
}

TEST_F(EnemyAttack, AnAliensLeapLandsAtOnceOutsideDamageRangeHitsHarderAndComesOnce) {
    // With a reach of 1 m the ordinary strikes cannot touch a car 4.5 m away, so whatever health
    // is lost here comes from the leap.
    OpenLevel(StubCar() + "," + Enemy("Alien", "A", 0, 4.5f, R"({"#Alien": {"damageRange": 1}})"));
    // The first frame already found the car within stopRange.
    auto& alien = Get<game::Alien>("A");
    EXPECT_FALSE(alien.IsFirstAttack());
    // 45 * 1.5 = 67.5, already gone after the single frame that OpenLevel runs.
    EXPECT_FLOAT_EQ(Car().MaxHeal() - Car().health, 45.0f * 1.5f);
    EXPECT_NEAR(alien.Body()->Velocity().y, 7.5f, 0.2f) << "the leap";
    EXPECT_EQ(alien.LastAttackTime(), 0.0f) << "the leap is not an ordinary attack";
    app.RunFrames(1);
    EXPECT_EQ(alien.GetAnimator()->CurrentPose(), engine::Animator::Pose::JumpAttack);

    EXPECT_TRUE(Watch("A", 11.0).empty()) << "no second leap; its strikes do not reach 1 m";
}

TEST_F(EnemyAttack, AfterItsLeapAnAlienStrikesLikeAZombie) {
    OpenLevel(StubCar() + "," + Enemy("Alien", "A", 0, 4.5f));
    EXPECT_FLOAT_EQ(Car().MaxHeal() - Car().health, 67.5f);
    // The leap landed inside OpenLevel, before the watch began, so the two strikes counted here
    // are the ordinary ones at 5 and 10 s, back at 45 points.
    const std::vector<Strike> strikes = Watch("A", 11.0);
    ASSERT_EQ(strikes.size(), 2u);
    for (const Strike& s : strikes) {
        EXPECT_FLOAT_EQ(s.damage, 45.0f);
        EXPECT_LE(std::fmod(s.clock, 5.0f), 0.35f);
    }
}

TEST_F(EnemyAttack, ARobotFiresOneProjectilePerWindowFromAboveItsHead) {
    // Homing is switched off so that the shots fly level and stay in the scene; one that hit the
    // car would vanish and upset the counting below.
    OpenLevel(StubCar() + "," + Enemy("Robot", "R", 0, 5.0f, R"({"#Robot": {"followBullet": false}})"));
    auto& robot = Get<game::Robot>("R");
    std::vector<float> shots;
    for (int i = 0; i < 550; ++i) {  // 11 s
        // A new projectile is noticed by the count changing across one step. The newest is then
        // taken from the end of the list, which relies on FindAll returning objects in the order
        // they were created.
        const size_t before = All<game::Bullet>().size();
        Steps(1);
        const std::vector<game::Bullet*> bullets = All<game::Bullet>();
        if (bullets.size() == before) continue;
        ASSERT_EQ(bullets.size(), before + 1);
        shots.push_back(robot.Timer());
        const game::Bullet& b = *bullets.back();
        EXPECT_EQ(b.GetVehicle(), &Car());
        EXPECT_FALSE(b.Follow());
        EXPECT_FLOAT_EQ(b.Damage(), robot.DamagePower());
        const engine::Transform& t = robot.GetTransform();
        // One metre ahead of the robot and 3.7 m above its origin. For a robot at z = 5 facing the
        // car that is about (0, 4.8, 4).
        const glm::vec3 expected = t.Position() + t.Forward() + glm::vec3(0, 3.7f, 0);
        EXPECT_LT(glm::distance(b.GetTransform().Position(), expected), 1e-3f);
        EXPECT_LT(glm::distance(t.Forward(), glm::vec3(0, 0, -1)), 0.05f) << "it has turned to the car";
    }
    ASSERT_EQ(shots.size(), 2u);
    for (float s : shots) EXPECT_LE(std::fmod(s, 5.0f), 0.35f);
    // Level shots from 3.7 m up pass over a parked car: both are still in flight.
    EXPECT_EQ(All<game::Bullet>().size(), 2u);
    EXPECT_EQ(Car().health, Car().MaxHeal());
}

TEST_F(EnemyAttack, ARobotsHomingShotsHitTheCarAndLeaveAnExplosionThatClearsItself) {
    OpenLevel(StubCar() + "," + Enemy("Robot", "R", 0, 5.0f));
    // Stops shortly after the first window opens at 5 s, while the projectile is still on its way.
    app.RunSeconds(5.2);
    // Must be fatal, because front() on an empty list is undefined.
    ASSERT_EQ(All<game::Bullet>().size(), 1u);
    EXPECT_TRUE(All<game::Bullet>().front()->Follow()) << "the template's robots home";
    app.RunSeconds(2.0);
    EXPECT_TRUE(All<game::Bullet>().empty());
    EXPECT_FLOAT_EQ(Car().MaxHeal() - Car().health, 45.0f);
    ASSERT_TRUE(Alive("Explosion"));
    auto* boom = Find("Explosion").GetComponent<engine::AudioSource>();
    ASSERT_NE(boom, nullptr) << "a sound source added for the bang";
    // Longer than the explosion lasts, so by now it must have removed itself without help from the
    // test.
    app.RunSeconds(2.6);
    EXPECT_FALSE(Alive("Explosion"));
}

}  // namespace
