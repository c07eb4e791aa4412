#pragma once
// Subscribes to every event of an advert and writes what happened, and on which update, as
// "loaded@2", "reward@5", "closed@5", "failed@1".

#include <memory>
#include <string>
#include <vector>

#include "engine/ads/Advert.h"

namespace adtest {

struct AdLog {
    std::vector<std::string> events;
    int update = 0;  // the caller counts its updates here

    // `name` goes before each entry ("b:loaded@2") when several adverts share a log.
    void Watch(engine::Advert& ad, std::string name = {}) {
        ad.onAdLoaded.AddListener([this, name](engine::Advert&, const engine::AdLoadedArgs&) { Note(name + "loaded"); });
        ad.onAdFailedToLoad.AddListener([this, name](engine::Advert&, const engine::AdError&) { Note(name + "failed"); });
        ad.onAdClosed.AddListener([this, name](engine::Advert&) { Note(name + "closed"); });
        if (auto* rewarded = dynamic_cast<engine::RewardedAd*>(&ad))
            rewarded->onUserEarnedReward.AddListener(
                [this, name](engine::RewardedAd&, const engine::AdReward&) { Note(name + "reward"); });
    }
    // Shows the advert as soon as it has loaded, as the game's placements do.
    void ShowOnLoad(engine::Advert& ad) {
        ad.onAdLoaded.AddListener([](engine::Advert& sender, const engine::AdLoadedArgs&) { sender.Show(); });
    }
    void Note(const std::string& what) { events.push_back(what + "@" + std::to_string(update)); }
};

}  // namespace adtest
