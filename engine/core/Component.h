#pragma once
// Components live on scene objects. Behaviours are the components with a lifecycle that the
// loop drives: see docs/frame_order.md for when each step runs.

#include <string_view>

#include "engine/core/Routine.h"

namespace engine {

struct App;
class FieldVisitor;
class Scene;
class SceneObject;
class Transform;
class Collider;
struct Collision;

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    // Registry name, as written in scene files.
    virtual std::string_view TypeName() const = 0;
    // Declares the fields set from scene data; one declaration serves loading, validation
    // and messages.
    virtual void Reflect(FieldVisitor&) {}

    SceneObject& Object() const { return *_object; }
    Transform& GetTransform() const;
    Scene& GetScene() const;
    App& GetApp() const;

protected:
    // Engine-side hooks: the object became active / inactive in the hierarchy (only while its
    // scene is live), or is being destroyed.
    virtual void OnActivated() {}
    virtual void OnDeactivated() {}
    virtual void OnDestroyed() {}

private:
    friend class SceneObject;
    friend class Scene;
    SceneObject* _object = nullptr;
};

class Behaviour : public Component {
public:
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool IsCreated() const { return _created; }

    // Earliest set-up phase: once, when the object is first active in a live scene; for a
    // scene that is being opened, every active behaviour's EarlySetup runs before any Create.
    virtual void EarlySetup() {}
    // Creation step: once, before the behaviour's first FixedStep or Frame.
    virtual void Create() {}
    // Left as they are, these note that the behaviour has no such step: the scene then stops
    // visiting it for that step (most behaviours have one step or none).
    virtual void Frame() { _lacks |= LacksFrame; }
    virtual void LateFrame() { _lacks |= LacksLateFrame; }
    virtual void FixedStep() { _lacks |= LacksFixedStep; }
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    // Physics notices, delivered after the physics step to the behaviours of the collider's
    // object and of the object that owns its rigid body.
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionBegin(const Collision&) {}
    virtual void OnCollisionEnd(const Collision&) {}

    // Runs the routine up to its first wait now, then resumes it each frame after the frame
    // step until it ends or this object is destroyed or deactivated.
    void StartRoutine(Routine routine);
    void StopAllRoutines();

protected:
    void OnActivated() override;
    void OnDeactivated() override;

private:
    friend class Scene;
    static constexpr unsigned char LacksFrame = 1, LacksLateFrame = 2, LacksFixedStep = 4;
    unsigned char _lacks = 0;
    bool _enabled = true;
    bool _earlyDone = false;
    bool _created = false;
    bool _createQueued = false;
};

}  // namespace engine
