// Script steps that would hang or end a run at once are refused when the script is read,
// naming the line.

#include "app/Script.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace app {
namespace {

// A whole script as text, with its line ends, so a case can put the bad step on a chosen line.
struct StepCase {
    const char* name;
    const char* text;
    const char* message;   // part of the refusal; null when the script is taken
};

class ScriptParseTest : public ::testing::TestWithParam<StepCase> {};

// The name handed to Parse comes back in the refusal, which is how a case can check the line:
// "t.txt:2:" means the second line was blamed.
TEST_P(ScriptParseTest, RefusesOrTakes) {
    std::string error;
    const auto script = Script::Parse(GetParam().text, "t.txt", error);
    if (!GetParam().message) {
        EXPECT_TRUE(script.has_value()) << error;
        return;
    }
    EXPECT_FALSE(script.has_value());
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Waits, ScriptParseTest,
    ::testing::Values(
        StepCase{"NaN", "wait nan\n", "t.txt:1: wait needs a number"},
        StepCase{"NaNFrames", "log a\nwait nan frames\n", "t.txt:2:"},
        StepCase{"Infinite", "wait inf\n", "t.txt:1:"},
        StepCase{"NegativeInfinite", "wait -inf frames\n", "t.txt:1:"},
        StepCase{"Negative", "wait -1\n", "t.txt:1:"},
        StepCase{"HugeSeconds", "wait 1e30\n", "more than a day"},
        StepCase{"HugeFrames", "wait 1e30 frames\n", "t.txt:1: wait 1e30 frames is more"},
        StepCase{"FractionalFrames", "wait 2.5 frames\n", "frames are whole"},
        StepCase{"UnknownUnit", "wait 2 fortnights\n", "wait N frames"},
        StepCase{"TrailingWords", "wait 2 frames more\n", "wait N frames"},
        StepCase{"NotANumber", "wait soon\n", "t.txt:1:"},
        StepCase{"Zero", "wait 0\nwait 0 frames\n", nullptr},
        StepCase{"ADay", "wait 86400\n", nullptr},
        StepCase{"ManyFrames", "wait 10000000 frames\n", nullptr},
        StepCase{"Fractional", "wait 0.5 # half a second\n", nullptr}),
    [](const ::testing::TestParamInfo<StepCase>& c) { return std::string(c.param.name); });

// On some platforms a folder opens like a file and then yields no text, which would pass for a
// script without steps. The temporary directory serves as a folder that exists wherever the test
// runs.
TEST(ScriptLoad, AFolderIsNotAnEmptyScript) {
    const std::string folder = std::filesystem::temp_directory_path().string();
    std::string error;
    EXPECT_FALSE(Script::Load(folder, error).has_value());
    EXPECT_NE(error.find("is a folder"), std::string::npos) << error;
}

}  // namespace
}  // namespace app
