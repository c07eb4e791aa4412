#pragma once
// The two advert-rewarded actions of a run, each once per run: counting the run's components
// a second time (the double button), and refuelling and repairing a stopped car (GoTo10).
// Availability lives on the car; the buttons show it by their tint, refuse with a sound once
// it is used, and otherwise start a rewarded placement whose reward calls back into them.

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Ref.h"
#include "game/ads/RewardedPlacement.h"
#include "game/controls/MenuButtons.h"

namespace engine {
class AudioSource;
class UiImage;
}  // namespace engine

namespace game {

class Vehicle;

// Both buttons: overrides ParentButton's pointer down without calling it.
class RewardedButton : public ParentButton {
public:
    RewardedButton();
    ~RewardedButton() override;

    void Reflect(engine::FieldVisitor& f) override;
    void Create() override;
    void Frame() override;  // white while available, grey once used
    // Available: starts a placement and resumes the game. Used: the refusal sound, unless
    // the button's sound still plays; a paused game stays paused.
    void OnPointerDown(const engine::PointerEventData& e) override;

    // The placement's reward handler; the record's contents are ignored.
    virtual void Reward(engine::RewardedAd& sender, const engine::AdReward& reward) = 0;
    virtual bool Available() const = 0;

    Vehicle* Car() const { return _vehicle.Get(); }
    engine::AudioSource* Source() const { return _audioSource; }

    static constexpr float AvailableTint = 1.0f;  // grey level of the image: white
    static constexpr float UsedTint = 0.5f;       // grey

    engine::AudioClipPtr wrongSound;    // a press after the action was used
    engine::AudioClipPtr successSound;  // the reward arrived

protected:
    virtual void StartPlacement(RewardedPlacement::RewardHandler onReward) = 0;
    void PlayOnce(const engine::AudioClipPtr& clip);
    void OnDestroyed() override;

    engine::Ref<Vehicle> _vehicle;  // the run's car: the last one active at creation
    engine::UiImage* _image = nullptr;
    engine::AudioSource* _audioSource = nullptr;  // added to the button's own object

private:
    // The placements' handlers hold this weakly, so a reward that arrives after the button's
    // scene has ended is dropped instead of reaching a dead button.
    std::shared_ptr<RewardedButton*> _self;
};

// Counts every component collected so far in this run once more in the saved counts.
class DoubleGameComponentButton final : public RewardedButton {
public:
    static constexpr std::string_view StaticTypeName = "DoubleGameComponentButton";
    std::string_view TypeName() const override { return StaticTypeName; }

    void Reward(engine::RewardedAd& sender, const engine::AdReward& reward) override;
    bool Available() const override;

protected:
    void StartPlacement(RewardedPlacement::RewardHandler onReward) override;
};

// Gives a stopped car a share of its fuel and health back, releases its handbrake and closes
// the menu holding the button, so the run goes on from where the car stands.
class GoTo10 final : public RewardedButton {
public:
    static constexpr std::string_view StaticTypeName = "GoTo10";
    std::string_view TypeName() const override { return StaticTypeName; }
    void Reflect(engine::FieldVisitor& f) override;

    void Reward(engine::RewardedAd& sender, const engine::AdReward& reward) override;
    bool Available() const override;

    static constexpr float FuelDivisor = 9.5f;   // MaxFuel / this comes back (about a tenth)
    static constexpr float HealDivisor = 8.75f;  // MaxHeal / this comes back

    engine::ObjectRef menu;  // the menu holding the button; hidden on reward

protected:
    void StartPlacement(RewardedPlacement::RewardHandler onReward) override;
};

}  // namespace game
