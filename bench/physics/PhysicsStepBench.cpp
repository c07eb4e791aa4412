// Fixed-step CPU time of a level-sized scene: one car on four wheel colliders, 40 capsule
// enemies walking towards it, 100 pickup triggers, on a 256 × 256 heightfield.
//   bench_physics [--benchmark_filter=...]
// Reports mean and p99 step time (µs) as counters.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/physics/CarRig.h"
#include "tests/engine/physics/PhysicsTestWorld.h"

namespace {

using namespace engine;

// Picks the variant of the level to time. With wheels off, the car becomes a plain box body of
// 1300 kg with no drive or downforce, so the gap between the two runs shows what the wheel
// colliders and the driving add.
struct SceneOptions {
    bool wheels = true;
    bool gunQuery = false;  // the gun's 40 m overlap every step
};

// Builds the level in its constructor and advances it one fixed step per Step call. The order of
// building matters: the terrain has to exist before groundAt can place pickups, enemies and the
// car on it.
class Scene {
public:
    explicit Scene(const SceneOptions& options) : _options(options) {
        ColliderDesc terrain;
        terrain.shape = physics_test::MakeHeightfield(256, 1.0f, 0.6f, 0.05f);
        // The field is 256 m wide and laid out from its corner, so this shift puts its middle at
        // the origin, where the random positions and the car are centred.
        terrain.position = {-128, 0, -128};
        terrain.owner = 1;
        _world.CreateCollider({}, terrain);

        // The fixed seed gives the same layout in each run, so timings can be compared.
        std::mt19937 rng(11);
        std::uniform_real_distribution<float> around(-60.0f, 60.0f);
        // Casts a ray straight down from y = 50 to y = -50 and returns the height it hits. It
        // relies on (x, z) lying over the field, as positions within 60 m of the middle do.
        auto groundAt = [this](float x, float z) {
            RaycastHit hit;
            _world.Raycast({x, 50, z}, {0, -1, 0}, 100.0f, hit);
            return hit.point.y;
        };
        for (int i = 0; i < 100; ++i) {
            ColliderDesc pickup;
            pickup.shape = SphereShape{1.0f};
            // Separate declarators are evaluated in order, so x is drawn before z. Drawing both
            // inside one call's arguments would leave the order to the compiler and could change
            // the layout.
            const float x = around(rng), z = around(rng);
            pickup.position = {x, groundAt(x, z) + 1.0f, z};
            pickup.isTrigger = true;
            pickup.owner = 1000 + static_cast<uint64_t>(i);
            _world.CreateCollider({}, pickup);
        }
        for (int i = 0; i < 40; ++i) {
            RigidBodyDesc body;
            const float x = around(rng), z = around(rng);
            body.position = {x, groundAt(x, z) + 1.0f, z};
            body.mass = 80.0f;
            // Locked rotation keeps the capsules upright while their velocity is set directly.
            body.freeze.rotationX = body.freeze.rotationY = body.freeze.rotationZ = true;
            // Sleeping bodies would drop out of the step and make its cost depend on who has come
            // to rest.
            body.canSleep = false;
            body.owner = 2000 + static_cast<uint64_t>(i);
            const BodyId id = _world.CreateBody(body).id;
            ColliderDesc capsule;
            capsule.shape = CapsuleShape{0.4f, 1.8f};
            capsule.owner = body.owner;
            _world.CreateCollider(id, capsule);
            _enemies.push_back(id);
        }
        // Starts the car 0.2 m above its resting height, so it drops onto the ground instead of
        // starting inside it. The settling steps before timing absorb the landing.
        const float y = groundAt(0, -30) + physics_test::CarRig::RestHeight() + 0.2f;
        if (options.wheels) {
            _car = std::make_unique<physics_test::CarRig>(_world, glm::vec3(0, y, -30));
            _car->Drive(250.0f);
            _car->Steer(12.0f);  // a wide circle that stays on the field
            _carBody = _car->Body();
        } else {
            RigidBodyDesc body;
            body.position = {0, y, -30};
            body.mass = 1300.0f;
            _carBody = _world.CreateBody(body).id;
            ColliderDesc box;
            box.shape = BoxShape{{0.9f, 0.3f, 2.1f}};
            _world.CreateCollider(_carBody, box);
        }
        _hits.reserve(256);
    }

    PhysicsWorld& World() { return _world; }
    glm::vec3 CarPosition() const { return _world.Position(_carBody); }

