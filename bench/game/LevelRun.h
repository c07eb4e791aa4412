#pragma once
// A level opened the way the game opens it, and a driver that keeps the car on its road, so
// every benchmark run sees the same mix of road, props, pickups and chasing enemies.

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "app/Services.h"
#include "engine/core/Scene.h"

namespace engine {
class SceneManager;
}

namespace bench {

// Builds and activates `sceneName` with the Hatchback at `quality` (0..4), the game's statics
// bound (app::GameStatics); the desktop controls are switched off so the driver's inputs
// stand. nullptr with `error` on failure.
engine::Scene* OpenLevel(app::Services& services, const std::string& sceneName, int quality, std::string& error);

// Full throttle, steering at a point on the road a little ahead of the car. Follows the active
// scene: a finished level makes way for another, and the old scene's car goes with it.
class RoadDriver {
public:
    explicit RoadDriver(const engine::SceneManager& scenes);
    void Step();
    // Metres the car has covered along its path so far, over every scene driven.
    float Driven() const { return _driven; }

private:
    void Bind(const engine::Scene* scene);

    const engine::SceneManager& _scenes;
    const engine::Scene* _scene = nullptr;  // the one _car and _road belong to
    const engine::SceneObject* _car = nullptr;
    std::vector<glm::vec3> _road;  // world points of the road's centre line
    std::size_t _along = 0;        // the road point the car last passed
    glm::vec3 _last{0.0f};
    float _driven = 0.0f;
};

// Resident set of this process, in MiB (0 where /proc is missing).
double ResidentMiB();

// Where the resident set is: MiB per group of mappings (the heap and its arenas, thread
// stacks, the GL driver's libraries, other code, other anonymous memory), the allocator's
// in-use and free bytes, and the thread count, as key=value pairs for a result line.
std::string ResidentBreakdown();

}  // namespace bench
