#pragma once
// The intro: plays for IntroTime seconds at start-up, then opens the menu.

#include "engine/core/Component.h"

namespace game {

class IntroAnimator final : public engine::Behaviour {
public:
    static constexpr std::string_view StaticTypeName = "IntroAnimator";
    std::string_view TypeName() const override { return StaticTypeName; }

    static constexpr float IntroTime = 6.25f;  // s

    void EarlySetup() override;
    void Create() override;
    void Frame() override;

    float Timer() const { return _timer; }

private:
    float _timer = 0.0f;
};

}  // namespace game
