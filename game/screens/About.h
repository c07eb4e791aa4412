#pragma once
// The about screen: back to the menu after `time` seconds or at the first key or touch.

#include "engine/core/Component.h"

namespace game {

class About final : public engine::Behaviour {
public:
    static constexpr std::string_view StaticTypeName = "About";
    std::string_view TypeName() const override { return StaticTypeName; }
    void Reflect(engine::FieldVisitor& f) override;
    void Frame() override;

    int time = 35;  // s before returning by itself [>= 0]

private:
    float _timer = 0.0f;
};

}  // namespace game
