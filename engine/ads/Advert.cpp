/*
 * Lets an advert's requests through only in the right state and passes them to its driver, which
 * does the work and moves the state on through SetState.
 */
#include "engine/ads/Advert.h"

namespace engine {

void AdDriver::SetState(Advert& advert, AdState state) { advert._state = state; }

Advert::Advert(AdFormat format, std::string unitId, std::weak_ptr<AdDriver> driver)
    : _format(format), _unitId(std::move(unitId)), _driver(std::move(driver)) {}

Advert::~Advert() = default;

void Advert::LoadAd(const AdRequest& request) {
    if (_destroyed || _state != AdState::New) return;
    // shared_from_this needs an advert already owned by a shared_ptr, which is how the provider
    // creates them.
    if (auto driver = _driver.lock()) driver->Load(shared_from_this(), request);
}

void Advert::Show() {
    if (_destroyed || _state != AdState::Loaded) return;
    if (auto driver = _driver.lock()) driver->Show(shared_from_this());
}

void Advert::Destroy() {
    _destroyed = true;
    onAdLoaded.RemoveAllListeners();
    onAdFailedToLoad.RemoveAllListeners();
    onAdClosed.RemoveAllListeners();
}

void RewardedAd::Destroy() {
    Advert::Destroy();
    onUserEarnedReward.RemoveAllListeners();
}

}  // namespace engine
