#pragma once
// The end screen's picture: shows the finished level's picture and, after AnimationTime of
// game time, leaves for the garage with the next level chosen, or for the about screen after
// the last level. Sits on an image inside the end screen, so it is created, and starts
// counting, only when the end screen is shown.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Sprite.h"

namespace engine {
class UiImage;
}

namespace game {

class EndLevelAnimation final : public engine::Behaviour {
public:
    static constexpr std::string_view StaticTypeName = "EndLevelAnimation";
    std::string_view TypeName() const override { return StaticTypeName; }
    void Reflect(engine::FieldVisitor& f) override;
    void Create() override;
    void Frame() override;

    static constexpr float AnimationTime = 10.0f;  // s of game time before the next scene; > 0
    static constexpr int LastLevel = 4;

    // Scene data: one picture per level in level order (entry 0 for level 1).
    std::vector<std::shared_ptr<const engine::Sprite>> levelSprites;

    float Timer() const { return _timer; }

private:
    engine::UiImage* _image = nullptr;  // on this object
    float _timer = 0.0f;  // s since shown; -1 once the next scene has been asked for
};

}  // namespace game
