#pragma once
// The scene's navigation: its mesh (from the first active NavMeshSurface) and the crowd that
// moves every NavAgent on it.
//
// The crowd steps with the physics, once per fixed step after the physics system: agents
// with bodies need their velocities set per step, a paused game (no steps) stands still, and
// game code that reads an agent's velocity in its FixedStep sees this step's value.

#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/SceneSystem.h"

namespace engine {

class ComponentRegistry;
class NavAgent;
class NavMesh;
class NavMeshSurface;
class Scene;

class NavSystem final : public SceneSystem {
public:
    // `cacheDir`: where built meshes are kept between runs (NavMesh::BuildCached); empty for none.
    explicit NavSystem(Scene& scene, std::string cacheDir = {});
    ~NavSystem() override;
    NavSystem(const NavSystem&) = delete;
    NavSystem& operator=(const NavSystem&) = delete;

    void FixedStep(float dt) override;

    NavMeshSurface* Surface() const { return _surface; }
    const std::string& CacheDir() const { return _cacheDir; }
    // The mesh, built first if due; nullptr without a surface or when its build failed.
    NavMesh* Mesh();
    // Agents the crowd is moving now.
    int CrowdAgentCount() const;
    const std::vector<NavAgent*>& Agents() const { return _agents; }

    // --- used by the components ---
    void Add(NavMeshSurface& surface);
    void Remove(NavMeshSurface& surface);
    void MeshChanged(NavMeshSurface& surface);
    void Add(NavAgent& agent);
    void Remove(NavAgent& agent);
    bool Place(NavAgent& agent);
    bool Request(NavAgent& agent, const glm::vec3& target);
    void Reset(NavAgent& agent);
    bool Warp(NavAgent& agent, const glm::vec3& position);
    glm::vec3 CrowdVelocity(const NavAgent& agent) const;
    bool OnMesh(const NavAgent& agent) const;

private:
    struct Crowd;
    bool EnsureCrowd();
    void DropCrowd();
    void PreStep(NavAgent& agent, float dt);
    void PostStep(NavAgent& agent, float dt);
    void UpdateRemaining(NavAgent& agent);

    Scene& _scene;
    std::string _cacheDir;
    NavMeshSurface* _surface = nullptr;
    std::vector<NavMeshSurface*> _surfaces;  // active ones, first in charge
    std::vector<NavAgent*> _agents;           // active ones
    std::unique_ptr<Crowd> _crowd;
};

// NavMeshSurface, NavAgent.
void RegisterNavComponents(ComponentRegistry& registry);
// The system, and a preparer that cuts the first active surface's mesh where the scene is built;
// both keep built meshes in `cacheDir` (empty: none).
void AddNavSystem(SceneSystemFactory& systems, std::string cacheDir = {});
// That preparer's job, for a scene built by hand. False without a surface or when the cut failed.
bool PrepareNavMesh(Scene& scene, std::ostream& log, const std::string& cacheDir = {});

}  // namespace engine
