#pragma once
// The car's readouts on the HUD: speed, distance from the start, fuel, boost and health.
// Each finds the car and its display element on its own object once at creation; without
// either it keeps what the scene shows and does nothing.

#include "engine/core/Component.h"

namespace engine {
class Slider;
class Text;
class UiImage;
}  // namespace engine

namespace game {

class Vehicle;

// What every readout shares: the car, the display element `D` and whether both were found.
template <class D>
class CarReadout : public engine::Behaviour {
public:
    void Create() override;  // made for Text, UiImage and Slider in CarReadouts.cpp

protected:
    Vehicle* _vehicle = nullptr;
    D* _display = nullptr;
    bool _canShow = false;
};

// km/h as a whole number, reversing shown positive.
class SpeedShow final : public CarReadout<engine::Text> {
public:
    static constexpr std::string_view StaticTypeName = "SpeedShow";
    std::string_view TypeName() const override { return StaticTypeName; }
    void Frame() override;
};

// Straight-line distance from where the car started, in world units (metres).
class DistanceShow final : public CarReadout<engine::Text> {
public:
    static constexpr std::string_view StaticTypeName = "DistanceShow";
    std::string_view TypeName() const override { return StaticTypeName; }
    void Frame() override;
};

// Fuel left as the fill of an image set to a fill method.
class FuelShow final : public CarReadout<engine::UiImage> {
public:
    static constexpr std::string_view StaticTypeName = "FuelShow";
    std::string_view TypeName() const override { return StaticTypeName; }
    void Frame() override;
};

class BoostShow final : public CarReadout<engine::UiImage> {
public:
    static constexpr std::string_view StaticTypeName = "BoostShow";
    std::string_view TypeName() const override { return StaticTypeName; }
    void Frame() override;
};

// Health on a slider ranging 0..1.
class HealthShow final : public CarReadout<engine::Slider> {
public:
    static constexpr std::string_view StaticTypeName = "HealthShow";
    std::string_view TypeName() const override { return StaticTypeName; }
    void Frame() override;
};

}  // namespace game
