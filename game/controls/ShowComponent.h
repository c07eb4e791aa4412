#pragma once
// A label showing the saved count of one kind of car component.

#include "engine/core/Component.h"
#include "game/common/Enums.h"

namespace engine {
class Text;
}

namespace game {

class ShowComponent final : public engine::Behaviour {
public:
    static constexpr std::string_view StaticTypeName = "ShowComponent";
    std::string_view TypeName() const override { return StaticTypeName; }
    void Reflect(engine::FieldVisitor& f) override;
    void Create() override;
    void Frame() override;

    ComponentType componentType = ComponentType::Brake;

private:
    engine::Text* _text = nullptr;  // the first label on this object or below it
};

}  // namespace game
