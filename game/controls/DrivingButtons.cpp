/*
 * Turns touches into the car's static inputs: pointer down writes a value and calls Press to fade
 * the image, and pointer up writes the resting value and calls Up. As the inputs are static, no
 * button needs to find a car. They also keep their last value until something writes them again,
 * so whatever a down handler sets, its up handler has to reset.
 */
#include "game/controls/DrivingButtons.h"

#include "game/vehicle/Vehicle.h"

namespace game {

void GasButton::OnPointerDown(const engine::PointerEventData&) {
    Vehicle::Gas = true;
    Press();
}
void GasButton::OnPointerUp(const engine::PointerEventData&) {
    Vehicle::Gas = false;
    Up();
}

void BrakeButton::OnPointerDown(const engine::PointerEventData&) {
    Vehicle::Brake = true;
    Press();
}
void BrakeButton::OnPointerUp(const engine::PointerEventData&) {
    Vehicle::Brake = false;
    Up();
}

// Sets gas along with boost, so this button drives the car without the gas button being held.
void BoostButton::OnPointerDown(const engine::PointerEventData&) {
    Vehicle::Gas = true;
    Vehicle::BoostParam = true;
    Press();
}
void BoostButton::OnPointerUp(const engine::PointerEventData&) {
    Vehicle::Gas = false;
    Vehicle::BoostParam = false;
    Up();
}

void LeftButton::OnPointerDown(const engine::PointerEventData&) {
    Vehicle::HorizontalInput = -1.0f;
    Press();
}
void LeftButton::OnPointerUp(const engine::PointerEventData&) {
    Vehicle::HorizontalInput = 0.0f;
    Up();
}

void RightButton::OnPointerDown(const engine::PointerEventData&) {
    Vehicle::HorizontalInput = 1.0f;
    Press();
}
void RightButton::OnPointerUp(const engine::PointerEventData&) {
    Vehicle::HorizontalInput = 0.0f;
    Up();
}

// Drives RotationInput, the air pitch, which is separate from the steering in HorizontalInput, so
// both can be held at once.
void LeftRotate::OnPointerDown(const engine::PointerEventData&) {
    Vehicle::RotationInput = -1.0f;
    Press();
}
void LeftRotate::OnPointerUp(const engine::PointerEventData&) {
    Vehicle::RotationInput = 0.0f;
    Up();
}

void RightRotate::OnPointerDown(const engine::PointerEventData&) {
    Vehicle::RotationInput = 1.0f;
    Press();
}
void RightRotate::OnPointerUp(const engine::PointerEventData&) {
    Vehicle::RotationInput = 0.0f;
    Up();
}

}  // namespace game
