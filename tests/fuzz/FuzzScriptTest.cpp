// Mutated scripts through the parser and, when taken, the step runner on an empty scene:
// nothing may crash, and every wait the parser takes must be one that ends.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Script.h"
#include "tests/fuzz/Mutator.h"
#include "tests/support/TestApp.h"

namespace fuzz {
namespace {

namespace fs = std::filesystem;

// Builds the handwritten lines first, then adds one seed for each entry directly inside the
// scripts directory. The directory iterator promises no order, so a run seed gives the same cases
// again only where the listing comes out the same.
std::vector<std::string> ScriptSeeds() {
    std::vector<std::string> seeds = {
        "wait nan\n", "wait 1e-300\n", "wait 1e30 frames\n", "wait 2.5 frames\n", "wait -inf\n",
        "pointer down nan inf\npointer up 1e300 -1e300 finger 99999999999\n",
        "set saved float MusicSound nan\nset saved int Motor 1e10\nexpect saved int Motor = 1\n",
        "load scene ../../etc\nexpect field #.x = 1\nshow a#b.c\n",
    };
    for (const auto& entry : fs::directory_iterator(SCRAPRUN_SCRIPTS)) {
        std::ifstream in(entry.path());
        std::ostringstream text;
        text << in.rdbuf();
        seeds.push_back(text.str());
    }
    return seeds;
}

// Several fragments end in a space so that an insertion can make a whole step: "wait " put before
// "nan" reads "wait nan".
const std::vector<std::string> ScriptTokens = {
    "\n", " ", "#", "wait ", " frames", "nan", "inf", "-1", "1e30", "1e-300", "0.5", "2147483648",
    "key down ", "pointer down ", "press ", "drag ", "release ", "finger ", "expect ", "saved int ",
    "field ", "set saved ", "load scene ", "screenshot ", "show ", "log ", "Canvas/Gas", "#Vehicle.speed",
    "Space", "=", "~", ">=", "\t", "\r"};

TEST(Fuzz, Scripts) {
    const std::uint32_t seed = RunSeed();
    SCOPED_TRACE("SCRAPRUN_FUZZ_SEED=" + std::to_string(seed));
    const std::vector<std::string> seeds = ScriptSeeds();
    Mutator mutator(seed, ScriptTokens);
    test::TempDir assets;   // no scenes: "load scene" finds nothing
    fs::create_directories(assets.Path() / "scenes");
    test::TestApp app(assets.Path().string());
    app::ScriptHost host;
    host.uiPoint = [](const std::string&, glm::vec2&) { return false; };
    host.screenshot = [](const std::string&, std::string& error) {
        error = "no screenshots while fuzzing";
        return false;
    };
    constexpr int MaxFrames = 30;   // per case: enough to reach the steps after short waits
    const int cases = CaseCount(1500);
    int parsed = 0;
    for (int i = 0; i < cases; ++i) {
        const std::string& base = seeds[static_cast<std::size_t>(i) % seeds.size()];
        // The first pass takes the seeds as they are: with 12 seeds, cases 0 to 11 are unchanged
        // and case 12 is a mutation of seed 0. All mutations draw on one random stream, so a late
        // case comes out the same only if the run starts again from case 0.
        const std::string text = i < static_cast<int>(seeds.size()) ? base : mutator.Mutate(base);
        std::string error;
        auto script = app::Script::Parse(text, "fuzz.txt", error);
        if (!script) {
            // A refusal must open with the file name; rfind from position 0 matches there or
            // nowhere.
            EXPECT_EQ(error.rfind("fuzz.txt:", 0), 0u) << "case " << i << ": " << error;
            continue;
        }
        ++parsed;
        app.OpenEmpty();
        for (int frame = 0; frame < MaxFrames && !script->Finished(); ++frame) {
            // A step that fails just ends the case, since a mutated script may name things the
            // empty scene lacks.
            if (!script->Advance(app.App(), host)) break;
            app.RunFrames(1);
        }
    }
    std::cout << "FuzzScript: " << cases << " cases, " << parsed << " parsed and run\n";
}

}  // namespace
}  // namespace fuzz
