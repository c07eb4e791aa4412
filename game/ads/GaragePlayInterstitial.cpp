/*
 * Makes, loads and shows one interstitial through a chain of callbacks: Initialize, the provider's
 * answer, then AdLoaded. Each callback holds a shared pointer to the placement, so it must be
 * owned by one before Initialize is called, as Create() ensures.
 */
#include "game/ads/GaragePlayInterstitial.h"

#include "engine/ads/AdProvider.h"
#include "game/ads/AdPlacements.h"
#include "game/ads/AdUnitIds.h"
#include "game/progress/GameController.h"

namespace game {

GaragePlayInterstitial::GaragePlayInterstitial(Token)
    : androidAdId(AdUnitIds::GaragePlayInterstitialAndroid), iOSAdId(AdUnitIds::GaragePlayInterstitialIOS) {}

void GaragePlayInterstitial::Initialize() {
    std::string unitId(AdPlacements::ChooseUnitId(AdPlacements::IsAndroid(), GameController::DebugMode, androidAdId,
                                                  iOSAdId, GameController::InterstitialTestId));
    engine::AdProvider* provider = AdPlacements::Provider();
    if (!provider) return;
    // The callback is the provider's to call, so the provider is alive when it runs.
    provider->Initialize([self = shared_from_this(), provider, unitId = std::move(unitId)](const engine::AdInitStatus&) {
        // CallOff may come before the provider answers; then no advert is made at all.
        if (self->_calledOff) return;
        self->_interstitial = provider->CreateInterstitial(unitId);
        const engine::AdRequest request{};
        // Added before LoadAd, so a load that finishes at once is not missed.
        self->_interstitial->onAdLoaded.AddListener(
            [self](engine::Advert& sender, const engine::AdLoadedArgs& args) { self->AdLoaded(sender, args); });
        self->_interstitial->LoadAd(request);
    });
}

void GaragePlayInterstitial::AdLoaded(engine::Advert&, const engine::AdLoadedArgs&) {
    // Checked again for a call-off made while the advert was loading.
    if (_interstitial && !_calledOff) _interstitial->Show();
}

void GaragePlayInterstitial::CallOff() {
    // Set first, since there may be no advert to destroy yet.
    _calledOff = true;
    // Destroying drops the handlers, and with them the provider's hold on this placement.
    if (_interstitial && _interstitial->State() != engine::AdState::Showing) _interstitial->Destroy();
}

}  // namespace game
