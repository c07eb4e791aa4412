/*
 * Checks the OpenAL backend in two ways. The first tests open the machine's real output and keep
 * it mute; they cover the calls and their statuses. The fixture's tests open a loopback device,
 * pull mixed samples out of it and compare their loudness. There time has two sides that the tests
 * move by hand: Render advances OpenAL's mix, and Update tells the device how much time has
 * passed, so a test that asks what is still playing must do both.
 */
#include "engine/audio/OpenAlDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace engine {
namespace {

constexpr int Rate = 44100;

// A mono sine at half of full scale, so its RMS is about 0.35 before any gain; 0.5 s makes 22050
// samples. Mono matters to the spatial test, since OpenAL does not place stereo buffers in space.
AudioClipPtr Tone(double seconds, float hz = 440.0f) {
    std::vector<float> s(static_cast<std::size_t>(seconds * Rate));
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * std::sin(2.0f * 3.14159265f * hz * static_cast<float>(i) / Rate);
    return AudioClip::FromFloat("tone", Rate, 1, s);
}

TEST(OpenAlDeviceTest, DefaultOutputPlaysAndStops) {
    std::string error;
    auto device = OpenAlDevice::Open({}, &error);
    // A machine without a sound output is no failure of the code, so the test is skipped there.
    if (!device) GTEST_SKIP() << "no sound output here: " << error;
    EXPECT_EQ(device->BackendName(), "openal");
    EXPECT_GT(device->VoiceCapacity(), 0);
    const SourceId id = device->CreateSource();
    ASSERT_EQ(device->SetClip(id, Tone(0.5)), AudioStatus::Ok);
    device->SetVolume(id, 0.0f);  // no noise from the test machine
    ASSERT_EQ(device->Play(id), AudioStatus::Ok);
    EXPECT_TRUE(device->IsPlaying(id));
    EXPECT_EQ(device->PlayOneShot(id, Tone(0.2), 0.5f), AudioStatus::Ok);
    device->Update(0.0f);
    EXPECT_EQ(device->Stop(id), AudioStatus::Ok);
    EXPECT_FALSE(device->IsPlaying(id));
    EXPECT_EQ(device->DestroySource(id), AudioStatus::Ok);
}

// With or without an output, the caller gets a device that accepts the same calls and reports Ok;
// just the backend's name tells them apart.
TEST(OpenAlDeviceTest, CreateAlwaysGivesADevice) {
    auto device = OpenAlDevice::Create();
    ASSERT_NE(device, nullptr);
    EXPECT_TRUE(device->BackendName() == "openal" || device->BackendName() == "null") << device->BackendName();
    const SourceId id = device->CreateSource();
    device->SetVolume(id, 0.0f);
    device->SetClip(id, Tone(0.1));
    EXPECT_EQ(device->Play(id), AudioStatus::Ok);
}

// The loopback output mixes only on request, so what OpenAL makes of our settings can
// be measured exactly, sound card or not.
class OpenAlLoopbackTest : public ::testing::Test {
protected:
    // A skip in SetUp also keeps the test body from running, so the tests can use device without
    // checking it.
    void SetUp() override {
        std::string error;
        device = OpenAlDevice::OpenLoopback(Rate, {}, &error);
        if (!device) GTEST_SKIP() << error;
    }

    // OpenAL eases gain changes in over its next mix update or so.
    void Settle() { RenderRms(0.05); }

    // RMS of the next `seconds` of mixed output, both channels.
    float RenderRms(double seconds) {
        // Two interleaved channels: 0.05 s is 2205 frames, or 4410 samples. Dividing by 32768
        // below brings 16-bit samples to a scale where 1 is full, the scale of the limits used in
        // the tests.
        std::vector<std::int16_t> out(static_cast<std::size_t>(seconds * Rate) * 2);
        EXPECT_TRUE(device->Render(out));
        double sum = 0.0;
        for (std::int16_t s : out) sum += static_cast<double>(s) * s;
        return static_cast<float>(std::sqrt(sum / static_cast<double>(out.size())) / 32768.0);
    }

