/*
 * Walks the active objects once per frame and hands their meshes, lights, terrain and particles to
 * the renderer, mirrored into render space. Gather submits meshes during the walk, merged where it
 * can, and sets aside lights, terrains, particles, the camera and the look; Render then sets the
 * camera and works through those lists. Merged groups, terrain chunks and pattern textures are
 * kept between frames as ids that mean something just to the renderer in _resourcesOn, so
 * ReleaseAll has to run before another one is used.
 */
#include "engine/graphics/RenderSystem.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cmath>
#include <ostream>
#include <typeinfo>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/App.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MeshGroup.h"
#include "engine/graphics/ParticleEffect.h"
#include "engine/graphics/PatternImages.h"
#include "engine/graphics/RenderSpace.h"
#include "engine/graphics/SceneCamera.h"
#include "engine/graphics/SceneLook.h"
#include "engine/graphics/TerrainMeshes.h"
#include "engine/platform/Platform.h"
#include "engine/render/Frustum.h"
#include "engine/render/Quality.h"
#include "engine/render/Renderer.h"
#include "engine/terrain/Terrain.h"

namespace engine {
namespace {

// Must equal the number of MeshPattern values, None included: PatternTexture returns no texture
// for an index at or past it.
constexpr int PatternCount = 7;
constexpr float TerrainTextureScale = 6.0f;  // m per repeat of the ground grain on terrain
// m per side of the cells a spread-out MeshGroup is merged in: near the size of a terrain
// chunk's view, so what is behind the camera or past the draw distance costs nothing.
constexpr float GroupCellSize = 40.0f;

// How many frames in a row a part may move in an object merged on its own before it is
// drawn part by part again.
constexpr int LooseRebuildLimit = 3;

// An object with no group whose children are all bare parts (one opaque MeshRenderer each,
// nothing below): a pickup's model, a prop's pieces. Such parts hardly ever move against
// their parent, so they are merged like a MeshGroup's without one being written.
bool MergesOnItsOwn(const SceneObject& object) {
    // Switched-off children are tested too, so toggling a child does not change the answer. A
    // single child is left alone, as merging it would save nothing. The object's own opaque mesh,
    // if it has one, joins the merge as well.
    const auto& children = object.Children();
    if (children.size() < 2) return false;
    for (const SceneObject* child : children) {
        if (!child->Children().empty() || child->Components().size() != 1) return false;
        const Component& c = *child->Components().front();
        if (typeid(c) != typeid(MeshRenderer) || !CanMerge(static_cast<const MeshRenderer&>(c))) return false;
    }
    return true;
}

// Column `axis` of the matrix without its scale, so 2 gives the object's forward. A scale near
// zero leaves no direction, and the plain unit axis is returned.
glm::vec3 AxisOf(const glm::mat4& world, int axis) {
    const glm::vec3 a(world[axis]);
    const float len = glm::length(a);
    return len > 1e-8f ? a / len : glm::vec3(axis == 0, axis == 1, axis == 2);
}

}  // namespace

// `lens` may be null: the view then goes from the default eye towards the origin. The field of
// view and near plane are clamped so that odd scene data still gives a usable projection.
Camera MakeViewCamera(const SceneCamera* lens, const glm::mat4& cameraToWorld, glm::ivec2 drawable, int quality) {
    Camera cam;
    if (lens) {
        cam = MirroredLookAlong(glm::vec3(cameraToWorld[3]), AxisOf(cameraToWorld, 2), AxisOf(cameraToWorld, 1));
        cam.fovYDegrees = std::clamp(lens->fieldOfView, 1.0f, 179.0f);
        cam.nearPlane = std::max(lens->nearPlane, 0.001f);
        cam.farPlane = lens->farPlane;
    } else {
        const glm::vec3 eye = RenderSystem::DefaultEye;
        cam = MirroredLookAlong(eye, -eye, {0, 1, 0});
    }
    cam.farPlane = std::min(cam.farPlane, QualityPresetFor(quality).drawDistance);
    // Comes after the quality limit so that the far plane ends up beyond the near one whatever the
    // preset: near 0.5 with far 0.6 gives far 1.0.
    cam.farPlane = std::max(cam.farPlane, cam.nearPlane * 2.0f);
    // A drawable with a zero side would divide by zero or give a flat picture, hence the fixed
    // ratio.
    cam.aspect = drawable.x > 0 && drawable.y > 0 ? static_cast<float>(drawable.x) / static_cast<float>(drawable.y)
                                                  : 16.0f / 9.0f;
    return cam;
}

RenderSystem::RenderSystem(Scene& scene) : _scene(scene) {}

RenderSystem::~RenderSystem() { ReleaseAll(true); }

// With `destroy` the renderer in _resourcesOn must still be alive, as each id is handed back to
// it. Both ways leave the caches empty and _resourcesOn null, so a second call does nothing and
// the next Render builds afresh.
void RenderSystem::ReleaseAll(bool destroy) {
    Renderer* r = _resourcesOn;
    if (!r) return;
    if (!destroy) {
        // The ids belong to a renderer that may be gone: forget them, touch nothing.
        _meshes.Forget();
        _terrains.clear();
        _groups.clear();
        for (TextureId& t : _patterns) t = {};
        for (bool& tried : _patternTried) tried = false;
        _resourcesOn = nullptr;
        return;
    }
    _meshes.Clear(*r);
    for (TerrainEntry& e : _terrains)
        for (TerrainChunk& c : e.chunks)
            for (MeshId id : c.lods)
                if (id) r->DestroyMesh(id);
    _terrains.clear();
    for (auto& g : _groups) FreeGroup(*g, *r);
    _groups.clear();
    for (TextureId& t : _patterns) {
        if (t) r->DestroyTexture(t);
        t = {};
    }
    // Without this reset PatternTexture would take the cleared ids for finished attempts and go on
    // returning no texture.
    for (bool& tried : _patternTried) tried = false;
    _resourcesOn = nullptr;
}

// Finds a look before the first walk, so that frame settings asked for ahead of Render can already
// use it.
void RenderSystem::Activated() {
    std::vector<SceneLook*> looks;
    _scene.FindAll(looks, false);
    _look.Reset(looks.empty() ? nullptr : looks.front());
}

FrameSettings RenderSystem::NextFrameSettings(int quality) const {
    FrameSettings s;
    s.qualityLevel = std::clamp(quality, MinQualityLevel, MaxQualityLevel);
    // _look keeps its last value when a walk meets no look, so whether its object is active is
    // checked again here.
    if (const SceneLook* look = _look.Get(); look && look->Object().ActiveInHierarchy()) look->Apply(s);
    return s;
}

// For callers that may have no scene, or one without a render system; they get default settings at
// the clamped quality.
FrameSettings RenderSystem::FrameSettingsFor(const Scene* liveScene, int quality) {
    if (const RenderSystem* rs = liveScene ? liveScene->GetSystem<RenderSystem>() : nullptr)
        return rs->NextFrameSettings(quality);
    FrameSettings s;
    s.qualityLevel = std::clamp(quality, MinQualityLevel, MaxQualityLevel);
    return s;
}

std::size_t RenderSystem::GroupMeshCount() const {
    std::size_t n = 0;
    for (const auto& g : _groups) n += g->batches.size();
    return n;
}

std::size_t RenderSystem::TerrainMeshCount() const {
    std::size_t n = 0;
    for (const TerrainEntry& e : _terrains)
        for (const TerrainChunk& c : e.chunks) n += c.lods.size();
    return n;
}

void RenderSystem::Render() {
    App& app = _scene.GetApp();
    Renderer* r = app.renderer;
    if (!r || !r->WantsScene()) return;
    const auto started = std::chrono::steady_clock::now();
    // Must come before the walk, which would otherwise submit cached ids to the wrong renderer.
    if (_resourcesOn && _resourcesOn != r) ReleaseAll(false);  // ids of another renderer mean nothing here
    _resourcesOn = r;

    _counts = {};
    _lens = nullptr;
    _lookSeen = nullptr;
    _lensWorld = glm::mat4(1.0f);
    _lights.clear();
    _terrainsSeen.clear();
    _alphaPositions.clear();
    _alphaSizes.clear();
    _alphaColours.clear();
    _addPositions.clear();
    _addSizes.clear();
    _addColours.clear();

    // One walk over the active objects does all: world matrices are built on the way down.
    const glm::mat4 identity(1.0f);
    for (SceneObject* root : _scene.Roots()) Gather(*root, identity, *r, nullptr);
    // The first active look of the walk takes over, so switching looks in a running scene shows in
    // the next settings asked for.
    if (_lookSeen && _lookSeen != _look.Get()) _look.Reset(_lookSeen);

    const int quality = app.platform ? app.platform->QualityLevel() : FrameSettings{}.qualityLevel;
    // The lens is known once the walk is over. SubmitTerrain culls and picks detail with _camera,
    // which is why terrains wait in a list until now.
    _camera = MakeViewCamera(_lens, _lensWorld, r->DrawableSize(), quality);
    r->SetCamera(_camera);

    // Has to run before the additive billboards go out, because lamp glows are appended to the
    // same lists.
    SubmitLights(*r);
    const float terrainDetail = QualityPresetFor(quality).terrainDetailDistance;
    for (const Found& f : _terrainsSeen) SubmitTerrain(*f.terrain, f.world, terrainDetail, *r);

    if (!_alphaPositions.empty())
        r->SubmitBillboards({_alphaPositions, _alphaSizes, _alphaColours, BillboardBlend::Alpha, {}});
    if (!_addPositions.empty())
        r->SubmitBillboards({_addPositions, _addSizes, _addColours, BillboardBlend::Additive, {}});
    _counts.billboards = static_cast<int>(_alphaPositions.size() + _addPositions.size());

    // Groups and terrains whose objects are gone give their meshes back.
    std::erase_if(_groups, [&](const std::unique_ptr<GroupEntry>& g) {
        if (_scene.IsAlive(g->object)) return false;
        FreeGroup(*g, *r);
        return true;
    });
    for (auto it = _terrains.begin(); it != _terrains.end();) {
        if (_scene.IsAlive(it->object)) {
            ++it;
            continue;
        }
        for (TerrainChunk& c : it->chunks)
            for (MeshId id : c.lods)
                if (id) r->DestroyMesh(id);
        it = _terrains.erase(it);
    }
    _counts.cpuMilliseconds =
        std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - started).count();
}

