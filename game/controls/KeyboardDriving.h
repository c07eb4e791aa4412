#pragma once
// Drives the car from the keyboard on desktop (arrows or WASD, Space for boost).

#include "engine/core/Component.h"

namespace game {

class KeyboardDriving final : public engine::Behaviour {
public:
    static constexpr std::string_view StaticTypeName = "KeyboardDriving";
    std::string_view TypeName() const override { return StaticTypeName; }
    void Frame() override;
};

}  // namespace game
