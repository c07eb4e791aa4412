#pragma once
// Primitive meshes, centred on the origin with +Y up; cars, enemies and props are built from
// these. Every builder fills bounds and gives unit normals.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/MeshData.h"

namespace engine {

// size: full edge lengths in metres (> 0). Flat-shaded: 24 vertices, 12 triangles.
MeshData BuildBox(const glm::vec3& size, const glm::vec4& colour = glm::vec4(1.0f));

// Along Y. radius, height in metres (> 0); segments around the axis, 3..256. Capped ends.
MeshData BuildCylinder(float radius, float height, int segments = 24,
                       const glm::vec4& colour = glm::vec4(1.0f));

// UV sphere. radius in metres (> 0); segments around 3..256, rings pole to pole 2..256.
MeshData BuildSphere(float radius, int segments = 24, int rings = 16,
                     const glm::vec4& colour = glm::vec4(1.0f));

// Along Y; height is the total height including both caps, at least 2 * radius.
// segments around 3..256, ringsPerCap 1..128.
MeshData BuildCapsule(float radius, float height, int segments = 24, int ringsPerCap = 8,
                      const glm::vec4& colour = glm::vec4(1.0f));

// In the XZ plane facing +Y. width (X) and depth (Z) in metres; subdivisions per side 1..1024.
MeshData BuildPlane(float width, float depth, int subdivisions = 1,
                    const glm::vec4& colour = glm::vec4(1.0f));

}  // namespace engine
