/*
 * Owns a scene's objects and drives them through their lives. Attach brings in the systems,
 * Activate makes the scene live and walks activation down from the roots, and RunCreates,
 * RunFixedStep, RunFrame and RunRender then step behaviours and systems. Destroy only queues an
 * id; FlushDestroyed does the removal and must run outside the step and routine passes, because it
 * takes entries out of the lists they walk. Those lists hold raw pointers, so DestroyNow clears
 * them before it frees an object.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Component.h"

namespace engine {

Scene::Scene(std::string name) : _name(std::move(name)) {}

Scene::Scene(App& app, std::string name) : _name(std::move(name)) { Attach(app); }

void Scene::Attach(App& app) {
    if (_app) return;
    _app = &app;
    if (app.systems)
        for (const auto& make : app.systems->Makers())
            if (auto system = make(*this)) _systems.push_back(std::move(system));
    _systemSlots.clear();
}

void Scene::AddSystem(std::unique_ptr<SceneSystem> system) {
    _systems.push_back(std::move(system));
    _systemSlots.clear();  // a type remembered as absent may be here now
}

void Scene::RememberSystem(std::size_t slot, SceneSystem* system) const {
    if (slot >= _systemSlots.size()) _systemSlots.resize(slot + 1);
    _systemSlots[slot] = SystemSlot{system, true};
}

void Scene::TrackIn(std::size_t slot, Component& c) {
    if (slot >= _tracked.size()) _tracked.resize(slot + 1);
    std::vector<Component*>& list = _tracked[slot];
    // Tracking twice keeps one entry. The list is in order of tracking, not of the scene tree, so
    // a caller that needs scene order asks Precedes.
    if (std::find(list.begin(), list.end(), &c) == list.end()) list.push_back(&c);
}

void Scene::UntrackIn(std::size_t slot, Component& c) {
    if (slot >= _tracked.size()) return;
    std::vector<Component*>& list = _tracked[slot];
    if (auto it = std::find(list.begin(), list.end(), &c); it != list.end()) list.erase(it);
}

namespace {
int Depth(const SceneObject* o) {
    int d = 0;
    for (; o->Parent(); o = o->Parent()) ++d;
    return d;
}
}  // namespace

bool Scene::Precedes(const Component& a, const Component& b) const {
    const SceneObject* oa = &a.Object();
    const SceneObject* ob = &b.Object();
    if (oa == ob) {
        for (const auto& c : oa->Components()) {
            if (c.get() == &a) return &a != &b;
            if (c.get() == &b) return false;
        }
        return false;
    }
    int da = Depth(oa), db = Depth(ob);
    const SceneObject* pa = oa;
    const SceneObject* pb = ob;
    // Lifts the deeper side until both stand at the same depth. If they then meet, the side that
    // was not lifted is the ancestor: with a on a root and b two levels down, pb climbs to that
    // root, pa is still oa, and a comes first.
    for (; da > db; --da) pa = pa->Parent();
    for (; db > da; --db) pb = pb->Parent();
    // One holds the other: an object's own components come before its children's.
    if (pa == pb) return pa == oa;
    // Roots have a null parent, so two separate trees stop at their roots and are ordered by
    // _roots.
    while (pa->Parent() != pb->Parent()) {
        pa = pa->Parent();
        pb = pb->Parent();
    }
    for (const SceneObject* s : pa->Parent() ? pa->Parent()->Children() : _roots) {
        if (s == pa) return true;
        if (s == pb) return false;
    }
    return false;
}

Scene::~Scene() {
    // Routines first (their frames point into behaviours), then the objects, whose components
    // may still need the systems to unregister, and the systems last.
    _routines.clear();
    _objects.ForEachLive([](std::unique_ptr<SceneObject>& o) {
        for (const auto& c : o->_components) c->OnDestroyed();
    });
    _objects.Clear();
    _systemSlots.clear();
    _systems.clear();
}

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
    const uint32_t index = _objects.Add(nullptr);
    auto& slot = _objects.At(index);
    slot = std::make_unique<SceneObject>(SceneObject::CreateKey{}, *this, ObjectId{index, _objects.Generation(index)},
                                         std::move(name));
    SceneObject& o = *slot;
    // With room for 2, the third object makes 3 slots and asks for 6, so the lists grow now and
    // then rather than with each object.
    if (_destroyBatch.capacity() < _objects.Capacity()) {
        // Room for destroying everything at once, made now: destruction never allocates.
        _destroyBatch.reserve(_objects.Capacity() * 2);
        _pendingDestroy.reserve(_objects.Capacity() * 2);
        _subtreeScratch.reserve(_objects.Capacity() * 2);
    }
    if (parent) {
        o._parent = parent;
        parent->_children.push_back(&o);
    } else {
        _roots.push_back(&o);
    }
    o._liveActive = _live && o.ActiveInHierarchy();
    return o;
}

bool Scene::IsAlive(ObjectId id) const { return Get(id) != nullptr; }

SceneObject* Scene::Get(ObjectId id) const {
    const auto* slot = _objects.Get(id.index, id.generation);
    return slot ? slot->get() : nullptr;
}

SceneObject* Scene::Find(std::string_view path) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (SceneObject* root : _roots) {
        if (root->Name() != first) continue;
        if (slash == std::string_view::npos) return root;
        // A root that lacks the rest of the path is passed over for the next of the same name:
        // Rig/Arm/Hand asks each Rig in turn for Arm/Hand.
        if (SceneObject* found = root->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

void Scene::AddRoot(SceneObject& o) { _roots.push_back(&o); }
void Scene::RemoveRoot(SceneObject& o) { _roots.erase(std::remove(_roots.begin(), _roots.end(), &o), _roots.end()); }

void Scene::Destroy(SceneObject& object) {
    if (object._destroyPending) return;
    object._destroyPending = true;
    // The id, not a pointer: when its turn comes the object may already have gone with a parent,
    // and Get then answers null.
    _pendingDestroy.push_back(object.Id());
}

void Scene::Activate() {
    if (_live) return;
    // Set before the hooks below run, so that active objects they create start out live.
    _live = true;
    if (fixedDeltaTime) _app->time.fixedDeltaTime = *fixedDeltaTime;
    for (auto& s : _systems) s->Activated();
    // Index loop: an early set-up may create more roots.
    for (size_t i = 0; i < _roots.size(); ++i)
        if (_roots[i]->_activeSelf && !_roots[i]->_destroyPending) _roots[i]->PropagateActivation(true);
}

void Scene::QueueCreate(Behaviour& b) {
    if (b._createQueued || b._created) return;
    b._createQueued = true;
    _pendingCreate.push_back(&b);
}

void Scene::RunCreates() {
    // Checked against the current size, since Create may queue more behaviours, and those run in
    // this same pass.
    for (size_t i = 0; i < _pendingCreate.size(); ++i) {
        Behaviour* b = _pendingCreate[i];
        // Cleared even when the behaviour is skipped as inactive, so that it can be queued again
        // later.
        b->_createQueued = false;
        if (b->_created || !b->IsActiveAndEnabled()) continue;
        b->_created = true;
        b->Create();
    }
    _pendingCreate.clear();
}

void Scene::RegisterBehaviour(Behaviour& b) {
    // Joins all three lists; the first call to a base step sets its bit in _lacks and RunStep
    // takes the behaviour off that list. An override that also calls the base version would be
    // dropped the same way.
    _frameBehaviours.push_back(&b);
    _lateBehaviours.push_back(&b);
    _fixedBehaviours.push_back(&b);
}

// Calls `step` on each created, active behaviour of the list as it was at the start (those
// added meanwhile wait for the next pass), then drops those that showed they lack it.
void Scene::RunStep(std::vector<Behaviour*>& list, unsigned char lacks, void (Behaviour::*step)()) {
    const size_t n = list.size();
    bool drop = false;
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = list[i];
        if (!(b->_created && b->IsActiveAndEnabled())) continue;
        (b->*step)();
        drop = drop || (b->_lacks & lacks);
    }
    if (drop) std::erase_if(list, [lacks](const Behaviour* b) { return (b->_lacks & lacks) != 0; });
}

void Scene::RunFixedStep() {
    RunStep(_fixedBehaviours, Behaviour::LacksFixedStep, &Behaviour::FixedStep);
    const float dt = _app->time.fixedDeltaTime;
    for (auto& s : _systems) s->FixedStep(dt);
}

void Scene::RunFrame() {
    for (auto& s : _systems) s->BeforeFrame();
    RunStep(_frameBehaviours, Behaviour::LacksFrame, &Behaviour::Frame);
    // Routines resume between the two passes, so a late step such as CameraBrain's sees what frame
    // steps and routines moved.
    ResumeRoutines();
    RunStep(_lateBehaviours, Behaviour::LacksLateFrame, &Behaviour::LateFrame);
    for (auto& s : _systems) s->AfterFrame();
}

void Scene::RunRender() {
    for (auto& s : _systems) s->Render();
}

void Scene::StartRoutine(Behaviour& owner, Routine routine) {
    if (!owner.IsActiveAndEnabled()) return;
    // Needed before the first Resume: a WaitSeconds reached there reads the clock, and without one
    // would count from 0.
    routine.SetClock(&_app->time.time);
    routine.Resume();
    if (routine.Done()) return;
    // Started between frames, the next frame already counts as the one after.
    const auto frame = static_cast<int64_t>(_app->time.frameCount) - (_app->time.inFrame ? 0 : 1);
    _routines.push_back(Running{&owner, owner.Object().Id(), std::move(routine), frame});
}

void Scene::StopRoutines(const Behaviour& owner) {
    // Only marked: the caller may be the very routine being resumed, and erasing it would destroy
    // its running coroutine.
    for (Running& r : _routines)
        if (r.owner == &owner) r.owner = nullptr;  // removed after the resume pass
}

void Scene::ResumeRoutines() {
    const auto frame = static_cast<int64_t>(_app->time.frameCount);
    const double now = _app->time.time;
    const size_t n = _routines.size();
    for (size_t i = 0; i < n; ++i) {
        Running& r = _routines[i];
        if (!r.owner) continue;
        // The id is tested first, so the owner pointer is followed only for a living object. A
        // routine whose owner is found switched off is dropped, not paused.
        if (!IsAlive(r.ownerId) || !r.owner->IsActiveAndEnabled()) {
            r.owner = nullptr;
            continue;
        }
        if (!r.routine.Ready(now, frame > r.suspendedFrame)) continue;
        _routines[i].routine.Resume();  // may start routines: no references held across it
        _routines[i].suspendedFrame = frame;
        if (_routines[i].routine.Done()) _routines[i].owner = nullptr;
    }
    std::erase_if(_routines, [](const Running& r) { return r.owner == nullptr; });
}

static void MarkSubtree(SceneObject& o, std::vector<SceneObject*>& out) {
    out.push_back(&o);
    for (SceneObject* c : o.Children()) MarkSubtree(*c, out);
}

void Scene::FlushDestroyed() {
    // Two lists swapped back and forth keep their room, so a running scene allocates nothing here.
    while (!_pendingDestroy.empty()) {
        // Hooks that call Destroy during the batch add to the other list, which the outer loop
        // takes next.
        _destroyBatch.swap(_pendingDestroy);
        for (const ObjectId id : _destroyBatch)
            if (SceneObject* root = Get(id)) DestroyNow(*root);
        _destroyBatch.clear();
    }
}

void Scene::DestroyNow(SceneObject& root) {
    if (!IsAlive(root.Id())) return;
    // The object is already flagged, so it counts as inactive: tell its components.
    if (_live && root._activeSelf && (!root._parent || root._parent->ActiveInHierarchy()))
        root.PropagateActivation(false);
    std::vector<SceneObject*>& subtree = _subtreeScratch;
    subtree.clear();
    MarkSubtree(root, subtree);
    // Flagged before the OnDestroyed hooks run, so a hook that calls Destroy on one of these
    // queues nothing.
    for (SceneObject* o : subtree) o->_destroyPending = true;
    for (SceneObject* o : subtree)
        for (const auto& c : o->_components) c->OnDestroyed();
    auto gone = [](const Behaviour* b) { return b->Object().IsDestroyed(); };
    std::erase_if(_frameBehaviours, gone);
    std::erase_if(_lateBehaviours, gone);
    std::erase_if(_fixedBehaviours, gone);
    std::erase_if(_pendingCreate, gone);
    for (Running& r : _routines)
        if (r.owner && r.owner->Object().IsDestroyed()) r.owner = nullptr;
    std::erase_if(_routines, [](const Running& r) { return r.owner == nullptr; });

    if (root._parent) {
        auto& siblings = root._parent->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &root), siblings.end());
    } else {
        RemoveRoot(root);
    }
    // Parents come before children in the list, so walking it backwards frees children first: A,
    // B, C goes as C, B, A. Remove also moves the slot to a new generation, which makes a Ref to
    // the old object answer null.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) _objects.Remove((*it)->Id().index);
}

}  // namespace engine
