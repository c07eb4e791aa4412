#pragma once
// A level's road centre line in world metres, with arc-length lookups and a projection that
// only searches near the last known place, so a bend that passes close to an earlier stretch
// of road does not make the car's progress jump.

#include <vector>

#include <glm/vec2.hpp>

namespace engine {
class Terrain;
}

namespace autopilot {

class RoadPath {
public:
    RoadPath() = default;
    // `takeCuts`: the line leaves the road by each of the terrain's short cuts and rejoins it
    // at the cut's end, so a driver that follows it takes them.
    explicit RoadPath(engine::Terrain& terrain, bool takeCuts = false);

    float Length() const { return _s.empty() ? 0.0f : _s.back(); }
    glm::vec2 At(float s) const;
    glm::vec2 Direction(float s) const;
    // Unit normal to the right of the direction of travel.
    glm::vec2 Right(float s) const;
    // Projects p onto the road within `window` metres of `near` (negative: the whole road);
    // returns s, and the signed lateral offset (m to the right) in `lateral`.
    float Project(glm::vec2 p, float near, float window, float* lateral = nullptr) const;
    // Turn of the road between s and s + span, radians (> 0: to the right).
    float Turn(float s, float span) const;

private:
    std::vector<glm::vec2> _points;
    std::vector<float> _s;
};

}  // namespace autopilot
