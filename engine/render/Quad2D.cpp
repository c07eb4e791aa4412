#include "engine/render/Quad2D.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/gtc/constants.hpp>

namespace engine {
namespace {

// Builds output vertices from points in the rect's unit square (0..1 both ways, y up).
struct QuadMapper {
    const Quad2D& q;
    float cs, sn;
    glm::vec2 pivotPx;
    std::array<std::uint8_t, 4> colour;

    explicit QuadMapper(const Quad2D& quad)
        : q(quad), cs(std::cos(quad.rotationRadians)), sn(std::sin(quad.rotationRadians)),
          pivotPx(quad.position + quad.pivot * quad.size), colour(PackColour(quad.colour)) {}

    Vertex2D Map(glm::vec2 unit) const {
        const glm::vec2 local = q.position + unit * q.size - pivotPx;
        const glm::vec2 rotated(local.x * cs - local.y * sn, local.x * sn + local.y * cs);
        // Bottom of the rect shows the bottom of the region (v1), top shows v0.
        const glm::vec2 uv(glm::mix(q.uvRect.x, q.uvRect.z, unit.x), glm::mix(q.uvRect.w, q.uvRect.y, unit.y));
        return Vertex2D{pivotPx + rotated, uv, colour};
    }
};

int AppendRect(const QuadMapper& m, glm::vec2 lo, glm::vec2 hi, std::vector<Vertex2D>& out) {
    const Vertex2D a = m.Map(lo), b = m.Map({hi.x, lo.y}), c = m.Map(hi), d = m.Map({lo.x, hi.y});
    out.insert(out.end(), {a, b, c, a, c, d});
    return 2;
}

// Point where the ray from the centre at `angle` leaves the unit square.
glm::vec2 SquareEdge(float angle) {
    const glm::vec2 d(std::cos(angle), std::sin(angle));
    const float t = 0.5f / std::max(std::abs(d.x), std::abs(d.y));
    return glm::vec2(0.5f) + d * t;
}

int AppendRadial(const QuadMapper& m, float amount, std::vector<Vertex2D>& out) {
    float start = 0.0f;
    switch (m.q.fillOrigin) {
        case FillOrigin::Right: start = 0.0f; break;
        case FillOrigin::Top: start = glm::half_pi<float>(); break;
        case FillOrigin::Left: start = glm::pi<float>(); break;
        case FillOrigin::Bottom: start = -glm::half_pi<float>(); break;
    }
    const float sweep = amount * glm::two_pi<float>();
    const float dir = m.q.clockwise ? -1.0f : 1.0f;
    // Boundary points: start, each square corner crossed (corners sit at 45 + k*90 degrees),
    // end. Within one side the edge is straight, so this is exact.
    std::array<glm::vec2, 7> pts{};
    int n = 0;
    pts[n++] = SquareEdge(start);
    const float quarter = glm::half_pi<float>();
    const float rel0 = start - glm::quarter_pi<float>();  // offset of corners relative to start
    // Next corner after `start` along the sweep direction.
    float k = dir > 0 ? std::floor(rel0 / quarter) + 1.0f : std::ceil(rel0 / quarter) - 1.0f;
    for (;;) {
        const float corner = glm::quarter_pi<float>() + k * quarter;
        const float travelled = (corner - start) * dir;
        if (travelled >= sweep - 1e-6f || n >= 6) break;
        pts[n++] = SquareEdge(corner);
        k += dir;
    }
    pts[n++] = SquareEdge(start + dir * sweep);

    const Vertex2D centre = m.Map(glm::vec2(0.5f));
    for (int i = 0; i + 1 < n; ++i) out.insert(out.end(), {centre, m.Map(pts[i]), m.Map(pts[i + 1])});
    return n - 1;
}

}  // namespace

std::array<std::uint8_t, 4> PackColour(const glm::vec4& colour) {
    std::array<std::uint8_t, 4> c{};
    for (int i = 0; i < 4; ++i)
        c[static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>(std::lround(std::clamp(colour[i], 0.0f, 1.0f) * 255.0f));
    return c;
}

int AppendQuad2D(const Quad2D& q, std::vector<Vertex2D>& out) {
    if (q.size.x <= 0.0f || q.size.y <= 0.0f) return 0;
    const float amount = std::clamp(q.fillAmount, 0.0f, 1.0f);
    if (q.fill != FillMethod::None && amount <= 0.0f) return 0;
    const QuadMapper m(q);
    switch (q.fill) {
        case FillMethod::None: return AppendRect(m, {0, 0}, {1, 1}, out);
        case FillMethod::Horizontal:
            return q.fillOrigin == FillOrigin::Right ? AppendRect(m, {1.0f - amount, 0.0f}, {1, 1}, out)
                                                     : AppendRect(m, {0, 0}, {amount, 1.0f}, out);
        case FillMethod::Vertical:
            return q.fillOrigin == FillOrigin::Top ? AppendRect(m, {0.0f, 1.0f - amount}, {1, 1}, out)
                                                   : AppendRect(m, {0, 0}, {1.0f, amount}, out);
        case FillMethod::Radial360:
            if (amount >= 1.0f) return AppendRect(m, {0, 0}, {1, 1}, out);
            return AppendRadial(m, amount, out);
    }
    return 0;
}

}  // namespace engine
