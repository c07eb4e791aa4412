#pragma once
// Removes its object a fixed time after it first runs: one-shot effects (the robots'
// explosions) that would otherwise stay in the scene once played.

#include "engine/core/Component.h"

namespace game {

class TimedDestroy final : public engine::Behaviour {
public:
    static constexpr std::string_view StaticTypeName = "TimedDestroy";
    std::string_view TypeName() const override { return StaticTypeName; }
    void Reflect(engine::FieldVisitor& f) override;
    void Frame() override;

    float Elapsed() const { return _elapsed; }

    // Scene data.
    float delay = 3.0f;  // s of frame time; stands still while the game is paused [>= 0]

private:
    float _elapsed = 0.0f;
};

}  // namespace game
