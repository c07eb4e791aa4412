#pragma once
// The held driving buttons. Each writes one of the car's static inputs on pointer down and
// its reset value on pointer up, whatever else is held: lifting the boost finger clears Gas
// even while the gas pedal is down, lifting left or right centres the steering.

#include "game/controls/ButtonEffect.h"

namespace game {

class GasButton final : public ButtonEffect {
public:
    static constexpr std::string_view StaticTypeName = "GasButton";
    std::string_view TypeName() const override { return StaticTypeName; }
    void OnPointerDown(const engine::PointerEventData&) override;
    void OnPointerUp(const engine::PointerEventData&) override;
};

class BrakeButton final : public ButtonEffect {
public:
    static constexpr std::string_view StaticTypeName = "BrakeButton";
    std::string_view TypeName() const override { return StaticTypeName; }
    void OnPointerDown(const engine::PointerEventData&) override;
    void OnPointerUp(const engine::PointerEventData&) override;
};

// A second gas pedal that boosts as well.
class BoostButton final : public ButtonEffect {
public:
    static constexpr std::string_view StaticTypeName = "BoostButton";
    std::string_view TypeName() const override { return StaticTypeName; }
    void OnPointerDown(const engine::PointerEventData&) override;
    void OnPointerUp(const engine::PointerEventData&) override;
};

class LeftButton final : public ButtonEffect {
public:
    static constexpr std::string_view StaticTypeName = "LeftButton";
    std::string_view TypeName() const override { return StaticTypeName; }
    void OnPointerDown(const engine::PointerEventData&) override;
    void OnPointerUp(const engine::PointerEventData&) override;
};

class RightButton final : public ButtonEffect {
public:
    static constexpr std::string_view StaticTypeName = "RightButton";
    std::string_view TypeName() const override { return StaticTypeName; }
    void OnPointerDown(const engine::PointerEventData&) override;
    void OnPointerUp(const engine::PointerEventData&) override;
};

// Air pitch, -1.
class LeftRotate final : public ButtonEffect {
public:
    static constexpr std::string_view StaticTypeName = "LeftRotate";
    std::string_view TypeName() const override { return StaticTypeName; }
    void OnPointerDown(const engine::PointerEventData&) override;
    void OnPointerUp(const engine::PointerEventData&) override;
};

// Air pitch, +1.
class RightRotate final : public ButtonEffect {
public:
    static constexpr std::string_view StaticTypeName = "RightRotate";
    std::string_view TypeName() const override { return StaticTypeName; }
    void OnPointerDown(const engine::PointerEventData&) override;
    void OnPointerUp(const engine::PointerEventData&) override;
};

}  // namespace game
