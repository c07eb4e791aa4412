/*
 * Keeps four garage displays in step with GameController by polling it each frame. No component
 * here is told of an upgrade or a change of car, and none calls another. Empty references are
 * skipped, so a scene may wire up only some of them. CarNameText alone remembers what it last
 * wrote and returns early while the car is unchanged.
 */
#include "game/garage/GarageIndicators.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/garage/GarageFormat.h"
#include "game/progress/GameController.h"

namespace game {

void MainPanel::Reflect(engine::FieldVisitor& f) {
    f.Field("upgradeType", upgradeType, {.required = true});
    f.Field("fillImage", fillImage);
    f.Field("topLabel", topLabel);
}

void MainPanel::Frame() {
    engine::UiImage* image = fillImage.Get();
    // Without a fill image the label is not updated either.
    if (!image) return;
    // Held as a float for the division below: in integers, any level from 0 up to just under
    // TotalUpgrade would give 0 and an empty bar.
    const float level = static_cast<float>(GameController::GetCurrentUpgradeLevel(upgradeType));
    // A damaged save may hold a level outside 0..TotalUpgrade; the bar stays within itself.
    image->fillAmount = std::clamp(level / static_cast<float>(GameController::TotalUpgrade), 0.0f, 1.0f);
    if (engine::Text* t = topLabel.Get()) {
        const char* text = level >= static_cast<float>(GameController::TotalUpgrade) ? "MAX" : "+";
        if (t->text != text) t->text = text;
    }
}

void CarLock::Reflect(engine::FieldVisitor& f) {
    f.Field("ui", ui);
    f.Field("note", note);
}

void CarLock::Frame() {
    const bool locked = !GameController::CanUseCar();
    if (engine::SceneObject* o = ui.Get()) o->SetActive(locked);
    // The note is rewritten only while the car is locked; on an open car it keeps its last text.
    if (engine::Text* t = note.Get(); t && locked) {
        const std::string how = GarageFormat::HowToOpen(GameController::LevelThatOpens(GameController::GetCurrentCar()));
        if (t->text != how) t->text = how;
    }
}

void Lock::Reflect(engine::FieldVisitor& f) {
    f.Field("activate", activate);
    f.Field("disable", disable);
}

void Lock::Frame() {
    const Vehicles car = GameController::GetCurrentCar();
    const bool hasAbility = car == Vehicles::Fustang || car == Vehicles::KnightRider;
    for (const engine::ObjectRef& ref : activate)
        if (engine::SceneObject* o = ref.Get()) o->SetActive(hasAbility);
    for (const engine::ObjectRef& ref : disable)
        if (engine::SceneObject* o = ref.Get()) o->SetActive(!hasAbility);
}

void CarNameText::Reflect(engine::FieldVisitor& f) {
    f.Field("names", names);
    f.Field("indexText", indexText);
}

void CarNameText::Create() { _text = Object().GetComponent<engine::Text>(); }

void CarNameText::Frame() {
    const int car = static_cast<int>(GameController::GetCurrentCar());
    if (car == _shown) return;
    _shown = car;
    // Names are stored from 0 and cars count from 1, so car 3 reads names[2]. A car value of 0
    // would wrap to a huge index, fail the size test and show an empty name.
    const auto i = static_cast<size_t>(car - 1);
    if (_text) _text->text = i < names.size() ? names[i] : std::string{};
    // KnightRider's value serves as the total, so it has to stay the highest in Vehicles.
    if (engine::Text* t = indexText.Get()) t->text = std::to_string(car) + " / " + std::to_string(static_cast<int>(Vehicles::KnightRider));
}

}  // namespace game
