#include <cmath>
#include <ostream>

#include "engine/core/EnumNames.h"
#include "engine/prefs/PrefsStore.h"
#include "tests/game/levels/LevelFixture.h"

using game::Vehicle;
using game::Vehicles;
using test::Flat;

namespace {

// A driver that follows the road's centre line: it aims at a point a little way ahead on the
// road and holds the speed down where the road bends.
struct RoadDriver {
    const test::RoadLine& road;
    float lookAhead = 11.0f;    // m
    float cruise = 55.0f;       // km/h on the straight
    float cornering = 32.0f;    // km/h through the tightest bends

    // Sets the car's inputs for the next frame; returns how far along the road the car is.
    float Drive(const Vehicle& car) const {
        const engine::Transform& t = car.GetTransform();
        float along = 0.0f;
        road.Distance(Flat(t.Position()), &along);
        const glm::vec2 target = road.At(along + lookAhead) - Flat(t.Position());
        const float side = glm::dot(glm::normalize(target), glm::normalize(Flat(t.Right())));
        Vehicle::HorizontalInput = std::clamp(side * 3.0f, -1.0f, 1.0f);
        // Slower ahead of a bend: how much the road turns over the next 25 m.
        const float bend = 1.0f - glm::dot(road.Direction(along + 5.0f), road.Direction(along + 30.0f));
        const float limit = cruise - (cruise - cornering) * std::clamp(bend * 6.0f, 0.0f, 1.0f);
        Vehicle::Gas = car.speed < limit;
        Vehicle::Brake = car.speed > limit + 12.0f;
        return along;
    }
};

}  // namespace

// Each level, driven with the weakest car the game has opened by then, as it comes on Level 1
// and from Level 2 on with the first fuel upgrade: the later levels are meant to be lost on
// the un-upgraded tank, and the pickups of the level before pay for that step.
struct Run {
    int level;
    Vehicles car;
    int fuelUpgrade;
};
// Test names and failures show the case, not its bytes.
void PrintTo(const Run& r, std::ostream* os) {
    *os << "Level" << r.level << " " << engine::EnumName(r.car) << " fuel upgrade " << r.fuelUpgrade;
}

class LevelDrive : public test::LevelScene, public ::testing::WithParamInterface<Run> {};

TEST_P(LevelDrive, TheRoadLeadsToTheFinishOnTheFuelOfTheCarOpenedForIt) {
    // Saved progress as a player reaching this level for the first time has it.
    app.Services().prefs->SetInt(std::string(game::GameController::LevelValueKey), GetParam().level);
    app.Services().prefs->SetInt(std::string(engine::EnumName(GetParam().car)) + "_Fuel", GetParam().fuelUpgrade);
    Open(GetParam().level, GetParam().car);
    Vehicle& car = Car();
    // The road and the fuel on their own: the creatures' share (the later levels are lost to
    // them without upgrades) is the career replay's to judge.
    Find("Enemies").SetActive(false);
    app.RunSeconds(1.0);
    const RoadDriver driver{road};
    engine::SceneObject& endScreen = Find("EndScreen");
    float furthest = 0.0f, offRoad = 0.0f;
    double seconds = 0.0;
    for (; seconds < 200.0 && !endScreen.ActiveSelf(); seconds += 1.0 / 60.0) {
        furthest = std::max(furthest, driver.Drive(car));
        offRoad = std::max(offRoad, road.Distance(Flat(car.GetTransform().Position())));
        app.RunFrames(1);
        ASSERT_TRUE(car.CanMove()) << "the car gave out " << furthest << " m along the road of " << road.Length()
                                   << " m after " << seconds << " s (fuel " << car.fuel << ", health " << car.health << ", at "
                                   << car.GetTransform().Position().x << ", " << car.GetTransform().Position().z << ")";
    }
    EXPECT_TRUE(endScreen.ActiveSelf()) << "no finish after " << seconds << " s, " << furthest << " m of "
                                        << road.Length() << " m";
    EXPECT_LT(offRoad, terrain->roadWidth * 0.5f) << "the road is too tight to keep to";
    // The finish was recorded: the next level is open.
    EXPECT_EQ(app.Services().prefs->GetInt(std::string(game::GameController::LevelValueKey)), GetParam().level + 1);
    RecordProperty("seconds", std::to_string(seconds));
    RecordProperty("fuelLeft", std::to_string(car.FuelPercentage()));
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelDrive,
                         ::testing::Values(Run{1, Vehicles::Hatchback, 0}, Run{2, Vehicles::Sedan, 1},
                                           Run{3, Vehicles::Pickup, 1}, Run{4, Vehicles::Bugee, 1}),
                         [](const ::testing::TestParamInfo<Run>& param) { return "Level" + std::to_string(param.param.level); });
