#pragma once
// View frustum as six inward planes, for culling world-space boxes before drawing.

#include <array>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/render/MeshData.h"

namespace engine {

class Frustum {
public:
    Frustum() = default;
    // Planes of clip space -1 <= x, y, z <= w for a GL-style (-1..1 depth) view-projection.
    explicit Frustum(const glm::mat4& viewProjection);

    // False only when the box lies wholly outside one plane (conservative: a box near a
    // corner may pass). An empty box is never visible.
    bool Intersects(const Bounds& worldBounds) const;

private:
    std::array<glm::vec4, 6> _planes{};  // xyz normal pointing inside, w offset
};

}  // namespace engine
