/*
 * Checks how a clip is built from 16-bit and float samples: what it reports back, how floats map
 * to integers, and which formats are turned away. Clips come straight from the two factories, with
 * no device or asset library involved.
 */
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace engine {
namespace {

TEST(AudioClipTest, LengthFollowsFramesAndRate) {
    // 3 s of stereo at 22050 Hz: the length counts frames, not samples.
    const auto clip = AudioClip::FromPcm16("stereo", 22050, 2, std::vector<std::int16_t>(22050 * 2 * 3, 7));
    EXPECT_EQ(clip->Name(), "stereo");
    EXPECT_EQ(clip->SampleRate(), 22050);
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->FrameCount(), 22050u * 3);
    EXPECT_DOUBLE_EQ(clip->LengthSeconds(), 3.0);

    const auto mono = AudioClip::FromPcm16("mono", 8000, 1, std::vector<std::int16_t>(2000));
    EXPECT_DOUBLE_EQ(mono->LengthSeconds(), 0.25);
}

TEST(AudioClipTest, FloatSamplesAreScaledAndClipped) {
    const float in[] = {0.0f, 1.0f, -1.0f, 0.5f, 2.0f, -3.0f};
    const auto clip = AudioClip::FromFloat("f", 44100, 1, in);
    const auto s = clip->Samples();
    ASSERT_EQ(s.size(), 6u);
    EXPECT_EQ(s[0], 0);
    EXPECT_EQ(s[1], 32767);
    // The scale is 32767 on both sides, so -1 does not give the type's minimum of -32768.
    EXPECT_EQ(s[2], -32767);
    // 0.5 * 32767 is 16383.5, so this value needs rounding; truncation would give 16383.
    EXPECT_EQ(s[3], 16384);
    EXPECT_EQ(s[4], 32767);   // clipped, not wrapped round
    EXPECT_EQ(s[5], -32767);
}

TEST(AudioClipTest, RefusesWhatCannotBePlayed) {
    struct Case {
        const char* what;
        int rate, channels;
        std::size_t samples;
    };
    // Each row breaks one rule and keeps the others: 301 samples, for instance, leave one over
    // when split into two channels.
    const Case cases[] = {
        {"three channels", 44100, 3, 300},
        {"no channels", 44100, 0, 300},
        {"rate too low", 10, 1, 300},
        {"rate too high", 1'000'000, 1, 300},
        {"half a stereo frame", 44100, 2, 301},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            AudioClip::FromPcm16("bad_clip", c.rate, c.channels, std::vector<std::int16_t>(c.samples));
            // Reached only when the factory returns. The failure is recorded and the remaining
            // rows still run.
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find("bad_clip"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace engine
