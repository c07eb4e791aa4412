/*
 * Looks up the car and a display element once, then copies one figure from the car to that element
 * every frame. Each Frame relies on the flag set in Create and touches neither pointer without it.
 */
#include "game/controls/CarReadouts.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/controls/HudFormat.h"
#include "game/vehicle/Vehicle.h"

namespace game {

namespace {

// Fill amounts live in 0..1; a car over its capacity shows a full bar.
float Fill(float fraction) { return std::clamp(fraction, 0.0f, 1.0f); }

}  // namespace

template <class D>
void CarReadout<D>::Create() {
    _vehicle = FindCar(GetScene());
    _display = Object().template GetComponent<D>();
    _canShow = _vehicle && _display;
}

// Create is defined in this file, so a readout with another display type needs its own
// instantiation here or it will not link.
template class CarReadout<engine::Text>;
template class CarReadout<engine::UiImage>;
template class CarReadout<engine::Slider>;

void SpeedShow::Frame() {
    if (!_canShow) return;
    // The sign goes before rounding: -12.5 becomes 12.5 and shows as 12.
    SetNumber(*_display, static_cast<long long>(RoundHalfEven(std::fabs(_vehicle->Speed()))));
}

void DistanceShow::Frame() {
    if (!_canShow) return;
    // Measured from the start point, so the figure falls again when the car drives back.
    const float d = glm::distance(_vehicle->GetTransform().Position(), _vehicle->StartPosition());
    SetNumber(*_display, static_cast<long long>(RoundHalfEven(d)));
}

void FuelShow::Frame() {
    if (_canShow) _display->fillAmount = Fill(_vehicle->FuelPercentage());
}

void BoostShow::Frame() {
    if (_canShow) _display->fillAmount = Fill(_vehicle->BoostPercentage());
}

void HealthShow::Frame() {
    if (_canShow) _display->SetValue(_vehicle->HealthPercentage());
}

}  // namespace game
