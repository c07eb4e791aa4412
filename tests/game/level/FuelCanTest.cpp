#include "game/level/FuelCan.h"
#include "tests/game/level/LevelFixture.h"

namespace {

class FuelCans : public test::LevelTest {
protected:
    // The car at the origin, two cans up the road.
    void Open() {
        OpenLevel(std::string(test::CarAndCrate) + R"(,
            {"template": "pickups/FuelCan", "name": "Can", "position": [0, 1, 30]},
            {"template": "pickups/FuelCan", "name": "Far", "position": [0, 1, 60]})");
        app.RunSeconds(0.5);  // the car settles on its wheels
    }
    game::Vehicle& Car() { return Get<game::Vehicle>("Car"); }
    game::FuelCan& Can(const std::string& path = "Can") { return Get<game::FuelCan>(path); }
};

TEST_F(FuelCans, DrivingThroughRefillsUpToTheTankOnce) {
    Open();
    game::Vehicle& car = Car();
    const float tank = car.MaxFuel();
    const float can = Can().fuel;
    ASSERT_GT(can, 0.0f);
    car.fuel = tank * 0.25f;
    Teleport("Car", {0, 1.2, 30});
    app.RunFrames(3);
    EXPECT_NEAR(car.fuel, tank * 0.25f + can, 0.5f);
    EXPECT_TRUE(Can().IsTaken());
    for (engine::SceneObject* part : Find("Can").Children()) EXPECT_FALSE(part->ActiveSelf()) << "still shown";

    // Back out and in again: a taken can gives nothing more.
    const float now = car.fuel;
    Teleport("Car", {0, 1.2, 20});
    app.RunFrames(3);
    Teleport("Car", {0, 1.2, 30});
    app.RunFrames(3);
    EXPECT_NEAR(car.fuel, now, 0.3f);

    // Never beyond the tank.
    car.fuel = tank - 1.0f;
    Teleport("Car", {0, 1.2, 60});
    app.RunFrames(3);
    EXPECT_LE(car.fuel, tank);
    EXPECT_GT(car.fuel, tank - 0.5f);
}

TEST_F(FuelCans, ACarOutOfFuelStaysStoppedAndOthersTakeNothing) {
    Open();
    game::Vehicle& car = Car();
    car.fuel = 0.0f;
    car.SetHandbrake(true);
    Teleport("Car", {0, 1.2, 30});
    app.RunFrames(3);
    EXPECT_FALSE(car.CanMove()) << "a can does not undo a game over";
    EXPECT_TRUE(car.Handbrake());
    EXPECT_FALSE(Can().IsTaken()) << "left for the run after a refuel";

    // Anything not tagged as the car passes through.
    Can().OnTriggerEnter(Get<engine::BoxCollider>("Crate"));
    EXPECT_FALSE(Can().IsTaken());
}

}  // namespace
