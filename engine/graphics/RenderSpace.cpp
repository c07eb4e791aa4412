/*
 * Converts transforms, bounds, meshes and view directions between the world and the renderer by
 * flipping Z. Applying a flip twice restores the input, so each value must cross exactly once.
 */
#include "engine/graphics/RenderSpace.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace engine {

glm::mat4 MirrorZ(const glm::mat4& m) {
    // F * m * F negates row 2 and column 2; the (2, 2) element is negated twice.
    glm::mat4 r = m;
    for (int c = 0; c < 4; ++c) r[c][2] = -r[c][2];
    for (int row = 0; row < 4; ++row) r[2][row] = -r[2][row];
    return r;
}

Bounds MirrorZ(const Bounds& b) {
    if (b.IsEmpty()) return b;
    Bounds r = b;
    // The ends swap as they change sign: z 2..5 becomes -5..-2.
    r.min.z = -b.max.z;
    r.max.z = -b.min.z;
    return r;
}

void MirrorMeshZ(MeshData& mesh) {
    for (Vertex& v : mesh.vertices) {
        v.position.z = -v.position.z;
        v.normal.z = -v.normal.z;
    }
    // A mirror reverses winding; swapping two corners restores it.
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) std::swap(mesh.indices[i + 1], mesh.indices[i + 2]);
    mesh.bounds = MirrorZ(mesh.bounds);
}

Camera MirroredLookAlong(const glm::vec3& eye, const glm::vec3& forward, const glm::vec3& up) {
    const glm::vec3 f = glm::length(forward) > 1e-6f ? glm::normalize(forward) : glm::vec3(0, 0, 1);
    glm::vec3 u = glm::length(up) > 1e-6f ? glm::normalize(up) : glm::vec3(0, 1, 0);
    // An up vector nearly parallel to the view gives no sideways axis, so another is chosen.
    if (std::abs(glm::dot(f, u)) > 0.9999f) u = std::abs(f.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1);
    return Camera::LookAt(MirrorZ(eye), MirrorZ(eye + f), MirrorZ(u));
}

}  // namespace engine