namespace {

// Folds `v` into the running hash. The result depends on the order of the calls, so Gather must
// mix the fields in the same order each frame.
void Mix(std::uint64_t& h, std::uint64_t v) { h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2); }
// Hashes the bit pattern, so the smallest change of a value counts. 0.0 and -0.0 differ as well,
// which costs at most a needless rebuild.
void Mix(std::uint64_t& h, float v) { Mix(h, static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(v))); }
void Mix(std::uint64_t& h, const glm::vec3& v) {
    Mix(h, v.x);
    Mix(h, v.y);
    Mix(h, v.z);
}

}  // namespace

// Visits the object and then its subtree, with `group` the entry that collects parts above it, or
// null. An inactive object ends the walk for everything below it, so its parts drop out of the
// signature and their group is merged anew. Parts go to the nearest group: a MeshGroup inside
// another opens its own entry, while automatic merging starts just where no group is open.
void RenderSystem::Gather(SceneObject& object, const glm::mat4& parentWorld, Renderer& r, GroupEntry* group) {
    if (!object.ActiveSelf()) return;
    const glm::mat4 world = parentWorld * object.GetTransform().LocalMatrix();
    GroupEntry* inGroup = group;
    const MeshGroup* g = nullptr;
    for (const auto& owned : object.Components())
        if (typeid(*owned) == typeid(MeshGroup)) {
            g = static_cast<const MeshGroup*>(owned.get());
            break;
        }
    GroupEntry* own = nullptr;
    if (g) {
        own = &GroupFor(object, g);
    } else if (!group && MergesOnItsOwn(object)) {
        own = &GroupFor(object, nullptr);
        // A loose entry is kept, without meshes, so that the object is remembered as one to draw
        // part by part.
        if (own->loose) {
            if (own->built) FreeGroup(*own, r);
            own = nullptr;
        }
    }
    // Parts and signature start over each frame and are filled in by the walk below. They are then
    // compared with what the meshes were built from.
    if (own) {
        inGroup = own;
        inGroup->parts.clear();
        inGroup->signature = 0x51ED;
        inGroup->rootVersion = object.GetTransform().Version();
        inGroup->world = world;
    }
    for (const auto& owned : object.Components()) {
        Component& c = *owned;
        const std::type_info& type = typeid(c);
        if (type == typeid(MeshRenderer)) {
            const auto& m = static_cast<const MeshRenderer&>(c);
            if (inGroup && CanMerge(m)) {
                // toGroup holds the part's world matrix for now; FinishGroup makes it relative to
                // the group if it has to merge.
                inGroup->parts.push_back({&m, world});
                // What would change the merged meshes: membership, pose within the group, looks.
                std::uint64_t& h = inGroup->signature;
                Mix(h, static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&m)));
                // Taking the difference ignores motion shared with the group: versions 12 and 10
                // give 2, and so do 13 and 11 after both advance by one.
                Mix(h, object.GetTransform().Version() - inGroup->rootVersion);
                // Each value has its own bits, so none can pass for another: a Cylinder (1) with
                // Checker (2), lit and casting shadows, gives 0x100000201.
                Mix(h, static_cast<std::uint64_t>(m.shape) << 32 | static_cast<std::uint64_t>(m.pattern) << 8 |
                           static_cast<std::uint64_t>(m.unlit) << 1 | static_cast<std::uint64_t>(m.castShadows));
                Mix(h, m.size);
                Mix(h, m.offset);
                // Alpha is left out because the merge bakes in 1; a part that turns translucent
                // fails CanMerge and leaves the signature altogether.
                Mix(h, glm::vec3(m.color));
                Mix(h, m.emissive);
                Mix(h, m.patternScale);
                Mix(h, static_cast<std::uint64_t>(m.segments));
            } else {
                SubmitMesh(m, world, r);
            }
        } else if (type == typeid(Light)) {
            _lights.push_back({static_cast<const Light*>(&c), world});
        } else if (type == typeid(ParticleEffect)) {
            AddParticles(static_cast<const ParticleEffect&>(c), world);
        } else if (type == typeid(Terrain)) {
            _terrainsSeen.push_back({static_cast<Terrain*>(&c), world});
        } else if (type == typeid(SceneCamera)) {
            // The first active camera in walk order wins; later ones are ignored.
            if (!_lens) {
                _lens = static_cast<const SceneCamera*>(&c);
                _lensWorld = world;
            }
        } else if (type == typeid(SceneLook)) {
            if (!_lookSeen) _lookSeen = static_cast<SceneLook*>(&c);
        }
    }
    for (SceneObject* child : object.Children()) Gather(*child, world, r, inGroup);
    // True just for the object that opened the entry, and after its children, so the whole subtree
    // has been collected by now.
    if (inGroup != group) FinishGroup(*inGroup, r);
}

