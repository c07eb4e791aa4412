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
    // The player asked for a full-screen advert: the game stands still from now, not from
    // when it shows. The hold lives in a handler of the advert, which the service drops when
    // the advert closes or fails to load, or in this callback, should the service drop it.
    std::shared_ptr<void> hold = provider->HoldApp();
    // The callback is the provider's to call, so the provider is alive when it runs.
    provider->Initialize([self = shared_from_this(), provider, unitId = std::move(unitId),
                          onReward = std::move(onReward), hold = std::move(hold)](const engine::AdInitStatus&) {
        self->_rewarded = provider->CreateRewarded(unitId);
        self->_rewarded->onAdClosed.AddListener([hold](engine::Advert&) {});
        const engine::AdRequest request{};
        self->_rewarded->onAdLoaded.AddListener(
            [self](engine::Advert& sender, const engine::AdLoadedArgs& args) { self->AdLoaded(sender, args); });
        self->_rewarded->onUserEarnedReward.AddListener(onReward);
        self->_rewarded->LoadAd(request);
    });
}

void RewardedPlacement::AdLoaded(engine::Advert&, const engine::AdLoadedArgs&) {
    if (_rewarded) _rewarded->Show();
}

}  // namespace game
