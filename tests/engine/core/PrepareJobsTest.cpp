#include <algorithm>
#include <atomic>
#include <chrono>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneSystem.h"

namespace {

using engine::PrepareJob;
using engine::PrepareStage;

// A derived job that waits (up to 2 s) for `together` jobs to be running, notes how many
// were, and writes `text` to the build's log after `delayMs`.
engine::Preparer Writer(std::string text, int delayMs, int together, std::atomic<int>& running, std::atomic<int>& most) {
    return [=, &running, &most] {
        return PrepareJob([=, &running, &most](engine::Scene&, std::ostream& log) {
            ++running;
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
            while (running.load() < together && std::chrono::steady_clock::now() < until) std::this_thread::yield();
            most = std::max(most.load(), running.load());
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
            log << text;
        });
    };
}

}  // namespace

// Derived jobs run side by side after the content ones; the log reads in the jobs' order
// whichever finished first, and a job's failure reaches the caller.
TEST(PrepareJobs, DerivedJobsRunTogetherAfterTheContentAndLogInOrder) {
    std::atomic<int> running{0}, most{0};
    engine::SceneSystemFactory systems;
    systems.AddPreparer(PrepareStage::Derived, Writer("first ", 20, 2, running, most));
    systems.AddPreparer(PrepareStage::Derived, Writer("second ", 0, 2, running, most));
    systems.AddPreparer(PrepareStage::Content, [&] {
        return PrepareJob([&](engine::Scene&, std::ostream& log) {
            EXPECT_EQ(running.load(), 0) << "content runs before anything derived";
            log << "content ";
        });
    });
    engine::Scene scene("Built");
    std::ostringstream log;
    for (const PrepareJob& job : systems.MakePrepareJobs()) job(scene, log);
    EXPECT_EQ(log.str(), "content first second ");
    EXPECT_EQ(most.load(), 2);

    running = 0;

    systems.AddPreparer(PrepareStage::Derived, [] {
        return PrepareJob([](engine::Scene&, std::ostream&) { throw std::runtime_error("no mesh"); });
    });
    EXPECT_THROW(
        for (const PrepareJob& job : systems.MakePrepareJobs()) job(scene, log), std::runtime_error);
}
