#pragma once
// Draws a scene: each frame, in Render(), hands the renderer the camera, the lights, every
// visible MeshRenderer and Terrain, and the live particles, converting from our left-handed
// world to the renderer's right-handed space (RenderSpace.h). Renderer resources are made
// lazily here, on the main thread, never while a scene is being built, and freed with the
// system (or when their object is destroyed). A terrain's chunks are built the first time it
// is seen, from its parameters then. Nothing is allocated per frame once everything has been
// seen and no MeshGroup changes.

#include <cstddef>
#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/ObjectId.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneSystem.h"
#include "engine/graphics/MeshCache.h"
#include "engine/graphics/MeshMerge.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameTypes.h"

namespace engine {

class Light;
class MeshGroup;
class ParticleEffect;
class Renderer;
class Scene;
class SceneCamera;
class SceneLook;
class SceneObject;
class Terrain;

// Counts of what the last Render() handed over, for tests and benchmarks.
struct RenderCounts {
    int meshes = 0;          // mesh submissions: single MeshRenderers and merged groups
    int mergedParts = 0;     // MeshRenderers drawn inside a MeshGroup's merged meshes
    int groupRebuilds = 0;   // MeshGroups merged anew this frame
    int terrainChunks = 0;   // terrain chunks submitted
    int terrainCulled = 0;   // terrain chunks outside the view, not submitted
    int pointLights = 0;
    int spotLights = 0;
    bool sun = false;        // a directional light was set
    int billboards = 0;      // particles and light glows
    float cpuMilliseconds = 0.0f;  // wall time of Render() itself on this thread
};

// The view of `lens` at world pose `cameraToWorld` (nullptr: the default view), for a drawable
// of `drawable` pixels at quality `quality` (0..4; its draw distance caps the far plane).
Camera MakeViewCamera(const SceneCamera* lens, const glm::mat4& cameraToWorld, glm::ivec2 drawable, int quality);

class RenderSystem final : public SceneSystem {
public:
    explicit RenderSystem(Scene& scene);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    void Activated() override;
    void Render() override;

    // Frame settings for the next BeginFrame: the scene's SceneLook (sky, fog, ambient) at the
    // given quality level. The app calls this before the loop's frame, since Render() runs
    // after the renderer's frame has begun.
    FrameSettings NextFrameSettings(int quality) const;
    // The same for whichever scene is live: default settings when there is none or it has no
    // render system.
    static FrameSettings FrameSettingsFor(const Scene* liveScene, int quality);

    const Camera& LastCamera() const { return _camera; }
    const RenderCounts& LastCounts() const { return _counts; }
    const MeshCache& Meshes() const { return _meshes; }
    std::size_t TerrainMeshCount() const;
    std::size_t GroupMeshCount() const;

    // Where the default view stands when the scene has no active SceneCamera (world, m).
    static constexpr glm::vec3 DefaultEye{0.0f, 12.0f, -25.0f};

private:
    struct TerrainChunk {
        Bounds bounds;  // render space, relative to the terrain object
        std::vector<MeshId> lods;
    };
    struct TerrainEntry {
        Terrain* terrain = nullptr;
        ObjectId object;
        std::vector<TerrainChunk> chunks;
    };
    struct GroupBatch {
        MeshId mesh;
        Material material;
        bool castShadows = true;
    };
    struct GroupEntry {
        const SceneObject* owner = nullptr;
        const MeshGroup* group = nullptr;  // nullptr: merged on its own (see LooseParts)
        ObjectId object;
        bool loose = false;  // merged on its own until a part moved in it; drawn part by part since
        bool built = false;
        std::uint64_t builtSignature = 0;
        int rebuildsInARow = 0;  // frames in a row with a rebuild: a part keeps moving
        bool warned = false;
        std::vector<GroupBatch> batches;
        // This frame's walk:
        std::uint64_t signature = 0;
        std::uint64_t rootVersion = 0;
        glm::mat4 world{1.0f};
        std::vector<MergePart> parts;  // world matrices until a rebuild needs them relative
    };
    struct Found {
        Terrain* terrain;
        glm::mat4 world;
    };
    struct PendingLight {
        const Light* light;
        glm::mat4 world;
    };

    void Gather(SceneObject& object, const glm::mat4& parentWorld, Renderer& r, GroupEntry* group);
    GroupEntry& GroupFor(const SceneObject& owner, const MeshGroup* g);
    void FinishGroup(GroupEntry& g, Renderer& r);
    void FreeGroup(GroupEntry& g, Renderer& r);
    void SubmitMesh(const MeshRenderer& m, const glm::mat4& world, Renderer& r);
    void AddParticles(const ParticleEffect& e, const glm::mat4& world);
    void SubmitLights(Renderer& r);
    void SubmitTerrain(Terrain& t, const glm::mat4& world, float detailDistance, Renderer& r);
    TerrainEntry& TerrainFor(Terrain& t, Renderer& r);
    TextureId PatternTexture(MeshPattern p, Renderer& r);
    void ReleaseAll(bool destroy);

    Scene& _scene;
    Renderer* _resourcesOn = nullptr;  // the renderer our meshes and textures live on
    MeshCache _meshes;
    std::vector<TerrainEntry> _terrains;
    std::vector<std::unique_ptr<GroupEntry>> _groups;  // stable addresses: groups nest
    TextureId _patterns[7]{};
    bool _patternTried[7]{};

    // Per-frame scratch, kept for its capacity.
    const SceneCamera* _lens = nullptr;
    glm::mat4 _lensWorld{1.0f};
    SceneLook* _lookSeen = nullptr;
    std::vector<PendingLight> _lights;
    std::vector<Found> _terrainsSeen;
    std::vector<glm::vec3> _alphaPositions, _addPositions;
    std::vector<float> _alphaSizes, _addSizes;
    std::vector<glm::vec4> _alphaColours, _addColours;

    Ref<SceneLook> _look;
    Camera _camera;
    RenderCounts _counts;
};

void AddRenderSystem(SceneSystemFactory& systems);

}  // namespace engine
