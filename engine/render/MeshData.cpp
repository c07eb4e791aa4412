/*
 * Grows axis-aligned boxes point by point, carries them through affine matrices and rebuilds a
 * mesh's box from its vertices.
 */
#include "engine/render/MeshData.h"

#include <cmath>

#include <glm/common.hpp>

namespace engine {

void Bounds::Add(const glm::vec3& p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
}

void Bounds::Add(const Bounds& b) {
    // An empty box has its min at the largest float and its max at the lowest, so adding those
    // corners would stretch this box over the whole float range.
    if (b.IsEmpty()) return;
    Add(b.min);
    Add(b.max);
}

Bounds Bounds::Transformed(const glm::mat4& m) const {
    if (IsEmpty()) return *this;
    // Centre moves with the matrix; extents grow by |M| (Arvo), no corner loop needed.
    const glm::vec3 c = glm::vec3(m * glm::vec4(Centre(), 1.0f));
    const glm::vec3 e = Extents();
    glm::vec3 ext;
    for (int row = 0; row < 3; ++row)
        ext[row] = std::abs(m[0][row]) * e.x + std::abs(m[1][row]) * e.y + std::abs(m[2][row]) * e.z;
    Bounds out;
    out.min = c - ext;
    out.max = c + ext;
    return out;
}

void MeshData::RecomputeBounds() {
    bounds = Bounds{};
    for (const Vertex& v : vertices) bounds.Add(v.position);
}

}  // namespace engine
