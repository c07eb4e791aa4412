#pragma once
// The garage's interstitial advert: a placement is made on every entry into the garage and
// shows its advert as soon as it has loaded. No reward.
//
//     GaragePlayInterstitial::Create()->Initialize();
//
// Placements are shared objects on purpose: the handlers they give the advert service hold
// them, which keeps one alive until its advert is done, so the caller keeps no reference.

#include <memory>
#include <string>

namespace engine {
class Advert;
class InterstitialAd;
struct AdLoadedArgs;
}  // namespace engine

namespace game {

class GaragePlayInterstitial final : public std::enable_shared_from_this<GaragePlayInterstitial> {
    struct Token {
        explicit Token() = default;
    };

public:
    static std::shared_ptr<GaragePlayInterstitial> Create() { return std::make_shared<GaragePlayInterstitial>(Token{}); }
    explicit GaragePlayInterstitial(Token);

    // Picks the unit, initialises the service, then makes, loads and (on loaded) shows the
    // advert. Nothing happens without a bound provider.
    void Initialize();
    // The advert's loaded event: shows it, unless called off.
    void AdLoaded(engine::Advert& sender, const engine::AdLoadedArgs& args);
    // The garage has gone: an advert not yet on screen never shows (one showing runs on).
    void CallOff();
    bool CalledOff() const { return _calledOff; }

    // Made once the service has been initialised; null before.
    const std::shared_ptr<engine::InterstitialAd>& Interstitial() const { return _interstitial; }

    std::string androidAdId;  // unit on Android
    std::string iOSAdId;      // unit on every other platform

private:
    std::shared_ptr<engine::InterstitialAd> _interstitial;
    bool _calledOff = false;
};

}  // namespace game
