/*
 * Judges generated sounds by numbers that stand in for the ear: peak and RMS for level, sign
 * changes for pitch, and autocorrelation for a steady beat. A parameterised suite runs over the
 * whole catalogue and checks length, loudness, repeatability and clean joins, so a recipe added
 * there is tested at once and fails until it has a length range here. The plain tests then look at
 * options and at the character of single sounds, mostly by comparing one stretch of sound with
 * another.
 */
#include "engine/audio/Synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace engine::synth {
namespace {

float Peak(std::span<const std::int16_t> s) {
    int peak = 0;
    // Held as int because the magnitude of -32768 does not fit in 16 bits; such a sample gives a
    // peak of exactly 1.
    for (std::int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
    return static_cast<float>(peak) / 32768.0f;
}

float Rms(std::span<const std::int16_t> s) {
    double sum = 0.0;
    for (std::int16_t v : s) sum += static_cast<double>(v) * v;
    return s.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())) / 32768.0);
}

// The floor of 1e-9 turns silence into -180 dB instead of minus infinity.
float ToDb(float gain) { return 20.0f * std::log10(std::max(gain, 1e-9f)); }

// Both ends are cut to the clip's size, so a stretch past the end comes back shorter or empty.
// Seconds times rate is used directly as a sample index, which fits mono clips only, and `from`
// must not exceed `to`. The span owns nothing, so the clip has to outlive it.
std::span<const std::int16_t> Segment(const AudioClip& clip, double from, double to) {
    const auto all = clip.Samples();
    const auto a = std::min(all.size(), static_cast<std::size_t>(from * clip.SampleRate()));
    const auto b = std::min(all.size(), static_cast<std::size_t>(to * clip.SampleRate()));
    return all.subspan(a, b - a);
}

// A rough pitch or brightness: sign changes per second, halved.
float CrossingHz(const AudioClip& clip, double from, double to) {
    const auto s = Segment(clip, from, to);
    int crossings = 0;
    // Zero counts as positive, so passing through it makes one crossing and not two. A 440 Hz sine
    // changes sign 880 times a second, and halving that gives 440.
    for (std::size_t i = 1; i < s.size(); ++i) crossings += (s[i - 1] < 0) != (s[i] < 0);
    return static_cast<float>(crossings) / 2.0f / static_cast<float>(to - from);
}

// Normalised autocorrelation of a looping clip at `lag` samples (wrapping round).
float LoopAutocorrelation(const AudioClip& clip, std::size_t lag) {
    const auto s = clip.Samples();
    double num = 0.0, den = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        num += static_cast<double>(s[i]) * s[(i + lag) % s.size()];
        den += static_cast<double>(s[i]) * s[i];
    }
    // 1 means the clip repeats exactly after `lag` samples, and values near 0 mean no likeness.
    // The clip must not be all zeros, or this is 0 / 0.
    return static_cast<float>(num / den);
}

// The nominal length of each clip, seconds.
const std::map<std::string, std::pair<double, double>> Lengths = {
    {"engine_loop", {0.9, 1.1}},  {"engine_stop", {1.3, 1.7}},  {"crash", {0.6, 1.0}},
    {"boost", {0.9, 1.1}},        {"click", {0.02, 0.15}},      {"success", {0.3, 1.0}},
    {"refusal", {0.2, 0.6}},      {"pickup", {0.1, 0.5}},       {"gun_shot", {0.15, 0.6}},
    {"explosion", {0.8, 2.5}},    {"zombie_groan", {0.6, 2.0}}, {"robot_laser", {0.15, 0.6}},
    {"music_menu", {4.0, 12.0}},  {"music_level1", {4.0, 12.0}}, {"music_level2", {4.0, 12.0}},
    {"music_level3", {4.0, 12.0}}, {"music_level4", {4.0, 12.0}},
};

class SynthClipTest : public ::testing::TestWithParam<ClipRecipe> {};

TEST_P(SynthClipTest, IsAudibleWithinPeakLimitAndDeterministic) {
    const ClipRecipe& recipe = GetParam();
    const AudioClipPtr clip = recipe.make({});
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Name(), recipe.name);
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_EQ(clip->SampleRate(), 44100);

    ASSERT_TRUE(Lengths.contains(std::string(recipe.name))) << "add the new clip to Lengths";
    const auto [shortest, longest] = Lengths.at(std::string(recipe.name));
    EXPECT_GE(clip->LengthSeconds(), shortest);
    EXPECT_LE(clip->LengthSeconds(), longest);

    EXPECT_LE(ToDb(Peak(clip->Samples())), PeakLimitDbfs);
    // -30 dB is an RMS of about 0.03 of full scale.
    EXPECT_GT(ToDb(Rms(clip->Samples())), -30.0f) << "too quiet to hear";

    const AudioClipPtr again = recipe.make({});
    // Even the noisy sounds must come out alike, so their randomness may depend only on the seed
    // in the options.
    EXPECT_TRUE(std::ranges::equal(clip->Samples(), again->Samples())) << "same options, same samples";
}

