// Every car, un-upgraded, off the road at 60 km/h across open ground in each level: the tyres
// take the terrain's bumps and dips, the body touches nothing.

#include <gtest/gtest.h>

#include "tests/support/DrivingCourse.h"
#include "tests/support/DrivingFixture.h"

namespace {

using game::Vehicles;

class OffRoad : public test::DrivingCases<int> {};

TEST_P(OffRoad, EveryCarCrossesTheOpenGroundOnItsWheels) {
    const int level = GetParam();
    for (Vehicles car : test::kAllCars) {
        test::TestApp app;
        test::Driver d(app, test::OpenWithCar(app, "Level" + std::to_string(level), car, level));
        const test::OffRoadPath path = test::FindOffRoadPath(app, level);
        const test::CrossingRun run = test::DriveOffRoad(d, path, 60.0f);
        EXPECT_TRUE(run.crossed) << test::CarName(car) << " got " << run.distance << " m of " << path.length;
        EXPECT_EQ(run.bodyContacts, 0) << test::CarName(car) << ": " << run.contacts;
        EXPECT_GT(run.lowestSpeed, 35.0f) << test::CarName(car);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, OffRoad, ::testing::Values(1, 2, 3, 4),
                         [](const ::testing::TestParamInfo<int>& p) { return "Level" + std::to_string(p.param); });

}  // namespace
