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
    // The first active-and-enabled behaviour (or active component) of type T.
    template <class T>
    T* FindFirstActive() const {
        std::vector<T*> all;
        FindAll(all, false);
        for (T* t : all) {
            if constexpr (std::is_base_of_v<Behaviour, T>) {
                if (t->IsActiveAndEnabled()) return t;
            } else {
                return t;
            }
        }
        return nullptr;
    }

    // Systems: made from the app's factory when the scene is attached.
    template <class T>
    T* GetSystem() const {
        for (const auto& s : _systems)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }
    void AddSystem(std::unique_ptr<SceneSystem> system) { _systems.push_back(std::move(system)); }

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
    void RegisterBehaviour(Behaviour& b) { _behaviours.push_back(&b); }
    void AddRoot(SceneObject& o);
    void RemoveRoot(SceneObject& o);

private:
    struct Running {
        Behaviour* owner;
        ObjectId ownerId;
        Routine routine;
        int64_t suspendedFrame;  // the frame it last waited in
    };
    void DestroyNow(SceneObject& o);
    void ResumeRoutines();

    App* _app = nullptr;
    std::string _name;
    bool _live = false;
    GenerationalPool<std::unique_ptr<SceneObject>> _objects;
    std::vector<SceneObject*> _roots;
    std::vector<Behaviour*> _behaviours;
    std::vector<Behaviour*> _pendingCreate;
    std::vector<SceneObject*> _pendingDestroy;
    std::vector<SceneObject*> _destroyBatch;    // FlushDestroyed's, kept for its room
    std::vector<SceneObject*> _subtreeScratch;  // DestroyNow's
    std::vector<Running> _routines;
    std::vector<std::unique_ptr<SceneSystem>> _systems;
    bool _behavioursDirty = false;
};

}  // namespace engine
