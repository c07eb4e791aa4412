// A running level allocates nothing per frame once it has settled, even with every enemy
// chasing and attacking the car: counted with a replaced global operator new, so this test has
// its own executable.

#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/nav/NavAgent.h"
#include "game/enemies/Entity.h"
#include "game/vehicle/Vehicle.h"
#include "tests/support/CountedNew.h"
#include "tests/support/TestApp.h"

namespace {

TEST(LevelFrameAllocation, FramesOfLevel4WithEveryEnemyChasingAllocateNothing) {
    test::TestApp app;
    engine::Scene& level = app.Open("Level4");
    std::vector<game::Entity*> enemies;
    level.FindAll(enemies, true);
    ASSERT_FALSE(enemies.empty());
    for (game::Entity* e : enemies) {
        e->radius = 100000.0f;   // every one sees the car from anywhere
        e->damagePower = 0.0f;   // and strikes it without ending the run
    }
    // Creation steps, the first paths, the first attacks: the level settles.
    ASSERT_TRUE(app.RunFrames(600));
    // Alive ones are after the car; some have met it (the car's gun shoots back).
    int chasing = 0, dead = 0;
    for (game::Entity* e : enemies) {
        if (e->IsDead()) ++dead;
        else if (e->Agent() && e->Agent()->HasDestination()) ++chasing;
    }
    EXPECT_EQ(chasing + dead, static_cast<int>(enemies.size()));
    EXPECT_GT(chasing, 0);

    std::vector<long> perFrame;
    perFrame.reserve(600);
    const long before = test::Allocations();
    for (int i = 0; i < 600; ++i) {
        const long start = test::Allocations();
        ASSERT_TRUE(app.RunFrame());
        perFrame.push_back(test::Allocations() - start);
    }
    long frames = 0;
    for (long n : perFrame) frames += n > 0 ? 1 : 0;
    EXPECT_EQ(test::Allocations() - before, 0) << "allocations in " << frames << " of 600 frames";

    // Creation steps mid-level (an enemy, a HUD readout) look the car up this way.
    const long lookup = test::Allocations();
    EXPECT_NE(level.FindFirstActive<game::Vehicle>(), nullptr);
    EXPECT_EQ(test::Allocations() - lookup, 0) << "finding the car allocates";
}

}  // namespace
