#pragma once
// Our world is left-handed (+X right, +Y up, +Z forward); the renderer is right-handed (the
// view looks down -Z). Everything handed to the renderer is mirrored in Z at this boundary:
// meshes are built mirrored (winding reversed so fronts stay counter-clockwise), model
// matrices become F * M * F with F = diag(1, 1, -1, 1) (determinant unchanged, so culling
// stays right), and points, directions and the camera are mirrored by F.

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/render/Camera.h"
#include "engine/render/MeshData.h"

namespace engine {

// A world point or direction in render space (and back: the mirror is its own inverse).
inline glm::vec3 MirrorZ(const glm::vec3& v) { return {v.x, v.y, -v.z}; }
// F * m * F: a world-space transform (object to world) as the renderer's model matrix.
glm::mat4 MirrorZ(const glm::mat4& m);
Bounds MirrorZ(const Bounds& b);
// Mirrors a mesh built in our frame into render space: z of positions and normals negated,
// each triangle's order reversed, bounds mirrored.
void MirrorMeshZ(MeshData& mesh);

// A render camera at `eye` looking along `forward` with `up`, all in world (left-handed) space.
// Projection fields keep their defaults.
Camera MirroredLookAlong(const glm::vec3& eye, const glm::vec3& forward, const glm::vec3& up);

}  // namespace engine
