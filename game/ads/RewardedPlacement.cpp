/*
 * Runs a rewarded advert from unit choice to display: Initialize starts the service, whose
 * callback creates the advert, attaches both listeners and then loads it. Loading leads to
 * AdLoaded, which shows the advert, while the reward event goes to the caller's handler. The
 * callback may outlast the caller, so it owns the unit id, the handler and a share of the
 * placement.
 */
#include "game/ads/RewardedPlacement.h"

#include "engine/ads/AdProvider.h"
#include "game/ads/AdPlacements.h"
#include "game/progress/GameController.h"

namespace game {

RewardedPlacement::RewardedPlacement(std::string_view androidId, std::string_view iOSId)
    : androidAdId(androidId), iOSAdId(iOSId) {}

RewardedPlacement::~RewardedPlacement() = default;

void RewardedPlacement::Initialize(RewardHandler onReward) {
    std::string unitId(AdPlacements::ChooseUnitId(AdPlacements::IsAndroid(), GameController::DebugMode, androidAdId,
                                                  iOSAdId, GameController::RewardedTestId));
    engine::AdProvider* provider = AdPlacements::Provider();
    if (!provider) return;
    // The callback is the provider's to call, so the provider is alive when it runs.
    provider->Initialize([self = shared_from_this(), provider, unitId = std::move(unitId),
                          onReward = std::move(onReward)](const engine::AdInitStatus&) {
        self->_rewarded = provider->CreateRewarded(unitId);
        const engine::AdRequest request{};
        self->_rewarded->onAdLoaded.AddListener(
            [self](engine::Advert& sender, const engine::AdLoadedArgs& args) { self->AdLoaded(sender, args); });
        // The caller's handler is attached directly, so the placement takes no part in the reward.
        // It goes on before LoadAd, ahead of any showing.
        self->_rewarded->onUserEarnedReward.AddListener(onReward);
        self->_rewarded->LoadAd(request);
    });
}

void RewardedPlacement::AdLoaded(engine::Advert&, const engine::AdLoadedArgs&) {
    if (_rewarded) _rewarded->Show();
}

}  // namespace game
