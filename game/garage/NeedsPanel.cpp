/*
 * Runs the upgrade panel from opening to purchase. A kind button shows the panel, hands its kind
 * to the shared UpgradePartButton and fills the labels through DataUpgrade. That button polls
 * GameController each frame for its label and tint, and on a press it buys the step, then calls
 * DataUpgrade again so the rows show the new counts and bonuses. The rows are not polled: a change
 * made elsewhere stays unseen until the next click or purchase. GameController holds the progress,
 * while the components keep only the open kind and their scene references.
 */
#include "game/garage/NeedsPanel.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/garage/GarageFormat.h"
#include "game/progress/GameController.h"
#include "game/progress/PartUpgrade.h"
#include "game/progress/Upgrade.h"

namespace game {

namespace {

// Takes the text by value so a temporary can be moved into the label; an empty reference drops it
// silently.
void Show(const engine::Ref<engine::Text>& label, std::string text) {
    if (engine::Text* t = label.Get()) t->text = std::move(text);
}

// A next-step bonus the step raises stands out; one it leaves alone is greyed.
const glm::vec4 RaisedColour{0.45f, 0.95f, 0.35f, 1.0f};
// Also used for "MAX", where there is no next step to raise anything.
const glm::vec4 SameColour{0.62f, 0.63f, 0.66f, 1.0f};

// Holds references, not copies, so a Row must not outlive the labels it names. DataUpgrade builds
// each one from its own members for a single FillRow call.
struct Row {
    const engine::Ref<engine::Text>& need;
    const engine::Ref<engine::Text>& count;
    const engine::Ref<engine::Text>& power;
    const engine::Ref<engine::Text>& next;
};

// One row of the panel: the need, colour and count of a component kind, and the bonus of
// the statistic tied to it now and after the next step.
void FillRow(const Row& row, int need, int count, float percent, float nextPercent, bool topLevel) {
    if (engine::Text* t = row.need.Get()) {
        t->text = GarageFormat::Need(need);
        // Owning exactly the need counts as enough: 10 owned against 10 gets EnoughColour, 9 gets
        // ShortColour.
        t->color = GarageFormat::NeedColour(count, need);
    }
    Show(row.power, GarageFormat::Power(percent));
    Show(row.count, std::to_string(count));
    if (engine::Text* t = row.next.Get()) {
        t->text = GarageFormat::NextPower(nextPercent, topLevel);
        // Exact float comparison works here because both percentages come from the same formula:
        // equal bonuses over equal ranges give equal results, so only a real change is coloured as
        // raised.
        t->color = !topLevel && nextPercent != percent ? RaisedColour : SameColour;
    }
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
    f.Field("steelNextText", steelNextText);
    f.Field("motorNextText", motorNextText);
    f.Field("brakeNextText", brakeNextText);
    f.Field("turboNextText", turboNextText);
    f.Field("capsuleNextText", capsuleNextText);
    f.Field("suspensionNextText", suspensionNextText);
    f.Field("ammoNextText", ammoNextText);
    f.Field("gasolineNextText", gasolineNextText);
    f.Field("upgradePartButton", upgradePartButton);
    f.Field("titleText", titleText);
    f.Field("title", title);
}

// Several kind buttons share one panel, so each click has to rewrite whatever the previous kind
// left there.
void NeedsPanelMain::ButtonListener() {
    if (engine::SceneObject* o = panel.Get()) o->SetActive(true);
    // Without this the shared button would go on offering and buying the kind that was opened
    // before.
    if (UpgradePartButton* b = upgradePartButton.Get()) b->upgradeType = upgradeType;
    // With an empty title the heading keeps its current text, which may be that of another kind.
    if (!title.empty()) Show(titleText, title);
    DataUpgrade(upgradeType);
}

// Each row ties one component to one statistic, for example steel to durability and capsules to
// health. Only the need and next columns depend on the kind; the counts and present bonuses are
// the same whichever kind is open.
void NeedsPanelMain::DataUpgrade(UpgradeType kind) {
    using GarageFormat::PowerPercent;
    const Upgrade need = Upgrade::GetUpgradeData(kind);
    const PartUpgrade p = PartUpgrade::GetPartUpgrade();
    // The same statistics as they would stand after the step, so a row whose bonus the step leaves
    // alone compares equal in FillRow and is greyed.
    const PartUpgrade n = PartUpgrade::AfterNextStep(kind);
    // Taken from the open kind and applied to all eight rows: once that kind is at the top, each
    // next label reads "MAX", even for a statistic raised by another kind.
    const bool top = GameController::GetCurrentUpgradeLevel(kind) >= GameController::TotalUpgrade;
    // The arguments are positional and the labels share one type, so a swapped pair would still
    // compile and put numbers in the wrong column. The order is need, count, power, next.
    FillRow({steelNeedText, steelCountText, steelPowerText, steelNextText}, need.SteelNeed(),
            GameController::SteelCount(), PowerPercent(p.Durability(), p.DurabilityMaximumValue, p.DurabilityMinimumValue),
            PowerPercent(n.Durability(), n.DurabilityMaximumValue, n.DurabilityMinimumValue), top);
    FillRow({motorNeedText, motorCountText, motorPowerText, motorNextText}, need.MotorNeed(),
            GameController::MotorCount(), PowerPercent(p.Engine(), p.EngineMaximumValue, p.EngineMinimumValue),
            PowerPercent(n.Engine(), n.EngineMaximumValue, n.EngineMinimumValue), top);
    FillRow({brakeNeedText, brakeCountText, brakePowerText, brakeNextText}, need.BrakeNeed(),
            GameController::BrakeCount(), PowerPercent(p.Brake(), p.BrakeMaximumValue, p.BrakeMinimumValue),
            PowerPercent(n.Brake(), n.BrakeMaximumValue, n.BrakeMinimumValue), top);
    FillRow({turboNeedText, turboCountText, turboPowerText, turboNextText}, need.TurboNeed(),
            GameController::TurboCount(), PowerPercent(p.BoostPower(), p.BoostPowerMaximumValue, p.BoostPowerMinimumValue),
            PowerPercent(n.BoostPower(), n.BoostPowerMaximumValue, n.BoostPowerMinimumValue), top);
    FillRow({capsuleNeedText, capsuleCountText, capsulePowerText, capsuleNextText}, need.CapsuleNeed(),
            GameController::CapsuleCount(), PowerPercent(p.Health(), p.HealthMaximumValue, p.HealthMinimumValue),
            PowerPercent(n.Health(), n.HealthMaximumValue, n.HealthMinimumValue), top);
    FillRow({suspensionNeedText, suspensionCountText, suspensionPowerText, suspensionNextText}, need.SuspensionNeed(),
            GameController::SuspensionCount(),
            PowerPercent(p.WheelStiffness(), p.WheelStiffnessMaximumValue, p.WheelStiffnessMinimumValue),
            PowerPercent(n.WheelStiffness(), n.WheelStiffnessMaximumValue, n.WheelStiffnessMinimumValue), top);
    FillRow({ammoNeedText, ammoCountText, ammoPowerText, ammoNextText}, need.AmmoNeed(), GameController::AmmoCount(),
            PowerPercent(p.Ammo(), p.AmmoMaximumValue, p.AmmoMinimumValue),
            PowerPercent(n.Ammo(), n.AmmoMaximumValue, n.AmmoMinimumValue), top);
    FillRow({gasolineNeedText, gasolineCountText, gasolinePowerText, gasolineNextText}, need.GasolineNeed(),
            GameController::GasolineCount(), PowerPercent(p.Fuel(), p.FuelMaximumValue, p.FuelMinimumValue),
            PowerPercent(n.Fuel(), n.FuelMaximumValue, n.FuelMinimumValue), top);
}

void NeedsPanelClose::Reflect(engine::FieldVisitor& f) { f.Field("panel", panel); }

void NeedsPanelClose::ButtonListener() {
    if (engine::SceneObject* o = panel.Get()) o->SetActive(false);
}

void UpgradePartButton::Reflect(engine::FieldVisitor& f) {
    f.Field("upgradeType", upgradeType);
    f.Field("audioSource", audioSource);
    f.Field("wrongSound", wrongSound);
    f.Field("successSound", successSound);
    f.Field("needsPanelMain", needsPanelMain);
    f.Field("label", label);
    f.Field("shortTint", shortTint);
    f.Field("topTint", topTint);
}

void UpgradePartButton::Create() {
    ButtonBehaviour::Create();
    _image = Object().GetComponent<engine::UiImage>();
    // Saved here because Frame overwrites the image's colour; read any later, it could already be
    // one of the other tints.
    if (_image) _readyTint = _image->color;
}

// Gathers the live state for GarageFormat::Offer, which does the ranking. Nothing is cached, so a
// change of car, kind or parts shows on the next Frame.
GarageFormat::UpgradeOffer UpgradePartButton::Offer() const {
    return GarageFormat::Offer(GameController::CanUseCar(), GameController::GetCurrentUpgradeLevel(upgradeType),
                               GameController::TotalUpgrade, GameController::CanUpgradeCarLevel(upgradeType));
}

void UpgradePartButton::Frame() {
    using GarageFormat::UpgradeOffer;
    const UpgradeOffer offer = Offer();
    if (engine::Text* t = label.Get()) {
        const char* text = GarageFormat::OfferLabel(offer);
        if (t->text != text) t->text = text;
    }
    // TopLevel and Locked share topTint, so only the label tells those two apart.
    if (_image)
        _image->color = offer == UpgradeOffer::Ready ? _readyTint
                        : offer == UpgradeOffer::NotEnoughParts ? shortTint
                                                                 : topTint;
}

void UpgradePartButton::ButtonListener() {
    engine::AudioSource* source = audioSource.Get();
    // A quick second tap cuts the first sound short instead of piling up.
    if (source && source->IsPlaying()) source->Stop();
    // Asked once, before the purchase, and kept: paying uses up parts and raises the level, so
    // asking again afterwards could pick the wrong sound or skip the refresh.
    const bool allowed = GameController::CanUpgradeCarLevel(upgradeType);
    if (allowed) GameController::UpgradePartLevel(upgradeType);
    const float volume = GameController::GetSfxVolume();
    // Sound is optional; without a source the upgrade above has still gone through.
    if (source) {
        source->SetVolume(volume);
        if (const engine::AudioClipPtr& clip = allowed ? successSound : wrongSound) source->PlayOneShot(clip, volume);
    }
    // Has to follow UpgradePartLevel, or the rows would show the old counts. The kind is passed
    // along because the referenced kind button may have a different upgradeType of its own.
    if (allowed)
        if (NeedsPanelMain* panel = needsPanelMain.Get()) panel->DataUpgrade(upgradeType);
}

}  // namespace game
