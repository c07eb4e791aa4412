#pragma once
// What the advert placements run on, bound once at start-up (like GameController::UseServices),
// and the choice of unit id they all make.

#include <string_view>

namespace engine {
class AdProvider;
class Platform;
}  // namespace engine

namespace game {

class AdPlacements {
public:
    AdPlacements() = delete;

    // The app binds its provider and platform at start-up, each test fresh ones. Not owned;
    // they must outlive their use. Without a provider a placement starts nothing (its action
    // stays available); without a platform the game counts as not running on Android.
    static void UseServices(engine::AdProvider* provider, const engine::Platform* platform);
    static engine::AdProvider* Provider();
    static bool IsAndroid();

    // The unit a placement asks for: its Android id on Android, its other id elsewhere, and
    // the format's test id in debug builds whatever the platform.
    static std::string_view ChooseUnitId(bool isAndroid, bool debugMode, std::string_view androidAdId,
                                         std::string_view iOSAdId, std::string_view testId);
};

}  // namespace game
