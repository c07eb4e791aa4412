// The world's edge in every level: a rim the cars cannot drive over, and for a car that still
// gets out (or sinks under the ground, or falls away) the game-over panel, then the road.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/terrain/Terrain.h"
#include "game/level/RewardedButtons.h"
#include "game/vehicle/WorldBounds.h"
#include "tests/support/DrivingFixture.h"
#include "tests/support/WorldEdgeRuns.h"

namespace {

using game::Vehicles;

// Runs each test once per level, with the level's number as the parameter. The helpers work on
// whichever scene is open at the time.
class WorldEdge : public test::DrivingCases<int> {
protected:
    // Dereferences the result directly, so it may be used only in a scene that has an active
    // terrain.
    engine::Terrain& Ground() { return *app.Active()->FindFirstActive<engine::Terrain>(); }
    // Seconds until the car shows the game-over panel, up to `limit`; -1 if it never does.
    double SecondsToGameOver(game::Vehicle& car, double limit) {
        // With no panel in the scene the loop runs to its limit and gives -1.
        engine::SceneObject* panel = test::GameOverPanel(car);
        for (double t = 0.0; t < limit; t += 1.0 / 60.0) {
            app.RunFrames(1);
            // The time returned is the one before the frame just run, so a panel that is already
            // showing gives 0. Callers therefore hide it first.
            if (panel && panel->ActiveSelf()) return t;
        }
        return -1.0;
    }
    // What the rewarded refuel-and-repair does to the car.
    static void Refuel(game::Vehicle& car) {
        car.AddFuel(car.MaxFuel() / game::GoTo10::FuelDivisor);
        car.AddHeal(car.MaxHeal() / game::GoTo10::HealDivisor);
        // Released here explicitly as well, so the car is free to move once this returns.
        car.SetHandbrake(false);
        car.SetCanUseGoTo10(false);
    }
};

TEST_P(WorldEdge, FlatOutWithBoostTheRimHoldsEveryCarIn) {
    for (Vehicles car : test::kAllCars) {
        // Each car gets an application of its own, so damage, inputs or scene changes from one run
        // cannot reach the next.
        test::TestApp fresh;
        test::Driver d(fresh, test::OpenWithCar(fresh, "Level" + std::to_string(GetParam()), car, GetParam()));
        const test::EdgeRun run = test::DriveAtEdge(d);
        EXPECT_FALSE(run.left) << test::CarName(car) << ": " << run.Summary();
        // A car that stuck halfway would also never leave the level, so touching the rim is
        // required for the run to count.
        EXPECT_GT(run.bodyContacts, 0) << test::CarName(car) << " never reached the rim";
    }
}

TEST_P(WorldEdge, ACarOutOfTheWorldEndsTheRunAndTheRefuelPutsItBackOnTheRoad) {
    game::Vehicle& car = test::OpenWithCar(app, "Level" + std::to_string(GetParam()), Vehicles::Hatchback, GetParam());
    engine::Terrain& ground = Ground();
    // The terrain's position is its corner, not its centre, and it reaches size metres from there
    // along x and z.
    const glm::vec3 corner = ground.GetTransform().Position();
    struct Case {
        const char* name;
        glm::vec3 at;
    };
    // The first two points lie 6 m past an edge. Their heights are filled in inside the loop, once
    // the ground there has been asked for.
    const Case cases[] = {
        {"beyond the west edge", corner + glm::vec3(-6.0f, 0.0f, ground.size * 0.5f)},
        {"beyond the north edge", corner + glm::vec3(ground.size * 0.4f, 0.0f, ground.size + 6.0f)},
        {"under the ground", {corner.x + ground.size * 0.5f, 0.0f, corner.z + ground.size * 0.5f}},
    };
    for (const Case& c : cases) {
        glm::vec3 at = c.at;
        at.y = std::string(c.name) == "under the ground" ? ground.HeightAt(at) - 6.0f : ground.HeightAt(at) + 1.0f;
        engine::SceneObject* panel = test::GameOverPanel(car);
        ASSERT_TRUE(panel);
        // Hidden before each case, or the panel left from the last one would count as an instant
        // game over.
        panel->SetActive(false);
        car.Body()->Teleport(at, glm::quat(1, 0, 0, 0));
        const double seconds = SecondsToGameOver(car, 3.0);
        EXPECT_GE(seconds, 0.0) << c.name << ": no game over within 3 s";
        EXPECT_TRUE(car.Handbrake()) << c.name;
        // Once the run has ended the car must stay where it was caught, and half a metre is
        // allowed for it to come to rest.
        const glm::vec3 held = car.GetTransform().Position();
        app.RunSeconds(2.0);
        EXPECT_LT(glm::length(car.GetTransform().Position() - held), 0.5f) << c.name << ": the car went on falling";

        Refuel(car);
        panel->SetActive(false);
        // Time for the car to be moved back to the road and to settle on its wheels.
        app.RunSeconds(1.5);
        const glm::vec3 p = car.GetTransform().Position();
        glm::vec3 roadPoint, roadDir;
        ASSERT_TRUE(ground.NearestRoadPoint(p, roadPoint, roadDir));
        // Measured flat, without height: the car must be within half a road's width of the nearest
        // point on the road.
        EXPECT_LT(glm::length(glm::vec2(p.x - roadPoint.x, p.z - roadPoint.z)), ground.roadWidth * 0.5f) << c.name;
        EXPECT_GT(car.GetTransform().Up().y, 0.95f) << c.name << ": not upright on the road";
        // A dot product of 0.9 allows about 26 degrees off the road's direction, and the 0.95
        // above allows about 18 degrees of lean.
        EXPECT_GT(glm::dot(car.GetTransform().Forward(), roadDir), 0.9f) << c.name << ": not facing along the road";
        EXPECT_FALSE(car.Handbrake()) << c.name;
        EXPECT_FALSE(panel->ActiveSelf()) << c.name << ": stopped again after being put back";
        EXPECT_FALSE(car.Object().GetComponent<game::WorldBounds>()->IsOut()) << c.name;
    }
}

// The name function makes results read Level1 to Level4 instead of bare indices.
INSTANTIATE_TEST_SUITE_P(Levels, WorldEdge, ::testing::Values(1, 2, 3, 4),
                         [](const ::testing::TestParamInfo<int>& p) { return "Level" + std::to_string(p.param); });

class WorldBounds : public test::DrivingFixture {};

TEST_F(WorldBounds, WithoutARimOnlyFallingFarBelowTheStartIsOut) {
    game::Vehicle& car = test::OpenWithCar(app, "ProvingGround", Vehicles::Sedan);
    const auto& bounds = *car.Object().GetComponent<game::WorldBounds>();
    const glm::vec3 start = car.StartPosition();
    EXPECT_FALSE(bounds.Outside(start + glm::vec3(150.0f, 0.0f, 150.0f))) << "the proving ground's floor is open";
    // Thirty metres down is still in and seventy is out, so the limit lies between them and may be
    // moved within that range.
    EXPECT_FALSE(bounds.Outside(start - glm::vec3(0.0f, 30.0f, 0.0f)));
    EXPECT_TRUE(bounds.Outside(start - glm::vec3(0.0f, 70.0f, 0.0f)));

    engine::SceneObject* panel = test::GameOverPanel(car);
    ASSERT_TRUE(panel);
    car.Body()->Teleport(start + glm::vec3(0.0f, -70.0f, 0.0f), glm::quat(1, 0, 0, 0));
    app.RunSeconds(0.2);
    EXPECT_TRUE(panel->ActiveSelf());
    // Fuel and the handbrake's release are enough here; health is left alone.
    car.AddFuel(car.MaxFuel() / game::GoTo10::FuelDivisor);
    car.SetHandbrake(false);
    app.RunSeconds(1.0);
    EXPECT_LT(glm::length(car.GetTransform().Position() - start), 1.0f) << "back at the start, there being no road";
}

}  // namespace