// Matches the id as well as the addresses, since a new object may be given the memory of a
// destroyed one. Entries are held by pointer because Gather keeps references to them while nested
// groups add more.
RenderSystem::GroupEntry& RenderSystem::GroupFor(const SceneObject& owner, const MeshGroup* g) {
    const ObjectId id = owner.Id();
    for (auto& e : _groups)
        if (e->owner == &owner && e->group == g && e->object == id) return *e;
    auto& e = _groups.emplace_back(std::make_unique<GroupEntry>());
    e->owner = &owner;
    e->group = g;
    e->object = id;
    return *e;
}

// Merges again if the signature differs from the built one, then submits the group's meshes at its
// present pose. A group that just moves as a whole skips the first part.
void RenderSystem::FinishGroup(GroupEntry& g, Renderer& r) {
    if (!g.built || g.signature != g.builtSignature) {
        FreeGroup(g, r);
        const glm::mat4 toGroup = glm::inverse(g.world);
        // Inverse group world times part world: for unrotated, unscaled objects, a group at x = 10
        // and a part at x = 12 give an offset of 2.
        for (MergePart& p : g.parts) p.toGroup = toGroup * p.toGroup;
        for (MergedMesh& m : MergeMeshes(g.parts, GroupCellSize)) {
            GroupBatch b;
            b.mesh = r.CreateMesh(m.mesh);
            b.material.emissive = m.look.emissive;
            b.material.unlit = m.look.unlit;
            if (m.look.pattern != MeshPattern::None) b.material.texture = PatternTexture(m.look.pattern, r);
            b.castShadows = m.look.castShadows;
            // A mesh the renderer did not create is left out, so FreeGroup and the loop below meet
            // valid ids alone.
            if (b.mesh) g.batches.push_back(b);
        }
        g.built = true;
        g.builtSignature = g.signature;
        ++_counts.groupRebuilds;
        ++g.rebuildsInARow;
        // The first build counts too, so changes in the two frames after it make three. This frame
        // still draws merged; from the next one Gather sends the parts singly.
        if (!g.group && g.rebuildsInARow >= LooseRebuildLimit) g.loose = true;
        // A written MeshGroup is kept merged whatever it costs, and the log tells of it once, at
        // the thirtieth rebuild in a row.
        if (g.group && g.rebuildsInARow == 30 && !g.warned && _scene.GetApp().log) {
            g.warned = true;
            *_scene.GetApp().log << "render: MeshGroup on \"" << g.owner->Path()
                                 << "\" is merged anew every frame because a part in it moves or changes; "
                                    "take moving parts out of the group\n";
        }
    } else {
        // One frame without a change ends the run, so occasional changes do not add up to a loose
        // group.
        g.rebuildsInARow = 0;
    }
    // The merged vertices are mirrored already, so the group's matrix is mirrored on both sides to
    // fit them.
    const glm::mat4 model = MirrorZ(g.world);
    for (const GroupBatch& b : g.batches) {
        r.Submit(b.mesh, b.material, model, b.castShadows);
        ++_counts.meshes;
    }
    _counts.mergedParts += static_cast<int>(g.parts.size());
}

