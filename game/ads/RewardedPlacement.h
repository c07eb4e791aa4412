#pragma once
// What the two rewarded placements share: a placement made for one press of a rewarded
// button, showing its advert as soon as it has loaded and passing the reward-earned event on
// to the caller's handler, which does the granting. The placement grants nothing itself.
//
// Shared objects on purpose: the handlers given to the advert service hold the placement
// (and the caller's handler), which keeps it alive until the advert is done.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class Advert;
class RewardedAd;
struct AdLoadedArgs;
struct AdReward;
}  // namespace engine

namespace game {

class RewardedPlacement : public std::enable_shared_from_this<RewardedPlacement> {
public:
    using RewardHandler = std::function<void(engine::RewardedAd& sender, const engine::AdReward& reward)>;

    RewardedPlacement(const RewardedPlacement&) = delete;
    RewardedPlacement& operator=(const RewardedPlacement&) = delete;
    virtual ~RewardedPlacement();

    // Picks the unit, initialises the service, then makes and loads the advert with
    // `onReward` on its reward-earned event; shows it on loaded. Nothing happens without a
    // bound provider.
    void Initialize(RewardHandler onReward);
    // The advert's loaded event: shows it.
    void AdLoaded(engine::Advert& sender, const engine::AdLoadedArgs& args);

    // Made once the service has been initialised; null before.
    const std::shared_ptr<engine::RewardedAd>& Rewarded() const { return _rewarded; }

    std::string androidAdId;  // unit on Android
    std::string iOSAdId;      // unit on every other platform

protected:
    RewardedPlacement(std::string_view androidId, std::string_view iOSId);

private:
    std::shared_ptr<engine::RewardedAd> _rewarded;
};

}  // namespace game
