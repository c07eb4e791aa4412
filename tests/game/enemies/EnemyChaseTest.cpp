// When each kind of enemy goes after the car: the detection range (exactly at it included only
// by the robot) and a car that can no longer move.

#include "tests/game/enemies/EnemyFixture.h"

namespace {

using test::Enemy;
using test::StubCar;

class EnemyChase : public test::EnemyTest {};

TEST_F(EnemyChase, DetectionRangeExactlyAtRadiusIsTheRobotsAlone) {
    struct Case {
        const char* kind;
        float distance;  // m from the car's centre-of-mass marker; radius is 10
        bool chases;
    };
    const Case cases[] = {
        {"Zombie", 9.99f, true}, {"Zombie", 10.0f, false}, {"Zombie", 10.01f, false},
        {"Alien", 9.99f, true},  {"Alien", 10.0f, false},  {"Alien", 10.01f, false},
        {"Robot", 9.99f, true},  {"Robot", 10.0f, true},   {"Robot", 10.01f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " at " + std::to_string(c.distance) + " m");
        OpenLevel(StubCar() + "," + Enemy(c.kind, "E", 40, 0));
        game::Entity& e = EnemyAt("E");
        ASSERT_FLOAT_EQ(e.Radius(), 10.0f);
        ASSERT_FALSE(e.Agent()->HasDestination()) << "placed out of range first";
        // The marker is at (0, 1, 0): this puts the enemy at exactly `distance`.
        Place("E", {c.distance, 1.0f, 0.0f});
        ASSERT_FLOAT_EQ(e.Distance(), c.distance);
        e.Frame();
        EXPECT_EQ(e.Agent()->HasDestination(), c.chases);
        if (c.chases) {
            EXPECT_EQ(e.Agent()->Destination(), Car().GetTransform().Position());
        }
    }
}

TEST_F(EnemyChase, ACarWithoutFuelOrHealthIsNeitherChasedNorAttacked) {
    for (const bool noFuel : {true, false}) {
        SCOPED_TRACE(noFuel ? "no fuel" : "no health");
        // Out of range until the car has stopped, then right beside it.
        OpenLevel(StubCar() + "," + Enemy("Zombie", "Z", 40, 3) + "," + Enemy("Alien", "A", 40, -3) + "," +
                  Enemy("Robot", "R", -40, 0));
        (noFuel ? Car().fuel : Car().health) = 0.0f;
        Place("Z", {3, 0.9f, 3});
        Place("A", {-3, 0.85f, 3});
        Place("R", {0, 1.1f, -4.5f});
        const float health = Car().health;
        app.RunSeconds(6.0);  // past the first attack window
        EXPECT_EQ(Car().health, health);
        for (const char* path : {"Z", "A", "R"}) EXPECT_FALSE(EnemyAt(path).Agent()->HasDestination()) << path;
        EXPECT_TRUE(Get<game::Alien>("A").IsFirstAttack()) << "no leap either";
        EXPECT_TRUE(All<game::Bullet>().empty()) << "no shots";
    }
}

TEST_F(EnemyChase, EnemiesAlreadyWalkingGetNoNewDestinationOnceTheCarStops) {
    OpenLevel(StubCar() + "," + Enemy("Zombie", "Z", 9, 0));
    app.RunSeconds(0.5);
    engine::NavAgent& agent = *EnemyAt("Z").Agent();
    ASSERT_TRUE(agent.HasDestination());
    const glm::vec3 first = agent.Destination();

    Car().fuel = 0.0f;
    Get<engine::RigidBody>("Car").Teleport({0, 1, 4}, glm::quat(1, 0, 0, 0));
    app.RunSeconds(1.0);
    EXPECT_EQ(agent.Destination(), first) << "still heading where the car was when it stopped";

    Car().fuel = 10.0f;  // refuelled (the rewarded advert): the chase goes on
    app.RunSeconds(0.1);
    EXPECT_EQ(agent.Destination(), glm::vec3(0, 1, 4));
}

}  // namespace

namespace {

// As it is created, an enemy takes the first active, enabled car in scene order for its
// target; a car switched off, or disabled before then, is passed over.
TEST_F(EnemyChase, AnEnemyTargetsTheFirstActiveCarInSceneOrder) {
    auto car = [](const std::string& name, bool active) {
        std::string json = StubCar();
        json.replace(json.find("\"Car\""), 5, "\"" + name + "\"");
        if (!active) json.insert(1, "\"active\": false, ");
        return json;
    };
    const struct {
        const char* what;
        bool firstActive;
        bool disableFirst;  // its Vehicle, once live and before the creation step
        const char* target;
    } cases[] = {
        {"both on", true, false, "First"},
        {"first switched off", false, false, "Second"},
        {"first disabled", true, true, "Second"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        app.Scenes().Activate(
            BuildLevel(car("First", c.firstActive) + "," + car("Second", true) + "," + Enemy("Zombie", "Z", 30, 0)));
        if (c.disableFirst) Get<game::Vehicle>("First").SetEnabled(false);
        app.RunFrames(1);
        game::Vehicle* target = EnemyAt("Z").Player();
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(target->Object().Name(), c.target);
    }
}

}  // namespace
