#pragma once
// Pauses the game and opens the in-level menu. Held inputs stay as they are: a finger still on
// the gas keeps Gas true until it lifts.

#include "engine/core/Ref.h"
#include "game/controls/ButtonEffect.h"

namespace game {

class MenuButton final : public ButtonEffect {
public:
    static constexpr std::string_view StaticTypeName = "MenuButton";
    std::string_view TypeName() const override { return StaticTypeName; }
    void Reflect(engine::FieldVisitor& f) override;
    void OnPointerDown(const engine::PointerEventData&) override;
    void OnPointerUp(const engine::PointerEventData&) override;

    engine::ObjectRef menu;  // the in-level menu panel, holding the one-shot buttons
};

}  // namespace game
