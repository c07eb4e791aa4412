#pragma once
// CPU-side mesh: what the builders make and Renderer::CreateMesh uploads. No GL here, so
// meshes can be built and checked headless.

#include <cstdint>
#include <limits>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

struct Vertex {
    glm::vec3 position{0.0f};  // metres, mesh space
    glm::vec3 normal{0.0f, 1.0f, 0.0f};  // unit length
    glm::vec2 uv{0.0f};  // v = 0 samples the top row of the image (as loaded from a file)
    glm::vec4 colour{1.0f};  // RGBA 0..1, multiplied with the material colour
};

// Axis-aligned box; an empty box has min > max and grows with Add.
struct Bounds {
    glm::vec3 min{std::numeric_limits<float>::max()};
    glm::vec3 max{std::numeric_limits<float>::lowest()};

    bool IsEmpty() const { return min.x > max.x || min.y > max.y || min.z > max.z; }
    void Add(const glm::vec3& p);
    void Add(const Bounds& b);
    glm::vec3 Centre() const { return (min + max) * 0.5f; }
    glm::vec3 Extents() const { return (max - min) * 0.5f; }
    // Box around this one after an affine transform (conservative, stays axis-aligned).
    Bounds Transformed(const glm::mat4& m) const;
};

struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;  // triangle list, counter-clockwise front faces
    Bounds bounds;

    std::size_t TriangleCount() const { return indices.size() / 3; }
    void RecomputeBounds();
};

}  // namespace engine
