// The asset library is shared by the main thread and the loader's worker: a slow load must not
// hold up other requests, and two requests for one asset load it once.

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/scene/AssetLibrary.h"

namespace {

// Slow and Quick are separate types because loaders are registered by type, which lets one block
// while the other returns at once.
struct Slow {
    std::string name;
};
struct Quick {
    std::string name;
};

class AssetLibraryTest : public ::testing::Test {
protected:
    AssetLibraryTest() {
        assets.Register<Slow>("slow thing", [this](const std::string& name, std::string&) {
            ++slowLoads;
            // A promise can be set only once, so a second run of this loader would throw here as
            // well as raise the counter.
            loaderEntered.set_value();
            release.wait();
            return std::make_shared<const Slow>(Slow{name});
        });
        assets.Register<Quick>("quick thing", [](const std::string& name, std::string& error) {
            if (name == "missing") return std::shared_ptr<const Quick>();
            (void)error;
            return std::make_shared<const Quick>(Quick{name});
        });
    }
    ~AssetLibraryTest() override { Release(); }
    void Release() {
        // The test and the destructor both call Release, and setting the promise twice would
        // throw; the exchange lets only the first call through.
        if (!released.exchange(true)) releasePromise.set_value();
    }

    engine::AssetLibrary assets{"/nonexistent"};
    std::atomic<int> slowLoads{0};
    std::promise<void> loaderEntered;
    std::promise<void> releasePromise;
    // Members initialise in declaration order, so this must stay below releasePromise, whose
    // future it takes.
    std::shared_future<void> release = releasePromise.get_future().share();
    std::atomic<bool> released{false};
};

TEST_F(AssetLibraryTest, ASlowLoadHoldsUpNoOtherRequestAndLoadsOnce) {
    std::future<void> entered = loaderEntered.get_future();
    // The async policy forces a separate thread; a deferred call would not start until get(), and
    // the wait for the loader below would never end.
    auto first = std::async(std::launch::async, [&] {
        std::string error;
        return assets.Get<Slow>("terrain", error);
    });
    entered.wait();  // the worker is inside the loader now

    auto other = std::async(std::launch::async, [&] {
        std::string error;
        return assets.Get<Quick>("button", error);
    });
    // The time limit turns a blocked library into a failed check instead of a hung test.
    const bool otherDone = other.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    EXPECT_TRUE(otherDone) << "a request for another asset waited behind the slow load";

    // This request may reach the library before or after the release. Either way it must return
    // the same pointer without a second load.
    auto second = std::async(std::launch::async, [&] {
        std::string error;
        return assets.Get<Slow>("terrain", error);
    });
    Release();
    const auto a = first.get();
    const auto b = second.get();
    ASSERT_TRUE(a);
    EXPECT_EQ(a, b) << "the second request gets the first one's result";
    EXPECT_EQ(slowLoads.load(), 1);
    if (otherDone) {
        EXPECT_EQ(other.get()->name, "button");
    }
}

TEST_F(AssetLibraryTest, AFailedLoadSaysWhatWasMissingAndIsTriedAgain) {
    std::string error;
    EXPECT_EQ(assets.Get<Quick>("missing", error), nullptr);
    EXPECT_EQ(error, "no quick thing named \"missing\"");
    // Cleared so that the last check proves the second call wrote a message of its own.
    error.clear();
    EXPECT_EQ(assets.Get<Quick>("missing", error), nullptr);
    EXPECT_FALSE(error.empty()) << "not cached as found";
}

}  // namespace
