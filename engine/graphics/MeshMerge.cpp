/*
 * Folds many parts into few meshes by copying their transformed, tinted vertices into one buffer
 * per look and grid cell. MergeMeshes takes each part in turn, finds or opens its target mesh,
 * builds the part's shape on first use, then appends vertices and indices. Every output mesh is in
 * render space, so the group's mirrored matrix is all that is left to apply when drawing.
 */
#include "engine/graphics/MeshMerge.h"

#include <cstddef>
#include <unordered_map>

#include <glm/common.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

#include "engine/graphics/MeshCache.h"
#include "engine/graphics/RenderSpace.h"

namespace engine {

// The slack lets a rounded alpha such as 0.9995 pass as opaque; MergeMeshes then drops it and
// bakes in 1.
bool CanMerge(const MeshRenderer& r) { return r.color.a >= 0.999f; }

std::vector<MergedMesh> MergeMeshes(std::span<const MergePart> parts, float cellSize) {
    std::vector<MergedMesh> out;
    std::vector<glm::ivec2> cells;  // of each of `out`
    std::unordered_map<MeshKey, MeshData, MeshKeyHash> shapes;  // parts often share a shape
    // Cells count from the parts' lowest corner, so a small group never straddles a line.
    glm::vec2 lo(0.0f);
    if (!parts.empty()) {
        lo = glm::vec2(parts.front().toGroup[3].x, parts.front().toGroup[3].z);
        for (const MergePart& part : parts) lo = glm::min(lo, glm::vec2(part.toGroup[3].x, part.toGroup[3].z));
    }
    for (const MergePart& part : parts) {
        const MeshRenderer& r = *part.renderer;
        const MergedLook look{r.pattern, r.emissive, r.unlit, r.castShadows};
        glm::ivec2 cell(0);
        // The part's origin decides, not its extent: with cells of 40 and lo.x = -10, an origin at
        // x = 35 gives 45 / 40, so cell 1.
        if (cellSize > 0.0f)
            cell = glm::ivec2(glm::floor((glm::vec2(part.toGroup[3].x, part.toGroup[3].z) - lo) / cellSize));
        std::size_t t = 0;
        while (t < out.size() && !(out[t].look == look && cells[t] == cell)) ++t;
        if (t == out.size()) {
            out.push_back({look, {}});
            cells.push_back(cell);
        }
        const auto target = out.begin() + static_cast<std::ptrdiff_t>(t);
        const MeshKey key = KeyFor(r);
        auto shape = shapes.find(key);
        if (shape == shapes.end()) shape = shapes.emplace(key, BuildRenderMesh(key)).first;

        // Both the part's mesh and the transform into render space.
        const glm::mat4 m = MirrorZ(r.offset == glm::vec3(0.0f) ? part.toGroup : glm::translate(part.toGroup, r.offset));
        const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(m)));
        const bool flips = glm::determinant(glm::mat3(m)) < 0.0f;  // a mirroring scale turns faces inside out
        MeshData& dst = target->mesh;
        // Taken before the part's vertices go in: with 24 already there, the part's index 3
        // becomes 27.
        const auto base = static_cast<std::uint32_t>(dst.vertices.size());
        for (Vertex v : shape->second.vertices) {
            v.position = glm::vec3(m * glm::vec4(v.position, 1.0f));
            const glm::vec3 n = normals * v.normal;
            const float len = glm::length(n);
            // A collapsed scale can leave no usable normal; up stands in rather than a division by
            // zero.
            v.normal = len > 0.0f ? n / len : glm::vec3(0, 1, 0);
            v.colour = glm::vec4(glm::vec3(r.color), 1.0f) * v.colour;
            dst.vertices.push_back(v);
            dst.bounds.Add(v.position);
        }
        const auto& idx = shape->second.indices;
        for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
            dst.indices.push_back(base + idx[i]);
            dst.indices.push_back(base + (flips ? idx[i + 2] : idx[i + 1]));
            dst.indices.push_back(base + (flips ? idx[i + 1] : idx[i + 2]));
        }
    }
    return out;
}

}  // namespace engine
