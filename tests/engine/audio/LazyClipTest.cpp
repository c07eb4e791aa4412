#include "engine/audio/LazyClip.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <latch>
#include <thread>
#include <vector>

namespace engine {
namespace {

AudioClipPtr Silence(const std::string& name) {
    const std::vector<float> samples(800, 0.0f);
    return AudioClip::FromFloat(name, 8000, 1, samples);
}

// Polls until the clip is made, for at most a few seconds.
AudioClipPtr PollUntilMade(const LazyClip& lazy) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < until) {
        if (AudioClipPtr c = lazy.Poll()) return c;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return nullptr;
}

// Asking never waits on the making, and the clip is made once however many ask, on however
// many threads, polling or waiting.
TEST(LazyClip, PollNeverWaitsAndTheClipIsMadeOnce) {
    std::latch release(1);
    std::atomic<int> made{0};
    LazyClip lazy("tune", [&](std::string&) {
        ++made;
        release.wait();
        return Silence("tune");
    });
    EXPECT_EQ(lazy.Poll(), nullptr) << "still being made";
    EXPECT_EQ(lazy.Poll(), nullptr);
    std::vector<std::future<AudioClipPtr>> waiters;
    for (int i = 0; i < 3; ++i)
        waiters.push_back(std::async(std::launch::async, [&] {
            std::string error;
            return lazy.Wait(error);
        }));
    release.count_down();
    const AudioClipPtr polled = PollUntilMade(lazy);
    ASSERT_NE(polled, nullptr);
    for (auto& w : waiters) EXPECT_EQ(w.get(), polled);
    EXPECT_EQ(made.load(), 1);
}

// Waited for first, the clip is made on the waiting thread; a later poll just answers it.
TEST(LazyClip, WaitMakesItWhereNothingStartedIt) {
    std::thread::id maker;
    LazyClip lazy("tune", [&](std::string&) {
        maker = std::this_thread::get_id();
        return Silence("tune");
    });
    std::string error;
    const AudioClipPtr clip = lazy.Wait(error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(maker, std::this_thread::get_id());
    EXPECT_EQ(lazy.Poll(), clip);
    EXPECT_EQ(LazyClip::Ready(clip)->Poll(), clip);
    EXPECT_EQ(LazyClip::Ready(clip)->Name(), "tune");
}

// A clip that cannot be made: polls answer null for good, a wait says why.
TEST(LazyClip, AFailureIsReportedAndNotRetried) {
    const struct {
        const char* what;
        LazyClip::Maker make;
        const char* error;
    } cases[] = {
        {"says why", [](std::string& e) { e = "cannot open x.wav"; return AudioClipPtr(); }, "cannot open x.wav"},
        {"says nothing", [](std::string&) { return AudioClipPtr(); }, "no sound clip named \"x\""},
        {"throws", [](std::string&) -> AudioClipPtr { throw std::invalid_argument("bad rate"); }, "bad rate"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int calls = 0;
        LazyClip lazy("x", [&](std::string& e) {
            ++calls;
            return c.make(e);
        });
        EXPECT_EQ(lazy.Poll(), nullptr);
        std::string error;
        EXPECT_EQ(lazy.Wait(error), nullptr);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(lazy.Poll(), nullptr);
        EXPECT_EQ(calls, 1);
    }
}

// Gone while its worker is still making it: the worker finishes first.
TEST(LazyClip, DestroyedWhileBeingMadeWaitsForTheWorker) {
    std::atomic<bool> finished{false};
    {
        LazyClip lazy("tune", [&](std::string&) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            finished = true;
            return Silence("tune");
        });
        EXPECT_EQ(lazy.Poll(), nullptr);
    }
    EXPECT_TRUE(finished.load());
}

}  // namespace
}  // namespace engine
