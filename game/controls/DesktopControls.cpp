/*
 * Turns keyboard and gamepad state into the car's static inputs, writing an input on a change
 * rather than every frame. Frame takes one reading of the pad and hands it to the keyboard, pad
 * and pitch steps in turn; one-shot actions follow, and the reading is stored last as the
 * reference for the next frame. While time is suspended none of these steps run, and the first
 * frame afterwards compares against what was held before.
 */
#include "game/controls/DesktopControls.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "engine/core/App.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/scene/Reflect.h"
#include "game/controls/HudFormat.h"
#include "game/level/LevelEnd.h"
#include "game/progress/GameController.h"
#include "game/vehicle/Vehicle.h"

namespace game {

namespace {

using engine::Key;
using engine::PadAxis;
using engine::PadButton;

bool KeyboardGas(const engine::Input& input) { return input.GetAxis("Vertical") > 0.0f; }
bool KeyboardBrake(const engine::Input& input) { return input.GetAxis("Vertical") < 0.0f; }

}  // namespace

void DesktopControls::Reflect(engine::FieldVisitor& f) {
    f.Field("menu", menu);
    f.Field("triggerPress", triggerPress, {.unit = "trigger travel", .min = 0, .max = 1});
    f.Field("triggerRelease", triggerRelease, {.unit = "trigger travel", .min = 0, .max = 1});
    // The limit stays below 1 because ReadPad divides by 1 - stickDeadZone.
    f.Field("stickDeadZone", stickDeadZone, {.unit = "stick travel", .min = 0, .max = 0.99});
}

void DesktopControls::Create() {
    _vehicle = FindCar(GetScene());
    _finish = GetScene().FindFirstActive<LevelEnd>();
}

// A car or finish that was not found counts as not ended.
bool DesktopControls::RunEnded() const {
    // The car stops for good (the game-over panel is up or coming) or has crossed the finish.
    return (_vehicle && _vehicle->Handbrake()) || (_finish && _finish->Finished());
}

// Uses the previous reading in _pad to judge the triggers, so it must run before Frame replaces
// _pad.
DesktopControls::PadState DesktopControls::ReadPad(const engine::Input& input) {
    PadState s;
    if (!input.PadConnected()) return s;
    // A little hysteresis keeps a trigger resting near the threshold from chattering.
    auto trigger = [&](PadAxis axis, bool wasDown) {
        const float travel = input.GetPadAxis(axis);
        // With the default thresholds, a travel of 0.3 does not press a released trigger but keeps
        // a pressed one down until it falls below 0.2.
        return wasDown ? travel >= triggerRelease : travel >= triggerPress;
    };
    s.gas = trigger(PadAxis::RightTrigger, _pad.gas);
    s.brake = trigger(PadAxis::LeftTrigger, _pad.brake);
    s.boost = input.GetPadButton(PadButton::South);
    const float x = std::clamp(input.GetPadAxis(PadAxis::LeftX), -1.0f, 1.0f);
    const float beyond = std::fabs(x) - stickDeadZone;
    // Rescales what lies beyond the dead zone so steering starts from 0 at its edge and still
    // reaches full lock. With a dead zone of 0.18, x = -0.59 leaves 0.41, and 0.41 / 0.82 gives
    // -0.5.
    s.steer = beyond > 0.0f ? std::copysign(beyond / (1.0f - stickDeadZone), x) : 0.0f;
    s.pitch = (input.GetPadButton(PadButton::RightShoulder) ? 1 : 0) -
              (input.GetPadButton(PadButton::LeftShoulder) ? 1 : 0);
    return s;
}

bool DesktopControls::Changed(const engine::Input& input, std::initializer_list<Key> keys) const {
    for (Key k : keys) {
        if (input.GetKeyDown(k) || input.GetKeyUp(k)) return true;
        // Just back from a suspension: a key let go or pressed meanwhile counts as changed.
        if (_resuming && input.GetKey(k) != _heldAtSuspension[static_cast<size_t>(k)]) return true;
    }
    return false;
}

void DesktopControls::Frame() {
    const engine::Input* input = GetApp().input;
    if (!input) return;
    if (GetApp().time.suspended) {
        // An advert covers the game: keys and pad do nothing until it closes.
        if (!_suspended)
            for (size_t k = 0; k < _heldAtSuspension.size(); ++k) _heldAtSuspension[k] = input->GetKey(static_cast<Key>(k));
        _suspended = true;
        return;
    }
    // Set before the steps below, because Changed reads it to decide whether to consult the
    // snapshot.
    _resuming = _suspended;
    _suspended = false;
    const PadState pad = ReadPad(*input);
    Keyboard(*input, pad);
    Pad(*input, pad);
    Pitch(*input, pad);
    if (!_resuming) OneShots(*input);
    // Replaced only after Pad and Pitch have compared the new reading with the old one.
    _pad = pad;
    _resuming = false;
}

void DesktopControls::Keyboard(const engine::Input& input, const PadState& pad) {
    const bool vertical = Changed(input, {Key::Up, Key::Down, Key::W, Key::S});
    const bool horizontal = Changed(input, {Key::Left, Key::Right, Key::A, Key::D});
    const bool boost = Changed(input, {Key::Space});
    if (!vertical && !horizontal && !boost) return;
    // GetDebugInputs writes all four inputs; put back those whose keys did not change, and
    // keep what the pad holds of those that did.
    const float steer = Vehicle::HorizontalInput;
    const bool gas = Vehicle::Gas, brake = Vehicle::Brake, boosting = Vehicle::BoostParam;
    GameController::GetDebugInputs();
    if (vertical) {
        // The pad's boost counts as gas too, so releasing W while South is held keeps the car
        // accelerating.
        Vehicle::Gas = Vehicle::Gas || pad.gas || pad.boost;
        Vehicle::Brake = Vehicle::Brake || pad.brake;
    } else {
        Vehicle::Gas = gas;
        Vehicle::Brake = brake;
    }
    // A steering key that is still held wins over the stick; the stick takes over once the keys
    // give 0.
    if (!horizontal) Vehicle::HorizontalInput = steer;
    else if (Vehicle::HorizontalInput == 0.0f) Vehicle::HorizontalInput = pad.steer;
    if (boost) Vehicle::BoostParam = Vehicle::BoostParam || pad.boost;
    else Vehicle::BoostParam = boosting;
}

void DesktopControls::Pad(const engine::Input& input, const PadState& pad) {
    // A boost change also rewrites Gas, since boost holds it down. Releasing South with the right
    // trigger still pressed leaves Gas true.
    if (pad.gas != _pad.gas || pad.boost != _pad.boost) Vehicle::Gas = pad.gas || pad.boost || KeyboardGas(input);
    if (pad.boost != _pad.boost) Vehicle::BoostParam = pad.boost || input.GetKey(Key::Space);
    if (pad.brake != _pad.brake) Vehicle::Brake = pad.brake || KeyboardBrake(input);
    // The stick wins while outside its dead zone; on returning to centre, steering falls back to
    // the keys.
    if (pad.steer != _pad.steer) Vehicle::HorizontalInput = pad.steer != 0.0f ? pad.steer : input.GetAxis("Horizontal");
}

void DesktopControls::Pitch(const engine::Input& input, const PadState& pad) {
    if (!Changed(input, {Key::Q, Key::E}) && pad.pitch == _pad.pitch) return;
    const int keys = (input.GetKey(Key::E) ? 1 : 0) - (input.GetKey(Key::Q) ? 1 : 0);
    // Both devices add up within one step: E with the right shoulder gives 2, clamped to 1, while
    // E with the left shoulder cancels to 0.
    Vehicle::RotationInput = static_cast<float>(std::clamp(keys + pad.pitch, -1, 1));
}

void DesktopControls::OneShots(const engine::Input& input) {
    const bool pad = input.PadConnected();
    if (input.GetKeyDown(Key::R) || input.GetKeyDown(Key::LeftShift) || (pad && input.GetPadButtonDown(PadButton::West)))
        if (_vehicle) _vehicle->UseSkill();
    if (input.GetKeyDown(Key::Escape) || (pad && input.GetPadButtonDown(PadButton::Start))) ToggleMenu();
    if (input.GetKeyDown(Key::C) || (pad && input.GetPadButtonDown(PadButton::North)))
        GameController::ChangeCameraPosition();
}

void DesktopControls::ToggleMenu() {
    engine::SceneObject* panel = menu.Get();
    // Pausing under an end panel would freeze the finish screen's count or hide nothing.
    if (!panel || (RunEnded() && !panel->ActiveSelf())) return;
    // Open: as the menu button (pause, held inputs kept); closed: as the close button.
    const bool open = !panel->ActiveSelf();
    panel->SetActive(open);
    GetApp().time.timeScale = open ? 0.0f : 1.0f;
}

}  // namespace game
