#pragma once
// Every advert unit id of the game, in one place. Our local provider takes any id and records
// it; a network's issued ids replace these strings when one is chosen.

#include <string_view>

namespace game::AdUnitIds {

// One unit per placement and platform ("iOS" covers every platform but Android).
inline constexpr std::string_view GaragePlayInterstitialAndroid = "local-garage-play-interstitial-android";
inline constexpr std::string_view GaragePlayInterstitialIOS = "local-garage-play-interstitial-ios";
inline constexpr std::string_view RewardedDoubleComponentAndroid = "local-rewarded-double-component-android";
inline constexpr std::string_view RewardedDoubleComponentIOS = "local-rewarded-double-component-ios";
inline constexpr std::string_view RewardedGoTo10Android = "local-rewarded-go-to-10-android";
inline constexpr std::string_view RewardedGoTo10IOS = "local-rewarded-go-to-10-ios";

// Test units, one per format, used while GameController::DebugMode is set.
// GameController::RewardedTestId and InterstitialTestId hold the same strings.
inline constexpr std::string_view RewardedTest = "local-test-rewarded";
inline constexpr std::string_view InterstitialTest = "local-test-interstitial";

}  // namespace game::AdUnitIds
