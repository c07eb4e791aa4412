#include "engine/render/Frustum.h"

#include <glm/geometric.hpp>

namespace engine {

Frustum::Frustum(const glm::mat4& m) {
    // Rows of the matrix; GLM stores columns, so row i is (m[0][i], m[1][i], m[2][i], m[3][i]).
    auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    const glm::vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    _planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (glm::vec4& p : _planes) {
        const float len = glm::length(glm::vec3(p));
        if (len > 0.0f) p /= len;
    }
}

bool Frustum::Intersects(const Bounds& b) const {
    if (b.IsEmpty()) return false;
    for (const glm::vec4& p : _planes) {
        // The corner furthest along the plane normal; if even that is outside, all are.
        const glm::vec3 far(p.x >= 0 ? b.max.x : b.min.x, p.y >= 0 ? b.max.y : b.min.y,
                            p.z >= 0 ? b.max.z : b.min.z);
        if (glm::dot(glm::vec3(p), far) + p.w < 0.0f) return false;
    }
    return true;
}

}  // namespace engine
