#pragma once
// The buttons that move between the menu screens. Each one only loads its scene through the
// loading screen; BackButton serves every screen, its target set in the scene.

#include "engine/core/Component.h"
#include "game/common/Enums.h"
#include "game/screens/ButtonBehaviour.h"

namespace game {

// Main menu to the level picker.
class PlayButton final : public ButtonBehaviour {
public:
    static constexpr std::string_view StaticTypeName = "PlayButton";
    std::string_view TypeName() const override { return StaticTypeName; }
    void ButtonListener() override;
};

class SettingsButton final : public ButtonBehaviour {
public:
    static constexpr std::string_view StaticTypeName = "SettingsButton";
    std::string_view TypeName() const override { return StaticTypeName; }
    void ButtonListener() override;
};

class AboutButton final : public ButtonBehaviour {
public:
    static constexpr std::string_view StaticTypeName = "AboutButton";
    std::string_view TypeName() const override { return StaticTypeName; }
    void ButtonListener() override;
};

// From the garage back to the level picker.
class BackToLevelPicker final : public ButtonBehaviour {
public:
    static constexpr std::string_view StaticTypeName = "BackToLevelPicker";
    std::string_view TypeName() const override { return StaticTypeName; }
    void ButtonListener() override;
};

class BackButton final : public ButtonBehaviour {
public:
    static constexpr std::string_view StaticTypeName = "BackButton";
    std::string_view TypeName() const override { return StaticTypeName; }
    void Reflect(engine::FieldVisitor& f) override;
    void ButtonListener() override;

    Scenes back = Scenes::Menu;  // the screen to go back to
};

}  // namespace game