    std::unique_ptr<OpenAlDevice> device;
};

TEST_F(OpenAlLoopbackTest, PlaysForTheClipLengthOverPitch) {
    const SourceId id = device->CreateSource();
    device->SetClip(id, Tone(0.2));
    device->SetPitch(id, 2.0f);
    device->Play(id);
    EXPECT_GT(RenderRms(0.05), 0.05f);
    // Update is given the same time that was just mixed, here 0.05 and later 0.07, to keep the
    // device's count in step with OpenAL.
    device->Update(0.05f);
    EXPECT_TRUE(device->IsPlaying(id));
    RenderRms(0.07);  // 0.12 s mixed: past the 0.1 s the clip lasts at pitch 2
    device->Update(0.07f);
    EXPECT_FALSE(device->IsPlaying(id));
    EXPECT_LT(RenderRms(0.05), 1e-4f);
}

// A clip that allows it is held once: OpenAL's copy plays, ours goes; any other clip keeps its
// samples. A second device cannot upload the dropped one again, and says so rather than play
// silence.
TEST_F(OpenAlLoopbackTest, AnUploadedClipThatAllowsItIsHeldOnlyByOpenAl) {
    const AudioClipPtr kept = Tone(0.5);
    const AudioClipPtr dropped = Tone(0.5, 660.0f);
    // Must be allowed before the first play, which is when the samples are uploaded.
    dropped->AllowDropOnceUploaded();
    const std::size_t frames = dropped->FrameCount();
    for (const AudioClipPtr& clip : {kept, dropped}) {
        const SourceId id = device->CreateSource();
        device->SetClip(id, clip);
        device->Play(id);
        EXPECT_GT(RenderRms(0.05), 0.1f) << clip->Name();
        device->Stop(id);
        device->DestroySource(id);
        // Mixes past the end of the stopped voice, so that nothing of it is left in the next
        // clip's measurement.
        RenderRms(0.05);
    }
    // Both tones last 0.5 s in mono, so the frame count taken from the dropped clip is also the
    // number of samples the kept one should hold.
    EXPECT_EQ(kept->Samples().size(), frames);
    EXPECT_TRUE(dropped->Samples().empty());
    EXPECT_EQ(dropped->FrameCount(), frames) << "its length stands";
    EXPECT_DOUBLE_EQ(dropped->LengthSeconds(), 0.5);

    // Played again on the same device, the buffer it has is used.
    const SourceId again = device->CreateSource();
    device->SetClip(again, dropped);
    device->Play(again);
    EXPECT_GT(RenderRms(0.05), 0.1f);

    std::string error;
    auto other = OpenAlDevice::OpenLoopback(Rate, {}, &error);
    ASSERT_NE(other, nullptr) << error;
    const SourceId there = other->CreateSource();
    other->SetClip(there, dropped);
    EXPECT_EQ(other->Play(there), AudioStatus::BackendError);
}

TEST_F(OpenAlLoopbackTest, StopAndVolumesSilence) {
    const SourceId id = device->CreateSource();
    device->SetClip(id, Tone(1.0));
    device->SetLoop(id, true);
    device->Play(id);
    const float full = RenderRms(0.05);
    EXPECT_GT(full, 0.05f);

    device->SetVolume(id, 0.5f);
    Settle();
    // Compared with the level measured at full volume, so the check does not depend on how loud
    // OpenAL mixes a mono source into two channels.
    EXPECT_NEAR(RenderRms(0.05) / full, 0.5f, 0.05f);

    device->SetMasterVolume(0.0f);
    Settle();
    EXPECT_LT(RenderRms(0.05), 1e-4f);
    // Turned up again before Stop, or the silence measured next would prove nothing about
    // stopping.
    device->SetMasterVolume(1.0f);

    device->Stop(id);
    Settle();
    EXPECT_LT(RenderRms(0.05), 1e-4f);
}

TEST_F(OpenAlLoopbackTest, SpatialSourceFadesLinearlyToMaxDistance) {
    const SourceId id = device->CreateSource();
    device->SetClip(id, Tone(1.0));
    device->SetLoop(id, true);
    device->SetSpatial(id, true);
    // Full volume up to 1 m and none from 21 m on. At 11 m the gain is (21 - 11) / (21 - 1) = 0.5,
    // and the first reading at 0.5 m lies inside the minimum distance, so it serves as the full
    // level.
    device->SetHearingDistance(id, 1.0f, 21.0f);
    device->SetListener({0, 0, 0}, {0, 0, -1}, {0, 1, 0});
    // The gain change has to settle before measuring, or the reading would mix the old distance
    // with the new.
    auto levelAt = [&](float distance) {
        device->SetPosition(id, {0.0f, 0.0f, -distance});  // straight ahead
        Settle();
        return RenderRms(0.05);
    };
    device->Play(id);
    const float near = levelAt(0.5f);
    EXPECT_GT(near, 0.05f);
    EXPECT_NEAR(levelAt(11.0f) / near, 0.5f, 0.08f) << "half way between min and max distance";
    EXPECT_LT(levelAt(30.0f), 1e-4f) << "beyond the max distance";
}

TEST_F(OpenAlLoopbackTest, OneShotsOverlapOnOneSource) {
    const SourceId id = device->CreateSource();
    const AudioClipPtr low = Tone(0.3, 300.0f);
    device->Preload(low);
    device->PlayOneShot(id, low, 0.5f);
    const float one = RenderRms(0.05);
    // A different pitch, so that the two waves neither line up nor cancel: their powers add, and
    // two equal tones give about 1.41 times the RMS of one, well over the 1.2 asked for.
    device->PlayOneShot(id, Tone(0.3, 450.0f), 0.5f);
    const float two = RenderRms(0.05);
    EXPECT_GT(two, 1.2f * one) << "the second adds to the first";
    // Catches up with both renders above in one call. The first shot then has 0.2 s left and the
    // second 0.25 s, so both still count, and the 0.3 s mixed next outlasts them.
    device->Update(0.1f);
    EXPECT_EQ(device->ActiveVoiceCount(), 2);
    RenderRms(0.3);
    device->Update(0.3f);
    EXPECT_EQ(device->ActiveVoiceCount(), 0);
    EXPECT_FALSE(device->IsPlaying(id));
}

}  // namespace
}  // namespace engine
