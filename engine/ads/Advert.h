#pragma once
// An advert of one unit, as the advertising service hands it out: load it with a request,
// show it once it has loaded. Its events come on the main thread from the provider's
// once-a-frame update, never from inside LoadAd or Show.
//
// Ownership: while an advert is loading or on screen its provider holds it, and through its
// handlers whatever they capture, so a caller may drop its own reference at once. When the
// advert closes or fails to load, the provider destroys it (drops every handler), which lets
// those captures go.

#include <memory>
#include <string>

#include "engine/ads/AdEvent.h"
#include "engine/ads/AdTypes.h"

namespace engine {

class Advert;

enum class AdState { New, Loading, Loaded, Showing, Closed, Failed };

// The side of a provider that its adverts call back into. Providers derive from it; the
// state helper is theirs alone.
class AdDriver {
public:
    virtual ~AdDriver() = default;
    virtual void Load(const std::shared_ptr<Advert>& advert, const AdRequest& request) = 0;
    virtual void Show(const std::shared_ptr<Advert>& advert) = 0;

protected:
    static void SetState(Advert& advert, AdState state);
};

class Advert : public std::enable_shared_from_this<Advert> {
public:
    Advert(const Advert&) = delete;
    Advert& operator=(const Advert&) = delete;
    virtual ~Advert();

    AdFormat Format() const { return _format; }
    const std::string& UnitId() const { return _unitId; }
    AdState State() const { return _state; }
    bool IsLoaded() const { return _state == AdState::Loaded; }
    bool IsDestroyed() const { return _destroyed; }

    AdEvent<Advert&, const AdLoadedArgs&> onAdLoaded;
    AdEvent<Advert&, const AdError&> onAdFailedToLoad;
    AdEvent<Advert&> onAdClosed;  // left the screen, rewarded or not

    // Asks for the advert; loaded or failed-to-load follows on a later frame. Only a new
    // advert loads: later calls, and calls once destroyed, are ignored.
    void LoadAd(const AdRequest& request);
    // Puts a loaded advert on screen (after any advert already there); ignored otherwise.
    void Show();
    // Drops every handler; the advert cannot be loaded or shown afterwards.
    virtual void Destroy();

protected:
    Advert(AdFormat format, std::string unitId, std::weak_ptr<AdDriver> driver);

private:
    friend class AdDriver;
    AdFormat _format;
    std::string _unitId;
    std::weak_ptr<AdDriver> _driver;  // the provider may end first: then nothing happens
    AdState _state = AdState::New;
    bool _destroyed = false;
};

class InterstitialAd final : public Advert {
public:
    InterstitialAd(std::string unitId, std::weak_ptr<AdDriver> driver)
        : Advert(AdFormat::Interstitial, std::move(unitId), std::move(driver)) {}
};

class RewardedAd final : public Advert {
public:
    RewardedAd(std::string unitId, std::weak_ptr<AdDriver> driver)
        : Advert(AdFormat::Rewarded, std::move(unitId), std::move(driver)) {}

    // Watched to the end: comes before onAdClosed. Skipped or failed adverts never fire it.
    AdEvent<RewardedAd&, const AdReward&> onUserEarnedReward;

    void Destroy() override;
};

}  // namespace engine