// Clearing `built` makes FinishGroup merge again even if the signature is unchanged. The counters
// and the loose mark are left as they are.
void RenderSystem::FreeGroup(GroupEntry& g, Renderer& r) {
    for (const GroupBatch& b : g.batches) r.DestroyMesh(b.mesh);
    g.batches.clear();
    g.built = false;
}

void RenderSystem::SubmitMesh(const MeshRenderer& m, const glm::mat4& world, Renderer& r) {
    const MeshId mesh = _meshes.Get(r, KeyFor(m));
    if (!mesh) return;
    Material material;
    material.colour = m.color;
    material.emissive = m.emissive;
    material.unlit = m.unlit;
    if (m.pattern != MeshPattern::None) material.texture = PatternTexture(m.pattern, r);
    // Translating after the world matrix puts the offset in the object's own frame: at scale 2, an
    // offset of 1 moves the mesh 2 m.
    const glm::mat4 model = m.offset == glm::vec3(0.0f) ? world : glm::translate(world, m.offset);
    r.Submit(mesh, material, MirrorZ(model), m.castShadows);
    ++_counts.meshes;
}

// Appends to three parallel lists that must grow together, as entry i of each describes the same
// billboard. Additive and alpha particles are kept apart because each blend goes out as one
// submission.
void RenderSystem::AddParticles(const ParticleEffect& e, const glm::mat4& world) {
    const auto& particles = e.Particles();
    if (particles.empty()) return;
    auto& positions = e.additive ? _addPositions : _alphaPositions;
    auto& sizes = e.additive ? _addSizes : _alphaSizes;
    auto& colours = e.additive ? _addColours : _alphaColours;
    for (const ParticleEffect::Particle& p : particles) {
        const float age01 = p.life > 0.0f ? p.age / p.life : 1.0f;
        // Local particles follow the emitter's current pose; world ones already have their final
        // position.
        const glm::vec3 at = e.worldSpace ? p.position : glm::vec3(world * glm::vec4(p.position, 1.0f));
        positions.push_back(MirrorZ(at));
        sizes.push_back(e.SizeAt(age01));
        colours.push_back(e.ColourAt(age01));
    }
}

