/*
 * Opens a level with the Hatchback, steers it along the terrain's road and reports where the
 * process's memory sits. Each Step notices a change of active scene, rebinds to it if needed, sets
 * the static inputs on game::Vehicle and steers at a road point ahead, so it has to run before the
 * frame that should use those inputs. The two memory functions hold no state and parse Linux's
 * /proc text afresh on each call.
 */
#include "bench/game/LevelRun.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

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

// Resets what belongs to one scene but keeps _driven, so distance adds up over scenes. A null
// scene, a missing car or a missing terrain leaves the matching members empty, which Step checks
// for.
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
        // Road points are 2D offsets from the terrain's position, with p.y running along world z.
        // Only the first terrain found supplies the road.
        const glm::vec3 corner = terrains.front()->GetTransform().Position();
        for (const glm::vec2& p : terrains.front()->road) _road.push_back(corner + glm::vec3(p.x, 0.0f, p.y));
    }
    // Starting from the new car's position keeps the jump between scenes out of _driven.
    if (_car) _last = _car->GetTransform().Position();
}

void RoadDriver::Step() {
    if (_scenes.Active() != _scene) Bind(_scenes.Active());
    // Set before the early returns, so without a car or a usable road the input is still full gas
    // and straight ahead.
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
    // A positive dot product means the car is beyond the plane through the next point, square to
    // the segment. With points at z 0 and 10 and the car at z 12, 10 * 2 > 0 moves _along on. It
    // never steps back.
    while (_along + 1 < _road.size() &&
           glm::dot(flat(_road[_along + 1] - _road[_along]), flat(p - _road[_along + 1])) > 0.0f)
        ++_along;
    const glm::vec3 target = _road[std::min(_along + 2, _road.size() - 1)];
    const glm::vec3 to = flat(target - p);
    const float len = glm::length(to);
    // Too close to give a direction, and the division below would blow up; steering stays at 0.
    if (len < 1e-3f) return;
    // With a unit right vector this is the sine of the angle to the target, positive to the right.
    // The gain of 2.5 reaches full lock at 0.4, about 24 degrees off.
    const float side = glm::dot(flat(t.Right()), to / len);
    game::Vehicle::HorizontalInput = std::clamp(side * 2.5f, -1.0f, 1.0f);
}

double ResidentMiB() {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0.0;
    char line[256];
    double kib = 0.0;
    // The kernel gives this figure in kB, so 204800 becomes 200 MiB. Without such a line the
    // result is 0.
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "VmRSS:", 6) == 0) kib = std::atof(line + 6);
    std::fclose(f);
    return kib / 1024.0;
}

std::string ResidentBreakdown() {
    // Rss per mapping, grouped: anonymous mappings are told apart by size, since glibc's
    // thread arenas reserve 64 MiB each and thread stacks are 8 MiB with a guard page.
    std::ifstream in("/proc/self/smaps");
    std::map<std::string, double> kib;
    std::string line, group;
    int arenas = 0;
    while (std::getline(in, line)) {
        unsigned long lo = 0, hi = 0;
        char perms[8] = {};
        // Only a mapping's header line parses as an address range with permissions. The group
        // chosen here stays in force for the detail lines below it, up to the next header.
        if (std::sscanf(line.c_str(), "%lx-%lx %7s", &lo, &hi, perms) == 3) {
            const std::size_t slash = line.find('/');
            const std::size_t bracket = line.find('[');
            const double sizeMib = static_cast<double>(hi - lo) / (1024.0 * 1024.0);
            if (slash != std::string::npos) {
                const std::string path = line.substr(slash);
                if (path.find("gallium") != std::string::npos || path.find("LLVM") != std::string::npos ||
                    path.find("/dri/") != std::string::npos)
                    group = "driver_code";
                else
                    group = "other_files";
            } else if (bracket != std::string::npos) {
                // "[heap]" becomes "heap"; named anonymous mappings such as "[anon:x]" are folded
                // into "anon".
                group = line.substr(bracket + 1, line.find(']') - bracket - 1);
                if (group.rfind("anon:", 0) == 0) group = "anon";
            } else if (std::strcmp(perms, "---p") == 0) {
                group = "guard";
            } else if (sizeMib > 7.9 && sizeMib < 8.1) {
                // Tested before the arenas, so an 8 MiB mapping that happens to start on a 64 MiB
                // boundary counts as a stack.
                group = "stacks";
            } else if (sizeMib <= 64.0 && (lo & ((64ul << 20) - 1)) == 0) {
                // The mask tests that the start address is a multiple of 64 MiB, which is how
                // glibc aligns its thread arenas.
                group = "arenas";
                ++arenas;
            } else {
                group = "anon";
            }
            continue;
        }
        if (line.rfind("Rss:", 0) == 0) kib[group] += std::atof(line.c_str() + 4);
    }
    std::ostringstream out;
    out.setf(std::ios::fixed);
    out.precision(1);
    for (const auto& [name, k] : kib)
        if (k > 0.0) out << "rss_" << name << "_mib=" << k / 1024.0 << ' ';
    out << "arena_maps=" << arenas;
#if defined(__GLIBC__) && (__GLIBC__ > 2 || __GLIBC_MINOR__ >= 33)
    const struct mallinfo2 m = mallinfo2();
    // uordblks leaves out blocks that malloc mapped directly, so hblkhd is added. heap_mmapped_mib
    // is therefore already part of heap_used_mib.
    out << " heap_used_mib=" << static_cast<double>(m.uordblks + m.hblkhd) / (1024.0 * 1024.0)
        << " heap_free_mib=" << static_cast<double>(m.fordblks) / (1024.0 * 1024.0)
        << " heap_mmapped_mib=" << static_cast<double>(m.hblkhd) / (1024.0 * 1024.0);
#endif
    std::ifstream status("/proc/self/status");
    while (std::getline(status, line))
        if (line.rfind("Threads:", 0) == 0) out << " threads=" << std::atoi(line.c_str() + 8);
    return out.str();
}

}  // namespace bench
