// Every car, un-upgraded, over the proving ground's course: the ramp, the rough patch and the
// wall, and its handling on the open field. A body touching anything is a crash, so these
// check that only what a player sees the car hit is one.

#include <gtest/gtest.h>

#include "tests/support/DrivingCourse.h"
#include "tests/support/DrivingFixture.h"
#include "tests/support/HandlingRuns.h"

namespace {

using game::Vehicles;

class DrivingCourse : public test::DrivingCases<Vehicles> {};

TEST_P(DrivingCourse, RampJumpsLandOnTheWheelsWithoutACrash) {
    test::Driver d(app, test::OpenWithCar(app, "ProvingGround", GetParam()));
    // One car makes all three jumps in the same scene, slowest first.
    for (float kmh : {40.0f, 60.0f, 80.0f}) {
        const test::RampRun run = test::DriveOverRamp(d, kmh);
        // Confirms the run-up, since the checks below mean little at another speed.
        EXPECT_NEAR(run.speedAtFoot, kmh, 6.0f) << "the run-up missed its speed";
        // Without real time in the air, the landing checks would pass for a car that never jumped.
        EXPECT_GT(run.airSeconds, 0.1f) << "no jump at " << kmh << " km/h";
        EXPECT_EQ(run.bodyContacts, 0) << "at " << kmh << " km/h the body touched: " << run.contacts;
        EXPECT_EQ(run.healthLost, 0.0f) << "at " << kmh << " km/h";
        EXPECT_TRUE(run.upright) << "not back on its wheels after the jump at " << kmh << " km/h";
    }
}

TEST_P(DrivingCourse, TheRoughPatchIsCrossedOnTheWheels) {
    test::Driver d(app, test::OpenWithCar(app, "ProvingGround", GetParam()));
    const test::CrossingRun run = test::CrossRoughPatch(d, 60.0f);
    EXPECT_TRUE(run.crossed) << "got " << run.distance << " m in " << run.seconds << " s";
    EXPECT_EQ(run.bodyContacts, 0) << run.contacts;
    // The car enters at 60 km/h and may lose up to 25 of it on the bumps.
    EXPECT_GT(run.lowestSpeed, 35.0f) << "the bumps held the car back";
}

TEST_P(DrivingCourse, TheWallIsACrashThatBouncesTheCarBack) {
    test::Driver d(app, test::OpenWithCar(app, "ProvingGround", GetParam()));
    const test::WallRun run = test::DriveIntoWall(d, 40.0f);
    EXPECT_GE(run.bodyContacts, 1);
    // 3.5 m/s times 3.6 is 12.6 km/h, negative because the car moves backwards; -14.1 to -11.1
    // passes.
    EXPECT_NEAR(run.speedAfter, -12.6f, 1.5f) << "thrown back at 3.5 m/s";
}

TEST_P(DrivingCourse, HandlingTurnsBrakesAndStaysStraightWhenLetGo) {
    // A flat field keeps bumps out of the handling figures; one car does all four manoeuvres in
    // turn.
    test::Driver d(app, test::OpenFlatField(app, GetParam()));
    const test::TurnRun turn = test::FullLock(d, 60.0f);
    // 90 degrees in 2 s is 45 a second, which at a steady 60 km/h (16.7 m/s) is a circle of about
    // 21 m radius.
    EXPECT_GE(turn.degrees, 90.0f) << "2 s of full lock at 60 km/h";
    EXPECT_FALSE(turn.spun) << "slid " << turn.maxSlip << " degrees";
    EXPECT_GT(turn.maxRoll, 0.8f) << "the body does not lean in the turn";

    // Only a spin fails this run; no angle is asked of it.
    const test::TurnRun power = test::FullLock(d, 40.0f, 3.0, true);
    EXPECT_FALSE(power.spun) << "full lock with the gas held from 40 km/h slid " << power.maxSlip << " degrees";

    const test::SlalomRun slalom = test::SlalomRelease(d, 80.0f);
    EXPECT_FALSE(slalom.spun) << "slid " << slalom.maxSlip << " degrees";
    // The absolute value counts a drift to either side.
    EXPECT_LT(std::fabs(slalom.headingAfter), 15.0f) << "letting go after the slalom";

    const test::BrakeRun brake = test::BrakeFrom(d, 80.0f);
    // 80 km/h is 22.2 m/s, so stopping within 32 m takes an average of about 7.7 m/s² of braking.
    EXPECT_LT(brake.metres, 32.0f) << "80 to 0 km/h";
}

// Runs each test above once per car in kAllCars and puts the printed car into the test's name.
INSTANTIATE_TEST_SUITE_P(Cars, DrivingCourse, ::testing::ValuesIn(test::kAllCars),
                         ::testing::PrintToStringParamName());

}  // namespace
