#pragma once
// Makes a wheel's visible model follow its wheel collider (suspension travel, spin and steer),
// at most 60 times per second of real time.

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class WheelCollider;
}

namespace game {

class WheelController final : public engine::Behaviour {
public:
    static constexpr std::string_view StaticTypeName = "WheelController";
    std::string_view TypeName() const override { return StaticTypeName; }
    void Reflect(engine::FieldVisitor& f) override;
    void Create() override;
    void FixedStep() override;

    bool cancelSteerAngle = false;     // keep the body's orientation (no spin, no steer)
    engine::ObjectRef wheelModel;
    glm::vec3 localRotOffset{0.0f};    // degrees, lines up models built in another orientation

    const glm::vec3& CurrentPose() const { return _currentPose; }

private:
    engine::WheelCollider* _wheel = nullptr;
    double _lastUpdate = 0.0;
    glm::vec3 _currentPose{0.0f};
};

}  // namespace game
