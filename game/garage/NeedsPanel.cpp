/*
 * Fills an upgrade panel with needs, owned counts and bonus percentages, and applies upgrades from
 * it. Pressing a NeedsPanelMain shows the panel, stores its kind in the linked UpgradePartButton
 * and writes the rows through DataUpgrade. A press on that button checks and applies the upgrade
 * for the stored kind, plays a sound and, on success, runs DataUpgrade again. No label is
 * rewritten per frame, so a count changed by other means shows only after the next opening or
 * upgrade.
 */
#include "game/garage/NeedsPanel.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Text.h"
#include "game/garage/GarageFormat.h"
#include "game/progress/GameController.h"
#include "game/progress/PartUpgrade.h"
#include "game/progress/Upgrade.h"

namespace game {

namespace {

// An unset label is skipped, so a panel may leave out some labels and still fill the rest.
void Show(const engine::Ref<engine::Text>& label, std::string text) {
    if (engine::Text* t = label.Get()) t->text = std::move(text);
}

// One row of the panel: the need, colour and count of a component kind, and the bonus of
// the statistic tied to it.
void FillRow(const engine::Ref<engine::Text>& needText, const engine::Ref<engine::Text>& countText,
             const engine::Ref<engine::Text>& powerText, int need, int count, float percent) {
    // With need 10, count 7 and percent 12.5 the row reads 10x in ShortColour, +%12.50 and 7; a
    // count of 10 would give EnoughColour.
    if (engine::Text* t = needText.Get()) {
        t->text = GarageFormat::Need(need);
        t->color = GarageFormat::NeedColour(count, need);
    }
    Show(powerText, GarageFormat::Power(percent));
    Show(countText, std::to_string(count));
}

}  // namespace

void NeedsPanelMain::Reflect(engine::FieldVisitor& f) {
    f.Field("panel", panel);
    f.Field("upgradeType", upgradeType, {.required = true});
    f.Field("steelNeedText", steelNeedText);
    f.Field("motorNeedText", motorNeedText);
    f.Field("brakeNeedText", brakeNeedText);
    f.Field("turboNeedText", turboNeedText);
    f.Field("capsuleNeedText", capsuleNeedText);
    f.Field("suspensionNeedText", suspensionNeedText);
    f.Field("ammoNeedText", ammoNeedText);
    f.Field("gasolineNeedText", gasolineNeedText);
    f.Field("steelCountText", steelCountText);
    f.Field("motorCountText", motorCountText);
    f.Field("brakeCountText", brakeCountText);
    f.Field("turboCountText", turboCountText);
    f.Field("capsuleCountText", capsuleCountText);
    f.Field("suspensionCountText", suspensionCountText);
    f.Field("ammoCountText", ammoCountText);
    f.Field("gasolineCountText", gasolineCountText);
    f.Field("steelPowerText", steelPowerText);
    f.Field("motorPowerText", motorPowerText);
    f.Field("brakePowerText", brakePowerText);
    f.Field("turboPowerText", turboPowerText);
    f.Field("capsulePowerText", capsulePowerText);
    f.Field("suspensionPowerText", suspensionPowerText);
    f.Field("ammoPowerText", ammoPowerText);
    f.Field("gasolinePowerText", gasolinePowerText);
    f.Field("upgradePartButton", upgradePartButton);
    f.Field("titleText", titleText);
    f.Field("title", title);
}

void NeedsPanelMain::ButtonListener() {
    if (engine::SceneObject* o = panel.Get()) o->SetActive(true);
    // The button acts on whichever kind it was handed last, so without this it would upgrade the
    // kind of an earlier opening.
    if (UpgradePartButton* b = upgradePartButton.Get()) b->upgradeType = upgradeType;
    // An empty title leaves the label as it stands, which may be the text of an earlier opening.
    if (!title.empty()) Show(titleText, title);
    DataUpgrade(upgradeType);
}

// The kind is an argument because UpgradePartButton calls this on its one linked NeedsPanelMain,
// whose own upgradeType can differ from the kind being upgraded.
void NeedsPanelMain::DataUpgrade(UpgradeType kind) {
    using GarageFormat::PowerPercent;
    const Upgrade need = Upgrade::GetUpgradeData(kind);
    // Needs are looked up by kind, but the bonuses are fetched without it. Each component is tied
    // to a fixed statistic, such as steel to durability and capsules to health, so a row's bonus,
    // maximum and minimum must come from the same one.
    const PartUpgrade p = PartUpgrade::GetPartUpgrade();
    FillRow(steelNeedText, steelCountText, steelPowerText, need.SteelNeed(), GameController::SteelCount(),
            PowerPercent(p.Durability(), p.DurabilityMaximumValue, p.DurabilityMinimumValue));
    FillRow(motorNeedText, motorCountText, motorPowerText, need.MotorNeed(), GameController::MotorCount(),
            PowerPercent(p.Engine(), p.EngineMaximumValue, p.EngineMinimumValue));
    FillRow(brakeNeedText, brakeCountText, brakePowerText, need.BrakeNeed(), GameController::BrakeCount(),
            PowerPercent(p.Brake(), p.BrakeMaximumValue, p.BrakeMinimumValue));
    FillRow(turboNeedText, turboCountText, turboPowerText, need.TurboNeed(), GameController::TurboCount(),
            PowerPercent(p.BoostPower(), p.BoostPowerMaximumValue, p.BoostPowerMinimumValue));
    FillRow(capsuleNeedText, capsuleCountText, capsulePowerText, need.CapsuleNeed(), GameController::CapsuleCount(),
            PowerPercent(p.Health(), p.HealthMaximumValue, p.HealthMinimumValue));
    FillRow(suspensionNeedText, suspensionCountText, suspensionPowerText, need.SuspensionNeed(),
            GameController::SuspensionCount(),
            PowerPercent(p.WheelStiffness(), p.WheelStiffnessMaximumValue, p.WheelStiffnessMinimumValue));
    FillRow(ammoNeedText, ammoCountText, ammoPowerText, need.AmmoNeed(), GameController::AmmoCount(),
            PowerPercent(p.Ammo(), p.AmmoMaximumValue, p.AmmoMinimumValue));
    FillRow(gasolineNeedText, gasolineCountText, gasolinePowerText, need.GasolineNeed(),
            GameController::GasolineCount(), PowerPercent(p.Fuel(), p.FuelMaximumValue, p.FuelMinimumValue));
}

void NeedsPanelClose::Reflect(engine::FieldVisitor& f) { f.Field("panel", panel); }

void NeedsPanelClose::ButtonListener() {
    // This only hides the panel; the upgrade button keeps its kind until the next opening replaces
    // it.
    if (engine::SceneObject* o = panel.Get()) o->SetActive(false);
}

void UpgradePartButton::Reflect(engine::FieldVisitor& f) {
    f.Field("upgradeType", upgradeType);
    f.Field("audioSource", audioSource);
    f.Field("wrongSound", wrongSound);
    f.Field("successSound", successSound);
    f.Field("needsPanelMain", needsPanelMain);
}

void UpgradePartButton::ButtonListener() {
    engine::AudioSource* source = audioSource.Get();
    // A quick second tap cuts the first sound short instead of piling up.
    if (source && source->IsPlaying()) source->Stop();
    // The answer is taken once, before the upgrade, and reused for the clip and the refresh, since
    // asking again after the level has changed could give another result.
    const bool allowed = GameController::CanUpgradeCarLevel(upgradeType);
    if (allowed) GameController::UpgradePartLevel(upgradeType);
    const float volume = GameController::GetSfxVolume();
    if (source) {
        source->SetVolume(volume);
        if (const engine::AudioClipPtr& clip = allowed ? successSound : wrongSound) source->PlayOneShot(clip, volume);
    }
    // A refused press upgrades nothing, so the rows need rewriting only after a success.
    if (allowed)
        if (NeedsPanelMain* panel = needsPanelMain.Get()) panel->DataUpgrade(upgradeType);
}

}  // namespace game
