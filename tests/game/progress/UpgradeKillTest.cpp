// A child buys upgrades through GameController as fast as it can and is SIGKILLed at random
// moments, many times over one save file. After each kill the file must hold, for every
// upgrade, either its payment and its new level or neither: the counts left must be exactly
// the starting counts less the price of every level the file shows.
//
// SCRAPRUN_KILL_ROUNDS sets the number of kills (default 300); SCRAPRUN_KILL_SEED repeats a run.

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <random>
#include <sstream>
#include <string>

#include "engine/prefs/PrefsStore.h"
#include "game/progress/Upgrade.h"
#include "tests/engine/prefs/TempDir.h"
#include "tests/game/progress/ProgressFixture.h"
#include "tests/support/KilledChild.h"

namespace game::test {
namespace {

using GC = GameController;

constexpr int StartCount = 1'000'000;   // of every component: enough for every level of every car
constexpr char Started = 'S', Done = 'D', AllAtTheTop = 'T';

int EnvInt(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::atoi(text) : fallback;
}

// Price of step `step` (level step-1 to step) of every car and kind, per component kind.
using Price = std::array<int, 8>;
using PriceTable = std::array<std::array<std::array<Price, GC::TotalUpgrade + 1>, 7>, 7>;

PriceTable MakePrices() {
    PriceTable prices{};
    auto scratch = engine::PrefsStore::InMemory();
    GC::UseServices(scratch.get(), nullptr, nullptr);
    for (Vehicles car : kAllCars)
        for (UpgradeType kind : kAllUpgrades)
            for (int step = 1; step <= GC::TotalUpgrade; ++step) {
                GC::CurrentPlayingCar = static_cast<int>(car);
                scratch->SetInt(UpgradeKey(car, kind), step - 1);
                const Upgrade cost = Upgrade::GetUpgradeData(kind);
                for (ComponentType c : kAllComponents)
                    prices[static_cast<size_t>(car) - 1][static_cast<size_t>(kind)]
                          [static_cast<size_t>(step)][static_cast<size_t>(c)] = cost.Need(c);
            }
    GC::UseServices(nullptr, nullptr, nullptr);
    return prices;
}

// A fresh player with every car open and plenty of every component, saved as one batch.
void Reset(engine::PrefsStore& store) {
    engine::PrefsStore::Batch batch(&store);
    store.DeleteAll();
    for (std::string_view name : kComponentKeyNames) store.SetInt(name, StartCount);
    for (std::string_view car : {"Sedan", "Pickup", "Bugee", "Military6X6"}) store.SetInt(car, 1);
}

// Child: random upgrades through the game's own calls, each reported before and after.
[[noreturn]] void RunBuyer(const std::string& path, unsigned seed, int reportFd) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    std::ostringstream errors;
    auto store = engine::PrefsStore::Open(path, errors);
    if (!store->IsPersistent()) _exit(3);
    GC::UseServices(store.get(), nullptr, nullptr);
    std::mt19937 random(seed);
    auto report = [&](char what) {
        if (::write(reportFd, &what, 1) != 1) _exit(4);
    };
    while (true) {
        bool any = false;
        for (int tries = 0; tries < 200 && !any; ++tries) {
            GC::CurrentPlayingCar = 1 + static_cast<int>(random() % 7);
            const auto kind = static_cast<UpgradeType>(random() % 7);
            if (!GC::CanUpgradeCarLevel(kind)) continue;
            any = true;
            report(Started);
            GC::UpgradePartLevel(kind);
            report(Done);
        }
        if (!any) {
            report(AllAtTheTop);
            ::pause();
        }
    }
}

struct Check {
    bool consistent = true;
    int levels = 0;        // upgrade levels in the file, over every car and kind
    std::string problem;
};

Check CheckFile(const engine::PrefsStore& store, const PriceTable& prices) {
    Check check;
    std::array<std::int64_t, 8> spent{};
    for (Vehicles car : kAllCars)
        for (UpgradeType kind : kAllUpgrades) {
            const int level = store.GetInt(UpgradeKey(car, kind));
            if (level < 0 || level > GC::TotalUpgrade) {
                check.consistent = false;
                check.problem = UpgradeKey(car, kind) + " = " + std::to_string(level);
                return check;
            }
            check.levels += level;
            for (int step = 1; step <= level; ++step)
                for (size_t c = 0; c < 8; ++c)
                    spent[c] += prices[static_cast<size_t>(car) - 1][static_cast<size_t>(kind)]
                                      [static_cast<size_t>(step)][c];
        }
    for (size_t c = 0; c < 8; ++c) {
        const int count = store.GetInt(kComponentKeyNames[c]);
        if (count != StartCount - spent[c]) {
            check.consistent = false;
            check.problem = std::string(kComponentKeyNames[c]) + " = " + std::to_string(count) +
                            ", the levels say " + std::to_string(StartCount - spent[c]);
        }
    }
    return check;
}

TEST(UpgradeKill, NoKillTearsAnUpgrade) {
    const int rounds = EnvInt("SCRAPRUN_KILL_ROUNDS", 300);
    const unsigned seed = static_cast<unsigned>(EnvInt("SCRAPRUN_KILL_SEED", static_cast<int>(std::random_device{}() >> 1)));
    SCOPED_TRACE("SCRAPRUN_KILL_SEED=" + std::to_string(seed));
    std::mt19937 random(seed);
    const PriceTable prices = MakePrices();

    engine::test::TempDir dir;
    const std::string path = dir.File("progress.db");
    {
        std::ostringstream errors;
        auto store = engine::PrefsStore::Open(path, errors);
        Reset(*store);
    }
    int killedMidUpgrade = 0, torn = 0, upgrades = 0;
    for (int round = 0; round < rounds; ++round) {
        ::test::KilledChild buyer([&](int reportFd) { RunBuyer(path, seed + static_cast<unsigned>(round), reportFd); });
        ASSERT_TRUE(buyer.Started());
        // Let it buy a few, then kill it somewhere in the next one.
        const int wanted = 1 + static_cast<int>(random() % 12);
        char last = 0, what = 0;
        bool atTheTop = false;
        for (int seen = 0; seen < 2 * wanted && ::read(buyer.ReportFd(), &what, 1) == 1; ++seen) {
            last = what;
            if (what == Done) ++upgrades;
            if (what == AllAtTheTop) {
                atTheTop = true;
                break;
            }
        }
        if (!atTheTop) ::usleep(static_cast<useconds_t>(random() % 400));
        ASSERT_TRUE(buyer.Kill()) << "buyer ended on its own";
        while (::read(buyer.ReportFd(), &what, 1) == 1) {
            last = what;
            atTheTop = atTheTop || what == AllAtTheTop;
            if (what == Done) ++upgrades;
        }
        buyer.Close();
        if (last == Started) ++killedMidUpgrade;

        std::ostringstream errors;
        auto store = engine::PrefsStore::Open(path, errors);
        ASSERT_TRUE(store->IsPersistent()) << errors.str();
        ASSERT_EQ(errors.str(), "");
        const Check check = CheckFile(*store, prices);
        if (!check.consistent) {
            ++torn;
            ADD_FAILURE() << "round " << round << ": torn upgrade: " << check.problem;
        }
        if (!check.consistent || atTheTop || check.levels > 30) Reset(*store);
    }
    std::cout << "UpgradeKill: " << upgrades << " upgrades, " << rounds << " kills, " << killedMidUpgrade
              << " with an upgrade under way, " << torn << " torn\n";
    EXPECT_EQ(torn, 0);
    EXPECT_GT(killedMidUpgrade, 0) << "no kill landed inside an upgrade: the test proves nothing";
}

}  // namespace
}  // namespace game::test
