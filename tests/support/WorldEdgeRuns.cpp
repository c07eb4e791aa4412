/*
 * Launches a car at or beyond the edge of a square terrain and watches, one frame at a time,
 * whether it gets out and whether the game-over panel shows. Positions are made local to the
 * terrain's corner, so the square runs from 0 to size on both axes. The panel is hidden before the
 * watching starts, since a panel left showing would count as this run's.
 */
#include "tests/support/WorldEdgeRuns.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <stdexcept>

#include <glm/geometric.hpp>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/terrain/Terrain.h"

namespace test {

namespace {
constexpr float kDegrees = 180.0f / std::numbers::pi_v<float>;
}

// Negative panelSeconds means the panel never came, so 0.0 still reads as a game over in the frame
// the car got out.
std::string EdgeRun::Summary() const {
    char buf[160];
    if (!left)
        std::snprintf(buf, sizeof buf, "held %.0f m from the edge (%s)", nearestEdge, stoppedBy.empty() ? "no contact" : stoppedBy.c_str());
    else if (panelSeconds < 0.0f)
        std::snprintf(buf, sizeof buf, "out after %.1f s, no game over", outSeconds);
    else
        std::snprintf(buf, sizeof buf, "out after %.1f s, game over %.1f s later", outSeconds, panelSeconds);
    return buf;
}

engine::SceneObject* GameOverPanel(game::Vehicle& car) { return car.gameOverMenu.Get(); }

// Also gives -1 when the scene has no active terrain or the car has no panel.
float GameOverAfterPuttingOut(Driver& d, double limit) {
    game::Vehicle& car = d.Car();
    engine::Terrain* terrain = car.GetScene().FindFirstActive<engine::Terrain>();
    engine::SceneObject* panel = GameOverPanel(car);
    if (!terrain || !panel) return -1.0f;
    const glm::vec3 corner = terrain->GetTransform().Position();
    panel->SetActive(false);
    // Starts 8 m west of the corner, halfway along that side, with yaw -90 facing further out.
    d.Launch(corner + glm::vec3(-8.0f, 0.0f, terrain->size * 0.5f), -90.0f, 40.0f);  // one frame
    if (panel->ActiveSelf()) return static_cast<float>(Driver::kFrame);
    for (double t = Driver::kFrame; t < limit; t += Driver::kFrame) {
        d.Frames(1);
        if (panel->ActiveSelf()) return static_cast<float>(t);
    }
    return -1.0f;
}

EdgeRun DriveAtEdge(Driver& d, double seconds) {
    EdgeRun run;
    game::Vehicle& car = d.Car();
    engine::Terrain* terrain = car.GetScene().FindFirstActive<engine::Terrain>();
    if (!terrain) throw std::runtime_error("no terrain");
    const glm::vec3 corner = terrain->GetTransform().Position();
    const float size = terrain->size;
    // Distance to the closest of the four sides, negative once outside. With size 100, (30, 80)
    // gives min(30, 80, 70, 20) = 20.
    auto edgeDistance = [&](glm::vec2 local) { return std::min({local.x, local.y, size - local.x, size - local.y}); };
    // The road point nearest any edge, away from the start and the finish, and the way out.
    glm::vec2 best(size * 0.5f);
    const auto& road = terrain->road;
    float total = 0.0f;
    // The full length has to be known first, as the search below leaves out the last 90 m as well
    // as the first 60 m.
    for (size_t i = 1; i < road.size(); ++i) total += glm::length(road[i] - road[i - 1]);
    float along = 0.0f;
    for (size_t i = 0; i < road.size(); ++i) {
        if (i > 0) along += glm::length(road[i] - road[i - 1]);
        if (along > 60.0f && along < total - 90.0f && edgeDistance(road[i]) < edgeDistance(best)) best = road[i];
    }
    glm::vec2 out(0.0f);
    const float dist = edgeDistance(best);
    // The exact float comparison works because dist is a copy of one of these four values. On a
    // tie the earlier branch wins: the centre, kept when no road point qualifies, heads west.
    if (best.x == dist) out = {-1, 0};
    else if (best.y == dist) out = {0, -1};
    else if (size - best.x == dist) out = {1, 0};
    else out = {0, 1};
    // Yaw 0 faces +z, hence x before y in atan2: {1, 0} gives 90 and {-1, 0} gives -90.
    const float yaw = std::atan2(out.x, out.y) * kDegrees;
    d.Launch({corner.x + best.x, 0.0f, corner.z + best.y}, yaw, 60.0f);
    engine::SceneObject* panel = GameOverPanel(car);
    if (panel) panel->SetActive(false);
    run.nearestEdge = dist;
    double outAt = -1.0;
    for (double t = 0.0; t < seconds; t += Driver::kFrame) {
        // Set again before each frame, so the car stays flat out and straight whatever the last
        // frame did to the inputs.
        game::Vehicle::Gas = true;
        game::Vehicle::BoostParam = true;
        game::Vehicle::HorizontalInput = 0.0f;
        d.Frames(1);
        const glm::vec3 p = car.GetTransform().Position();
        const glm::vec2 local(p.x - corner.x, p.z - corner.z);
        // Falling through the ground counts as out too. The 3 m margin keeps a car that merely
        // dips a little below the surface from counting.
        const bool outside = local.x < 0 || local.y < 0 || local.x > size || local.y > size ||
                             p.y < terrain->HeightAt(p) - 3.0f;
        // Clamped because the distance turns negative outside, so a car that got out reports 0.
        run.nearestEdge = std::min(run.nearestEdge, std::max(0.0f, edgeDistance(local)));
        if (outside && outAt < 0.0) {
            outAt = t;
            run.left = true;
            run.outSeconds = static_cast<float>(t);
        }
        // Only a panel seen once the car is out counts; one that shows while it is still inside
        // does not end the run.
        if (outAt >= 0.0 && panel && panel->ActiveSelf() && run.panelSeconds < 0.0f) {
            run.panelSeconds = static_cast<float>(t - outAt);
            break;
        }
        // Without a panel, the run ends 5 s after getting out instead of using up its full time.
        if (outAt >= 0.0 && t - outAt > 5.0) break;
    }
    game::Vehicle::Gas = false;
    game::Vehicle::BoostParam = false;
    run.bodyContacts = static_cast<int>(d.Log().contacts.size());
    if (!d.Log().contacts.empty()) run.stoppedBy = d.Log().contacts.front().what;
    return run;
}

}  // namespace test
