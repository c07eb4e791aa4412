#include "game/controls/CarReadouts.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Scene.h"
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

void SpeedShow::Create() {
    _vehicle = FindCar(GetScene());
    _text = Object().GetComponent<engine::Text>();
    _canShow = _vehicle && _text;
}

void SpeedShow::Frame() {
    if (!_canShow) return;
    SetNumber(*_text, static_cast<long long>(RoundHalfEven(std::fabs(_vehicle->Speed()))));
}

void DistanceShow::Create() {
    _vehicle = FindCar(GetScene());
    _text = Object().GetComponent<engine::Text>();
    _canShow = _vehicle && _text;
}

void DistanceShow::Frame() {
    if (!_canShow) return;
    const float d = glm::distance(_vehicle->GetTransform().Position(), _vehicle->StartPosition());
    SetNumber(*_text, static_cast<long long>(RoundHalfEven(d)));
}

void FuelShow::Create() {
    _vehicle = FindCar(GetScene());
    _image = Object().GetComponent<engine::UiImage>();
    _canShow = _vehicle && _image;
}

void FuelShow::Frame() {
    if (_canShow) _image->fillAmount = Fill(_vehicle->FuelPercentage());
}

void BoostShow::Create() {
    _vehicle = FindCar(GetScene());
    _image = Object().GetComponent<engine::UiImage>();
    _canShow = _vehicle && _image;
}

void BoostShow::Frame() {
    if (_canShow) _image->fillAmount = Fill(_vehicle->BoostPercentage());
}

void HealthShow::Create() {
    _vehicle = FindCar(GetScene());
    _slider = Object().GetComponent<engine::Slider>();
    _canShow = _vehicle && _slider;
}

void HealthShow::Frame() {
    if (_canShow) _slider->SetValue(_vehicle->HealthPercentage());
}

}  // namespace game
