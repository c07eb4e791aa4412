#pragma once
// Shows, at level start, the control layout of the saved steering type: the left and right
// buttons for Button, the steering wheel for Wheel, neither for Tilt (the car steers from the
// device's attitude; a device without an attitude sensor gets the Wheel layout instead). The
// air-pitch buttons show in every type; in Tilt they move down into the corner the steering
// controls leave free.

#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/common/Enums.h"

namespace game {

class CanvasController final : public engine::Behaviour {
public:
    static constexpr std::string_view StaticTypeName = "CanvasController";
    std::string_view TypeName() const override { return StaticTypeName; }
    void Reflect(engine::FieldVisitor& f) override;
    void Create() override;

    SteeringTypes Steering() const { return _steering; }  // the layout shown

    // Anchored positions (canvas units) of the pitch buttons in Tilt: the second one, and
    // every other.
    static constexpr glm::vec2 TiltSecondPosition{375.0f, 170.0f};
    static constexpr glm::vec2 TiltOtherPosition{170.0f, 170.0f};

    std::vector<engine::ObjectRef> button;           // controls of the Button type
    std::vector<engine::ObjectRef> wheel;            // controls of the Wheel type
    std::vector<engine::ObjectRef> rotationButtons;  // the air-pitch buttons

private:
    SteeringTypes _steering = SteeringTypes::Wheel;
};

}  // namespace game
