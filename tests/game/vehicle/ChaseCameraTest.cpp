// The chase camera as the proving ground sets it up, following each car at speed.

#include <gtest/gtest.h>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Scene.h"
#include "engine/prefs/PrefsStore.h"
#include "tests/support/DrivingFixture.h"
#include "tests/support/HandlingRuns.h"

namespace {

using game::Vehicles;

class ChaseCamera : public test::DrivingCases<Vehicles> {};

TEST_P(ChaseCamera, TrailsTheCarAt80KmhByAboutAMetreWithoutJitter) {
    test::Driver d(app, test::OpenWithCar(app, "ProvingGround", GetParam()));
    const test::ChaseRun run = test::ChaseAt(d, 80.0f);
    EXPECT_NEAR(run.carSpeed, 80.0f, 5.0f);
    EXPECT_GT(run.meanLag, 0.3f) << "the camera is fixed to the car";
    EXPECT_LT(run.maxLag, 1.5f) << "the camera falls behind";
    // A physics step every frame and a damped camera: no frame-to-frame kicks.
    EXPECT_LT(run.peakJerk, 500.0f);
}

INSTANTIATE_TEST_SUITE_P(Cars, ChaseCamera, ::testing::ValuesIn(test::kAllCars),
                         ::testing::PrintToStringParamName());

class ChaseCameraSwitch : public test::DrivingFixture {};

TEST_F(ChaseCameraSwitch, ACameraChangeSwitchesOnceAndBlendsOver) {
    test::Driver d(app, test::OpenWithCar(app, "ProvingGround", Vehicles::Sedan));
    engine::Scene& scene = *app.Active();
    engine::SceneObject& tps = *scene.Find("Cameras/Tps");
    engine::SceneObject& right = *scene.Find("Cameras/Right");
    engine::CameraBrain* brain = scene.FindFirstActive<engine::CameraBrain>();
    ASSERT_TRUE(brain);
    d.Launch({0.0f, 0.0f, -100.0f}, 0.0f, 60.0f);
    d.Cruise(60.0f, 1.0, [] { return false; });
    ASSERT_EQ(brain->Active(), tps.GetComponent<engine::VirtualCamera>());

    game::GameController::ChangeCameraPosition();  // Tps -> Right
    d.CruiseFrame(60.0f);
    EXPECT_FALSE(tps.ActiveSelf());
    EXPECT_TRUE(right.ActiveSelf());
    EXPECT_EQ(brain->Active(), right.GetComponent<engine::VirtualCamera>());
    // Part way through the blend the view is between the two cameras, not on either.
    const glm::vec3 view = brain->GetTransform().Position();
    EXPECT_GT(glm::length(view - right.GetTransform().Position()), 0.5f);
    d.Cruise(60.0f, 1.0, [] { return false; });
    EXPECT_LT(glm::length(brain->GetTransform().Position() - right.GetTransform().Position()), 0.01f);
}

}  // namespace
