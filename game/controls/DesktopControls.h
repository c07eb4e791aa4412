#pragma once
// Keyboard and gamepad driving for desktop, beside the touch controls. Like the touch buttons
// it writes the car's static inputs, but only when one of its own keys or pad controls
// changes state, so a control held on one device is not cancelled every frame by another
// device at rest. Keyboard and pad are combined: letting go of one keeps what the other holds.
//
//   keyboard  W/Up gas, S/Down brake, A/D or Left/Right steer, Space boost (the keyboard
//             scheme of GameController::GetDebugInputs); Q/E air pitch -1/+1; R or LeftShift
//             skill; Escape opens or closes the pause menu (only closes it once the run
//             has ended); C next chase camera
//   gamepad   right trigger gas, left trigger brake, left stick steer, South boost (with gas,
//             as the touch boost button), West skill, shoulders air pitch (left -1, right +1),
//             Start pause menu, North next chase camera
//
// While an advert suspends the app (Time::suspended) neither device does anything; once it
// closes, keys let go or pressed meanwhile take effect, and one-shot presses are dropped.

#include <array>
#include <initializer_list>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/Input.h"

namespace game {

class LevelEnd;
class Vehicle;

class DesktopControls final : public engine::Behaviour {
public:
    static constexpr std::string_view StaticTypeName = "DesktopControls";
    std::string_view TypeName() const override { return StaticTypeName; }
    void Reflect(engine::FieldVisitor& f) override;
    void Create() override;
    void Frame() override;

    // What the pad holds this frame (all released while none is connected).
    struct PadState {
        bool gas = false;
        bool brake = false;
        bool boost = false;
        float steer = 0.0f;  // -1..1 after the dead zone
        int pitch = 0;       // -1, 0 or 1
    };
    PadState ReadPad(const engine::Input& input);
    // The car is out (game over) or past the finish: the pause key no longer opens the menu.
    bool RunEnded() const;

    // Scene data.
    engine::ObjectRef menu;       // the pause menu panel (as MenuButton's); none: Escape does nothing
    float triggerPress = 0.35f;   // trigger travel 0..1 at which it counts as pressed
    float triggerRelease = 0.2f;  // travel 0..1 below which a pressed trigger counts as released
    float stickDeadZone = 0.18f;  // stick travel 0..1 that steers nothing

private:
    void Keyboard(const engine::Input& input, const PadState& pad);
    void Pad(const engine::Input& input, const PadState& pad);
    void Pitch(const engine::Input& input, const PadState& pad);
    void OneShots(const engine::Input& input);
    bool Changed(const engine::Input& input, std::initializer_list<engine::Key> keys) const;
    void ToggleMenu();

    Vehicle* _vehicle = nullptr;
    LevelEnd* _finish = nullptr;
    PadState _pad;  // as of the last frame
    bool _suspended = false;  // time was suspended last frame
    bool _resuming = false;   // the first frame after a suspension
    std::array<bool, static_cast<size_t>(engine::Key::Count)> _heldAtSuspension{};
};

}  // namespace game