void RenderSystem::SubmitLights(Renderer& r) {
    for (const PendingLight& pl : _lights) {
        const Light& l = *pl.light;
        const glm::vec3 position(pl.world[3]);
        const glm::vec3 forward = AxisOf(pl.world, 2);
        switch (l.type) {
            case LightType::Directional:
                // Leaves the switch, not the loop; the glow below skips directional lights anyway.
                if (_counts.sun) break;  // the first one is the sun; more would fight over shadows
                r.SetDirectionalLight({MirrorZ(forward), l.color, l.intensity, l.shadows});
                _counts.sun = true;
                break;
            case LightType::Point:
                r.AddPointLight({MirrorZ(position), l.color, l.intensity, l.range});
                ++_counts.pointLights;
                break;
            case LightType::Spot:
                r.AddSpotLight({MirrorZ(position), MirrorZ(forward), l.color, l.intensity, l.range, l.spotAngle});
                ++_counts.spotLights;
                break;
        }
        if (l.glowSize > 0.0f && l.type != LightType::Directional && l.intensity > 0.0f) {
            // A lamp's glow: brightness and size follow intensity, so a brake light going
            // from 2 to 5 reads as clearly brighter on the car itself.
            const float k = std::min(l.intensity / 5.0f, 1.6f);
            // Intensity 2 gives k = 0.4, so 0.73 of the glow size and 0.55 of the colour; 5 gives
            // the full values. From 8 on, k stays at 1.6, for 1.27 and 1.45.
            _addPositions.push_back(MirrorZ(position));
            _addSizes.push_back(l.glowSize * (0.55f + 0.45f * k));
            _addColours.push_back(glm::vec4(l.color * (0.25f + 0.75f * k), 1.0f));
        }
    }
}

