#pragma once
// The needs panel: what the next step of one upgrade kind costs the current car, what the
// player owns, and how far each component kind's statistic has been raised; its upgrade and
// close buttons, and the kind buttons that open it.

#include <array>
#include <string>

#include <glm/vec4.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/core/Ref.h"
#include "game/common/Enums.h"
#include "game/garage/GarageFormat.h"
#include "game/screens/ButtonBehaviour.h"

namespace engine {
class AudioSource;
class Text;
class UiImage;
}  // namespace engine

namespace game {

class UpgradePartButton;

// One per upgrade kind: a click opens the panel for that kind. The labels belong to the one
// panel all kind buttons share; they change only on a click or after an upgrade, not per frame.
class NeedsPanelMain final : public ButtonBehaviour {
public:
    static constexpr std::string_view StaticTypeName = "NeedsPanelMain";
    std::string_view TypeName() const override { return StaticTypeName; }
    void Reflect(engine::FieldVisitor& f) override;
    void ButtonListener() override;

    // Fills the twenty-four labels for `kind`: the needs of its next step (0 for the component
    // kinds it does not use), the counts owned, and for every component kind the bonus of its
    // statistic at the current level of that statistic's own upgrade kind.
    void DataUpgrade(UpgradeType kind);

    engine::ObjectRef panel;   // shown on a click
    UpgradeType upgradeType = UpgradeType::Engine;
    engine::Ref<engine::Text> steelNeedText, motorNeedText, brakeNeedText, turboNeedText, capsuleNeedText,
        suspensionNeedText, ammoNeedText, gasolineNeedText;
    engine::Ref<engine::Text> steelCountText, motorCountText, brakeCountText, turboCountText, capsuleCountText,
        suspensionCountText, ammoCountText, gasolineCountText;
    engine::Ref<engine::Text> steelPowerText, motorPowerText, brakePowerText, turboPowerText, capsulePowerText,
        suspensionPowerText, ammoPowerText, gasolinePowerText;
    // The same bonuses after the next step of the open kind (what the player buys); optional.
    engine::Ref<engine::Text> steelNextText, motorNextText, brakeNextText, turboNextText, capsuleNextText,
        suspensionNextText, ammoNextText, gasolineNextText;
    engine::Ref<UpgradePartButton> upgradePartButton;  // told which kind it upgrades
    // The panel's heading and what it reads for this kind; both may be left empty.
    engine::Ref<engine::Text> titleText;
    std::string title;
};

class NeedsPanelClose final : public ButtonBehaviour {
public:
    static constexpr std::string_view StaticTypeName = "NeedsPanelClose";
    std::string_view TypeName() const override { return StaticTypeName; }
    void Reflect(engine::FieldVisitor& f) override;
    void ButtonListener() override;

    engine::ObjectRef panel;  // hidden on a click
};

// Pays for the next step of `upgradeType` and refreshes the panel, or sounds a refusal. Its
// label and tint say what a press would do: upgrade, not enough parts, top level reached (a
// flat grey button), or the car is locked.
class UpgradePartButton final : public ButtonBehaviour {
public:
    static constexpr std::string_view StaticTypeName = "UpgradePartButton";
    std::string_view TypeName() const override { return StaticTypeName; }
    void Reflect(engine::FieldVisitor& f) override;
    void Create() override;
    void Frame() override;
    void ButtonListener() override;

    GarageFormat::UpgradeOffer Offer() const;

    UpgradeType upgradeType = UpgradeType::Engine;   // written by the kind button that opened the panel
    engine::Ref<engine::AudioSource> audioSource;    // plays the two sounds; none: silent
    engine::AudioClipPtr wrongSound;                 // the upgrade was refused
    engine::AudioClipPtr successSound;               // the upgrade was paid for
    engine::Ref<NeedsPanelMain> needsPanelMain;      // refilled after an upgrade
    engine::Ref<engine::Text> label;                 // says what a press does; none: left alone
    glm::vec4 shortTint{0.55f, 0.5f, 0.42f, 1.0f};   // the button's colour without enough parts
    glm::vec4 topTint{0.3f, 0.3f, 0.33f, 1.0f};      // at the top level or on a locked car

private:
    engine::UiImage* _image = nullptr;  // on this object
    glm::vec4 _readyTint{1.0f};         // the scene's colour, for an upgrade on offer
};

}  // namespace game
