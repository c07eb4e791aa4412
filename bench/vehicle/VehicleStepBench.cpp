// CPU time of one fixed step of a level-sized scene with the game's car: the car's behaviour,
// its four wheels, 40 capsule bodies walking at it and 100 pickup triggers on a 256x256
// heightfield. Reports the mean and the 99th percentile of the step.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/physics/PhysicsComponents.h"
#include "engine/terrain/Terrain.h"
#include "game/progress/GameController.h"
#include "game/vehicle/Vehicle.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/scene/SceneFile.h"
#include "tests/support/TestApp.h"

namespace {


// Walks at the car the way a chasing enemy's agent would, so bodies stay awake and in contact.
class Walker final : public engine::Behaviour {
public:
    static constexpr std::string_view StaticTypeName = "Walker";
    std::string_view TypeName() const override { return StaticTypeName; }
    engine::RigidBody* body = nullptr;
    engine::SceneObject* target = nullptr;
    void FixedStep() override {
        glm::vec3 to = target->GetTransform().Position() - GetTransform().Position();
        to.y = 0.0f;
        const float len = glm::length(to);
        if (len > 0.01f) {
            const glm::vec3 v = body->Velocity();
            body->SetVelocity(glm::vec3(to.x / len * 3.0f, v.y, to.z / len * 3.0f));
        }
    }
};

engine::SceneObject& BuildScene(test::TestApp& app) {
    engine::Scene& scene = app.OpenEmpty("Bench");
    // A 256x256 heightfield under everything.
    engine::SceneObject& ground = scene.CreateObject("Terrain");
    ground.SetActive(false);
    ground.GetTransform().SetPosition({-128, 0, -128});
    auto& terrain = ground.AddComponent<engine::Terrain>();
    terrain.size = 255.0f;
    terrain.resolution = 256;
    terrain.height = 1.2f;
    terrain.road = {{128, 0}, {128, 255}};
    ground.AddComponent<engine::HeightfieldCollider>();
    ground.SetActive(true);

    engine::TemplateRef car;
    car.name = "cars/Sedan";
    car.def = app.Services().templates->Get(car.name);
    const float groundY = terrain.HeightAt({0, 0, 0});
    engine::SceneObject& carObject = engine::Instantiate(scene, car, {0, groundY + 1.0f, 0}, glm::quat(1, 0, 0, 0));
    carObject.SetActive(true);

    // Spread over the field as a level places them (the same layout as the bare physics bench).
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> around(-60.0f, 60.0f);
    for (int i = 0; i < 40; ++i) {
        engine::SceneObject& e = scene.CreateObject("Enemy" + std::to_string(i));
        e.SetActive(false);  // fields are read when the body is made, on activation
        e.SetTag("Enemy");
        const glm::vec3 p(around(rng), 0.0f, around(rng));
        e.GetTransform().SetPosition({p.x, terrain.HeightAt(p) + 1.1f, p.z});
        auto& body = e.AddComponent<engine::RigidBody>();
        body.mass = 70.0f;
        body.freezeRotation = true;
        auto& capsule = e.AddComponent<engine::CapsuleCollider>();
        capsule.radius = 0.4f;
        capsule.height = 1.8f;
        auto& walker = e.AddComponent<Walker>();
        walker.body = &body;
        walker.target = &carObject;
        e.SetActive(true);
    }
    for (int i = 0; i < 100; ++i) {
        engine::SceneObject& p = scene.CreateObject("Pickup" + std::to_string(i));
        p.SetActive(false);
        const glm::vec3 at(around(rng), 0.0f, around(rng));
        p.GetTransform().SetPosition({at.x, terrain.HeightAt(at) + 1.0f, at.z});
        auto& sphere = p.AddComponent<engine::SphereCollider>();
        sphere.radius = 1.0f;
        sphere.isTrigger = true;
        p.SetActive(true);
    }
    return carObject;
}

void BM_LevelFixedStep(benchmark::State& state) {
    test::TestApp app;
    BuildScene(app);
    app.RunFrames(30);
    engine::Scene& scene = *app.Active();
    game::Vehicle::Gas = true;
    game::Vehicle::HorizontalInput = 0.3f;
    std::vector<double> samples;
    samples.reserve(20000);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        scene.RunFixedStep();  // every behaviour's fixed step, then physics and its notices
        const auto end = std::chrono::steady_clock::now();
        samples.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    game::Vehicle::Gas = false;
    game::Vehicle::HorizontalInput = 0.0f;
    std::sort(samples.begin(), samples.end());
    double sum = 0.0;
    for (double s : samples) sum += s;
    const double mean = samples.empty() ? 0.0 : sum / static_cast<double>(samples.size());
    const double p99 = samples.empty() ? 0.0 : samples[static_cast<size_t>(0.99 * static_cast<double>(samples.size() - 1))];
    state.counters["mean_us"] = mean;
    state.counters["p99_us"] = p99;
    std::printf("fixed step with the car, 40 capsules, 100 triggers, 256x256 heightfield: mean %.1f us, p99 %.1f us over %zu steps\n",
                mean, p99, samples.size());
}
BENCHMARK(BM_LevelFixedStep)->Iterations(5000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
