#pragma once
// One loaded scene: its objects, the behaviours the loop drives, running routines and the
// per-scene systems. A scene is built detached (no app, no systems) on any thread; on the main
// thread it is attached to the app, which makes its systems, and goes live (Activate), after
// which everything runs there.

#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/GenerationalPool.h"
#include "engine/core/ObjectId.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneSystem.h"
#include "engine/core/TypeSlot.h"

namespace engine {

class Behaviour;

class Scene {
public:
    // Detached: for building, on any thread.
    explicit Scene(std::string name);
    // Attached now, with its systems (tests and scenes made in code).
    Scene(App& app, std::string name);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& Name() const { return _name; }
    // Only once attached; components reach the app from their activation hooks on.
    App& GetApp() const { return *_app; }
    bool IsAttached() const { return _app != nullptr; }
    // Main thread: joins the app and makes the app's systems for this scene.
    void Attach(App& app);
    bool IsLive() const { return _live; }

    // Scene settings, applied to the clock when the scene goes live.
    std::optional<float> fixedDeltaTime;

    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    // Removal takes effect at the end of the frame, with all children.
    void Destroy(SceneObject& object);
    bool IsAlive(ObjectId id) const;
    SceneObject* Get(ObjectId id) const;

    const std::vector<SceneObject*>& Roots() const { return _roots; }
    // Root or descendant by path "Root/Child"; nullptr when absent.
    SceneObject* Find(std::string_view path) const;

    // Every component of type T, roots in order, depth-first (the scene's enumeration order).
    template <class T>
    void FindAll(std::vector<T*>& out, bool includeInactive = false) const {
        for (SceneObject* root : _roots) root->GetComponentsInChildren(out, includeInactive);
    }
    // The first active-and-enabled behaviour (or active component) of type T, in FindAll's
    // order. Walks the tree in place: creation steps call it, and those run mid-level.
    template <class T>
    T* FindFirstActive() const {
        for (SceneObject* root : _roots)
            if (T* t = FirstActiveIn<T>(*root)) return t;
        return nullptr;
    }

    // Systems: made from the app's factory when the scene is attached. A type is searched for
    // once per scene and remembered in its slot, so getters on hot paths cost an index.
    template <class T>
    T* GetSystem() const {
        const std::size_t slot = TypeSlot<T>();
        if (slot < _systemSlots.size() && _systemSlots[slot].known) return static_cast<T*>(_systemSlots[slot].system);
        T* found = nullptr;
        for (const auto& s : _systems)
            if ((found = dynamic_cast<T*>(s.get()))) break;
        RememberSystem(slot, found);
        return found;
    }
    void AddSystem(std::unique_ptr<SceneSystem> system);

    // Components of type T whose objects are active in this live scene, as they registered
    // (Track from their activation hook, Untrack from deactivation and destruction), so the
    // per-frame systems never walk the tree. Registration order is not scene order: where the
    // first one matters, break ties with Precedes. Do not change activation while iterating.
    template <class T>
    class TrackedView {
    public:
        struct Iterator {
            std::vector<Component*>::const_iterator at;
            T* operator*() const { return static_cast<T*>(*at); }
            Iterator& operator++() { ++at; return *this; }
            bool operator!=(const Iterator& o) const { return at != o.at; }
        };
        explicit TrackedView(const std::vector<Component*>* list) : _list(list) {}
        Iterator begin() const { return {_list ? _list->begin() : Iterator{}.at}; }
        Iterator end() const { return {_list ? _list->end() : Iterator{}.at}; }
        std::size_t size() const { return _list ? _list->size() : 0; }
        bool empty() const { return size() == 0; }

    private:
        const std::vector<Component*>* _list;
    };
    template <class T>
    TrackedView<T> Tracked() const {
        const std::size_t slot = TypeSlot<T>();
        return TrackedView<T>(slot < _tracked.size() ? &_tracked[slot] : nullptr);
    }
    template <class T>
    void Track(T& component) { TrackIn(TypeSlot<T>(), component); }
    template <class T>
    void Untrack(T& component) { UntrackIn(TypeSlot<T>(), component); }
    // Whether `a` comes before `b` in FindAll's order (roots in order, depth-first, an
    // object's components in order).
    bool Precedes(const Component& a, const Component& b) const;

    // --- driven by the loop ---
    void Activate();          // goes live: activation hooks, then EarlySetup of every active behaviour
    void RunCreates();        // pending creation steps
    void RunFixedStep();      // behaviours' FixedStep, then the systems'
    void RunFrame();          // systems' BeforeFrame, Frame, routines, LateFrame, systems' AfterFrame
    void RunRender();
    void FlushDestroyed();

    // --- used by objects and behaviours ---
    void QueueCreate(Behaviour& b);
    void StartRoutine(Behaviour& owner, Routine routine);
    void StopRoutines(const Behaviour& owner);
    void RegisterBehaviour(Behaviour& b);
    void AddRoot(SceneObject& o);
    void RemoveRoot(SceneObject& o);

private:
    template <class T>
    static T* FirstActiveIn(const SceneObject& object) {
        if (!object.ActiveInHierarchy()) return nullptr;
        for (const auto& c : object.Components()) {
            T* t = dynamic_cast<T*>(c.get());
            if constexpr (std::is_base_of_v<Behaviour, T>) {
                if (t && t->IsActiveAndEnabled()) return t;
            } else {
                if (t) return t;
            }
        }
        for (SceneObject* child : object.Children())
            if (T* t = FirstActiveIn<T>(*child)) return t;
        return nullptr;
    }

    struct Running {
        Behaviour* owner;
        ObjectId ownerId;
        Routine routine;
        int64_t suspendedFrame;  // the frame it last waited in
    };
    struct SystemSlot {
        SceneSystem* system = nullptr;
        bool known = false;
    };
    void DestroyNow(SceneObject& o);
    void ResumeRoutines();
    void RememberSystem(std::size_t slot, SceneSystem* system) const;
    void TrackIn(std::size_t slot, Component& c);
    void UntrackIn(std::size_t slot, Component& c);

    App* _app = nullptr;
    std::string _name;
    bool _live = false;
    GenerationalPool<std::unique_ptr<SceneObject>> _objects;
    std::vector<SceneObject*> _roots;
    // Behaviours in the order they were added, one list per step; each leaves a list once it
    // shows it has no such step.
    static void RunStep(std::vector<Behaviour*>& list, unsigned char lacks, void (Behaviour::*step)());
    std::vector<Behaviour*> _frameBehaviours;
    std::vector<Behaviour*> _lateBehaviours;
    std::vector<Behaviour*> _fixedBehaviours;
    std::vector<Behaviour*> _pendingCreate;
    // By id, not pointer: destroying a parent frees its children, which may be queued too.
    std::vector<ObjectId> _pendingDestroy;
    std::vector<ObjectId> _destroyBatch;        // FlushDestroyed's, kept for its room
    std::vector<SceneObject*> _subtreeScratch;  // DestroyNow's
    std::vector<Running> _routines;
    std::vector<std::unique_ptr<SceneSystem>> _systems;
    mutable std::vector<SystemSlot> _systemSlots;  // by TypeSlot, filled as types are asked for
    std::vector<std::vector<Component*>> _tracked;  // by TypeSlot
    bool _behavioursDirty = false;
};

}  // namespace engine
