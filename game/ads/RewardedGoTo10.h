#pragma once
// The refuel-and-repair button's placement: on reward, the stopped car gets fuel and health
// back and drives on.
//
//     RewardedGoTo10::Create()->Initialize(handler);

#include "game/ads/AdUnitIds.h"
#include "game/ads/RewardedPlacement.h"

namespace game {

class RewardedGoTo10 final : public RewardedPlacement {
    struct Token {
        explicit Token() = default;
    };

public:
    static std::shared_ptr<RewardedGoTo10> Create() { return std::make_shared<RewardedGoTo10>(Token{}); }
    explicit RewardedGoTo10(Token) : RewardedPlacement(AdUnitIds::RewardedGoTo10Android, AdUnitIds::RewardedGoTo10IOS) {}
};

}  // namespace game
