#pragma once
// One of the four level scenes, headless, with a chosen car; the road is read back from the
// level's terrain so the checks follow whatever the level data says.

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include "engine/core/Scene.h"
#include "engine/terrain/Terrain.h"
#include "game/controls/DesktopControls.h"
#include "game/progress/GameController.h"
#include "game/vehicle/Vehicle.h"
#include "tests/support/DrivingFixture.h"

namespace test {

// The road's centre line in world metres, with arc-length lookups.
class RoadLine {
public:
    RoadLine() = default;
    // Road points are offsets from the terrain's position, with the second coordinate running
    // along world z. Only that position is added; rotation and scale play no part.
    explicit RoadLine(engine::Terrain& terrain) {
        const glm::vec3 corner = terrain.GetTransform().Position();
        for (const glm::vec2& p : terrain.road) _points.push_back({corner.x + p.x, corner.z + p.y});
        _s.push_back(0.0f);
        // Entry i holds the road's length up to point i: points (0,0), (3,4), (3,10) give 0, 5,
        // 11.
        for (size_t i = 1; i < _points.size(); ++i) _s.push_back(_s.back() + glm::length(_points[i] - _points[i - 1]));
    }
    float Length() const { return _s.empty() ? 0.0f : _s.back(); }
    // Distance from the centre line, and how far along the road the nearest point lies.
    float Distance(glm::vec2 p, float* along = nullptr) const {
        float best = 1e9f, bestS = 0.0f;
        for (size_t i = 0; i + 1 < _points.size(); ++i) {
            const glm::vec2 a = _points[i], ab = _points[i + 1] - a;
            // Projects the point onto the segment and clamps to its ends. For a segment from (0,0)
            // to (0,10) and p = (3,4), t is 0.4, the distance 3 and the position along it 4.
            const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
            const float d = glm::length(p - (a + ab * t));
            if (d < best) {
                best = d;
                bestS = _s[i] + t * (_s[i + 1] - _s[i]);
            }
        }
        if (along) *along = bestS;
        return best;
    }
    glm::vec2 At(float s) const {
        s = std::clamp(s, 0.0f, Length());
        // Finds the first segment that ends at or beyond s and interpolates in it. With lengths 0,
        // 5, 11, s = 8 falls halfway along the second segment. The test on seg avoids a division
        // by zero where points repeat.
        for (size_t i = 0; i + 1 < _points.size(); ++i)
            if (_s[i + 1] >= s) {
                const float seg = _s[i + 1] - _s[i];
                return _points[i] + (_points[i + 1] - _points[i]) * (seg > 0.0f ? (s - _s[i]) / seg : 0.0f);
            }
        return _points.back();
    }
    // Uses points 1 m either side of s. At the road's ends one of them is clamped, leaving a 1 m
    // difference that still gives a direction.
    glm::vec2 Direction(float s) const { return glm::normalize(At(s + 1.0f) - At(s - 1.0f)); }

private:
    std::vector<glm::vec2> _points;
    std::vector<float> _s;
};

inline glm::vec2 Flat(const glm::vec3& v) { return {v.x, v.z}; }

// The terrain's short cuts in world metres: straight legs, two points each.
struct CutLegs {
    std::vector<glm::vec2> points;
    explicit CutLegs(engine::Terrain& terrain) {
        const glm::vec3 corner = terrain.GetTransform().Position();
        for (const glm::vec2& p : terrain.cuts) points.push_back({corner.x + p.x, corner.z + p.y});
    }
    size_t Legs() const { return points.size() / 2; }
    // Distance from the nearest leg's centre line (far off when there are none).
    float Distance(glm::vec2 p) const {
        float best = 1e9f;
        for (size_t i = 0; i + 1 < points.size(); i += 2) {
            const glm::vec2 a = points[i], ab = points[i + 1] - a;
            const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
            best = std::min(best, glm::length(p - (a + ab * t)));
        }
        return best;
    }
};

class LevelScene : public DrivingFixture {
protected:
    // Opens level `number` with `car`, keyboard off (tests write the inputs), after its
    // creation frame.
    engine::Scene& Open(int number, game::Vehicles car) {
        game::GameController::CurrentPlayingCar = static_cast<int>(car);
        game::GameController::CurrentPlayingLevel = number;
        engine::Scene& scene = app.Open("Level" + std::to_string(number));
        std::vector<game::DesktopControls*> keys;
        scene.FindAll(keys);
        // Done before the first frame, so the keyboard cannot overwrite the inputs a test sets.
        for (auto* k : keys) k->SetEnabled(false);
        app.RunFrames(1);
        // Points into the scene just opened, so another Open in the same test has to fetch it, and
        // the road, again.
        terrain = scene.FindFirstActive<engine::Terrain>();
        if (!terrain) throw std::runtime_error("Level" + std::to_string(number) + " has no terrain");
        road = RoadLine(*terrain);
        return scene;
    }
    game::Vehicle& Car() {
        game::Vehicle* v = app.Active()->FindFirstActive<game::Vehicle>();
        if (!v) throw std::runtime_error("no car became active");
        return *v;
    }
    engine::SceneObject& Find(const std::string& path) {
        engine::SceneObject* o = app.Active()->Find(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }

    engine::Terrain* terrain = nullptr;
    RoadLine road;
};

}  // namespace test
