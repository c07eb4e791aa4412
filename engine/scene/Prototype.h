#pragma once
// A template built once into a detached scratch scene and kept as plain values: its objects in
// order, their poses and flags, and every component's fields as they came out of the build.
// A run-time copy then makes the objects and sets the fields straight from here, without
// reading JSON, resolving paths or looking assets up by name again.

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/TemplateRef.h"

namespace engine {

class Scene;
class SceneBuilder;
class SceneObject;
struct ObjectDef;

class Prototype : public std::enable_shared_from_this<Prototype> {
public:
    // Builds `def` into a scratch scene and records it; throws SceneError as a build would.
    void Fill(const SceneBuilder& builder, const ComponentRegistry& registry, const ObjectDef& def);
    // False until Fill has finished (a template met again while its own prototype is made).
    bool Ready() const { return _ready.load(std::memory_order_acquire); }

    // A copy as a new root (or under `parent`) of `scene`, which may be live; it becomes active
    // (if the template says so) only once every field is set.
    SceneObject& Instantiate(Scene& scene, SceneObject* parent, const std::optional<glm::vec3>& position,
                             const std::optional<glm::quat>& rotation) const;

    struct ObjectTarget {
        int node = -1;  // index into the prototype's objects; -1 for none
    };
    struct TemplateValue {
        TemplateRef ref;
        bool self = false;  // this very template: its prototype is filled in on copying
    };
    // One visited field, in the order the component's Reflect visits them (a list's length
    // comes before its elements).
    using FieldValue = std::variant<bool, int, float, std::string, glm::vec2, glm::vec3, glm::vec4, std::size_t,
                                    ObjectTarget, TemplateValue, std::shared_ptr<const void>>;

private:
    struct Part {
        const ComponentRegistry::Factory* make;
        std::vector<FieldValue> fields;
    };
    struct Node {
        std::string name, tag;
        bool activeSelf = true;
        int parent = -1;  // index of the parent node; -1 for the root
        glm::vec3 position{0.0f}, scale{1.0f};  // local
        glm::quat rotation{1, 0, 0, 0};
        std::vector<Part> parts;
    };
    std::vector<Node> _nodes;  // depth-first, the root first
    bool _rootActive = true;
    std::atomic<bool> _ready{false};
};

}  // namespace engine
