// What the render system hands the renderer for small scenes built in code.

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/core/Scene.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MeshGroup.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/ParticleEffect.h"
#include "engine/graphics/RenderSpace.h"
#include "engine/graphics/RenderSystem.h"
#include "engine/graphics/SceneCamera.h"
#include "engine/graphics/SceneLook.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Quality.h"
#include "engine/terrain/Terrain.h"
#include "tests/engine/graphics/RecordingRenderer.h"

namespace {

using engine::SceneObject;
using glm::vec3;

// Builds small scenes, draws them with a RenderSystem and checks what a RecordingRenderer
// received: submissions, meshes, lights, billboards and the camera. The fixture links renderer,
// app, scene and system; a test adds objects through the helpers, calls Frame and reads the
// recorder or the system's counts. Several tests change the scene between frames to tell reused
// work from rebuilt work. Two tests stand outside the fixture: one calls MakeViewCamera directly,
// the other uses a NullRenderer that can refuse the scene.
class RenderSystemTest : public ::testing::Test {
protected:
    RenderSystemTest() {
        app.renderer = &renderer;
        scene = std::make_unique<engine::Scene>(app, "Test");
        system = std::make_unique<engine::RenderSystem>(*scene);
    }
    ~RenderSystemTest() override {
        // The system goes first because it was built on the scene and gives its meshes back to the
        // renderer as it is destroyed. Some tests have already reset it to count those meshes;
        // resetting an empty pointer again does nothing.
        system.reset();
        scene.reset();
    }

    // The position is local to the parent, so it is a world position only for objects created
    // without one.
    SceneObject& Object(const char* name, vec3 position = vec3(0.0f), SceneObject* parent = nullptr) {
        SceneObject& o = scene->CreateObject(name, parent);
        o.GetTransform().SetLocalPosition(position);
        return o;
    }
    engine::MeshRenderer& Mesh(SceneObject& o, engine::MeshShape shape, vec3 size) {
        auto& m = o.AddComponent<engine::MeshRenderer>();
        m.shape = shape;
        m.size = size;
        return m;
    }
    engine::Light& AddLight(SceneObject& o, engine::LightType type, float intensity) {
        auto& l = o.AddComponent<engine::Light>();
        l.type = type;
        l.intensity = intensity;
        return l;
    }
    // Submissions, lights and billboards can be checked per frame after this call, while
    // renderer.meshes keeps growing, so tests compare its size before and after to see whether
    // anything was built.
    void Frame() {
        renderer.BeginFrame({});
        system->Render();
    }

