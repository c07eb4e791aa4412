/*
 * Cuts a scene's navigation mesh from its static colliders and decides when it has to be cut
 * again. One walk over the scene feeds both the geometry for a build and a digest of the same
 * inputs, so comparing digests tells whether an earlier mesh still fits. Prepare cuts early and
 * stores the digest; Mesh compares it at the first use in a live scene and falls through to Build
 * on a difference. Both builds go through BuildFrom, which has the nav system drop its crowd
 * before the old mesh is replaced.
 */
#include "engine/nav/NavMeshSurface.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <sstream>

#include "engine/core/CacheFile.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/scene/Reflect.h"

namespace engine {

NavMeshSurface::NavMeshSurface() = default;
NavMeshSurface::~NavMeshSurface() = default;

void NavMeshSurface::Reflect(FieldVisitor& f) {
    NavBuildSettings& s = settings;
    f.Field("agentRadius", s.agentRadius, {.unit = "m", .min = 0, .max = 10});
    f.Field("agentHeight", s.agentHeight, {.unit = "m", .min = 0.1, .max = 50});
    f.Field("maxClimb", s.maxClimb, {.unit = "m", .min = 0, .max = 10});
    f.Field("maxSlope", s.maxSlope, {.unit = "degrees", .min = 0, .max = 89});
    f.Field("cellSize", s.cellSize, {.unit = "m", .min = 0.05, .max = 4});
    f.Field("cellHeight", s.cellHeight, {.unit = "m", .min = 0.02, .max = 2});
    f.Field("tileSize", s.tileSize, {.unit = "voxels", .min = 16, .max = 512});
    f.Field("minRegionArea", s.minRegionArea, {.unit = "m²", .min = 0});
    f.Field("mergeRegionArea", s.mergeRegionArea, {.unit = "m²", .min = 0});
    f.Field("maxEdgeLength", s.maxEdgeLength, {.unit = "m", .min = 0});
    f.Field("maxEdgeError", s.maxEdgeError, {.unit = "voxels", .min = 0.1, .max = 3});
    f.Field("detailSampleDistance", s.detailSampleDistance, {.unit = "m", .min = 0});
    f.Field("detailMaxError", s.detailMaxError, {.unit = "m", .min = 0});
    // Not part of NavMesh::CacheKey: another thread count still finds the same cached file.
    f.Field("buildThreads", s.threads, {.min = 0, .max = 64});
    f.Field("maxAgents", maxAgents, {.min = 1, .max = 4096});
}

namespace {

// Every heightfield (posed like its collider: position and rotation, no scale) and every
// static, solid box the mesh is cut from, in scene order.
template <class OnField, class OnBox>
void EachNavInput(const Scene& scene, OnField&& onField, OnBox&& onBox) {
    std::vector<HeightfieldProvider*> fields;
    scene.FindAll(fields);
    for (HeightfieldProvider* field : fields) {
        // The provider interface gives heights but no pose, so the cast reaches the component that
        // has one.
        const auto* component = dynamic_cast<const Component*>(field);
        if (!component || component->Object().IsDestroyed()) continue;
        const Transform& t = component->GetTransform();
        onField(field->Heights(), t.Position(), t.Rotation());
    }
    std::vector<BoxCollider*> boxes;
    scene.FindAll(boxes);
    for (BoxCollider* box : boxes) {
        const SceneObject& o = box->Object();
        // Boxes that move with a body or an agent would leave their shape in the mesh at the place
        // they stood during the cut.
        if (box->isTrigger || o.IsDestroyed() || o.GetComponentInParent<RigidBody>() || o.GetComponentInParent<NavAgent>())
            continue;
        const Transform& t = o.GetTransform();
        // abs keeps the half extents positive under a mirrored scale: size 4 at scale -2 gives 4 *
        // 2 * 0.5 = 4.
        onBox(t.TransformPoint(box->center), t.Rotation(), box->size * glm::abs(t.LossyScale()) * 0.5f);
    }
}

}  // namespace

void CollectNavGeometry(const Scene& scene, NavGeometry& out) {
    EachNavInput(
        scene, [&](const HeightfieldShape& f, const glm::vec3& p, const glm::quat& r) { out.AddHeightfield(f, p, r); },
        [&](const glm::vec3& c, const glm::quat& r, const glm::vec3& h) { out.AddBox(c, r, h); });
}

std::uint64_t NavInputsDigest(const Scene& scene) {
    cachefile::Hash h;
    EachNavInput(
        scene,
        [&](const HeightfieldShape& f, const glm::vec3& p, const glm::quat& r) {
            h.Value(f.columns);
            h.Value(f.rows);
            h.Value(f.cellSize);
            // The count goes in ahead of the samples, so that where one field ends is part of the
            // hash too.
            h.Value(f.heights.size());
            h.Bytes(f.heights.data(), f.heights.size() * sizeof(float));
            h.Value(p);
            h.Value(r);
        },
        [&](const glm::vec3& c, const glm::quat& r, const glm::vec3& half) {
            h.Value(c);
            h.Value(r);
            h.Value(half);
        });
    return h.h;
}

namespace {

// The static collider farthest from the origin, or with a position that is not a number: the
// one to look at when the layout is too large to cut into tiles.
const SceneObject* FarthestCollider(const Scene& scene) {
    const SceneObject* farthest = nullptr;
    // Below any real distance, so a lone collider at the origin (distance 0) is still picked.
    float farthestDistance = -1.0f;
    auto consider = [&](const SceneObject& o) {
        const glm::vec3 p = o.GetTransform().Position();
        // Distance is the largest single axis, not the straight line: (3, -40, 10) counts as 40.
        const float d = std::max({std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
        if (std::isnan(d) || d > farthestDistance) {
            farthest = &o;
            farthestDistance = std::isnan(d) ? std::numeric_limits<float>::infinity() : d;
        }
    };
    std::vector<HeightfieldProvider*> fields;
    scene.FindAll(fields);
    for (HeightfieldProvider* field : fields)
        if (const auto* component = dynamic_cast<const Component*>(field)) consider(component->Object());
    std::vector<BoxCollider*> boxes;
    scene.FindAll(boxes);
    for (BoxCollider* box : boxes) consider(box->Object());
    return farthest;
}

}  // namespace

bool NavMeshSurface::BuildFrom(NavGeometry geometry, std::ostream* log) {
    // The new mesh is built while the old one and its crowd still stand. Without a system, as
    // during Prepare, the directory Prepare stored is used.
    NavBuild built = NavMesh::BuildCached(geometry, settings, _system ? _system->CacheDir() : _cacheDir);
    // The crowd goes before the mesh it walks on.
    if (_system) _system->MeshChanged(*this);
    _mesh = std::move(built.mesh);
    _error = std::move(built.error);
    if (!_mesh) {
        if (const SceneObject* far = built.tooLarge ? FarthestCollider(GetScene()) : nullptr) {
            const glm::vec3 p = far->GetTransform().Position();
            std::ostringstream where;
            where << "; the farthest collider is \"" << far->Path() << "\" at (" << p.x << ", " << p.y << ", " << p.z << ")";
            _error += where.str();
        }
        if (log)
            *log << "scene " << GetScene().Name() << ": " << Object().Path() << ": NavMeshSurface: " << _error
                 << "; the scene runs without navigation\n";
    }
    return _mesh != nullptr;
}

bool NavMeshSurface::Build() {
    // Cleared before the outcome is known: after a failed build Mesh() returns null without trying
    // again at each call, until Build() is called.
    _due = false;
    _prepared.reset();
    NavGeometry geometry;
    CollectNavGeometry(GetScene(), geometry);
    return BuildFrom(std::move(geometry), GetApp().log);
}

bool NavMeshSurface::Prepare(std::ostream& log, const std::string& cacheDir) {
    _cacheDir = cacheDir;
    NavGeometry geometry;
    CollectNavGeometry(GetScene(), geometry);
    const bool ok = BuildFrom(std::move(geometry), &log);
    // Stored after a failure as well, so unchanged geometry is not cut a second time at the first
    // use. _due stays set, which is what makes Mesh() do the comparison.
    _prepared = NavInputsDigest(GetScene());
    return ok;
}

NavMesh* NavMeshSurface::Mesh() {
    if (!_due) return _mesh.get();
    // _due and the digest are left alone here, so the comparison still takes place once the scene
    // is live.
    if (_prepared && !GetScene().IsLive()) return _mesh.get();  // checked once the set-up has run
    if (_prepared) {
        // A digest of what the mesh is cut from, not the triangles: cut again only if the
        // set-up moved something, and without building the whole geometry to find out.
        const bool same = NavInputsDigest(GetScene()) == *_prepared;
        // The digest serves one comparison; on a mismatch control falls through to Build() below.
        _prepared.reset();
        if (same) {
            _due = false;
            return _mesh.get();
        }
    }
    Build();
    return _mesh.get();
}

void NavMeshSurface::OnActivated() {
    // May be null; builds then skip the crowd notice and use _cacheDir.
    _system = GetScene().GetSystem<NavSystem>();
    if (_system) _system->Add(*this);
}

void NavMeshSurface::OnDeactivated() {
    // If this surface leads, the system drops the crowd and passes the lead to the next one. The
    // mesh itself is kept, so a later activation can use it again.
    if (_system) _system->Remove(*this);
    _system = nullptr;
}

// Harmless after an earlier deactivation, since _system is null by then.
void NavMeshSurface::OnDestroyed() { OnDeactivated(); }

}  // namespace engine
