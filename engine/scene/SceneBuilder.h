#pragma once
// Turns definitions into objects: creates them, their components, sets every field from
// scene data and binds references. Nothing becomes live here, and it needs no app: a whole
// scene is built detached, on whichever thread the build context allows.

#include <memory>
#include <optional>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Scene.h"
#include "engine/scene/BuildContext.h"
#include "engine/scene/SceneDef.h"
#include "engine/scene/TemplateRef.h"

namespace engine {

class SceneBuilder {
public:
    explicit SceneBuilder(const BuildContext& context) : _ctx(context) {}

    // A new scene, detached and not yet live. Throws SceneError.
    std::unique_ptr<Scene> Build(const SceneDef& def) const;
    // Runs preparers' jobs (made by MakePrepareJobs on the main thread) on `scene`.
    void Prepare(Scene& scene, const std::vector<PrepareJob>& jobs) const;

    // Builds `def` as a new root (or under `parent`) of `scene`, which may be live; the copy
    // becomes active (if the definition says so) only once all its fields are set. Throws
    // SceneError.
    SceneObject& Instantiate(Scene& scene, const ObjectDef& def, SceneObject* parent,
                             const std::optional<glm::vec3>& position,
                             const std::optional<glm::quat>& rotation) const;

    // Builds a template into a detached scratch scene to prove it loads. Throws SceneError.
    void Validate(const ObjectDef& def) const;
    // The same, into `scratch` (detached), returning the template's root there.
    SceneObject& BuildDetached(Scene& scratch, const ObjectDef& def) const;

private:
    struct Record;
    SceneObject& BuildObject(Scene& scene, const ObjectDef& def, SceneObject* parent,
                             SceneObject* fileRoot, std::vector<Record>& records,
                             bool forceInactiveRoot, bool templateTop) const;
    void ApplyRecords(Scene& scene, std::vector<Record>& records) const;

    const BuildContext& _ctx;
};

// Copies a template into the scene at a pose, as game code does at run time.
SceneObject& Instantiate(Scene& scene, const TemplateRef& templ, const glm::vec3& position,
                         const glm::quat& rotation, SceneObject* parent = nullptr);

}  // namespace engine
