#pragma once
// The one-shot buttons of the in-level menu and the game-over panel. Each acts on pointer
// down, hides the panel that holds it, and resumes the game as its last step, so leaving the
// menu by any of its buttons ends the pause.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandler.h"

namespace game {

class ParentButton : public engine::Behaviour, public engine::PointerHandler {
public:
    // Resumes the game (time scale 1). Subclasses do their part, then call this.
    void OnPointerDown(const engine::PointerEventData&) override;
};

// A ParentButton with the panel it closes.
class PanelButton : public ParentButton {
public:
    void Reflect(engine::FieldVisitor& f) override;

    engine::ObjectRef menu;  // the panel that holds the button; hidden when it is pressed

protected:
    void HideMenu();
};

class CloseButton final : public PanelButton {
public:
    static constexpr std::string_view StaticTypeName = "CloseButton";
    std::string_view TypeName() const override { return StaticTypeName; }
    void OnPointerDown(const engine::PointerEventData& e) override;
};

// Moves the chase camera on to the next saved position: Tps, Right, Left, Tps.
class CameraButton final : public PanelButton {
public:
    static constexpr std::string_view StaticTypeName = "CameraButton";
    std::string_view TypeName() const override { return StaticTypeName; }
    void OnPointerDown(const engine::PointerEventData& e) override;
};

// Switches the frame counter: stores 2147483647 when "FpsCounter" was 0 or missing, else 0.
class FPSButton final : public PanelButton {
public:
    static constexpr std::string_view StaticTypeName = "FPSButton";
    std::string_view TypeName() const override { return StaticTypeName; }
    void OnPointerDown(const engine::PointerEventData& e) override;

    static constexpr int OnValue = 2147483647;  // what "on" is stored as; any non-zero reads as on
};

// Back to the garage.
class HomeButton final : public PanelButton {
public:
    static constexpr std::string_view StaticTypeName = "HomeButton";
    std::string_view TypeName() const override { return StaticTypeName; }
    void OnPointerDown(const engine::PointerEventData& e) override;
};

// Loads the level being played afresh.
class RestartButton final : public PanelButton {
public:
    static constexpr std::string_view StaticTypeName = "RestartButton";
    std::string_view TypeName() const override { return StaticTypeName; }
    void OnPointerDown(const engine::PointerEventData& e) override;
};

}  // namespace game
