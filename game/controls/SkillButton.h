#pragma once
// The car's special skill: pressing uses it; the button shows the skill's icon when it is
// ready and the seconds left otherwise. Cars without a skill hide it in their first frame.

#include <memory>

#include "engine/core/Ref.h"
#include "engine/ui/Sprite.h"
#include "game/controls/ButtonEffect.h"

namespace engine {
class Text;
class UiImage;
}  // namespace engine

namespace game {

class Vehicle;

class SkillButton final : public ButtonEffect {
public:
    static constexpr std::string_view StaticTypeName = "SkillButton";
    std::string_view TypeName() const override { return StaticTypeName; }
    void Reflect(engine::FieldVisitor& f) override;
    void Create() override;
    void Frame() override;
    void OnPointerDown(const engine::PointerEventData&) override;
    void OnPointerUp(const engine::PointerEventData&) override;

    void SelectSprite();
    bool CanShow() const { return _canShow; }

    // Scene data: icon and number are separate objects inside the button, so one can be
    // hidden while the other shows.
    engine::Ref<engine::UiImage> subImage;     // the skill's icon
    engine::Ref<engine::Text> text;            // the cooldown number
    std::shared_ptr<const engine::Sprite> jump;  // icon of the jump skill
    std::shared_ptr<const engine::Sprite> heal;  // icon of the heal skill

private:
    Vehicle* _vehicle = nullptr;
    std::shared_ptr<const engine::Sprite> _showSprite;
    bool _canShow = false;
};

}  // namespace game
