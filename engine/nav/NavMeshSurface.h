#pragma once
// The level's navigation mesh as a scene component. It is cut from the scene's static
// geometry: every heightfield (the terrain) and every static, solid box collider (walls,
// ramps) on an active object; bodies, triggers and agents' own objects are left out.
//
// The mesh is cut on the loader's worker while the scene is built (Prepare), and checked the
// first time something needs it (an agent is placed, a destination is set, or the scene's
// first physics step): if the scene's set-up changed the geometry it is cut again then, so
// everything the set-up switched on is in it. Build() cuts it again now, e.g. after walls moved.

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/nav/NavBuildSettings.h"
#include "engine/nav/NavMesh.h"

namespace engine {

class NavGeometry;
class NavSystem;
class Scene;

class NavMeshSurface final : public Component {
public:
    static constexpr std::string_view StaticTypeName = "NavMeshSurface";
    std::string_view TypeName() const override { return StaticTypeName; }
    NavMeshSurface();
    ~NavMeshSurface() override;
    void Reflect(FieldVisitor& f) override;

    // Scene data; units and ranges in NavBuildSettings.
    NavBuildSettings settings;
    int maxAgents = 128;  // agents on the crowd at once [1, 4096]

    // Collects the geometry and builds now. False on failure (LastError() says why; the log
    // gets it too, naming this object).
    bool Build();
    // Cuts the mesh from the scene as built, before it goes live (any thread; messages go to
    // `log`). The first use keeps it when the geometry is still the same.
    // `cacheDir` as for NavMesh::BuildCached, kept for later builds while there is no system.
    bool Prepare(std::ostream& log, const std::string& cacheDir = {});
    // Built mesh, building it first if it is due; nullptr when the build failed.
    NavMesh* Mesh();
    bool IsBuilt() const { return _mesh != nullptr; }
    const std::string& LastError() const { return _error; }

protected:
    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;

private:
    friend class NavSystem;
    bool BuildFrom(NavGeometry geometry, std::ostream* log);

    std::unique_ptr<NavMesh> _mesh;
    std::optional<std::uint64_t> _prepared;  // NavInputsDigest of what Prepare cut from, until the first use
    std::string _error;
    std::string _cacheDir;
    bool _due = true;  // not built since activation
    NavSystem* _system = nullptr;
};

// Everything the surface builds on, from the live or not yet live scene.
void CollectNavGeometry(const Scene& scene, NavGeometry& out);
// A hash of what CollectNavGeometry would gather (heightfields, boxes and their poses): equal
// for the same input, without building the triangles.
std::uint64_t NavInputsDigest(const Scene& scene);

}  // namespace engine
