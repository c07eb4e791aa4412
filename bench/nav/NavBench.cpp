// Navigation costs: cutting the mesh of a 256 m level, and one crowd step with a level's
// worth of enemies chasing a moving car.

#include <chrono>
#include <cmath>
#include <memory>

#include <benchmark/benchmark.h>

#include "engine/core/Scene.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/terrain/Terrain.h"

namespace {

// 256 m of rolling hills sampled every metre: 256 x 256 cells.
engine::Terrain& AddTerrain(engine::Scene& scene) {
    engine::SceneObject& o = scene.CreateObject("Terrain");
    auto& t = o.AddComponent<engine::Terrain>();
    t.size = 256.0f;
    // Samples sit on the cell corners, so 256 cells a side need 257 of them, spaced 256 / 256 = 1
    // m apart.
    t.resolution = 257;
    t.height = 12.0f;
    t.roughness = 0.5f;
    t.road = {{10, 20}, {120, 90}, {240, 230}};
    return t;
}

// Times NavMesh::Build alone: the scene is made and its geometry collected once, before the loop,
// and the same input is cut again in each iteration. The two arguments are the thread count and
// the tile size.
void BM_BuildTerrain256(benchmark::State& state) {
    engine::App app;
    engine::Scene scene(app, "Bench");
    AddTerrain(scene);
    for (int i = 0; i < 6; ++i) {  // a few walls and ramps
        engine::SceneObject& wall = scene.CreateObject("Wall");
        // Walls stand at x = 40, 70, 100, 130, 160 and 190, in a row across the middle of the
        // terrain.
        wall.GetTransform().SetPosition({40.0f + 30.0f * static_cast<float>(i), 6.0f, 128.0f});
        wall.AddComponent<engine::BoxCollider>().size = {1, 12, 20};
    }
    engine::NavGeometry geometry;
    engine::CollectNavGeometry(scene, geometry);
    engine::NavBuildSettings settings;
    settings.threads = static_cast<int>(state.range(0));
    settings.tileSize = static_cast<int>(state.range(1));
    engine::NavBuildStats stats;
    for (auto _ : state) {
        engine::NavBuild built = engine::NavMesh::Build(geometry, settings);
        // SkipWithError marks the run as failed but doesn't leave the function, so the rest of
        // this iteration still runs.
        if (!built.mesh) state.SkipWithError(built.error.c_str());
        stats = built.stats;
        benchmark::DoNotOptimize(built.mesh);
    }
    // These come from the last build. The threads figure is what the build reports, which can be
    // set beside the requested argument, 0 included.
    state.counters["tiles"] = stats.tiles;
    state.counters["polygons"] = stats.polygons;
    state.counters["threads"] = stats.threads;
}
// Real time is used because CPU time of the calling thread would miss work done on other threads.
BENCHMARK(BM_BuildTerrain256)
    ->ArgNames({"threads", "tile"})
    ->Args({1, 32})
    ->Args({1, 64})
    ->Args({1, 128})
    ->Args({2, 64})
    ->Args({0, 64})->Unit(benchmark::kMillisecond)->UseRealTime();

// Per fixed step of the crowd alone; with bodies (capsules on the terrain, as the enemies
// are) the physics step runs between, untimed.
void BM_CrowdStep(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const bool bodies = state.range(1) != 0;
    engine::App app;
    engine::Scene scene(app, "Bench");
    // Without bodies the physics system is left out altogether; GetSystem then finds none and the
    // step below skips physics.
    if (bodies) scene.AddSystem(std::make_unique<engine::PhysicsSystem>(scene));
    scene.AddSystem(std::make_unique<engine::NavSystem>(scene));
    engine::Terrain& terrain = AddTerrain(scene);
    terrain.Object().AddComponent<engine::HeightfieldCollider>();
    scene.CreateObject("Navigation").AddComponent<engine::NavMeshSurface>();
    std::vector<engine::NavAgent*> agents;
    for (int i = 0; i < count; ++i) {
        engine::SceneObject& o = scene.CreateObject("Enemy");
        // Spreads the agents evenly on a 40 m circle round the middle (128, 128). With 40 agents,
        // number 10 gets a = 1.57 and stands at about x = 128, z = 168.
        const float a = 6.2832f * static_cast<float>(i) / static_cast<float>(count);
        const float x = 128.0f + 40.0f * std::cos(a), z = 128.0f + 40.0f * std::sin(a);
        // The metre above the ground matches baseOffset below, so agents start at the height they
        // are meant to ride at.
        o.GetTransform().SetPosition({x, terrain.HeightAtLocal(x, z) + 1.0f, z});
        auto& agent = o.AddComponent<engine::NavAgent>();
        agent.stoppingDistance = 6.5f;
        agent.baseOffset = 1.0f;
        if (bodies) {
            o.AddComponent<engine::RigidBody>().mass = 70.0f;
            o.AddComponent<engine::CapsuleCollider>().radius = 0.4f;
        }
        agents.push_back(&agent);
    }
    scene.Activate();
    auto* nav = scene.GetSystem<engine::NavSystem>();
    auto* physics = scene.GetSystem<engine::PhysicsSystem>();
    const float dt = 0.02f;
    float t = 0.0f;
    // Advances the chase by one fixed step and returns the seconds spent in the nav system.
    // Setting destinations and stepping physics happen before the clock starts.
    auto step = [&] {
        // The car circles the middle; every enemy chases it, as they do each frame.
        t += dt;
        // A 15 m circle at 0.8 rad/s makes the car move at 12 m/s, with a lap of about 7.9 s, so
        // the goal differs on each step and paths keep being revised.
        const glm::vec3 car(128.0f + 15.0f * std::cos(t * 0.8f), 8.0f, 128.0f + 15.0f * std::sin(t * 0.8f));
        for (engine::NavAgent* agent : agents) agent->SetDestination(car);
        if (physics) physics->FixedStep(dt);
        const auto start = std::chrono::steady_clock::now();
        nav->FixedStep(dt);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    // 250 steps of 0.02 s are 5 s of game time, run untimed.
    for (int i = 0; i < 250; ++i) step();  // paths found, agents bunched up round the car
    // Hands over the step's own measurement, which is why the benchmark is registered with
    // UseManualTime; the loop's wall time would include physics.
    for (auto _ : state) state.SetIterationTime(step());
    // Compare with the agents argument: a lower count means some enemies aren't on the crowd and
    // the timing covers fewer of them.
    state.counters["onCrowd"] = nav->CrowdAgentCount();
}
BENCHMARK(BM_CrowdStep)
    ->ArgNames({"agents", "bodies"})
    ->Args({10, 0})
    ->Args({40, 0})
    ->Args({40, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
