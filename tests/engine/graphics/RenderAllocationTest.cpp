// Drawing a running scene allocates nothing once everything has been seen: counted with a
// replaced global operator new, so this test has its own executable.

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MeshGroup.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/ParticleEffect.h"
#include "engine/graphics/RenderSystem.h"
#include "engine/graphics/SceneCamera.h"
#include "engine/render/NullRenderer.h"
#include "engine/terrain/Terrain.h"
#include "tests/support/CountedNew.h"

namespace {

// Draws one busy scene for 30 frames through a NullRenderer and compares the allocation counter
// between two points. The scene mixes a terrain, a grouped car of ten parts, a loose wheel,
// lights, smoke and a camera. The first three frames let caches and buffers fill; the 27 after
// them must leave the counter unchanged. The frame lambda moves the car, turns the wheel and
// switches the brake light, so the counted frames differ from one another.
TEST(RenderAllocation, FramesAfterTheFirstAllocateNothing) {
    engine::NullRenderer renderer;
    engine::App app;
    app.renderer = &renderer;
    engine::Scene scene(app, "Alloc");
    engine::RenderSystem system(scene);

    engine::SceneObject& ground = scene.CreateObject("Ground");
    ground.GetTransform().SetLocalPosition({-32, 0, -32});
    auto& terrain = ground.AddComponent<engine::Terrain>();
    terrain.size = 64.0f;
    terrain.resolution = 65;
    engine::SceneObject& car = scene.CreateObject("Car");
    car.AddComponent<engine::MeshGroup>();
    for (int i = 0; i < 10; ++i) {
        engine::SceneObject& part = scene.CreateObject("Part", &car);
        part.GetTransform().SetLocalPosition({0, 0.1f * static_cast<float>(i), 0});
        part.AddComponent<engine::MeshRenderer>().color = {0.1f * static_cast<float>(i), 0, 0, 1};
    }
    engine::SceneObject& wheel = scene.CreateObject("Wheel");  // turning: not in the group
    wheel.AddComponent<engine::MeshRenderer>().shape = engine::MeshShape::Cylinder;
    auto& brake = scene.CreateObject("Brake", &car).AddComponent<engine::Light>();
    brake.glowSize = 0.4f;
    scene.CreateObject("Sun").AddComponent<engine::Light>().type = engine::LightType::Directional;
    auto& smoke = scene.CreateObject("Smoke", &car).AddComponent<engine::ParticleEffect>();
    smoke.Emit(50);
    engine::SceneObject& cam = scene.CreateObject("Camera");
    cam.GetTransform().SetLocalPosition({0, 3, -8});
    cam.AddComponent<engine::SceneCamera>();

    auto frame = [&](int i) {
        car.GetTransform().SetLocalPosition({0, 0, 0.5f * static_cast<float>(i)});  // driving
        wheel.GetTransform().SetLocalRotation(engine::EulerDegrees({10.0f * static_cast<float>(i), 0, 90}));
        // Even frames use 2 and odd ones 5, so the three uncounted frames have already drawn the
        // light at both intensities.
        brake.SetIntensity(i % 2 ? 5.0f : 2.0f);
        renderer.BeginFrame({});
        system.Render();
        renderer.EndFrame();
    };
    for (int i = 0; i < 3; ++i) frame(i);  // meshes, merges, terrain, textures, scratch capacity
    const long before = test::Allocations();
    for (int i = 3; i < 30; ++i) frame(i);
    EXPECT_EQ(test::Allocations() - before, 0);
    // A frame that drew nothing would also allocate nothing, so this makes sure the scene really
    // reached the renderer.
    EXPECT_GT(renderer.LastFrameStats().submitted, 3);
    // Driving changes only the car's own transform; its parts keep their places relative to it, so
    // the merged mesh must still hold.
    EXPECT_EQ(system.LastCounts().groupRebuilds, 0);
}

}  // namespace