// Builds the chunk meshes the first time a terrain is seen and returns the same entry from then
// on. A terrain without chunks gets an entry too, so it is not built again each frame.
RenderSystem::TerrainEntry& RenderSystem::TerrainFor(Terrain& t, Renderer& r) {
    const ObjectId id = t.Object().Id();
    for (TerrainEntry& e : _terrains)
        if (e.terrain == &t && e.object == id) return e;
    TerrainEntry& e = _terrains.emplace_back();
    e.terrain = &t;
    e.object = id;
    TerrainMeshOptions options;
    options.uvPerMetre = 1.0f / TerrainTextureScale;
    for (HeightfieldChunk& c : BuildTerrainChunks(t, options)) {
        TerrainChunk& chunk = e.chunks.emplace_back();
        chunk.bounds = c.bounds;
        // The full mesh goes first and the coarser ones after it, because the level chosen in
        // SubmitTerrain is used as an index into this list.
        chunk.lods.push_back(r.CreateMesh(c.mesh));
        for (const MeshData& m : c.coarser) chunk.lods.push_back(r.CreateMesh(m));
    }
    return e;
}

void RenderSystem::SubmitTerrain(Terrain& t, const glm::mat4& world, float detailDistance, Renderer& r) {
    TerrainEntry& e = TerrainFor(t, r);
    if (e.chunks.empty()) return;
    const glm::mat4 model = MirrorZ(world);
    const Frustum frustum(_camera.ViewProjection());
    const glm::vec3 eye = _camera.Position();
    Material material;
    material.texture = PatternTexture(MeshPattern::Grain, r);
    for (const TerrainChunk& c : e.chunks) {
        // The model matrix is mirrored, which puts the box in render space, where the camera's
        // frustum and eye are too.
        const Bounds box = c.bounds.Transformed(model);
        if (!frustum.Intersects(box)) {
            ++_counts.terrainCulled;
            continue;
        }
        const int levels = static_cast<int>(c.lods.size());
        const MeshId mesh = c.lods[static_cast<std::size_t>(ChooseHeightfieldLod(box, eye, detailDistance, levels))];
        if (!mesh) continue;
        r.Submit(mesh, material, model, true);
        ++_counts.terrainChunks;
    }
}

// Makes each pattern's texture on first use and shares it among single meshes, merged groups and
// terrain. None, at index 0, has no texture.
TextureId RenderSystem::PatternTexture(MeshPattern p, Renderer& r) {
    const auto i = static_cast<std::size_t>(p);
    if (i == 0 || i >= PatternCount) return {};
    if (!_patternTried[i]) {
        // Marked before the attempt, so a texture that could not be created is not drawn and
        // uploaded again for every mesh in every frame.
        _patternTried[i] = true;
        const std::vector<std::uint8_t> image = MakePatternImage(p, PatternImageSize);
        _patterns[i] = r.CreateTexture(image, PatternImageSize, PatternImageSize, TextureFilter::Linear, TextureWrap::Repeat);
    }
    return _patterns[i];
}

void AddRenderSystem(SceneSystemFactory& systems) {
    systems.Add([](Scene& scene) { return std::make_unique<RenderSystem>(scene); });
}

}  // namespace engine
