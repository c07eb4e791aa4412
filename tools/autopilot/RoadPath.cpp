/*
 * Turns a terrain's road into a line of points on the world XZ plane and answers questions by s,
 * the distance along it. The constructor fills the points and the table _s, where _s[i] is the
 * distance to point i, so the two must always change together. At interpolates between points,
 * Direction, Right and Turn build on it, and Project goes the other way, from a position to s.
 */
#include "tools/autopilot/RoadPath.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Transform.h"
#include "engine/terrain/Terrain.h"

namespace autopilot {

RoadPath::RoadPath(engine::Terrain& terrain, bool takeCuts) {
    const glm::vec3 corner = terrain.GetTransform().Position();
    for (const glm::vec2& p : terrain.road) _points.push_back({corner.x + p.x, corner.z + p.y});
    if (_points.empty()) return;
    auto measure = [this] {
        _s.assign(1, 0.0f);
        for (size_t i = 1; i < _points.size(); ++i) _s.push_back(_s.back() + glm::length(_points[i] - _points[i - 1]));
    };
    measure();
    if (!takeCuts) return;
    // Each cut is two legs, mouth-apex and apex-end; splice it in place of the road between
    // its mouth and its end (in the order they come along the road).
    struct Splice {
        float from, to;
        glm::vec2 mouth, apex, end;
    };
    std::vector<Splice> cuts;
    // Cuts come four points at a time: the third is passed over, and an incomplete last group is
    // ignored. Project measures against the plain road here, so this must come before _points is
    // replaced.
    for (size_t i = 0; i + 3 < terrain.cuts.size(); i += 4) {
        const glm::vec2 off(corner.x, corner.z);
        Splice c{0.0f, 0.0f, terrain.cuts[i] + off, terrain.cuts[i + 1] + off, terrain.cuts[i + 3] + off};
        c.from = Project(c.mouth, 0.0f, -1.0f);
        c.to = Project(c.end, 0.0f, -1.0f);
        if (c.to > c.from) cuts.push_back(c);
    }
    std::sort(cuts.begin(), cuts.end(), [](const Splice& a, const Splice& b) { return a.from < b.from; });
    std::vector<glm::vec2> line;
    size_t next = 0;
    for (size_t i = 0; i < _points.size(); ++i) {
        while (next < cuts.size() && _s[i] > cuts[next].to) ++next;
        // With road points at 0, 10, 20, 30 and 40 m and a cut from 12 to 33, those at 20 and 30
        // give way to mouth, apex and end.
        if (next < cuts.size() && _s[i] >= cuts[next].from) {
            if (_s[i] <= cuts[next].to) {
                line.insert(line.end(), {cuts[next].mouth, cuts[next].apex, cuts[next].end});
                while (i + 1 < _points.size() && _s[i + 1] <= cuts[next].to) ++i;
                ++next;
            }
            continue;
        }
        line.push_back(_points[i]);
    }
    _points = std::move(line);
    measure();
}

glm::vec2 RoadPath::At(float s) const {
    if (_points.empty()) return glm::vec2(0.0f);
    s = std::clamp(s, 0.0f, Length());
    const auto it = std::lower_bound(_s.begin(), _s.end(), s);
    // At s = 0 the search lands on the first entry, which has no segment before it, so the first
    // segment is used.
    const size_t i = it == _s.begin() ? 1 : static_cast<size_t>(it - _s.begin());
    if (i >= _points.size()) return _points.back();
    const float seg = _s[i] - _s[i - 1];
    return _points[i - 1] + (_points[i] - _points[i - 1]) * (seg > 0.0f ? (s - _s[i - 1]) / seg : 0.0f);
}

glm::vec2 RoadPath::Direction(float s) const {
    // A chord of up to 3 m, shorter at the road's ends, smooths the jump in heading at each point.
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
        // Near 100 with window 20 keeps the segments that touch 80 to 120. If none qualifies, the
        // result is 0.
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
    // Heading (0, 1) then (1, 0) gives cross -1 and dot 0, so the result is +pi/2.
    const glm::vec2 a = Direction(s), b = Direction(s + span);
    // Right of travel is (d.y, -d.x): a turn to the right has a negative cross product.
    return -std::atan2(a.x * b.y - a.y * b.x, glm::dot(a, b));
}

}  // namespace autopilot
