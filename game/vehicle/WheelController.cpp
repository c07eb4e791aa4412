/*
 * Create finds the wheel collider on the same object, and FixedStep then reads its world pose,
 * keeps the position for CurrentPose and writes the pose to a separate model object.
 */
#include "game/vehicle/WheelController.h"

#include "engine/core/App.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/scene/Reflect.h"

namespace game {

void WheelController::Reflect(engine::FieldVisitor& f) {
    f.Field("cancelSteerAngle", cancelSteerAngle);
    f.Field("wheelModel", wheelModel);
    f.Field("localRotOffset", localRotOffset, {.unit = "degrees"});
}

void WheelController::Create() {
    _lastUpdate = GetApp().time.realtimeSinceStartup;
    _wheel = Object().GetComponent<engine::WheelCollider>();
}

void WheelController::FixedStep() {
    const double now = GetApp().time.realtimeSinceStartup;
    if (now - _lastUpdate < 0.016666668) return;
    _lastUpdate = now;
    engine::SceneObject* model = wheelModel.Get();
    if (!model || !_wheel) return;
    glm::vec3 position;
    glm::quat rotation;
    _wheel->GetWorldPose(position, rotation);
    _currentPose = position;
    engine::Transform& t = model->GetTransform();
    t.SetRotation(rotation);
    if (cancelSteerAngle && Object().Parent()) t.SetRotation(Object().Parent()->GetTransform().Rotation());
    // The offset is multiplied on the right, so it turns about the model's own axes. It must
    // follow SetRotation, which replaces last step's result; without that the offset would add up
    // step after step.
    t.SetLocalRotation(t.LocalRotation() * engine::EulerDegrees(localRotOffset));
    t.SetPosition(position);
}

}  // namespace game
