#pragma once
// The double button's placement: on reward, the components of this run count a second time.
//
//     RewardedDoubleComponent::Create()->Initialize(handler);

#include "game/ads/AdUnitIds.h"
#include "game/ads/RewardedPlacement.h"

namespace game {

class RewardedDoubleComponent final : public RewardedPlacement {
    struct Token {
        explicit Token() = default;
    };

public:
    static std::shared_ptr<RewardedDoubleComponent> Create() { return std::make_shared<RewardedDoubleComponent>(Token{}); }
    explicit RewardedDoubleComponent(Token)
        : RewardedPlacement(AdUnitIds::RewardedDoubleComponentAndroid, AdUnitIds::RewardedDoubleComponentIOS) {}
};

}  // namespace game
