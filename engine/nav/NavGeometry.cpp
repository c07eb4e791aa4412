/*
 * Collects level geometry as indexed triangles in world space, and keeps the solid boxes a second
 * time as volumes. Each Add call indexes its new vertices from the vertex count it finds on entry,
 * so the calls may come in any order. Heightfield triangles are wound to face up and box triangles
 * to face outwards, while a single triangle keeps the winding it is given. Bounds then reads the
 * result back through the indices.
 */
#include "engine/nav/NavGeometry.h"

#include <algorithm>
#include <limits>

#include "engine/physics/ColliderDesc.h"

namespace engine {

void NavGeometry::Clear() {
    vertices.clear();
    indices.clear();
    boxes.clear();
}

void NavGeometry::AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    const int base = static_cast<int>(vertices.size());
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    indices.insert(indices.end(), {base, base + 1, base + 2});
}

void NavGeometry::AddHeightfield(const HeightfieldShape& field, const glm::vec3& origin, const glm::quat& rotation) {
    const int cols = field.columns, rows = field.rows;
    // A grid under 2 by 2 has no cell to cut into triangles, and a wrong sample count would be
    // read out of range, so neither adds anything.
    if (cols < 2 || rows < 2 || field.heights.size() != static_cast<size_t>(cols) * static_cast<size_t>(rows)) return;
    const int base = static_cast<int>(vertices.size());
    vertices.reserve(vertices.size() + field.heights.size());
    for (int z = 0; z < rows; ++z)
        for (int x = 0; x < cols; ++x) {
            const glm::vec3 local(static_cast<float>(x) * field.cellSize, field.heights[static_cast<size_t>(z) * cols + x],
                                  static_cast<float>(z) * field.cellSize);
            vertices.push_back(origin + rotation * local);
        }
    // Two triangles for each cell: a 3 by 3 field has 4 cells and adds 24 indices.
    indices.reserve(indices.size() + static_cast<size_t>(cols - 1) * (rows - 1) * 6);
    // Recast keeps a triangle as floor only when its normal points up; the sample order alone
    // says nothing about that once the field is rotated, so each triangle is checked.
    auto add = [&](int a, int b, int c) {
        const glm::vec3& pa = vertices[a];
        const glm::vec3 n = glm::cross(vertices[b] - pa, vertices[c] - pa);
        if (n.y < 0.0f) std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    };
    for (int z = 0; z + 1 < rows; ++z)
        for (int x = 0; x + 1 < cols; ++x) {
            const int v00 = base + z * cols + x, v10 = v00 + 1, v01 = v00 + cols, v11 = v01 + 1;
            add(v00, v01, v11);
            add(v00, v11, v10);
        }
}

void NavGeometry::AddBox(const glm::vec3& center, const glm::quat& rotation, const glm::vec3& halfExtents) {
    // Keeps each half extent above zero, as NavSolidBox requires, even for a flat or mirrored box.
    const glm::vec3 h = glm::max(glm::abs(halfExtents), glm::vec3(1e-4f));
    boxes.push_back({center, rotation, h});
    const int base = static_cast<int>(vertices.size());
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i pick the sign of x, y and z, so corner 5 is (+x, -y, +z). The face
        // table below depends on this numbering.
        const glm::vec3 corner((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
        vertices.push_back(center + rotation * corner);
    }
    // Faces as corner quads; each triangle is turned to face away from the centre.
    static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                         {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    auto add = [&](int a, int b, int c) {
        const glm::vec3& pa = vertices[base + a];
        const glm::vec3 n = glm::cross(vertices[base + b] - pa, vertices[base + c] - pa);
        const glm::vec3 mid = (pa + vertices[base + b] + vertices[base + c]) / 3.0f;
        if (glm::dot(n, mid - center) < 0.0f) std::swap(b, c);
        indices.insert(indices.end(), {base + a, base + b, base + c});
    };
    for (const auto& f : kFaces) {
        add(f[0], f[1], f[2]);
        add(f[0], f[2], f[3]);
    }
}

bool NavGeometry::Bounds(glm::vec3& min, glm::vec3& max) const {
    if (indices.empty()) return false;
    min = glm::vec3(std::numeric_limits<float>::max());
    max = -min;
    // Walks the indices, not the vertices, so a vertex no triangle uses cannot widen the bounds.
    for (int i : indices) {
        min = glm::min(min, vertices[static_cast<size_t>(i)]);
        max = glm::max(max, vertices[static_cast<size_t>(i)]);
    }
    return true;
}

}  // namespace engine
