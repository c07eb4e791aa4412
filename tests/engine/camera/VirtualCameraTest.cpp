#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "tests/support/TestApp.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr float kSpeed = 80.0f / 3.6f;  // m/s

// Moves its object along +Z at a steady speed every frame, and, when asked, switches a camera
// off and on again within the frame, as a careless controller might.
class Mover final : public engine::Behaviour {
public:
    static constexpr std::string_view StaticTypeName = "Mover";
    std::string_view TypeName() const override { return StaticTypeName; }
    void Frame() override {
        engine::Transform& t = GetTransform();
        t.SetPosition(t.Position() + glm::vec3(0.0f, 0.0f, kSpeed * static_cast<float>(kFrame)));
        if (toggle) {
            toggle->SetActive(false);
            toggle->SetActive(true);
        }
    }
    engine::SceneObject* toggle = nullptr;
};

class ChaseRig : public ::testing::Test {
protected:
    void Build(float damping) {
        engine::Scene& scene = app.OpenEmpty("Rig");
        target = &scene.CreateObject("Target");
        mover = &target->AddComponent<Mover>();
        camera = &scene.CreateObject("Camera");
        cam = &camera->AddComponent<engine::VirtualCamera>();
        cam->follow.Reset(target);
        cam->lookAt.Reset(target);
        cam->positionDamping = damping;
        scene.CreateObject("Main").AddComponent<engine::CameraBrain>();
        app.RunFrames(1);
    }
    // Distance between the camera and where it is heading, after this frame.
    float Lag() const {
        const glm::vec3 want = target->GetTransform().Position() + cam->followOffset;
        return glm::length(camera->GetTransform().Position() - want);
    }

    test::TestApp app;
    engine::SceneObject* target = nullptr;
    engine::SceneObject* camera = nullptr;
    engine::VirtualCamera* cam = nullptr;
    Mover* mover = nullptr;
};

TEST_F(ChaseRig, ADampedCameraTrailsAMovingTargetBySteadyDistanceThatGrowsWithItsDamping) {
    float lags[3] = {};
    const float dampings[3] = {0.07f, 0.14f, 0.28f};
    for (int i = 0; i < 3; ++i) {
        Build(dampings[i]);
        EXPECT_LT(Lag(), 1e-4f) << "a camera starts where it should be";
        app.RunFrames(120, kFrame);
        const float before = Lag();
        app.RunFrames(30, kFrame);
        lags[i] = Lag();
        EXPECT_NEAR(lags[i], before, before * 0.02f) << "the lag has not settled at damping " << dampings[i];
    }
    // Doubling the damping about doubles the lag (a little more at a frame's grain).
    EXPECT_GT(lags[0], 0.2f);
    for (int i = 1; i < 3; ++i) {
        EXPECT_GT(lags[i] / lags[i - 1], 1.7f);
        EXPECT_LT(lags[i] / lags[i - 1], 2.8f);
    }
}

TEST_F(ChaseRig, ACameraSwitchedOffAndOnWithinAFrameKeepsItsLagButOneOffForAFrameSnaps) {
    Build(0.14f);
    app.RunFrames(120, kFrame);
    const float steady = Lag();
    ASSERT_GT(steady, 0.2f);

    mover->toggle = camera;  // off and on again inside each frame from now on
    app.RunFrames(30, kFrame);
    EXPECT_NEAR(Lag(), steady, steady * 0.02f) << "the camera was snapped though it never stopped";

    mover->toggle = nullptr;
    camera->SetActive(false);
    app.RunFrames(3, kFrame);
    camera->SetActive(true);
    app.RunFrames(1, kFrame);
    EXPECT_LT(Lag(), 1e-3f) << "a camera coming back after a while starts where it should be";
}

// The brain takes the highest priority; of equals, the first in the scene, however recently
// each was switched on; a disabled or inactive camera is never taken.
TEST(CameraBrain, TakesTheHighestPriorityAndOfEqualsTheFirstInTheScene) {
    test::TestApp app;
    engine::Scene& scene = app.OpenEmpty("Rig");
    engine::SceneObject& rig = scene.CreateObject("Rig");
    auto& first = scene.CreateObject("First", &rig).AddComponent<engine::VirtualCamera>();
    auto& second = scene.CreateObject("Second").AddComponent<engine::VirtualCamera>();
    auto& brain = scene.CreateObject("Main").AddComponent<engine::CameraBrain>();
    app.RunFrames(1, kFrame);
    EXPECT_EQ(brain.Active(), &first);
    first.Object().SetActive(false);
    app.RunFrames(1, kFrame);
    EXPECT_EQ(brain.Active(), &second);
    first.Object().SetActive(true);  // on again after the second one
    app.RunFrames(1, kFrame);
    EXPECT_EQ(brain.Active(), &first) << "scene order, not the order they came on";
    second.priority = 1;
    app.RunFrames(1, kFrame);
    EXPECT_EQ(brain.Active(), &second);
    second.SetEnabled(false);
    app.RunFrames(1, kFrame);
    EXPECT_EQ(brain.Active(), &first) << "a disabled camera is passed over";
}

}  // namespace
