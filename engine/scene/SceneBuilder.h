#pragma once
// Turns definitions into objects: creates them, their components, sets every field from
// scene data and binds references. Nothing becomes live here.

#include <memory>
#include <optional>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/App.h"
#include "engine/core/Scene.h"
#include "engine/scene/SceneDef.h"
#include "engine/scene/TemplateRef.h"

namespace engine {

class AssetLibrary;
class ComponentRegistry;
class TemplateLibrary;

class SceneBuilder {
public:
    SceneBuilder(const ComponentRegistry& registry, AssetLibrary& assets, TemplateLibrary& templates)
        : _registry(registry), _assets(assets), _templates(templates) {}

    // A new, not yet live scene. Throws SceneError.
    std::unique_ptr<Scene> Build(App& app, const SceneDef& def) const;

    // Builds `def` as a new root (or under `parent`) of `scene`, which may be live; the copy
    // becomes active (if the definition says so) only once all its fields are set. Throws
    // SceneError.
    SceneObject& Instantiate(Scene& scene, const ObjectDef& def, SceneObject* parent,
                             const std::optional<glm::vec3>& position,
                             const std::optional<glm::quat>& rotation) const;

    // Builds a template into a scratch scene to prove it loads. Throws SceneError.
    void Validate(App& app, const ObjectDef& def) const;

private:
    struct Record;
    SceneObject& BuildObject(Scene& scene, const ObjectDef& def, SceneObject* parent,
                             SceneObject* fileRoot, std::vector<Record>& records,
                             bool forceInactiveRoot, bool templateTop) const;
    void ApplyRecords(App& app, Scene& scene, std::vector<Record>& records) const;

    const ComponentRegistry& _registry;
    AssetLibrary& _assets;
    TemplateLibrary& _templates;
};

// Copies a template into the scene at a pose, as game code does at run time.
SceneObject& Instantiate(Scene& scene, const TemplateRef& templ, const glm::vec3& position,
                         const glm::quat& rotation, SceneObject* parent = nullptr);

}  // namespace engine
