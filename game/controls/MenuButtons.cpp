/*
 * Reacts to presses with a shared resume at the root of the class chain and a shared hide one
 * level below it. Each concrete handler calls both itself around its own action, because
 * overriding replaces the base handler; without the final call the time scale would stay as it
 * was.
 */
#include "game/controls/MenuButtons.h"

#include "engine/core/App.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene/Reflect.h"
#include "game/progress/GameController.h"
#include "game/screens/SceneLoader.h"

namespace game {

void ParentButton::OnPointerDown(const engine::PointerEventData&) { GetApp().time.timeScale = 1.0f; }

void PanelButton::Reflect(engine::FieldVisitor& f) { f.Field("menu", menu, {.required = true}); }

void PanelButton::HideMenu() {
    if (engine::SceneObject* panel = menu.Get()) panel->SetActive(false);
}

void CloseButton::OnPointerDown(const engine::PointerEventData& e) {
    HideMenu();
    ParentButton::OnPointerDown(e);
}

void CameraButton::OnPointerDown(const engine::PointerEventData& e) {
    HideMenu();
    GameController::ChangeCameraPosition();
    ParentButton::OnPointerDown(e);
}

void FPSButton::OnPointerDown(const engine::PointerEventData& e) {
    HideMenu();
    if (engine::PrefsStore* prefs = GetApp().prefs) {
        const int current = prefs->GetInt(GameController::FpsCounterKey, 0);
        // Any non-zero value counts as on, so both 1 and OnValue turn to 0. With no store, the
        // press still closes the menu and resumes.
        prefs->SetInt(GameController::FpsCounterKey, current == 0 ? OnValue : 0);
    }
    ParentButton::OnPointerDown(e);
}

void HomeButton::OnPointerDown(const engine::PointerEventData& e) {
    HideMenu();
    SceneLoader::Load(Scenes::Garage);
    ParentButton::OnPointerDown(e);
}

void RestartButton::OnPointerDown(const engine::PointerEventData& e) {
    HideMenu();
    GameController::ReLoadCurrentLevel();
    ParentButton::OnPointerDown(e);
}

}  // namespace game
