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

// km/h as a whole number, reversing shown positive.
class SpeedShow final : public engine::Behaviour {
public:
    static constexpr std::string_view StaticTypeName = "SpeedShow";
    std::string_view TypeName() const override { return StaticTypeName; }
    void Create() override;
    void Frame() override;

private:
    Vehicle* _vehicle = nullptr;
    engine::Text* _text = nullptr;
    bool _canShow = false;
};

// Straight-line distance from where the car started, in world units (metres).
class DistanceShow final : public engine::Behaviour {
public:
    static constexpr std::string_view StaticTypeName = "DistanceShow";
    std::string_view TypeName() const override { return StaticTypeName; }
    void Create() override;
    void Frame() override;

private:
    Vehicle* _vehicle = nullptr;
    engine::Text* _text = nullptr;
    bool _canShow = false;
};

// Fuel left as the fill of an image set to a fill method.
class FuelShow final : public engine::Behaviour {
public:
    static constexpr std::string_view StaticTypeName = "FuelShow";
    std::string_view TypeName() const override { return StaticTypeName; }
    void Create() override;
    void Frame() override;

private:
    Vehicle* _vehicle = nullptr;
    engine::UiImage* _image = nullptr;
    bool _canShow = false;
};

class BoostShow final : public engine::Behaviour {
public:
    static constexpr std::string_view StaticTypeName = "BoostShow";
    std::string_view TypeName() const override { return StaticTypeName; }
    void Create() override;
    void Frame() override;

private:
    Vehicle* _vehicle = nullptr;
    engine::UiImage* _image = nullptr;
    bool _canShow = false;
};

// Health on a slider ranging 0..1.
class HealthShow final : public engine::Behaviour {
public:
    static constexpr std::string_view StaticTypeName = "HealthShow";
    std::string_view TypeName() const override { return StaticTypeName; }
    void Create() override;
    void Frame() override;

private:
    Vehicle* _vehicle = nullptr;
    engine::Slider* _slider = nullptr;
    bool _canShow = false;
};

}  // namespace game
