/*
 * Turns activation and enable changes into lifecycle calls, with the create queue and the routines
 * held by the scene, so a component must be attached to an object first.
 */
#include "engine/core/Component.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace engine {

Transform& Component::GetTransform() const { return _object->GetTransform(); }
Scene& Component::GetScene() const { return _object->GetScene(); }
App& Component::GetApp() const { return _object->GetScene().GetApp(); }

bool Behaviour::IsActiveAndEnabled() const {
    return _enabled && Object().ActiveInHierarchy() && !Object().IsDestroyed();
}

void Behaviour::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    if (!GetScene().IsLive() || !Object().ActiveInHierarchy()) return;
    if (enabled) {
        // Goes through OnActivated because a behaviour that was disabled until now may not have
        // been queued for Create.
        OnActivated();
    } else {
        StopAllRoutines();
        OnDisable();
    }
}

void Behaviour::OnActivated() {
    // Queued before the early set-up runs, so creation steps keep scene order even when an
    // early set-up switches other objects on.
    if (_enabled && !_created) GetScene().QueueCreate(*this);
    // A disabled behaviour still gets its EarlySetup; Create and OnEnable wait until it is
    // enabled.
    if (!_earlyDone) {
        _earlyDone = true;
        EarlySetup();
    }
    if (_enabled) OnEnable();
}

void Behaviour::OnDeactivated() {
    StopAllRoutines();
    // _earlyDone is false when the object was switched off before this behaviour's turn, so
    // OnDisable is not sent without an OnEnable.
    if (_enabled && _earlyDone) OnDisable();
}

void Behaviour::StartRoutine(Routine routine) { GetScene().StartRoutine(*this, std::move(routine)); }
void Behaviour::StopAllRoutines() { GetScene().StopRoutines(*this); }

}  // namespace engine
