#pragma once
// One renderer mesh per distinct primitive (shape, size, segments, pattern scale), built
// mirrored into render space (see RenderSpace.h) the first time it is asked for. Colour
// comes from the material, so the meshes are white.

#include <cstddef>
#include <unordered_map>

#include <glm/vec3.hpp>

#include "engine/graphics/MeshRenderer.h"
#include "engine/render/Handles.h"
#include "engine/render/MeshData.h"

namespace engine {

class Renderer;

struct MeshKey {
    MeshShape shape = MeshShape::Box;
    glm::vec3 size{1.0f};  // m, only the components the shape uses; the rest are 0
    int segments = 0;      // round shapes only, else 0
    float uvScale = 0.0f;  // m per texture repeat, projected per face; 0 keeps the builder's uv

    friend bool operator==(const MeshKey&, const MeshKey&) = default;
};

struct MeshKeyHash {
    std::size_t operator()(const MeshKey& k) const noexcept;
};

// The key of what `renderer` draws, with sizes made positive and unused values zeroed so
// equal-looking renderers share a mesh.
MeshKey KeyFor(const MeshRenderer& renderer);

// The mesh of `key` in render space: mirrored in Z, counter-clockwise fronts, unit normals.
MeshData BuildRenderMesh(const MeshKey& key);

class MeshCache {
public:
    MeshCache() = default;
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    // The mesh for `key`, created on `renderer` at the first request. Allocates only then.
    MeshId Get(Renderer& renderer, const MeshKey& key);
    // Destroys every cached mesh on `renderer`.
    void Clear(Renderer& renderer);
    // Drops the ids without destroying anything (their renderer is no longer ours to call).
    void Forget() { _meshes.clear(); }

    std::size_t Size() const { return _meshes.size(); }
    int Builds() const { return _builds; }  // meshes created so far (misses)

private:
    std::unordered_map<MeshKey, MeshId, MeshKeyHash> _meshes;
    int _builds = 0;
};

}  // namespace engine
