#pragma once
// A test that drives: the scripted inputs and the garage's choice of car and level are reset
// before and after it, so one that stops part way leaves the next a clean start.

#include <gtest/gtest.h>

#include "game/progress/GameController.h"
#include "game/vehicle/Vehicle.h"
#include "tests/support/DrivingCourse.h"
#include "tests/support/TestApp.h"

namespace test {

class DrivingFixture : public ::testing::Test {
protected:
    void SetUp() override { game::Vehicle::ResetInputs(); }
    void TearDown() override {
        game::Vehicle::ResetInputs();
        game::GameController::CurrentPlayingCar = 1;
        game::GameController::CurrentPlayingLevel = 1;
    }
    TestApp app;
};

// The same, one case per car or level.
template <class Param>
class DrivingCases : public DrivingFixture, public ::testing::WithParamInterface<Param> {};

}  // namespace test
