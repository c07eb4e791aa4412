// The proving ground drawn headless through the game's own services (null renderer): every
// part of the scene reaches the renderer, and running on allocates no new meshes.

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/graphics/RenderSystem.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Renderer.h"
#include "game/common/Enums.h"
#include "game/progress/GameController.h"
#include "tests/support/TestApp.h"

namespace {

TEST(ProvingGroundDraw, TheSceneAndTheCarReachTheRenderer) {
    test::TestApp app;
    auto* null = dynamic_cast<engine::NullRenderer*>(app.Services().renderer.get());
    ASSERT_NE(null, nullptr);
    null->SetWantsScene(true);  // headless runs hand the renderer nothing otherwise
    app.Services().prefs->SetInt("QualitySettings", 2);  // car lights on
    game::GameController::CurrentPlayingCar = static_cast<int>(game::Vehicles::Sedan);
    engine::Scene& scene = app.Open("ProvingGround");
    engine::Renderer& renderer = *app.Services().renderer;
    auto frame = [&] {
        renderer.BeginFrame(engine::RenderSystem::FrameSettingsFor(app.Active(), 2));
        ASSERT_TRUE(app.RunFrames(1));
        renderer.EndFrame();
    };
    for (int i = 0; i < 30; ++i) frame();
    auto* rs = scene.GetSystem<engine::RenderSystem>();
    ASSERT_NE(rs, nullptr) << "added with the graphics systems";
    const engine::RenderCounts counts = rs->LastCounts();
    EXPECT_GT(counts.meshes + counts.mergedParts, 100) << "ground, track, ramp, wall, props and a car of many parts";
    // The course is merged in 40 m pieces, so what is out of view can be culled.
    EXPECT_LT(counts.meshes, 60) << "the course, the props and the car's body are merged into few draws";
    EXPECT_EQ(counts.groupRebuilds, 0) << "nothing in a group moved, so nothing is merged again";
    EXPECT_GT(counts.terrainChunks, 0) << "the rough patch";
    EXPECT_TRUE(counts.sun);
    EXPECT_GE(counts.pointLights, 2) << "brake lights";
    EXPECT_GE(counts.spotLights, 2) << "headlights";
    const engine::FrameStats& stats = renderer.LastFrameStats();
    EXPECT_EQ(stats.rejected, 0) << "no stale mesh ids";
    EXPECT_EQ(stats.submitted, counts.meshes + counts.terrainChunks);

    const int builds = rs->Meshes().Builds();
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_EQ(rs->Meshes().Builds(), builds) << "meshes are built once, not per frame";

    // The camera behind the car: the car is in front of it, near the middle of the screen.
    const engine::Camera& cam = rs->LastCamera();
    const auto* car = scene.Find("Cars/Sedan");
    ASSERT_NE(car, nullptr);
    ASSERT_TRUE(car->ActiveInHierarchy()) << "the chosen car";
    const glm::vec3 p = car->GetTransform().Position();
    const engine::ScreenPoint s = cam.WorldToScreen({p.x, p.y, -p.z}, {0, 0, 1280, 720});
    ASSERT_TRUE(s.inFront);
    EXPECT_NEAR(s.position.x, 640.0f, 200.0f);
}

}  // namespace
