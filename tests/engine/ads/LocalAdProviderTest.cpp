// The local provider without a scene (auto mode): what comes when, what failures withhold,
// and how long what the handlers capture stays alive.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ads/LocalAdProvider.h"
#include "tests/engine/ads/AdLog.h"

namespace {

using engine::AdState;
using engine::LocalAdFailure;
using engine::LocalAdProvider;
using engine::LocalAdSettings;
using Events = std::vector<std::string>;

// With the overlay off, an advert's time on screen is counted in provider updates instead of
// seconds, so the tests can name the exact update of every event.
LocalAdSettings Auto(int loadFrames = 2, int showFrames = 3) {
    return LocalAdSettings{.overlay = false, .loadFrames = loadFrames, .autoShowFrames = showFrames};
}

class ProviderTest : public ::testing::Test {
protected:
    // Counts before calling the provider, so an event carries the number of the update that raised
    // it, starting at 1. The null scene is enough because no overlay is built.
    void Updates(int n) {
        for (int i = 0; i < n; ++i) {
            ++log.update;
            provider.Update(nullptr, 1.0f / 60.0f);
        }
    }

    LocalAdProvider provider{Auto()};
    adtest::AdLog log;
};

// Completions are delivered by Update and not by Initialize itself. A request made inside a
// completion must not join the batch being delivered, so the first update runs two callbacks and
// the nested one waits for the second.
TEST_F(ProviderTest, EveryInitializeCompletesOnceOnALaterUpdate) {
    int first = 0, second = 0, nested = 0;
    provider.Initialize([&](const engine::AdInitStatus&) { ++first; });
    provider.Initialize([&](const engine::AdInitStatus&) {
        ++second;
        // Asked for from inside a completion: waits for the next update.
        provider.Initialize([&](const engine::AdInitStatus&) { ++nested; });
    });
    EXPECT_EQ(first + second, 0) << "never from inside Initialize";
    Updates(1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(nested, 0);
    // Two more updates: one delivers the nested completion, and the other shows that no callback
    // runs twice.
    Updates(2);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(provider.Stats().initializations, 3);
}

TEST_F(ProviderTest, RewardedAdvertLoadsShowsRewardsThenCloses) {
    auto ad = provider.CreateRewarded("any-unit-at-all");
    log.Watch(*ad);
    log.ShowOnLoad(*ad);
    // An early Show is dropped and not remembered. The later showing comes from the ShowOnLoad
    // handler.
    ad->Show();  // not loaded yet: ignored
    ad->LoadAd({});
    EXPECT_EQ(ad->State(), AdState::Loading);
    EXPECT_TRUE(log.events.empty()) << "nothing from inside LoadAd";

    Updates(6);
    // Loaded after the two load frames, shown at once, watched for three frames.
    EXPECT_EQ(log.events, (Events{"loaded@2", "reward@5", "closed@5"}));
    EXPECT_EQ(ad->State(), AdState::Closed);
    EXPECT_TRUE(ad->IsDestroyed());
    // Handlers may own what they capture, so a finished advert has to drop them even while the
    // caller still holds the advert, as this test does.
    EXPECT_EQ(ad->onAdLoaded.ListenerCount() + ad->onUserEarnedReward.ListenerCount(), 0u) << "handlers dropped when done";
    EXPECT_EQ(provider.InFlight(), 0);

    ASSERT_EQ(provider.Created().size(), 1u);
    EXPECT_EQ(provider.Created()[0].unitId, "any-unit-at-all");
    EXPECT_EQ(provider.Created()[0].format, engine::AdFormat::Rewarded);
    const engine::LocalAdStats& s = provider.Stats();
    EXPECT_EQ(s.loaded, 1);
    EXPECT_EQ(s.shown, 1);
    EXPECT_EQ(s.rewarded, 1);
    EXPECT_EQ(s.closed, 1);
    EXPECT_EQ(s.skipped, 0);

    // The advert is already destroyed here, so neither call may start another round; six updates
    // would be enough for a full load and showing.
    ad->LoadAd({});
    ad->Show();
    Updates(6);
    EXPECT_EQ(log.events.size(), 3u) << "a spent advert does not come back";
}

// Same timing as a rewarded advert, two updates to load and three on screen, but only the close is
// reported.
TEST_F(ProviderTest, InterstitialClosesWithoutAReward) {
    auto ad = provider.CreateInterstitial("garage");
    log.Watch(*ad);
    log.ShowOnLoad(*ad);
    ad->LoadAd({});
    Updates(6);
    EXPECT_EQ(log.events, (Events{"loaded@2", "closed@5"}));
    EXPECT_EQ(provider.Stats().rewarded, 0);
    EXPECT_EQ(provider.Created()[0].format, engine::AdFormat::Interstitial);
}

TEST_F(ProviderTest, AnAdvertLoadedButNeverShownWaits) {
    auto ad = provider.CreateRewarded("unit");
    log.Watch(*ad);
    ad->LoadAd({});
    // Far more updates than loading needs: a loaded advert neither shows itself nor expires within
    // them.
    Updates(10);
    EXPECT_EQ(log.events, (Events{"loaded@2"}));
    EXPECT_TRUE(ad->IsLoaded());
    ad->Show();
    // Show is called between updates, so update 11 puts the advert on screen and updates 12 to 14
    // are its three frames. In the tests that show on load, Show runs inside the loading update,
    // and the three frames are counted from there.
    Updates(4);
    // On screen from the next update, then its three frames.
    EXPECT_EQ(log.events, (Events{"loaded@2", "reward@14", "closed@14"}));
}

// Both adverts load at update 2 and both ask to be shown. The first holds the screen until update
// 5, while the second waits and takes over in that same update, so its three frames end at 8 and
// not at 5.
TEST_F(ProviderTest, TwoAdvertsShowOneAfterTheOtherAndEachRewardsOnce) {
    auto first = provider.CreateRewarded("a");
    auto second = provider.CreateRewarded("b");
    log.Watch(*first, "a:");
    log.Watch(*second, "b:");
    for (auto* ad : {first.get(), second.get()}) {
        log.ShowOnLoad(*ad);
        ad->LoadAd({});
    }
    // Stepped one update at a time, so an overlap lasting a single update would be seen.
    for (int i = 0; i < 10; ++i) {
        Updates(1);
        EXPECT_FALSE(first->State() == AdState::Showing && second->State() == AdState::Showing);
    }
    EXPECT_EQ(log.events,
              (Events{"a:loaded@2", "b:loaded@2", "a:reward@5", "a:closed@5", "b:reward@8", "b:closed@8"}));
    EXPECT_EQ(provider.Stats().rewarded, 2);
}

// One way for the provider to fail, with the exact events a listener should see.
struct FailureCase {
    LocalAdFailure failure;
    Events expected;  // of a rewarded advert that is shown on load
};

class ProviderFailureTest : public ProviderTest, public ::testing::WithParamInterface<FailureCase> {};

// The token stands in for whatever a reward handler captures: once the test drops its own
// references, the weak pointer expires only when the handler has been destroyed.
TEST_P(ProviderFailureTest, GrantsNothingAndLetsTheCapturesGo) {
    const FailureCase& c = GetParam();
    provider.Settings().failure = c.failure;
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> watch = token;
    auto ad = provider.CreateRewarded("unit");
    log.Watch(*ad);
    log.ShowOnLoad(*ad);
    ad->onUserEarnedReward.AddListener([token](engine::RewardedAd&, const engine::AdReward&) { ++*token; });
    ad->LoadAd({});
    token.reset();
    // Nothing but the provider can keep the advert alive from here, and the events must still
    // arrive.
    ad.reset();
    Updates(10);

    EXPECT_EQ(log.events, c.expected);
    EXPECT_EQ(provider.Stats().rewarded, 0);
    EXPECT_TRUE(watch.expired()) << "the provider still holds what the handlers captured";
    EXPECT_EQ(provider.InFlight(), 0);
}

// A failed load is reported at update 2, when a good one would have finished. An early close comes
// one update after the advert appears, at 3 where a full showing would end at 5.
INSTANTIATE_TEST_SUITE_P(
    Failures, ProviderFailureTest,
    ::testing::Values(FailureCase{LocalAdFailure::FailToLoad, {"failed@2"}},
                      FailureCase{LocalAdFailure::CloseEarly, {"loaded@2", "closed@3"}}),
    [](const ::testing::TestParamInfo<FailureCase>& p) {
        // Gives the cases readable names in the test output in place of their indices.
        return std::string(p.param.failure == LocalAdFailure::FailToLoad ? "FailToLoad" : "CloseEarly");
    });

TEST_F(ProviderTest, WithoutInitialisationTheCallbackNeverRunsAndItsCapturesGo) {
    provider.Settings().failure = LocalAdFailure::NoInitialization;
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> watch = token;
    bool initialised = false;
    provider.Initialize([&initialised, token](const engine::AdInitStatus&) { initialised = true; });
    // The pending callback now holds the last reference, so expiry proves that it was discarded
    // without being run.
    token.reset();
    Updates(5);
    EXPECT_FALSE(initialised);
    EXPECT_TRUE(watch.expired());
    // The request is counted even though it never completes.
    EXPECT_EQ(provider.Stats().initializations, 1);
}

TEST_F(ProviderTest, HandlersKeepTheirCapturesAliveUntilTheAdvertIsDone) {
    // The caller drops everything at once, as a button does with its placement.
    auto owner = std::make_shared<int>(0);
    std::weak_ptr<int> watch = owner;
    {
        auto ad = provider.CreateRewarded("unit");
        log.ShowOnLoad(*ad);
        ad->onUserEarnedReward.AddListener([owner](engine::RewardedAd&, const engine::AdReward&) { ++*owner; });
        ad->LoadAd({});
    }
    owner.reset();
    // Loading takes two updates and the showing three, so update 4 is the last one before the
    // reward. The handler must still own its capture here, and the fifth update both calls it and
    // lets it go.
    Updates(4);
    ASSERT_FALSE(watch.expired()) << "released before its reward";
    Updates(1);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(provider.Stats().rewarded, 1);
}

// No update runs in this test: the advert is still loading and the initialisation still pending
// when the provider ends. Both callbacks share one capture, so its expiry shows that both were
// released.
TEST(LocalAdProviderLifetime, EndingTheProviderReleasesAdvertsInFlight) {
    auto provider = std::make_unique<LocalAdProvider>(Auto());
    auto capture = std::make_shared<int>(0);
    std::weak_ptr<int> watch = capture;
    auto ad = provider->CreateRewarded("unit");
    // A handler that holds its own advert: a loop only the provider's clean-up breaks.
    ad->onAdLoaded.AddListener([ad, capture](engine::Advert&, const engine::AdLoadedArgs&) {});
    ad->LoadAd({});
    provider->Initialize([capture](const engine::AdInitStatus&) {});
    capture.reset();
    std::weak_ptr<engine::RewardedAd> adWatch = ad;
    // The handler's own copy still keeps the advert alive after this, so adWatch expires only if
    // the provider clears the listeners.
    ad.reset();
    provider.reset();
    EXPECT_TRUE(watch.expired());
    EXPECT_TRUE(adWatch.expired());
}

// The caller may keep an advert longer than its provider. Both calls must then return without
// reaching the provider, and the state stays New because no loading starts.
TEST(LocalAdProviderLifetime, AnAdvertOutlivingItsProviderDoesNothing) {
    auto provider = std::make_unique<LocalAdProvider>(Auto());
    auto ad = provider->CreateInterstitial("unit");
    provider.reset();
    ad->LoadAd({});
    ad->Show();
    EXPECT_EQ(ad->State(), AdState::New);
}

}  // namespace
