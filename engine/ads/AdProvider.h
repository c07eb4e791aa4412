#pragma once
// The advertising service the game's placements talk to. Our own LocalAdProvider implements
// it; a network's SDK would sit behind the same interface.

#include <functional>
#include <memory>
#include <string_view>

#include "engine/ads/Advert.h"

namespace engine {

class AdProvider {
public:
    using InitCallback = std::function<void(const AdInitStatus&)>;

    AdProvider() = default;
    AdProvider(const AdProvider&) = delete;
    AdProvider& operator=(const AdProvider&) = delete;
    virtual ~AdProvider() = default;

    // May be called any number of times; each call's callback runs once, on a later frame,
    // and is held (with what it captures) until then.
    virtual void Initialize(InitCallback onComplete) = 0;
    virtual std::shared_ptr<InterstitialAd> CreateInterstitial(std::string_view unitId) = 0;
    virtual std::shared_ptr<RewardedAd> CreateRewarded(std::string_view unitId) = 0;
    // Holds the app as an advert on screen does, until the last copy of the token is dropped.
    // An advert the player asked for takes one at the press: the game must not run on while
    // the advert loads.
    virtual std::shared_ptr<void> HoldApp() = 0;
};

}  // namespace engine
