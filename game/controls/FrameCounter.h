#pragma once
// The frame counter: FPS shows or hides it as the saved "FpsCounter" says (not 0: shown);
// FPSCounter is the label, refreshed when a quarter second of game time has gathered with
// the rate of that one frame, so it stands still while the game is paused.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace game {

class FPS final : public engine::Behaviour {
public:
    static constexpr std::string_view StaticTypeName = "FPS";
    std::string_view TypeName() const override { return StaticTypeName; }
    void Reflect(engine::FieldVisitor& f) override;
    void Frame() override;

    engine::ObjectRef fpsCounter;  // the counter's object; must not hold this behaviour
};

class FPSCounter final : public engine::Behaviour {
public:
    static constexpr std::string_view StaticTypeName = "FPSCounter";
    std::string_view TypeName() const override { return StaticTypeName; }
    void Create() override;
    void Frame() override;

    static constexpr float RefreshTime = 0.25f;  // s of game time between refreshes

private:
    engine::Text* _label = nullptr;
    float _timer = 0.0f;  // s of game time since the last refresh
};

}  // namespace game
