// The three placements against the local provider (auto mode, no scene): which unit they ask
// for, what they show, and that a placement dropped by its caller still delivers.

#include <memory>
#include <set>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/ads/LocalAdProvider.h"
#include "engine/platform/Platform.h"
#include "game/ads/AdPlacements.h"
#include "game/ads/AdUnitIds.h"
#include "game/ads/GaragePlayInterstitial.h"
#include "game/ads/RewardedDoubleComponent.h"
#include "game/ads/RewardedGoTo10.h"
#include "game/progress/GameController.h"

namespace {

using game::AdPlacements;
using game::GameController;
namespace ids = game::AdUnitIds;

// The debug flag outranks the platform: Android with debug on expects the test id, not the Android
// one. Without debug, anything that is not Android gets the iOS id.
TEST(AdUnitChoice, AndroidIdOnAndroidOtherIdElsewhereTestIdInDebugBuilds) {
    struct Case {
        bool android, debug;
        std::string_view expected;
    };
    for (const Case& c : {Case{true, false, "android"}, Case{false, false, "ios"}, Case{true, true, "test"},
                          Case{false, true, "test"}})
        EXPECT_EQ(AdPlacements::ChooseUnitId(c.android, c.debug, "android", "ios", "test"), c.expected)
            << "android " << c.android << ", debug " << c.debug;
}

TEST(AdUnitIds, SixDistinctPlacementUnitsAndTheTestUnitsKeptInOnePlace) {
    // A set drops equal entries, so a size of 6 proves that no two placements or platforms share a
    // unit.
    const std::set<std::string_view> units = {
        ids::GaragePlayInterstitialAndroid, ids::GaragePlayInterstitialIOS, ids::RewardedDoubleComponentAndroid,
        ids::RewardedDoubleComponentIOS,    ids::RewardedGoTo10Android,     ids::RewardedGoTo10IOS};
    EXPECT_EQ(units.size(), 6u);
    EXPECT_FALSE(units.contains(ids::RewardedTest));
    EXPECT_FALSE(units.contains(ids::InterstitialTest));
    // GameController offers the test ids under its own names; these checks keep the two sets of
    // names from drifting apart.
    EXPECT_EQ(GameController::RewardedTestId, ids::RewardedTest);
    EXPECT_EQ(GameController::InterstitialTestId, ids::InterstitialTest);

    // The ids are already filled in by Create(), so they can be read without Initialize() and
    // without any services set.
    EXPECT_EQ(game::GaragePlayInterstitial::Create()->androidAdId, ids::GaragePlayInterstitialAndroid);
    EXPECT_EQ(game::GaragePlayInterstitial::Create()->iOSAdId, ids::GaragePlayInterstitialIOS);
    EXPECT_EQ(game::RewardedDoubleComponent::Create()->androidAdId, ids::RewardedDoubleComponentAndroid);
    EXPECT_EQ(game::RewardedDoubleComponent::Create()->iOSAdId, ids::RewardedDoubleComponentIOS);
    EXPECT_EQ(game::RewardedGoTo10::Create()->androidAdId, ids::RewardedGoTo10Android);
    EXPECT_EQ(game::RewardedGoTo10::Create()->iOSAdId, ids::RewardedGoTo10IOS);
}

class PlacementTest : public ::testing::Test {
protected:
    // The services are static state shared by all placements and point at members of this fixture.
    // TearDown clears them so that no later test reaches a provider that is gone.
    void SetUp() override { AdPlacements::UseServices(&provider, &platform); }
    void TearDown() override { AdPlacements::UseServices(nullptr, nullptr); }
    // Steps the provider by hand, with no scene, at a 60th of a second per update. Its load and
    // show delays are counted in these updates, so a test decides exactly how far an advert gets.
    void Updates(int n) {
        for (int i = 0; i < n; ++i) provider.Update(nullptr, 1.0f / 60.0f);
    }
    // Stands in as the reward handler where a test looks at the request and not at the reward.
    static void Ignore(engine::RewardedAd&, const engine::AdReward&) {}

