#include "bench/game/LevelRun.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <glm/geometric.hpp>

#include "bench/graphics/DrivingScene.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/terrain/Terrain.h"
#include "game/vehicle/Vehicle.h"

namespace bench {

engine::Scene* OpenLevel(app::Services& s, const std::string& sceneName, int quality, std::string& error) {
    return OpenScene(s, sceneName, game::Vehicles::Hatchback, quality, "Tps", error);
}

RoadDriver::RoadDriver(const engine::SceneManager& scenes) : _scenes(scenes) { Bind(scenes.Active()); }

void RoadDriver::Bind(const engine::Scene* scene) {
    _scene = scene;
    _car = nullptr;
    _road.clear();
    _along = 0;
    if (!scene) return;
    _car = scene->Find("Cars/Hatchback");
    std::vector<engine::Terrain*> terrains;
    scene->FindAll(terrains);
    if (!terrains.empty()) {
        const glm::vec3 corner = terrains.front()->GetTransform().Position();
        for (const glm::vec2& p : terrains.front()->road) _road.push_back(corner + glm::vec3(p.x, 0.0f, p.y));
    }
    if (_car) _last = _car->GetTransform().Position();
}

void RoadDriver::Step() {
    if (_scenes.Active() != _scene) Bind(_scenes.Active());
    game::Vehicle::Gas = true;
    game::Vehicle::Brake = false;
    game::Vehicle::HorizontalInput = 0.0f;
    if (!_car || _road.size() < 2) return;
    const engine::Transform& t = _car->GetTransform();
    const glm::vec3 p = t.Position();
    _driven += glm::distance(p, _last);
    _last = p;
    // Move on past road points the car has come level with, then aim two points further.
    const auto flat = [](glm::vec3 v) { return glm::vec3(v.x, 0.0f, v.z); };
    while (_along + 1 < _road.size() &&
           glm::dot(flat(_road[_along + 1] - _road[_along]), flat(p - _road[_along + 1])) > 0.0f)
        ++_along;
    const glm::vec3 target = _road[std::min(_along + 2, _road.size() - 1)];
    const glm::vec3 to = flat(target - p);
    const float len = glm::length(to);
    if (len < 1e-3f) return;
    const float side = glm::dot(flat(t.Right()), to / len);
    game::Vehicle::HorizontalInput = std::clamp(side * 2.5f, -1.0f, 1.0f);
}

double ResidentMiB() {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0.0;
    char line[256];
    double kib = 0.0;
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "VmRSS:", 6) == 0) kib = std::atof(line + 6);
    std::fclose(f);
    return kib / 1024.0;
}

}  // namespace bench
