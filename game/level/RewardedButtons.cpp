/*
 * Runs both advert-rewarded actions through one press path: the availability kept on the car
 * decides between a refusal sound and a placement, whose reward comes back later through a weak
 * handle. The subclasses supply the availability test, the placement and the effect. Create has to
 * run before a press, because it finds the car and adds the audio source that PlayOnce uses
 * unchecked.
 */
#include "game/level/RewardedButtons.h"

#include <vector>

#include <glm/vec4.hpp>

#include "engine/ads/Advert.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/App.h"
#include "engine/core/Scene.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/UiImage.h"
#include "game/ads/RewardedDoubleComponent.h"
#include "game/ads/RewardedGoTo10.h"
#include "game/progress/GameController.h"
#include "game/vehicle/Vehicle.h"

namespace game {

RewardedButton::RewardedButton() : _self(std::make_shared<RewardedButton*>(this)) {}

RewardedButton::~RewardedButton() = default;

void RewardedButton::Reflect(engine::FieldVisitor& f) {
    f.Field("wrongSound", wrongSound);
    f.Field("successSound", successSound);
}

void RewardedButton::Create() {
    _audioSource = &Object().AddComponent<engine::AudioSource>();
    _audioSource->spatial = false;  // an interface sound: heard wherever the camera is
    _image = Object().GetComponent<engine::UiImage>();

    std::vector<Vehicle*> cars;
    GetScene().FindAll(cars, true);
    _vehicle = nullptr;
    // There is no early exit, so the last active car in the list wins; with none, the button stays
    // unavailable.
    for (Vehicle* car : cars)
        if (car->Object().ActiveInHierarchy()) _vehicle = car;
}

void RewardedButton::Frame() {
    if (!_image) return;
    // Polled every frame, since the car's flag can change without the button being told.
    const float grey = Available() ? AvailableTint : UsedTint;
    _image->color = glm::vec4(grey, grey, grey, 1.0f);
}

void RewardedButton::OnPointerDown(const engine::PointerEventData&) {
    if (Available()) {
        std::weak_ptr<RewardedButton*> self = _self;
        StartPlacement([self](engine::RewardedAd& sender, const engine::AdReward& reward) {
            if (auto button = self.lock()) (*button)->Reward(sender, reward);
        });
        GetApp().time.timeScale = 1.0f;  // a paused game resumes while the advert loads
        return;
    }
    PlayOnce(wrongSound);
}

void RewardedButton::PlayOnce(const engine::AudioClipPtr& clip) {
    const float sfx = GameController::GetSfxVolume();
    _audioSource->SetVolume(sfx);
    if (!_audioSource->IsPlaying()) _audioSource->PlayOneShot(clip, sfx);
}

void RewardedButton::OnDestroyed() {
    // From here on lock() fails in the handlers already given out, so a late reward does nothing.
    _self.reset();
    ParentButton::OnDestroyed();
}

// ---------------------------------------------------------------- double button

bool DoubleGameComponentButton::Available() const {
    const Vehicle* car = _vehicle.Get();
    return car && car->CanUseDoubleComponent();
}

void DoubleGameComponentButton::StartPlacement(RewardedPlacement::RewardHandler onReward) {
    RewardedDoubleComponent::Create()->Initialize(std::move(onReward));
}

void DoubleGameComponentButton::Reward(engine::RewardedAd&, const engine::AdReward&) {
    Vehicle* car = _vehicle.Get();
    // The car can be gone by the time the advert ends; the reward is then dropped without a sound.
    if (!car) return;
    car->DoubleComponent();
    // Cleared on reward, not on the press, so an advert that yields no reward leaves the button
    // usable.
    car->SetCanUseDoubleComponent(false);
    PlayOnce(successSound);
}

// ---------------------------------------------------------------- refuel and repair

void GoTo10::Reflect(engine::FieldVisitor& f) {
    f.Field("menu", menu, {.required = true});
    RewardedButton::Reflect(f);
}

bool GoTo10::Available() const {
    const Vehicle* car = _vehicle.Get();
    return car && car->CanUseGoTo10();
}

void GoTo10::StartPlacement(RewardedPlacement::RewardHandler onReward) {
    RewardedGoTo10::Create()->Initialize(std::move(onReward));
}

void GoTo10::Reward(engine::RewardedAd&, const engine::AdReward&) {
    Vehicle* car = _vehicle.Get();
    if (!car) return;
    // Shares of the maximum, not of what is missing: a MaxFuel of 95 adds 10, a MaxHeal of 175
    // adds 20.
    car->AddFuel(car->MaxFuel() / FuelDivisor);
    car->AddHeal(car->MaxHeal() / HealDivisor);
    car->SetHandbrake(false);
    car->SetCanUseGoTo10(false);
    if (engine::SceneObject* panel = menu.Get()) panel->SetActive(false);
    PlayOnce(successSound);
}

}  // namespace game
