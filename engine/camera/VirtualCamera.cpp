/*
 * Poses the virtual cameras and copies the best one onto the brain's own object. Virtual cameras
 * keep themselves in the scene's tracked list while active; CameraBrain::LateFrame picks one from
 * it, calls its UpdatePose, then blends the object's transform and lens towards the result. The
 * brain poses only the camera it picked. UpdatePose has to come before the blend reads the pose,
 * or the view would trail by a frame.
 */
#include "engine/camera/VirtualCamera.h"

#include <cmath>

#include "engine/core/App.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/graphics/SceneCamera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Reflect.h"

namespace engine {

namespace {

// Fraction of the way to go this frame for a damping time (frame-rate independent).
float Approach(float damping, float dt) {
    if (damping <= 0.0f) return 1.0f;
    // One damping time leaves exp(-3) of the gap, so about 95% is closed. With damping 0.25 and dt
    // 1/60 the exponent is -0.2 and the step about 0.18.
    return 1.0f - std::exp(-dt * 3.0f / damping);
}

glm::quat YawOnly(const glm::quat& q) {
    glm::vec3 f = q * glm::vec3(0, 0, 1);
    f.y = 0.0f;
    // Facing straight up or down leaves no heading once y is dropped, and a near-zero vector
    // cannot be normalized, so the answer is no turn.
    if (glm::length(f) < 1e-4f) return glm::quat(1, 0, 0, 0);
    return LookRotation(glm::normalize(f));
}

}  // namespace

void VirtualCamera::Reflect(FieldVisitor& f) {
    f.Field("follow", follow);
    f.Field("lookAt", lookAt);
    f.Field("followOffset", followOffset, {.unit = "m"});
    f.Field("lookOffset", lookOffset, {.unit = "m"});
    f.Field("positionDamping", positionDamping, {.unit = "s", .min = 0});
    f.Field("rotationDamping", rotationDamping, {.unit = "s", .min = 0});
    f.Field("fieldOfView", fieldOfView, {.unit = "degrees", .min = 1, .max = 179});
    f.Field("priority", priority);
}

void VirtualCamera::OnActivated() {
    // Listed first: a hook below may switch the object off again, which unlists it.
    GetScene().Track(*this);
    Behaviour::OnActivated();
}

void VirtualCamera::OnDeactivated() {
    GetScene().Untrack(*this);
    Behaviour::OnDeactivated();
}

void VirtualCamera::OnDestroyed() { GetScene().Untrack(*this); }

void VirtualCamera::UpdatePose(float dt) {
    // A camera that was posed last frame was in use all along, even if something switched it
    // off and on in between: jumping it to its target would throw its damping away.
    const uint64_t frame = GetApp().time.frameCount;
    // Posed in frame 41, switched off and on, and posed again in frame 42, it keeps damping; posed
    // next in frame 43 it jumps.
    if (_snap && _posed && frame <= _posedFrame + 1) _snap = false;
    _posed = true;
    _posedFrame = frame;
    Transform& t = GetTransform();
    glm::vec3 position = t.Position();
    if (SceneObject* target = follow.Get()) {
        const Transform& ft = target->GetTransform();
        const glm::vec3 desired = ft.Position() + YawOnly(ft.Rotation()) * followOffset;
        position = _snap ? desired : glm::mix(position, desired, Approach(positionDamping, dt));
    }
    glm::quat rotation = t.Rotation();
    if (SceneObject* target = lookAt.Get()) {
        const Transform& lt = target->GetTransform();
        const glm::vec3 aim = lt.Position() + YawOnly(lt.Rotation()) * lookOffset;
        // Aimed from the position just worked out, not last frame's, so the follow step has to
        // come first.
        const glm::quat desired = LookRotation(aim - position);
        rotation = _snap ? desired : glm::slerp(rotation, desired, Approach(rotationDamping, dt));
    }
    t.SetPositionAndRotation(position, rotation);
    _snap = false;
}

void CameraBrain::Reflect(FieldVisitor& f) { f.Field("blendTime", blendTime, {.unit = "s", .min = 0}); }

void CameraBrain::LateFrame() {
    // The highest priority wins; of equals, the first in scene order.
    const Scene& scene = GetScene();
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : scene.Tracked<VirtualCamera>()) {
        if (!v->IsActiveAndEnabled()) continue;
        if (!best || v->priority > best->priority || (v->priority == best->priority && scene.Precedes(*v, *best)))
            best = v;
    }
    if (!best) return;
    Transform& t = GetTransform();
    SceneCamera* lens = Object().GetComponent<SceneCamera>();
    if (best != _active.Get()) {
        // IsSet stays true after the old camera is destroyed, so only the very first camera cuts
        // straight in; a later one blends from wherever the object stands, even halfway through
        // another blend.
        const bool first = !_active.IsSet();
        _active.Reset(best);
        _fromPosition = t.Position();
        _fromRotation = t.Rotation();
        _fromFov = lens ? lens->fieldOfView : best->fieldOfView;
        _blend = first ? 1.0f : 0.0f;
    }
    const float dt = GetApp().time.deltaTime;
    best->UpdatePose(dt);
    if (_blend < 1.0f) _blend = blendTime > 0.0f ? std::min(1.0f, _blend + dt / blendTime) : 1.0f;
    // Eases both ends: with blendTime 0.6 and dt 0.15, _blend goes from 0 to 0.25 and s is 0.0625
    // * 2.5, about 0.156.
    const float s = _blend * _blend * (3.0f - 2.0f * _blend);
    const Transform& target = best->GetTransform();
    t.SetPositionAndRotation(glm::mix(_fromPosition, target.Position(), s), glm::slerp(_fromRotation, target.Rotation(), s));
    if (lens) lens->fieldOfView = _fromFov + (best->fieldOfView - _fromFov) * s;
}

void RegisterCameraComponents(ComponentRegistry& r) {
    r.Register<VirtualCamera>();
    r.Register<CameraBrain>();
}

}  // namespace engine
