/*
 * Reduces a renderer's shape settings to a key, builds the mesh for that key and keeps its id for
 * later requests. KeyFor cleans the values first, so hashing, comparing and building can rely on
 * them. Ids belong to the renderer that made them, so one cache must stay with one renderer until
 * Clear or Forget.
 */
#include "engine/graphics/MeshCache.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/graphics/RenderSpace.h"
#include "engine/render/MeshBuilders.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

constexpr float MinSize = 0.001f;  // m; a zero extent would make degenerate normals

float Positive(float v) { return std::max(std::abs(v), MinSize); }

// Texture coordinates by projecting each vertex along the axis its normal is nearest to, in
// metres / scale, centred on the mesh origin. Done in our frame, before mirroring, so
// patterns read the right way round in the world.
void ProjectUv(MeshData& mesh, float scale) {
    // With scale 4, a vertex 2 m along x from the origin gets u = 2 / 4 + 0.5 = 1. The scale must
    // be above 0, which KeyFor ensures.
    for (Vertex& v : mesh.vertices) {
        const glm::vec3 n = glm::abs(v.normal);
        const glm::vec3 p = v.position / scale;
        if (n.y >= n.x && n.y >= n.z) v.uv = {p.x + 0.5f, 0.5f - p.z};
        else if (n.x >= n.z) v.uv = {(v.normal.x > 0 ? -p.z : p.z) + 0.5f, 0.5f - p.y};
        else v.uv = {(v.normal.z > 0 ? p.x : -p.x) + 0.5f, 0.5f - p.y};
    }
}

}  // namespace

std::size_t MeshKeyHash::operator()(const MeshKey& k) const noexcept {
    std::size_t h = static_cast<std::size_t>(k.shape) * 0x9E3779B97F4A7C15ull;
    auto mix = [&h](std::uint32_t v) { h ^= v + 0x9E3779B9u + (h << 6) + (h >> 2); };
    // Hashing float bits agrees with == only while no -0.0 gets in, since it equals 0.0 but has
    // other bits. KeyFor yields none.
    mix(std::bit_cast<std::uint32_t>(k.size.x));
    mix(std::bit_cast<std::uint32_t>(k.size.y));
    mix(std::bit_cast<std::uint32_t>(k.size.z));
    mix(static_cast<std::uint32_t>(k.segments));
    mix(std::bit_cast<std::uint32_t>(k.uvScale));
    return h;
}

MeshKey KeyFor(const MeshRenderer& r) {
    MeshKey k;
    k.shape = r.shape;
    const glm::vec3 s(Positive(r.size.x), Positive(r.size.y), Positive(r.size.z));
    // Code can set the field past its described range; 64 and 200 segments end up sharing one
    // mesh.
    const int segments = std::clamp(r.segments, 6, 64);
    switch (r.shape) {
        case MeshShape::Box: k.size = s; break;
        case MeshShape::Cylinder: k.size = {s.x, s.y, 0.0f}; k.segments = segments; break;
        case MeshShape::Sphere: k.size = {s.x, 0.0f, 0.0f}; k.segments = segments; break;
        // A capsule is at least as long as it is wide: x 1 and y 0.5 are keyed as 1 and 1.
        case MeshShape::Capsule: k.size = {s.x, std::max(s.y, s.x), 0.0f}; k.segments = segments; break;
        case MeshShape::Plane: k.size = {s.x, 0.0f, s.z}; break;
    }
    // Without a pattern the scale stays 0, so differing patternScale values do not split the
    // cache.
    if (r.pattern != MeshPattern::None) k.uvScale = std::max(r.patternScale, 0.01f);
    return k;
}

MeshData BuildRenderMesh(const MeshKey& k) {
    MeshData mesh;
    switch (k.shape) {
        case MeshShape::Box: mesh = BuildBox(k.size); break;
        case MeshShape::Cylinder: mesh = BuildCylinder(k.size.x * 0.5f, k.size.y, k.segments); break;
        // The last count follows the segments: 20 gives 10, while 6 gives 3 and is raised to 4.
        case MeshShape::Sphere: mesh = BuildSphere(k.size.x * 0.5f, k.segments, std::max(4, k.segments / 2)); break;
        case MeshShape::Capsule:
            mesh = BuildCapsule(k.size.x * 0.5f, k.size.y, k.segments, std::max(2, k.segments / 4));
            break;
        case MeshShape::Plane: mesh = BuildPlane(k.size.x, k.size.z, 1); break;
    }
    if (k.uvScale > 0.0f) ProjectUv(mesh, k.uvScale);
    MirrorMeshZ(mesh);
    return mesh;
}

MeshId MeshCache::Get(Renderer& renderer, const MeshKey& key) {
    if (auto it = _meshes.find(key); it != _meshes.end()) return it->second;
    const MeshId id = renderer.CreateMesh(BuildRenderMesh(key));
    ++_builds;
    _meshes.emplace(key, id);  // a failed build is remembered too, so it is not retried every frame
    return id;
}

void MeshCache::Clear(Renderer& renderer) {
    for (const auto& [key, id] : _meshes)
        if (id) renderer.DestroyMesh(id);
    // Failed builds were skipped above, having nothing to destroy. The build count is not reset.
    _meshes.clear();
}

}  // namespace engine
