#pragma once
// A named object in a scene: tag, active flag, parent and children, a transform and its
// components.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectId.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

class SceneObject {
public:
    // Only a scene makes objects (Scene::CreateObject).
    class CreateKey {
        friend class Scene;
        CreateKey() = default;
    };
    SceneObject(CreateKey, Scene& scene, ObjectId id, std::string name);
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }
    SceneObject* Parent() const { return _parent; }
    const std::vector<SceneObject*>& Children() const { return _children; }
    // Re-parents; with keepWorld the world pose stays where it was.
    void SetParent(SceneObject* parent, bool keepWorld = true);
    // Child by path "a/b/c" below this object; nullptr when absent.
    SceneObject* Find(std::string_view path) const;
    // "Root/Child/Grandchild", for messages.
    std::string Path() const;

    Scene& GetScene() const { return *_scene; }
    ObjectId Id() const { return _id; }
    bool IsDestroyed() const { return _destroyPending; }

    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    Component& AddComponent(std::unique_ptr<Component> component);
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        return static_cast<T&>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }

    template <class T>
    T* GetComponent() const {
        if constexpr (std::is_same_v<T, Transform>) return const_cast<Transform*>(&_transform);
        for (const auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    // This object first, then children depth-first. Inactive objects are skipped unless asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (SceneObject* child : _children)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        GetComponents(out);
        for (SceneObject* child : _children) child->GetComponentsInChildren(out, includeInactive);
    }
    // This object first, then each parent up to the root.
    template <class T>
    T* GetComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->_parent)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }

private:
    friend class Scene;
    void PropagateActivation(bool active);
    void Attach(Component& c);

    Scene* _scene;
    ObjectId _id;
    std::string _name;
    std::string _tag = "Untagged";
    bool _activeSelf = true;
    bool _destroyPending = false;
    bool _liveActive = false;  // what the components were last told
    SceneObject* _parent = nullptr;
    std::vector<SceneObject*> _children;
    Transform _transform;
    std::vector<std::unique_ptr<Component>> _components;  // the transform is not among them
};

}  // namespace engine
