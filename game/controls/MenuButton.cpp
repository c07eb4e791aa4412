/*
 * Pointer down shows the panel and sets the time scale to 0; pointer up only runs the button's
 * release and leaves the pause in force.
 */
#include "game/controls/MenuButton.h"

#include "engine/core/App.h"
#include "engine/scene/Reflect.h"

namespace game {

void MenuButton::Reflect(engine::FieldVisitor& f) {
    ButtonEffect::Reflect(f);
    f.Field("menu", menu, {.required = true});
}

void MenuButton::OnPointerDown(const engine::PointerEventData&) {
    if (engine::SceneObject* panel = menu.Get()) panel->SetActive(true);
    GetApp().time.timeScale = 0.0f;
    Press();
}

void MenuButton::OnPointerUp(const engine::PointerEventData&) { Up(); }

}  // namespace game
