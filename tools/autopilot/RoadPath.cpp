#include "tools/autopilot/RoadPath.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Transform.h"
#include "engine/terrain/Terrain.h"

namespace autopilot {

RoadPath::RoadPath(engine::Terrain& terrain) {
    const glm::vec3 corner = terrain.GetTransform().Position();
    for (const glm::vec2& p : terrain.road) _points.push_back({corner.x + p.x, corner.z + p.y});
    if (_points.empty()) return;
    _s.push_back(0.0f);
    for (size_t i = 1; i < _points.size(); ++i) _s.push_back(_s.back() + glm::length(_points[i] - _points[i - 1]));
}

glm::vec2 RoadPath::At(float s) const {
    if (_points.empty()) return glm::vec2(0.0f);
    s = std::clamp(s, 0.0f, Length());
    const auto it = std::lower_bound(_s.begin(), _s.end(), s);
    const size_t i = it == _s.begin() ? 1 : static_cast<size_t>(it - _s.begin());
    if (i >= _points.size()) return _points.back();
    const float seg = _s[i] - _s[i - 1];
    return _points[i - 1] + (_points[i] - _points[i - 1]) * (seg > 0.0f ? (s - _s[i - 1]) / seg : 0.0f);
}

glm::vec2 RoadPath::Direction(float s) const {
    const glm::vec2 d = At(std::min(s + 1.5f, Length())) - At(std::max(s - 1.5f, 0.0f));
    const float len = glm::length(d);
    return len > 1e-4f ? d / len : glm::vec2(0.0f, 1.0f);
}

glm::vec2 RoadPath::Right(float s) const {
    const glm::vec2 d = Direction(s);
    return {d.y, -d.x};
}

float RoadPath::Project(glm::vec2 p, float near, float window, float* lateral) const {
    float best = 1e9f, bestS = 0.0f;
    for (size_t i = 0; i + 1 < _points.size(); ++i) {
        if (window >= 0.0f && (_s[i + 1] < near - window || _s[i] > near + window)) continue;
        const glm::vec2 a = _points[i], ab = _points[i + 1] - a;
        const float len2 = glm::dot(ab, ab);
        const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        const float d = glm::length(p - (a + ab * t));
        if (d < best) {
            best = d;
            bestS = _s[i] + t * (_s[i + 1] - _s[i]);
        }
    }
    if (lateral) *lateral = glm::dot(p - At(bestS), Right(bestS));
    return bestS;
}

float RoadPath::Turn(float s, float span) const {
    const glm::vec2 a = Direction(s), b = Direction(s + span);
    // Right of travel is (d.y, -d.x): a turn to the right has a negative cross product.
    return -std::atan2(a.x * b.y - a.y * b.x, glm::dot(a, b));
}

}  // namespace autopilot
