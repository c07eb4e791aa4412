/*
 * Keeps an object's place in the tree, its components and its active state, and tells components
 * when that state changes in a live scene. An object is active only if it and its ancestors are
 * switched on, so SetActive and SetParent compare the effective state and leave the spreading to
 * PropagateActivation. That walk records what was last told in _liveActive, which keeps nested
 * changes made by hooks from being reported twice.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/core/Scene.h"

namespace engine {

SceneObject::SceneObject(CreateKey, Scene& scene, ObjectId id, std::string name)
    : _scene(&scene), _id(id), _name(std::move(name)) {
    // The transform is a member outside _components, so it needs its owner set here and gets no
    // activation hooks.
    Attach(_transform);
}

SceneObject::~SceneObject() = default;

void SceneObject::Attach(Component& c) { c._object = this; }

bool SceneObject::ActiveInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->_parent)
        if (!o->_activeSelf) return false;
    return true;
}

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    // Under an inactive parent the effective state does not change, so only the flag is stored.
    const bool parentActive = !_parent || _parent->ActiveInHierarchy();
    _activeSelf = active;
    if (parentActive && _scene->IsLive() && !_destroyPending) PropagateActivation(active);
}

void SceneObject::PropagateActivation(bool active) {
    if (_liveActive == active) {
        // Already told (an early set-up switched it on mid-way); the children may not be.
        for (size_t i = 0; i < _children.size(); ++i)
            if (_children[i]->_activeSelf) _children[i]->PropagateActivation(active);
        return;
    }
    // Set before the hooks: if one calls SetActive(false), the nested walk sees true here and does
    // send the deactivation.
    _liveActive = active;
    // Index loops: hooks may add components or children.
    for (size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i].get();
        if (active) c->OnActivated();
        else c->OnDeactivated();
        // A hook may have switched this object off again; stop spreading a stale state.
        if (active && !ActiveInHierarchy()) return;
    }
    for (size_t i = 0; i < _children.size(); ++i) {
        SceneObject* child = _children[i];
        // A child switched off by its own flag is inactive either way, so its subtree is left
        // alone.
        if (child->_activeSelf) child->PropagateActivation(active);
    }
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorld) {
    if (parent == _parent) return;
    // Walks up from the new parent: if B is a child of A, A.SetParent(B) meets A and is ignored.
    for (SceneObject* p = parent; p; p = p->_parent)
        if (p == this) return;  // would make a cycle
    // The world pose is read before the links change, so that it can be put back under the new
    // parent.
    const glm::vec3 pos = _transform.Position();
    const glm::quat rot = _transform.Rotation();
    const bool wasActive = ActiveInHierarchy();
    if (_parent) {
        auto& siblings = _parent->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    } else {
        _scene->RemoveRoot(*this);
    }
    _parent = parent;
    if (_parent) _parent->_children.push_back(this);
    else _scene->AddRoot(*this);
    if (keepWorld) {
        _transform.SetPosition(pos);
        _transform.SetRotation(rot);
    } else {
        _transform.SetLocalPosition(_transform.LocalPosition());  // bump the version
    }
    const bool nowActive = ActiveInHierarchy();
    // Moving between two active parents sends no hooks, since the effective state stays the same.
    if (wasActive != nowActive && _scene->IsLive()) PropagateActivation(nowActive);
}

SceneObject* SceneObject::Find(std::string_view path) const {
    const SceneObject* current = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts are skipped, so "a//b/../c" goes to a, b, back to a, then c; an empty path
        // gives this object.
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            current = current->_parent;
            if (!current) return nullptr;
            continue;
        }
        const SceneObject* next = nullptr;
        // The first child with the name is taken for good; a later sibling of the same name is not
        // tried.
        for (const SceneObject* c : current->_children)
            if (c->_name == part) { next = c; break; }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<SceneObject*>(current);
}

std::string SceneObject::Path() const {
    return _parent ? _parent->Path() + "/" + _name : _name;
}

Component& SceneObject::AddComponent(std::unique_ptr<Component> component) {
    Component& c = *component;
    Attach(c);
    _components.push_back(std::move(component));
    if (auto* b = dynamic_cast<Behaviour*>(&c)) _scene->RegisterBehaviour(*b);
    // On an active object in a live scene the hook runs before this returns, so a behaviour's
    // EarlySetup comes before anything the caller sets on the result.
    if (_scene->IsLive() && ActiveInHierarchy() && !_destroyPending) {
        _liveActive = true;
        c.OnActivated();
    }
    return c;
}

}  // namespace engine