TEST_P(SynthClipTest, JoinsWithoutAClick) {
    const ClipRecipe& recipe = GetParam();
    const AudioClipPtr clip = recipe.make({});
    const auto s = clip->Samples();
    ASSERT_GT(s.size(), 2u);
    if (recipe.loops) {
        // Played again and again, the last sample runs into the first like its
        // neighbours run into each other; a seam would be a step far larger.
        const std::size_t n = s.size();
        const int wrapStep = std::abs(s[0] - s[n - 1]);
        const int nearby = std::max(std::abs(s[n - 1] - s[n - 2]), std::abs(s[1] - s[0]));
        // With steps of 300 beside it, a seam of up to 700 passes. The 100 matters where the wave
        // is nearly flat, as steps near 0 would otherwise demand a perfect join.
        EXPECT_LE(wrapStep, 2 * nearby + 100) << "seam " << wrapStep << " vs steps beside it " << nearby;
        // A second, fixed limit of about 1638, for clips so rough that their own steps would
        // excuse a large seam.
        EXPECT_LT(wrapStep, 0.05 * 32768);
    } else {
        // A one-shot starts from and ends in silence.
        EXPECT_LT(std::abs(s.front()), 0.01 * 32768);
        EXPECT_LT(std::abs(s.back()), 0.01 * 32768);
    }
}

// The recipe name becomes the end of the test's name, so names in the catalogue must be unique and
// valid there.
INSTANTIATE_TEST_SUITE_P(Catalogue, SynthClipTest, ::testing::ValuesIn(Catalogue().begin(), Catalogue().end()),
                         [](const ::testing::TestParamInfo<ClipRecipe>& p) { return std::string(p.param.name); });

TEST(SynthTest, OptionsChangeTheOutput) {
    // The temporary clips live until the end of the full expression, which is long enough for the
    // comparison to read their samples.
    EXPECT_FALSE(std::ranges::equal(Crash({.seed = 1})->Samples(), Crash({.seed = 2})->Samples()));
    EXPECT_FALSE(std::ranges::equal(EngineLoop({.seed = 1})->Samples(), EngineLoop({.seed = 2})->Samples()));
    const AudioClipPtr low = EngineLoop({.sampleRate = 22050});
    EXPECT_EQ(low->SampleRate(), 22050);
    // Half the rate must mean half the samples, not a sound of twice the length.
    EXPECT_NEAR(low->LengthSeconds(), 1.0, 0.01);
    EXPECT_LE(ToDb(Peak(low->Samples())), PeakLimitDbfs);
    EXPECT_EQ(Make("no_such_clip"), nullptr);
    EXPECT_EQ(Make("crash")->Name(), "crash");
}

TEST(SynthTest, EngineLoopRepeatsAtItsFiringRate) {
    // The loop's strongest periodicity between 25 and 100 Hz is the firing rate (42 Hz),
    // so the source pitch 1..2 maps to 42..84 firings per second.
    const AudioClipPtr clip = EngineLoop();
    const std::size_t rate = static_cast<std::size_t>(clip->SampleRate());
    std::size_t bestLag = 0;
    float best = -1.0f;
    // At 44100 Hz the lags run from 441 to 1764 samples, and 42 Hz lies at 1050. Two firings apart
    // would be 2100, outside the range, so a multiple of the true period cannot win.
    for (std::size_t lag = rate / 100; lag <= rate / 25; ++lag) {
        const float c = LoopAutocorrelation(*clip, lag);
        if (c > best) {
            best = c;
            bestLag = lag;
        }
    }
    EXPECT_NEAR(static_cast<double>(rate) / static_cast<double>(bestLag), 42.0, 2.0);
    EXPECT_GT(best, 0.5f) << "a steady engine, not noise";
    // If the engine really fired at 84 Hz, this lag of 525 samples would match about as well as
    // the best one.
    EXPECT_LT(LoopAutocorrelation(*clip, rate / 84), best) << "half a firing apart is less alike";
}

TEST(SynthTest, SoundsHaveTheirCharacter) {
    const AudioClipPtr stop = EngineStop();
    // Both stretches come from the same clip, so the ratio holds whatever its overall level.
    EXPECT_LT(Rms(Segment(*stop, 1.0, 1.5)), 0.3f * Rms(Segment(*stop, 0.0, 0.5))) << "the engine dies away";

    const AudioClipPtr crash = Crash();
    EXPECT_LT(Rms(Segment(*crash, 0.5, 0.8)), 0.2f * Rms(Segment(*crash, 0.0, 0.2))) << "an impact, then quiet";

    const AudioClipPtr success = Success();
    EXPECT_GT(CrossingHz(*success, 0.2, 0.4), 1.3f * CrossingHz(*success, 0.01, 0.12)) << "the second tone is higher";

    EXPECT_LT(CrossingHz(*Refusal(), 0.0, 0.16), 300.0f) << "a low buzz";
    EXPECT_GT(CrossingHz(*Pickup(), 0.0, 0.15), 800.0f) << "a bright blip";
    EXPECT_GT(CrossingHz(*Boost(), 0.0, 1.0), 2.0f * CrossingHz(*EngineLoop(), 0.0, 1.0)) << "hiss above rumble";

    const AudioClipPtr laser = RobotLaser();
    // The first 50 ms are compared with a stretch after 0.15 s, so a laser of constant pitch would
    // fail.
    EXPECT_GT(CrossingHz(*laser, 0.0, 0.05), 2.0f * CrossingHz(*laser, 0.15, 0.3)) << "the laser dives";
}

}  // namespace
}  // namespace engine::synth
