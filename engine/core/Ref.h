#pragma once
// A reference to a scene object or one of its components that knows when its target is gone:
// Get() answers nullptr once the object has been destroyed, instead of dangling.

#include <type_traits>

#include "engine/core/ObjectId.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }  // NOLINT: a plain pointer converts on purpose

    void Reset(T* target = nullptr) {
        _target = target;
        if (target) {
            SceneObject& o = ObjectOf(*target);
            _scene = &o.GetScene();
            _id = o.Id();
        } else {
            _scene = nullptr;
            _id = {};
        }
    }
    T* Get() const { return (_target && _scene->IsAlive(_id)) ? _target : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsSet() const { return _target != nullptr; }  // set once, even if since destroyed
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }

private:
    static SceneObject& ObjectOf(T& t) {
        if constexpr (std::is_same_v<std::remove_const_t<T>, SceneObject>) return const_cast<SceneObject&>(t);
        else return t.Object();
    }
    T* _target = nullptr;
    const Scene* _scene = nullptr;
    ObjectId _id;
};

using ObjectRef = Ref<SceneObject>;

}  // namespace engine
