// Flag values that would hang a run, or reach outside the scene folder, are refused with one
// line naming the flag; the values at the edges of each range are taken.

#include "app/Options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace app {
namespace {

// One command line and what should come of it. The name becomes part of the test's name, so it
// must be unique and hold just letters, digits and underscores.
struct FlagCase {
    const char* name;
    std::vector<std::string> args;
    const char* message;   // part of the refusal; null when the flags are taken
};

class OptionsTest : public ::testing::TestWithParam<FlagCase> {};

// Flags that are taken must leave the error stream empty. Refused ones must give no options and
// exactly one line, checked by counting newlines; the expected message is searched for as a
// substring, so a case may give the flag alone or more of the wording.
TEST_P(OptionsTest, RefusesOrTakes) {
    std::ostringstream err;
    const auto options = ParseOptions(GetParam().args, err);
    if (!GetParam().message) {
        EXPECT_TRUE(options.has_value()) << err.str();
        EXPECT_EQ(err.str(), "");
        return;
    }
    const std::string message = err.str();
    EXPECT_FALSE(options.has_value());
    EXPECT_NE(message.find(GetParam().message), std::string::npos) << message;
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
}

// Three times the 100 characters that SceneLongest shows are still taken. The case looks for the
// first eight in the refusal, so it does not depend on how much of the name is quoted.
const std::string LongName(300, 'x');

// Cases come in pairs around a limit: a step of 0.0001 or 1 is taken, 0.00001 or 1.5 is not, and
// with 10 frames a screenshot on frame 10 is taken but on 11 refused. The value 1e-300 is a
// positive double that turns into zero as a float, so it is refused as a step, yet taken as a run
// length. When adding a case at a limit, add its neighbour on the other side.
INSTANTIATE_TEST_SUITE_P(
    Flags, OptionsTest,
    ::testing::Values(
        FlagCase{"DtNaN", {"--dt", "nan"}, "--dt: \"nan\" is not valid"},
        FlagCase{"DtInfinite", {"--dt", "inf"}, "--dt"},
        FlagCase{"DtUnderflowsAFloat", {"--dt", "1e-300"}, "--dt: \"1e-300\""},
        FlagCase{"DtTooShortForTheClock", {"--dt", "0.00001"}, "--dt"},
        FlagCase{"DtZero", {"--dt", "0"}, "--dt"},
        FlagCase{"DtOverASecond", {"--dt", "1.5"}, "--dt"},
        FlagCase{"DtShortest", {"--dt", "0.0001"}, nullptr},
        FlagCase{"DtLongest", {"--dt", "1"}, nullptr},
        FlagCase{"SecondsNaN", {"--seconds", "nan"}, "--seconds: \"nan\""},
        FlagCase{"SecondsInfinite", {"--seconds", "inf"}, "--seconds"},
        FlagCase{"SecondsNegative", {"--seconds", "-1"}, "--seconds"},
        FlagCase{"SecondsTiny", {"--seconds", "1e-300"}, nullptr},
        FlagCase{"FramesFractional", {"--frames", "2.5"}, "--frames"},
        FlagCase{"SceneTooLong", {"--scene", LongName}, "--scene: \"xxxxxxxx"},
        FlagCase{"SceneWithAPath", {"--scene", "../Intro"}, "--scene"},
        FlagCase{"SceneWithASpace", {"--scene", "Level 1"}, "--scene"},
        FlagCase{"SceneEmpty", {"--scene", ""}, "--scene"},
        FlagCase{"SceneNotAscii", {"--scene", "Lev\xc3\xa9l"}, "--scene"},
        FlagCase{"SceneLongest", {"--scene", std::string(100, 'a')}, nullptr},
        FlagCase{"SceneOfEveryKindOfCharacter", {"--scene", "Level_2-b"}, nullptr},
        FlagCase{"ScreenshotFramePastTheEnd",
                 {"--frames", "10", "--screenshot", "s.png", "--screenshot-frame", "11"},
                 "past the last frame"},
        FlagCase{"ScreenshotFrameWithoutAFile", {"--screenshot-frame", "3"}, "--screenshot FILE"},
        FlagCase{"ScreenshotOnTheLastFrame",
                 {"--frames", "10", "--screenshot", "s.png", "--screenshot-frame", "10"}, nullptr}),
    [](const ::testing::TestParamInfo<FlagCase>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace app
