#pragma once
// Merging still parts into few meshes (see MeshGroup): parts of the same look become one
// mesh in render space, their colours baked into the vertices.

#include <span>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/graphics/MeshRenderer.h"
#include "engine/render/MeshData.h"

namespace engine {

struct MergePart {
    const MeshRenderer* renderer = nullptr;
    glm::mat4 toGroup{1.0f};  // the part's object frame in the group's frame (world convention)
};

// What one merged mesh looks like; the colour is in the vertices, so the material's is white.
struct MergedLook {
    MeshPattern pattern = MeshPattern::None;
    glm::vec3 emissive{0.0f};
    bool unlit = false;
    bool castShadows = true;
    friend bool operator==(const MergedLook&, const MergedLook&) = default;
};

struct MergedMesh {
    MergedLook look;
    MeshData mesh;  // render space, relative to the group (mirrored, see RenderSpace.h)
};

// Only opaque parts merge; translucent ones need their own draw to be sorted.
bool CanMerge(const MeshRenderer& renderer);

// One mesh per distinct look, in the order the looks first appear. With `cellSize` > 0 a
// group spread wider than that (a level's props, its road markers) is also cut by a grid of
// cells that many metres wide on the group's ground plane (x, z), each part going whole to the
// cell of its origin: one mesh over a whole level would be drawn, shadowed and lit everywhere,
// pieces of it are culled and lit where they stand. A group within one cell stays whole.
std::vector<MergedMesh> MergeMeshes(std::span<const MergePart> parts, float cellSize = 0.0f);

}  // namespace engine