    engine::LocalAdProvider provider{engine::LocalAdSettings{.overlay = false, .loadFrames = 2, .autoShowFrames = 2}};
    engine::Platform platform;
};

TEST_F(PlacementTest, EachPlacementAsksForItsUnitOfTheRunningPlatform) {
    using engine::PlatformKind;
    // Linux and Windows are in the list to show that a desktop run asks for the iOS unit.
    for (PlatformKind kind : {PlatformKind::Android, PlatformKind::IOS, PlatformKind::Linux, PlatformKind::Windows}) {
        platform.OverrideKind(kind);
        const bool android = kind == PlatformKind::Android;
        auto expect = [&](std::string_view androidId, std::string_view iOSId, std::string_view testId) {
            return std::string(GameController::DebugMode ? testId : android ? androidId : iOSId);
        };
        game::GaragePlayInterstitial::Create()->Initialize();
        game::RewardedDoubleComponent::Create()->Initialize(Ignore);
        game::RewardedGoTo10::Create()->Initialize(Ignore);
        // One update completes the initialisation, and that is when the three placements create
        // their adverts.
        Updates(1);
        const auto& created = provider.Created();
        ASSERT_EQ(created.size() % 3, 0u);
        // The provider lives through all passes and its list keeps growing by three, so the newest
        // entries are the last three: after the second pass there are 6 and they start at 3. Their
        // order is that of the Initialize() calls above.
        const std::size_t at = created.size() - 3;
        EXPECT_EQ(created[at].format, engine::AdFormat::Interstitial);
        EXPECT_EQ(created[at].unitId, expect(ids::GaragePlayInterstitialAndroid, ids::GaragePlayInterstitialIOS,
                                             GameController::InterstitialTestId));
        EXPECT_EQ(created[at + 1].format, engine::AdFormat::Rewarded);
        EXPECT_EQ(created[at + 1].unitId, expect(ids::RewardedDoubleComponentAndroid, ids::RewardedDoubleComponentIOS,
                                                 GameController::RewardedTestId));
        EXPECT_EQ(created[at + 2].unitId,
                  expect(ids::RewardedGoTo10Android, ids::RewardedGoTo10IOS, GameController::RewardedTestId));
    }
}

TEST_F(PlacementTest, InterstitialIsShownOnLoadAndReleasedWhenClosed) {
    // A weak pointer watches the placement without keeping it alive, so expired() tells whether
    // somebody else still holds it.
    std::weak_ptr<game::GaragePlayInterstitial> watch;
    {
        auto placement = game::GaragePlayInterstitial::Create();
        watch = placement;
        placement->Initialize();
        EXPECT_EQ(placement->Interstitial(), nullptr) << "made only once the service is initialised";
    }
    Updates(1);
    ASSERT_FALSE(watch.expired()) << "the service's hold on the handlers keeps it";
    ASSERT_NE(watch.lock()->Interstitial(), nullptr);
    // Four updates match the two load frames plus the two show frames in the fixture's settings,
    // so the advert must have been shown and closed by now.
    Updates(4);
    EXPECT_EQ(provider.Stats().shown, 1);
    EXPECT_EQ(provider.Stats().closed, 1);
    EXPECT_TRUE(watch.expired());
}

TEST_F(PlacementTest, EnteringTheGarageTwiceShowsTwoAdverts) {
    game::GaragePlayInterstitial::Create()->Initialize();
    Updates(1);
    // The second placement starts while the first advert is still on its way, and must neither
    // replace it nor be swallowed by it. Twelve updates leave room for both to finish.
    game::GaragePlayInterstitial::Create()->Initialize();
    Updates(12);
    EXPECT_EQ(provider.Stats().initializations, 2);
    EXPECT_EQ(provider.Stats().shown, 2);
}

TEST_F(PlacementTest, TwoDroppedRewardedPlacementsEachRewardTheirHandlerOnce) {
    int rewards = 0;
    std::weak_ptr<game::RewardedPlacement> first, second;
    // The shared pointer is local to the lambda, so the caller's hold on the placement ends when
    // start returns. The counter is captured by reference and must outlive the updates below.
    auto start = [&](std::weak_ptr<game::RewardedPlacement>& watch) {
        auto placement = game::RewardedGoTo10::Create();
        watch = placement;
        placement->Initialize([&rewards](engine::RewardedAd&, const engine::AdReward&) { ++rewards; });
    };
    start(first);
    start(second);
    Updates(1);
    EXPECT_FALSE(first.expired());
    EXPECT_FALSE(second.expired());
    Updates(20);
    EXPECT_EQ(rewards, 2);
    EXPECT_EQ(provider.Stats().shown, 2);
    EXPECT_TRUE(first.expired());
    EXPECT_TRUE(second.expired());
}

TEST_F(PlacementTest, AFailedOrSkippedAdvertNeverCallsTheHandler) {
    for (auto failure : {engine::LocalAdFailure::FailToLoad, engine::LocalAdFailure::CloseEarly,
                         engine::LocalAdFailure::NoInitialization}) {
        // The provider is reused from pass to pass, while the counter and the watch are new each
        // time, so each kind of failure is judged by itself.
        provider.Settings().failure = failure;
        int rewards = 0;
        std::weak_ptr<game::RewardedPlacement> watch;
        {
            auto placement = game::RewardedDoubleComponent::Create();
            watch = placement;
            placement->Initialize([&rewards](engine::RewardedAd&, const engine::AdReward&) { ++rewards; });
        }
        Updates(20);
        EXPECT_EQ(rewards, 0) << static_cast<int>(failure);
        // A failure has to let go of the handlers too, or the placement they hold would stay alive
        // for good.
        EXPECT_TRUE(watch.expired()) << static_cast<int>(failure);
    }
}

TEST_F(PlacementTest, WithoutAProviderNothingStarts) {
    // Replaces the services from SetUp. The fixture's own provider is still updated below, which
    // lets its count show that it was not asked.
    AdPlacements::UseServices(nullptr, &platform);
    std::weak_ptr<game::RewardedPlacement> watch;
    {
        auto placement = game::RewardedGoTo10::Create();
        watch = placement;
        placement->Initialize(Ignore);
    }
    // Nothing took hold of the handlers, so the placement ends with the block, before a single
    // update has run.
    EXPECT_TRUE(watch.expired());
    Updates(20);
    EXPECT_EQ(provider.Stats().initializations, 0);
}

}  // namespace
