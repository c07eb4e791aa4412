#pragma once
// The on-screen steering wheel of the Wheel steering type: grabbed with one finger and turned
// about its centre, it springs back when let go. Its angle, as a -1..1 fraction of the full
// turn, is the car's steering input.

#include <optional>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Graphic;
class RectTransform;
struct PointerEventData;
}  // namespace engine

namespace game {

class Steering final : public engine::Behaviour {
public:
    static constexpr std::string_view StaticTypeName = "Steering";
    std::string_view TypeName() const override { return StaticTypeName; }
    void Reflect(engine::FieldVisitor& f) override;
    void Create() override;
    void Frame() override;

    float GetClampedValue() const { return _wheelAngle / maximumSteeringAngle; }
    float GetAngle() const { return _wheelAngle; }
    bool IsHeld() const { return _wheelBeingHeld; }

    void InitEventsSystem();
    void PressEvent(const engine::PointerEventData& eventData);
    void DragEvent(const engine::PointerEventData& eventData);
    void ReleaseEvent(const engine::PointerEventData& eventData);

    // Unsigned angle in degrees (0 straight above the centre, 90 level with it either side,
    // 180 straight below) of screen point `p` about `centre`.
    static float PointerAngle(glm::vec2 p, glm::vec2 centre);

    // Scene data. The picture's pivot must be its visual centre: the wheel turns about it.
    engine::Ref<engine::Graphic> uiElement;
    float maximumSteeringAngle = 200.0f;  // degrees either way, > 0
    float wheelReleasedSpeed = 200.0f;    // degrees per second back to the centre, >= 0

private:
    engine::RectTransform* _rectT = nullptr;
    glm::vec2 _centerPoint{0.0f};  // screen pixels
    float _wheelAngle = 0.0f;      // degrees, positive clockwise on screen (to the right)
    float _wheelPrevAngle = 0.0f;  // degrees 0..180, pointer angle at the last press or drag
    bool _wheelBeingHeld = false;
    // What was last written to the steering input. Writing only on change lets a keyboard
    // or pad steer while the wheel rests at the centre; the car sees the same value as if
    // the wheel wrote every frame.
    std::optional<float> _written;
};

}  // namespace game