    // Work done here before the world's step is part of the timed sample as well, since RunScene
    // times the whole call.
    void Step() {
        // What the game's fixed update does: enemies walk at the car, the car pushes down.
        const glm::vec3 target = _world.Position(_carBody);
        for (BodyId e : _enemies) {
            const glm::vec3 p = _world.Position(e);
            glm::vec3 to = target - p;
            to.y = 0.0f;
            const float d = glm::length(to);
            glm::vec3 v = _world.LinearVelocity(e);
            // Walks at 3 m/s along the ground: an offset of (3, 0, 4) has length 5 and gives (1.8,
            // 0, 2.4). An enemy right under or over the car has no direction, so it stands still
            // and the division by zero is avoided.
            const glm::vec3 walk = d > 1e-3f ? to / d * 3.0f : glm::vec3(0.0f);
            // The vertical speed is kept, so gravity and slopes still act on the enemy.
            _world.SetLinearVelocity(e, {walk.x, v.y, walk.z});
        }
        if (_car) {
            const float speed = _car->ForwardSpeed();
            // Downforce grows with speed in km/h, 7 N for each: 10 m/s is 36 km/h and presses with
            // 252 N along the car's own down axis.
            _world.AddForce(_carBody, -_car->Up() * (speed * 3.6f * 7.0f));
        }
        if (_options.gunQuery) {
            // Clearing keeps the reserved capacity, so the query's cost isn't mixed with
            // allocation while the hits fit in it.
            _hits.clear();
            _world.OverlapSphere(_world.Position(_carBody), 40.0f, _hits, {.includeStatic = false});
        }
        _world.Step(physics_test::kDt);
        benchmark::DoNotOptimize(_world.Events().size());
    }

private:
    SceneOptions _options;
    PhysicsWorld _world;
    // Declared after _world, which it is built on, so it is destroyed first.
    std::unique_ptr<physics_test::CarRig> _car;
    BodyId _carBody{};
    std::vector<BodyId> _enemies;
    std::vector<OverlapHit> _hits;
};

// Collects one sample per step besides the library's own timing, because the tail can't be read
// from an average.
void RunScene(benchmark::State& state, const SceneOptions& options) {
    Scene scene(options);
    for (int i = 0; i < 100; ++i) scene.Step();  // land and settle first
    std::vector<double> micros;
    micros.reserve(static_cast<size_t>(state.max_iterations));
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        scene.Step();
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    double sum = 0.0;
    for (double m : micros) sum += m;
    std::sort(micros.begin(), micros.end());
    state.counters["mean_us"] = sum / static_cast<double>(micros.size());
    // With 5000 samples this is index 4950 of the sorted list; the sort above is also what makes
    // back() the maximum.
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
    state.counters["max_us"] = micros.back();
}

void BM_StepLevelScene(benchmark::State& state) { RunScene(state, {}); }
void BM_StepLevelSceneNoWheels(benchmark::State& state) { RunScene(state, {.wheels = false}); }
void BM_StepLevelSceneWithGunQuery(benchmark::State& state) { RunScene(state, {.gunQuery = true}); }

// 5000 steps: 100 s of game time, the car laps its circle several times.
BENCHMARK(BM_StepLevelScene)->Iterations(5000)->Unit(benchmark::kMicrosecond);
// Uses the same number of steps as the full scene, so the three variants cover equal stretches of
// game time.
BENCHMARK(BM_StepLevelSceneNoWheels)->Iterations(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepLevelSceneWithGunQuery)->Iterations(5000)->Unit(benchmark::kMicrosecond);

// The gun's query alone, with static geometry filtered out (as the gun does) and with the
// terrain included, which costs a triangle walk under the sphere.
void RunOverlap(benchmark::State& state, bool includeStatic) {
    // The scene is settled and then left unstepped, so the loop repeats one identical query and
    // the hit count of the last pass stands for all of them.
    Scene scene({});
    for (int i = 0; i < 100; ++i) scene.Step();
    std::vector<OverlapHit> hits;
    hits.reserve(512);
    for (auto _ : state) {
        hits.clear();
        scene.World().OverlapSphere(scene.CarPosition(), 40.0f, hits, {.includeStatic = includeStatic});
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["hits"] = static_cast<double>(hits.size());
}

void BM_OverlapSphere40mDynamicOnly(benchmark::State& state) { RunOverlap(state, false); }
void BM_OverlapSphere40mWithTerrain(benchmark::State& state) { RunOverlap(state, true); }
BENCHMARK(BM_OverlapSphere40mDynamicOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OverlapSphere40mWithTerrain)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
