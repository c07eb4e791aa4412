#pragma once
// Plain records passed with advert events.

#include <string>

namespace engine {

enum class AdFormat { Interstitial, Rewarded };

// What an advert is asked for with. No targeting or options yet: the default request.
struct AdRequest {};

// Passed to the initialisation callback; callers may ignore it.
struct AdInitStatus {
    bool ready = true;
};

struct AdLoadedArgs {};

struct AdError {
    std::string message;  // says what failed and for which unit
};

// What a rewarded advert grants, as the network describes it; the game ignores the contents.
struct AdReward {
    std::string type;
    double amount = 0.0;
};

}  // namespace engine