    // Declared in order of dependence. Members are destroyed in reverse, so the renderer and app
    // outlive the scene and system that use them.
    test::RecordingRenderer renderer;
    engine::App app;
    std::unique_ptr<engine::Scene> scene;
    std::unique_ptr<engine::RenderSystem> system;
};

TEST_F(RenderSystemTest, EqualShapesShareOneMeshAndTheOffsetGoesIntoTheModel) {
    auto& a = Mesh(Object("A", {1, 0, 0}), engine::MeshShape::Box, {2, 1, 3});
    auto& b = Mesh(Object("B", {0, 0, 5}), engine::MeshShape::Box, {2, 1, 3});
    b.offset = {0, 0, 1};
    b.color = {1, 0, 0, 1};
    Mesh(Object("C"), engine::MeshShape::Cylinder, {0.7f, 0.3f, 0.7f}).segments = 12;
    Mesh(Object("D"), engine::MeshShape::Cylinder, {0.7f, 0.3f, 0.7f}).segments = 20;
    // The sphere ignores y and z, so these two are one mesh.
    Mesh(Object("E"), engine::MeshShape::Sphere, {1, 1, 1});
    Mesh(Object("F"), engine::MeshShape::Sphere, {1, 7, 3});
    Frame();
    // The six objects have no common parent, so nothing is merged and submissions 0 to 5 are A to
    // F in order of creation.
    ASSERT_EQ(renderer.submissions.size(), 6u);
    EXPECT_EQ(renderer.meshes.size(), 4u) << "box, two cylinders, sphere";
    EXPECT_EQ(renderer.submissions[0].mesh, renderer.submissions[1].mesh);
    EXPECT_EQ(renderer.submissions[4].mesh, renderer.submissions[5].mesh);
    // C and D differ only in their segment count, which is enough to need separate meshes.
    // Position, offset and colour are not: A and B differ in all three and share one.
    EXPECT_NE(renderer.submissions[2].mesh, renderer.submissions[3].mesh);
    // World (0, 0, 6) after the offset, mirrored to z = -6.
    EXPECT_EQ(vec3(renderer.submissions[1].model[3]), vec3(0, 0, -6));
    EXPECT_EQ(renderer.submissions[1].material.colour, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(renderer.submissions[0].material.colour, a.color);

    Frame();  // a second frame hits the cache
    EXPECT_EQ(renderer.meshes.size(), 4u);
    // Builds counts over the system's whole life, so 4 after two frames means the second frame
    // built nothing.
    EXPECT_EQ(system->Meshes().Builds(), 4);

    system.reset();  // the system takes its meshes with it
    EXPECT_EQ(renderer.destroyedMeshes, 4);
    EXPECT_TRUE(std::none_of(renderer.alive.begin(), renderer.alive.end(), [](bool on) { return on; }));
}

// Takes one group through four states: the first merge, the whole car driving, one part moved on
// the car, and one part switched off. Only the last three change a group that already has meshes,
// and driving must not cause a rebuild.
TEST_F(RenderSystemTest, AGroupMergesItsPartsByLookAndOnlyRebuildsWhenAPartChanges) {
    SceneObject& car = Object("Car", {10, 0, 20});
    car.AddComponent<engine::MeshGroup>();
    SceneObject& hull = Object("Hull", {0, 0.3f, 0}, &car);
    Mesh(hull, engine::MeshShape::Box, {2, 0.6f, 4}).color = {0, 0, 1, 1};
    // The roof is a child of the hull, not of the car, so the group has to collect parts below its
    // direct children and add up their offsets.
    SceneObject& roof = Object("Roof", {0, 1, -0.5f}, &hull);
    Mesh(roof, engine::MeshShape::Box, {1.6f, 0.1f, 2}).color = {1, 0, 0, 1};
    auto& lamp = Mesh(Object("Lamp", {0.6f, 0.3f, 2}, &car), engine::MeshShape::Box, {0.3f, 0.1f, 0.05f});
    lamp.emissive = {1, 1, 0.8f};
    auto& glass = Mesh(Object("Glass", {0, 1, 0}, &car), engine::MeshShape::Box, {1, 0.4f, 1});
    glass.color = {0.5f, 0.6f, 0.7f, 0.5f};

    Frame();
    ASSERT_EQ(renderer.submissions.size(), 3u) << "paint, lamp, and the see-through glass on its own";
    // Hull, roof and lamp count as merged, although the lamp ends up alone in its mesh because it
    // glows. The glass is see-through and stays out of the count.
    EXPECT_EQ(system->LastCounts().mergedParts, 3);
    EXPECT_EQ(system->LastCounts().groupRebuilds, 1);
    // The result refers into the recorder's list, so it must not be used after the next Frame. The
    // fallback to front() relies on the list not being empty, which the assertion on its size has
    // already ensured.
    auto find = [&](auto pred) -> const test::RecordingRenderer::Submission& {
        for (const auto& s : renderer.submissions)
            if (pred(s)) return s;
        ADD_FAILURE() << "no such submission";
        return renderer.submissions.front();
    };
    auto isPaint = [](const auto& s) { return s.material.emissive == vec3(0.0f) && s.material.colour.a == 1.0f; };
    const auto& painted = find(isPaint);
    const engine::MeshData& merged = renderer.meshes[painted.mesh.index];
    // A box has 24 vertices, four for each of its six faces, so that every face can have its own
    // normal; two boxes make 48.
    ASSERT_EQ(merged.vertices.size(), 48u) << "hull and roof, one box each";
    EXPECT_EQ(painted.material.colour, glm::vec4(1.0f)) << "the colours are in the vertices";
    // The merged vertices are relative to the car, so the car's matrix alone places them. That is
    // why driving needs a new matrix but no new mesh.
    EXPECT_EQ(painted.model, engine::MirrorZ(car.GetTransform().LocalToWorld()));
    // The roof's vertices sit where the roof is, relative to the car, in render space.
    const vec3 roofCentre = engine::MirrorZ(vec3(0, 1.3f, -0.5f));
    // The roof is picked out by its red vertices. Its centre is at height 0.3 + 1 = 1.3 above the
    // car's origin; its depth of 2 allows 1 either way in z, and its thickness of 0.1 puts each
    // vertex exactly 0.05 above or below the centre.
    int red = 0;
    for (const engine::Vertex& v : merged.vertices) {
        if (v.colour != glm::vec4(1, 0, 0, 1)) continue;
        ++red;
        EXPECT_LE(std::abs(v.position.z - roofCentre.z), 1.0f + 1e-4f);
        EXPECT_NEAR(std::abs(v.position.y - roofCentre.y), 0.05f, 1e-4f);
    }
    EXPECT_EQ(red, 24);
    EXPECT_EQ(find([](const auto& s) { return s.material.emissive != vec3(0.0f); }).material.emissive, lamp.emissive);
    EXPECT_EQ(find([](const auto& s) { return s.material.colour.a < 1.0f; }).material.colour, glass.color);
    const std::size_t built = renderer.meshes.size();

    car.GetTransform().SetLocalPosition({30, 0, 50});  // driving: the merged meshes stay
    car.GetTransform().SetLocalRotation(engine::EulerDegrees({0, 40, 0}));
    Frame();
    EXPECT_EQ(renderer.meshes.size(), built);
    EXPECT_EQ(system->LastCounts().groupRebuilds, 0);
    EXPECT_EQ(find(isPaint).model, engine::MirrorZ(car.GetTransform().LocalToWorld()));

    roof.GetTransform().SetLocalPosition({0, 1.1f, -0.5f});  // a part moved on the car: merged again
    Frame();
    EXPECT_EQ(system->LastCounts().groupRebuilds, 1);
    EXPECT_GT(renderer.meshes.size(), built);
    // Moving the roof replaces both group meshes, the lamp's included, since the group is merged
    // again as a whole. The glass box belongs to no merged mesh and survives.
    EXPECT_EQ(renderer.destroyedMeshes, 2) << "the old merged meshes are freed";

    roof.SetActive(false);
    Frame();
    // Switching a part off changes the group as well: only the hull's 24 vertices are left in the
    // paint mesh.
    EXPECT_EQ(renderer.meshes[find(isPaint).mesh.index].vertices.size(), 24u);

    // The rebuilds above have already freed meshes, so only the difference shows what the system
    // releases at its end.
    const int destroyedBefore = renderer.destroyedMeshes;
    system.reset();
    EXPECT_EQ(renderer.destroyedMeshes - destroyedBefore, 2 + 1) << "group meshes and the glass box";
}

TEST_F(RenderSystemTest, AGroupWithAPartMovingEveryFrameIsReportedOnce) {
    std::ostringstream log;
    // The stream is attached after the system was built, so the warning arrives only because the
    // log is looked up through app when it is written.
    app.log = &log;
    SceneObject& car = Object("Car");
    car.AddComponent<engine::MeshGroup>();
    SceneObject& wheel = Object("Wheel", {1, 0, 1}, &car);
    Mesh(wheel, engine::MeshShape::Cylinder, {0.6f, 0.3f, 0.6f});
    for (int i = 0; i < 60; ++i) {
        // Steps of 6 degrees over 60 frames run from 0 to 354, so no pose repeats and each frame
        // finds the wheel changed.
        wheel.GetTransform().SetLocalRotation(engine::EulerDegrees({6.0f * static_cast<float>(i), 0, 90}));
        Frame();
        EXPECT_EQ(system->LastCounts().groupRebuilds, 1) << "still drawn right, if slowly";
    }
    const std::string text = log.str();
    EXPECT_NE(text.find("\"Car\""), std::string::npos) << text;
    // Equal first and last positions mean the word does not appear a second time, even after 60
    // rebuilds.
    EXPECT_EQ(text.find("MeshGroup"), text.rfind("MeshGroup")) << "once: " << text;
}

// The posts stand at x = 3, 43 and so on to 363, one to each 40 m cell, which gives ten pieces.
// The car's parts lie between -0.9 and 0.9 and make one more, although they fall on both sides of
// the car's origin. That is 11 submissions for 14 merged parts.
TEST_F(RenderSystemTest, AGroupSpreadOverALevelIsMergedInPiecesAndASmallOneStaysWhole) {
    SceneObject& markers = Object("Markers");
    markers.AddComponent<engine::MeshGroup>();
    for (int i = 0; i < 10; ++i)
        Mesh(Object("Post", {40.0f * static_cast<float>(i) + 3.0f, 0, 5}, &markers), engine::MeshShape::Box, {0.2f, 1, 0.2f});
    SceneObject& car = Object("Car", {-20, 0, 0});
    car.AddComponent<engine::MeshGroup>();
    for (int i = 0; i < 4; ++i)
        Mesh(Object("Part", {0.6f * static_cast<float>(i) - 0.9f, 0.5f, 0}, &car), engine::MeshShape::Box, {0.5f, 0.5f, 2});

    Frame();
    EXPECT_EQ(system->LastCounts().mergedParts, 14);
    ASSERT_EQ(renderer.submissions.size(), 11u) << "a piece per 40 m cell of posts, the car in one";
    for (const auto& s : renderer.submissions) {
        const engine::Bounds& b = renderer.meshes[s.mesh.index].bounds;
        // The car's piece is the widest: centres at -0.9 and 0.9 plus half a part on each side
        // give 2.3 m. A piece holding two posts would be over 40 m wide.
        EXPECT_LT(b.max.x - b.min.x, 3.0f) << "each piece holds what stands in its cell";
    }
}

// Can, Handle and Spout are siblings under Model with no MeshGroup anywhere. They still merge, in
// spite of different shapes and colours, until one of them keeps changing its place among the
// others.
TEST_F(RenderSystemTest, BarePartsUnderOneObjectMergeWithoutAGroupUntilOneKeepsMoving) {
    SceneObject& pickup = Object("Pickup", {5, 1, 5});
    SceneObject& model = Object("Model", {}, &pickup);
    SceneObject& can = Object("Can", {}, &model);
    Mesh(can, engine::MeshShape::Box, {0.5f, 0.7f, 0.2f}).color = {1, 0, 0, 1};
    Mesh(Object("Handle", {0, 0.4f, 0}, &model), engine::MeshShape::Box, {0.3f, 0.05f, 0.1f});
    Mesh(Object("Spout", {-0.2f, 0.4f, 0}, &model), engine::MeshShape::Cylinder, {0.1f, 0.2f, 0.1f});

    Frame();
    EXPECT_EQ(renderer.submissions.size(), 1u) << "three bare parts, one look";
    EXPECT_EQ(system->LastCounts().mergedParts, 3);
    pickup.GetTransform().Rotate({0, 1, 0}, 30.0f);  // a pickup spins as a whole: nothing to redo
    Frame();
    EXPECT_EQ(renderer.submissions.size(), 1u);
    EXPECT_EQ(system->LastCounts().groupRebuilds, 0);

    // Unlike an explicit MeshGroup, which goes on rebuilding and logs a warning, an automatic
    // merge is given up. Five moves are enough for that; the test does not fix the exact number.
    // The steps start at 0.01, so even the first one differs from the can's old position.
    for (int i = 0; i < 5; ++i) {  // a part that keeps moving: drawn part by part from then on
        can.GetTransform().SetLocalPosition({0, 0.01f * static_cast<float>(i + 1), 0});
        Frame();
    }
    EXPECT_EQ(renderer.submissions.size(), 3u);
    EXPECT_EQ(system->LastCounts().mergedParts, 0);
    EXPECT_EQ(system->LastCounts().groupRebuilds, 0);
}

TEST_F(RenderSystemTest, InactiveObjectsAndTheirChildrenAreNotDrawn) {
    SceneObject& parent = Object("Parent");
    Mesh(Object("Child", {0, 1, 0}, &parent), engine::MeshShape::Box, {1, 1, 1});
    Mesh(Object("Shown"), engine::MeshShape::Box, {1, 1, 1});
    // Only the parent's flag is changed; the child is hidden through it and comes back when the
    // parent does.
    parent.SetActive(false);
    Frame();
    EXPECT_EQ(renderer.submissions.size(), 1u);
    parent.SetActive(true);
    Frame();
    EXPECT_EQ(renderer.submissions.size(), 2u);
}

// The car's 90 degree turn carries the wheel's local (1, 0, 2) to an offset of (2, 0, -1), so it
// stands at (12, 0, 19) in the world and at z = -19 for the renderer. A single part has nothing to
// merge with, so the submitted matrix is the wheel's own.
TEST_F(RenderSystemTest, ChildrenAreDrawnAtTheirWorldPose) {
    SceneObject& car = Object("Car", {10, 0, 20});
    car.GetTransform().SetLocalRotation(engine::EulerDegrees({0, 90, 0}));
    SceneObject& wheel = Object("Wheel", {1, 0, 2}, &car);
    Mesh(wheel, engine::MeshShape::Cylinder, {0.6f, 0.3f, 0.6f});
    Frame();
    ASSERT_EQ(renderer.submissions.size(), 1u);
    const vec3 world = wheel.GetTransform().Position();
    EXPECT_NEAR(glm::distance(vec3(renderer.submissions[0].model[3]), engine::MirrorZ(world)), 0.0f, 1e-4f);
}

TEST_F(RenderSystemTest, LightsGoOverMirroredWithTheirIntensities) {
    SceneObject& sun = Object("Sun");
    sun.GetTransform().SetLocalRotation(engine::EulerDegrees({50, -30, 0}));
    auto& sunLight = AddLight(sun, engine::LightType::Directional, 1.1f);
    sunLight.shadows = true;
    // Brighter than the first one, so choosing the sun by intensity instead of by order would fail
    // the checks below.
    AddLight(Object("SecondSun"), engine::LightType::Directional, 3.0f);  // only the first is the sun
    SceneObject& brake = Object("BrakeLight", {0.7f, 0.3f, -2.3f});
    auto& brakeLight = AddLight(brake, engine::LightType::Point, 2.0f);
    brakeLight.color = {1, 0.1f, 0.05f};
    brakeLight.range = 4.0f;
    brakeLight.glowSize = 0.4f;
    SceneObject& head = Object("HeadLight", {0.6f, 0.3f, 2.3f});
    head.GetTransform().SetLocalRotation(engine::EulerDegrees({10, 0, 0}));
    auto& headLight = AddLight(head, engine::LightType::Spot, 3.0f);
    headLight.spotAngle = 50.0f;
    SceneObject& off = Object("Off");
    AddLight(off, engine::LightType::Point, 9.0f);
    off.SetActive(false);

    Frame();
    ASSERT_EQ(renderer.suns.size(), 1u);
    EXPECT_FLOAT_EQ(renderer.suns[0].intensity, 1.1f);
    EXPECT_TRUE(renderer.suns[0].castShadows);
    const vec3 sunDir = engine::MirrorZ(sun.GetTransform().Forward());
    EXPECT_NEAR(glm::distance(glm::normalize(renderer.suns[0].direction), sunDir), 0.0f, 1e-5f);
    EXPECT_LT(renderer.suns[0].direction.y, 0.0f) << "the sun shines down";

    ASSERT_EQ(renderer.points.size(), 1u) << "the inactive light is left out";
    EXPECT_FLOAT_EQ(renderer.points[0].intensity, 2.0f);
    EXPECT_FLOAT_EQ(renderer.points[0].range, 4.0f);
    // Only z changes sign on the way to the renderer: the lamp at z = -2.3 arrives at 2.3.
    EXPECT_EQ(renderer.points[0].position, vec3(0.7f, 0.3f, 2.3f));
    EXPECT_EQ(renderer.points[0].colour, brakeLight.color);
    ASSERT_EQ(renderer.spots.size(), 1u);
    EXPECT_FLOAT_EQ(renderer.spots[0].spotAngleDegrees, 50.0f);
    EXPECT_NEAR(glm::distance(renderer.spots[0].direction, engine::MirrorZ(head.GetTransform().Forward())), 0.0f, 1e-5f);
    EXPECT_LT(renderer.spots[0].direction.z, 0.0f) << "forward in the world is -Z for the renderer";

    const auto* glow = renderer.BatchOf(engine::BillboardBlend::Additive);
    ASSERT_NE(glow, nullptr);
    ASSERT_EQ(glow->positions.size(), 1u) << "only the brake light has a glow";
    // Size and colour are copied out because the next Frame records new batches; for the same
    // reason the glow pointer is fetched again after it.
    const float dimSize = glow->sizes[0];
    const float dimRed = glow->colours[0].r;

    brakeLight.SetIntensity(5.0f);  // braking
    Frame();
    EXPECT_FLOAT_EQ(renderer.points[0].intensity, 5.0f);
    glow = renderer.BatchOf(engine::BillboardBlend::Additive);
    ASSERT_NE(glow, nullptr);
    EXPECT_GT(glow->sizes[0], dimSize);
    // Intensity rises from 2 to 5, and the glow has to follow clearly, not just by a trace.
    EXPECT_GT(glow->colours[0].r, dimRed * 1.5f) << "brake lights must visibly brighten";
}

TEST_F(RenderSystemTest, ParticlesBecomeBillboardsBySizeAndColourOverAge) {
    SceneObject& exhaust = Object("Exhaust", {2, 0.5f, -3});
    auto& smoke = exhaust.AddComponent<engine::ParticleEffect>();
    smoke.startSize = 0.2f;
    smoke.endSize = 1.0f;
    smoke.startColor = {0.3f, 0.3f, 0.3f, 0.6f};
    smoke.endColor = {0.6f, 0.6f, 0.6f, 0.0f};
    smoke.lifetime = 2.0f;
    smoke.speed = 1.0f;
    smoke.Emit(5);
    // A quarter of the two second lifetime passes, so size and colour have left their start values
    // and a renderer given only those would be caught.
    smoke.Simulate(0.5f);
    SceneObject& flameAt = Object("Flame", {0, 1, 0});
    auto& flame = flameAt.AddComponent<engine::ParticleEffect>();
    flame.additive = true;
    flame.worldSpace = false;  // particles ride along with the emitter
    flame.Emit(3);
    // Moved after emitting: the particles hold local positions, so they must be drawn around the
    // new place. Positions fixed at emission would be off by (5, 0, 7).
    flameAt.GetTransform().SetLocalPosition({5, 1, 7});

    Frame();
    const auto* alpha = renderer.BatchOf(engine::BillboardBlend::Alpha);
    const auto* additive = renderer.BatchOf(engine::BillboardBlend::Additive);
    ASSERT_NE(alpha, nullptr);
    ASSERT_NE(additive, nullptr);
    // Compared with the live particle list instead of the 5 emitted, so the check holds whatever
    // Simulate does to their number.
    ASSERT_EQ(alpha->positions.size(), smoke.Particles().size());
    ASSERT_EQ(alpha->sizes.size(), alpha->positions.size());
    ASSERT_EQ(alpha->colours.size(), alpha->positions.size());
    for (std::size_t i = 0; i < smoke.Particles().size(); ++i) {
        const auto& p = smoke.Particles()[i];
        const float age = p.age / p.life;
        EXPECT_EQ(alpha->positions[i], engine::MirrorZ(p.position));
        EXPECT_FLOAT_EQ(alpha->sizes[i], smoke.SizeAt(age));
        EXPECT_EQ(alpha->colours[i], smoke.ColourAt(age));
        EXPECT_GT(alpha->sizes[i], 0.2f) << "grown with age";
    }
    ASSERT_EQ(additive->positions.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const vec3 world = flameAt.GetTransform().TransformPoint(flame.Particles()[i].position);
        EXPECT_NEAR(glm::distance(additive->positions[i], engine::MirrorZ(world)), 0.0f, 1e-5f);
    }
    EXPECT_EQ(system->LastCounts().billboards, static_cast<int>(smoke.Particles().size()) + 3);
}

// Three cameras are created in order: an inactive one, Main and Other. Main must win at first, and
// Other once Main is switched off, so the choice is made anew for each frame.
TEST_F(RenderSystemTest, TheFirstActiveSceneCameraGivesTheView) {
    SceneObject& unused = Object("Unused", {50, 50, 50});
    unused.AddComponent<engine::SceneCamera>();
    unused.SetActive(false);
    SceneObject& main = Object("Main", {0, 3, -8});
    auto& lens = main.AddComponent<engine::SceneCamera>();
    lens.fieldOfView = 45.0f;
    lens.nearPlane = 0.3f;
    lens.farPlane = 2000.0f;
    Object("Other", {0, 9, 9}).AddComponent<engine::SceneCamera>();
    // 1000 by 500 gives the aspect of 2 expected below.
    renderer.size = {1000, 500};

    Frame();
    const engine::Camera& cam = renderer.camera;
    EXPECT_NEAR(glm::distance(cam.Position(), engine::MirrorZ(vec3(0, 3, -8))), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(cam.Forward(), vec3(0, 0, -1)), 0.0f, 1e-5f) << "world +Z is the renderer's -Z";
    EXPECT_FLOAT_EQ(cam.fovYDegrees, 45.0f);
    EXPECT_FLOAT_EQ(cam.nearPlane, 0.3f);
    EXPECT_FLOAT_EQ(cam.aspect, 2.0f);
    EXPECT_FLOAT_EQ(cam.farPlane, engine::QualityPresetFor(engine::FrameSettings{}.qualityLevel).drawDistance)
        << "the quality's draw distance caps a far plane beyond it";

    main.SetActive(false);
    Frame();
    EXPECT_NEAR(glm::distance(renderer.camera.Position(), engine::MirrorZ(vec3(0, 9, 9))), 0.0f, 1e-4f);
}

TEST(ViewCamera, DefaultLooksAtTheOriginAndFarPlaneFollowsQuality) {
    const engine::Camera cam = engine::MakeViewCamera(nullptr, glm::mat4(1.0f), {1280, 720}, 4);
    const engine::ScreenPoint origin = cam.WorldToScreen(vec3(0.0f), {0, 0, 1280, 720});
    ASSERT_TRUE(origin.inFront);
    EXPECT_NEAR(origin.position.x, 640.0f, 0.01f);
    EXPECT_NEAR(origin.position.y, 360.0f, 0.01f);
    engine::SceneCamera lens;
    lens.farPlane = 800.0f;
    // The far plane is the smaller of the lens's 800 and the draw distance of the quality level,
    // checked for each level from 0 to 4.
    for (int q = 0; q <= 4; ++q) {
        const engine::Camera c = engine::MakeViewCamera(&lens, glm::mat4(1.0f), {1280, 720}, q);
        EXPECT_FLOAT_EQ(c.farPlane, std::min(800.0f, engine::QualityPresetFor(q).drawDistance)) << "quality " << q;
    }
    // A window of zero size would make width over height 0 / 0, so a fixed 16:9 is used instead.
    EXPECT_FLOAT_EQ(engine::MakeViewCamera(&lens, glm::mat4(1.0f), {0, 0}, 2).aspect, 16.0f / 9.0f)
        << "a minimised window keeps a usable aspect";
}

TEST_F(RenderSystemTest, SceneLookSetsTheNextFramesSkyAndFog) {
    EXPECT_EQ(engine::RenderSystem::FrameSettingsFor(nullptr, 3).qualityLevel, 3);
    auto& look = Object("Look").AddComponent<engine::SceneLook>();
    look.skyZenith = {0.1f, 0.2f, 0.9f};
    look.fogColor = {0.8f, 0.7f, 0.6f};
    look.fogStart = 40.0f;
    look.fogEnd = 30.0f;  // before the start: still a valid band
    look.ambient = {0.5f, 0.5f, 0.5f};
    // No frame is drawn in this test, so Activated is called by hand once the look exists and
    // before the settings are requested.
    system->Activated();
    const engine::FrameSettings s = system->NextFrameSettings(7);
    // The requested level of 7 is brought down to the highest one there is.
    EXPECT_EQ(s.qualityLevel, engine::MaxQualityLevel);
    EXPECT_EQ(s.skyZenith, look.skyZenith);
    EXPECT_EQ(s.fogColour, look.fogColor);
    EXPECT_EQ(s.ambient, look.ambient);
    EXPECT_FLOAT_EQ(s.fogStart, 40.0f);
    // The end was set to 30 and the start to 40. The start is kept and the end is moved beyond it,
    // so the fog band never has zero or negative width.
    EXPECT_GT(s.fogEnd, s.fogStart);
    look.Object().SetActive(false);
    // An inactive look counts as none, and the default sky returns without another call to
    // Activated.
    EXPECT_EQ(system->NextFrameSettings(2).skyZenith, engine::FrameSettings{}.skyZenith);
}

// The ground is centred on the origin with the camera above its middle, looking along +Z. The
// chunk rows cover z from -48 to -16, -16 to 16 and 16 to 48, so the first lies wholly behind the
// camera and the last wholly ahead.
TEST_F(RenderSystemTest, TerrainChunksOutsideTheViewAreNotSubmitted) {
    SceneObject& ground = Object("Ground", {-48, 0, -48});
    auto& terrain = ground.AddComponent<engine::Terrain>();
    terrain.size = 96.0f;
    terrain.resolution = 97;  // 96 cells: 3 x 3 chunks of 32
    terrain.height = 2.0f;
    SceneObject& cam = Object("Camera", {0, 2, 0});
    cam.AddComponent<engine::SceneCamera>();

    Frame();
    const auto counts = system->LastCounts();
    EXPECT_EQ(counts.terrainChunks + counts.terrainCulled, 9);
    EXPECT_GT(counts.terrainCulled, 0) << "the row behind the camera";
    EXPECT_GE(counts.terrainChunks, 3) << "the row ahead";
    const std::size_t built = renderer.meshes.size();
    EXPECT_EQ(system->TerrainMeshCount(), built);
    for (const auto& s : renderer.submissions) {
        // Terrain meshes are relative to the corner: the model carries the object's place.
        EXPECT_EQ(vec3(s.model[3]), engine::MirrorZ(vec3(-48, 0, -48)));
        EXPECT_TRUE(s.material.texture) << "ground grain";
    }

    cam.GetTransform().SetLocalRotation(engine::EulerDegrees({0, 180, 0}));
    Frame();
    // Turning round brings the chunks that were culled into view, and still nothing is built: all
    // of them were made in the first frame, seen or not.
    EXPECT_EQ(renderer.meshes.size(), built) << "chunks are built once";
    EXPECT_GT(system->LastCounts().terrainChunks, 0);

    scene->Destroy(ground);
    // Destroy takes effect with the flush. The frame drawn afterwards lets the system find the
    // terrain gone and free its meshes.
    scene->FlushDestroyed();
    Frame();
    EXPECT_EQ(system->TerrainMeshCount(), 0u);
    EXPECT_EQ(renderer.destroyedMeshes, static_cast<int>(built)) << "a removed terrain frees its meshes";
}

}  // namespace

// A renderer that wants no scene (the headless game's) is handed nothing and gets no
// resources: no meshes, terrain chunks or textures are made for it.
TEST(HeadlessRender, ARendererThatWantsNoSceneIsHandedNothing) {
    engine::NullRenderer renderer;
    renderer.SetWantsScene(false);
    engine::App app;
    app.renderer = &renderer;
    engine::Scene scene(app, "Headless");
    engine::RenderSystem system(scene);
    scene.CreateObject("Box").AddComponent<engine::MeshRenderer>();
    scene.CreateObject("Lamp").AddComponent<engine::Light>().type = engine::LightType::Point;
    auto& terrain = scene.CreateObject("Ground").AddComponent<engine::Terrain>();
    terrain.size = 16.0f;
    terrain.resolution = 17;
    scene.CreateObject("Smoke").AddComponent<engine::ParticleEffect>().Emit(5);
    // Two frames, so that neither the first draw nor a later one makes anything.
    for (int i = 0; i < 2; ++i) {
        renderer.BeginFrame({});
        system.Render();
        renderer.EndFrame();
    }
    EXPECT_EQ(renderer.LastFrameStats().submitted, 0);
    EXPECT_EQ(renderer.LastFrameStats().billboards, 0);
    EXPECT_EQ(system.Meshes().Builds(), 0);
    EXPECT_EQ(system.TerrainMeshCount(), 0u);

    // The same system begins to draw as soon as the renderer wants the scene, so the wish is
    // checked while rendering and not fixed at construction.
    renderer.SetWantsScene(true);
    renderer.BeginFrame({});
    system.Render();
    renderer.EndFrame();
    // One submission for the box plus one for each terrain chunk in view; the lamp and the smoke
    // do not count as submissions.
    EXPECT_EQ(renderer.LastFrameStats().submitted, 1 + system.LastCounts().terrainChunks);
    EXPECT_GT(system.TerrainMeshCount(), 0u);
}
