#pragma once
// Camera rig: virtual cameras say where a camera would like to be (following a target at an
// offset, looking at a target); the brain on the scene's camera takes the pose of the active
// one each frame, with a short blend when the active one changes.

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class ComponentRegistry;

class VirtualCamera final : public Behaviour {
public:
    static constexpr std::string_view StaticTypeName = "VirtualCamera";
    std::string_view TypeName() const override { return StaticTypeName; }
    void Reflect(FieldVisitor& f) override;
    void OnEnable() override { _snap = true; }

    ObjectRef follow;                      // the camera keeps its offset from this object
    ObjectRef lookAt;                      // and aims at this one
    glm::vec3 followOffset{0.0f, 2.5f, -6.5f};  // m, in the follow target's frame, yaw only
    glm::vec3 lookOffset{0.0f, 1.0f, 0.0f};     // m, in the look-at target's frame
    float positionDamping = 0.25f;         // s to close most of the gap [>= 0]
    float rotationDamping = 0.12f;         // s [>= 0]
    float fieldOfView = 60.0f;             // degrees [1, 179]
    int priority = 0;                      // the highest active one wins

    // Moves this camera's own object towards where it should be after dt seconds.
    void UpdatePose(float dt);

protected:
    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;

private:
    bool _snap = true;
    bool _posed = false;
    uint64_t _posedFrame = 0;  // the frame of the last UpdatePose
};

class CameraBrain final : public Behaviour {
public:
    static constexpr std::string_view StaticTypeName = "CameraBrain";
    std::string_view TypeName() const override { return StaticTypeName; }
    void Reflect(FieldVisitor& f) override;
    void LateFrame() override;

    float blendTime = 0.6f;  // s to blend to a newly active camera [>= 0]
    VirtualCamera* Active() const { return _active.Get(); }

private:
    Ref<VirtualCamera> _active;
    glm::vec3 _fromPosition{0.0f};
    glm::quat _fromRotation{1, 0, 0, 0};
    float _fromFov = 60.0f;
    float _blend = 1.0f;  // 0..1 along the blend
};

void RegisterCameraComponents(ComponentRegistry& registry);

}  // namespace engine
