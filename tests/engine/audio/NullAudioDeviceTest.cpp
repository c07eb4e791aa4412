/*
 * Checks playback by arithmetic: the time passed to Update is all that moves a sound along, so
 * starts, ends and overlaps can be predicted to the frame. A typical test creates a source, gives
 * it a clip and settings, starts it and steps the device, then asks IsPlaying about that source or
 * ActiveVoiceCount about the whole device. The later tests turn to stale handles, a full voice
 * pool, refused values and how long a playing clip is kept alive.
 */
#include "engine/audio/NullAudioDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace engine {
namespace {

constexpr int Rate = 8000;

// The samples are one constant value, as only the length matters here. 0.5 s gives 4000 samples,
// and 0 s gives an empty clip.
AudioClipPtr Clip(double seconds, const char* name = "clip") {
    return AudioClip::FromPcm16(name, Rate, 1, std::vector<std::int16_t>(static_cast<std::size_t>(seconds * Rate), 1000));
}

class NullAudioDeviceTest : public ::testing::Test {
protected:
    // Steps the device in frames of `dt` for `seconds`; returns how many frames it ran.
    int Run(double seconds, float dt = 1.0f / 60.0f) {
        // Rounded, not truncated: the float nearest 1/60 is slightly too large, so 0.5 / dt comes
        // out just under 30 and truncation would lose a frame.
        const int frames = static_cast<int>(std::llround(seconds / dt));
        for (int i = 0; i < frames; ++i) device.Update(dt);
        return frames;
    }
    // Frames of `dt` until the source stops, or -1 if it is still playing after `limit`.
    int FramesUntilStopped(SourceId id, float dt, int limit = 100000) {
        // Counting from 1 makes the result the number of updates made, including the one in which
        // the sound stopped.
        for (int i = 1; i <= limit; ++i) {
            device.Update(dt);
            if (!device.IsPlaying(id)) return i;
        }
        return -1;
    }

    // GoogleTest builds a new fixture for each test, so no source or voice carries over from one
    // to the next.
    NullAudioDevice device;
    // One second long, so the playing time in seconds is simply 1 / pitch.
    AudioClipPtr second = Clip(1.0, "second");
};

TEST_F(NullAudioDeviceTest, PlayLastsClipLengthOverPitchInGameTime) {
    struct Case {
        float pitch;
        float dt;
    };
    const Case cases[] = {{1.0f, 1.0f / 60}, {2.0f, 1.0f / 60}, {1.5f, 1.0f / 60}, {0.5f, 1.0f / 30},
                          {3.0f, 0.02f},     {1.37f, 1.0f / 144}, {1.0f, 0.1f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << ", dt " << c.dt);
        const SourceId id = device.CreateSource();
        device.SetClip(id, second);
        device.SetPitch(id, c.pitch);
        ASSERT_EQ(device.Play(id), AudioStatus::Ok);
        EXPECT_TRUE(device.IsPlaying(id));
        // The frame in which the clip's end is reached is the one it stops in.
        const double lasts = 1.0 / c.pitch;
        // Pitch 3 at dt 0.02 gives 0.333 / 0.02 = 16.67, so the sound stops in frame 17. The 1e-4
        // keeps a quotient that float error has pushed just above a whole number from costing an
        // extra frame.
        const int expected = static_cast<int>(std::ceil(lasts / c.dt - 1e-4));
        EXPECT_EQ(FramesUntilStopped(id, c.dt), expected);
        device.DestroySource(id);
    }
}

TEST_F(NullAudioDeviceTest, StopsExactlyAtTheEndNotBefore) {
    const SourceId id = device.CreateSource();
    device.SetClip(id, second);
    device.SetPitch(id, 2.0f);
    device.Play(id);
    // At pitch 2 this plays 0.998 s of the clip, and the next 0.001 s of game time supplies the
    // missing 0.002 s.
    device.Update(0.499f);
    EXPECT_TRUE(device.IsPlaying(id));
    device.Update(0.001f);
    EXPECT_FALSE(device.IsPlaying(id));
    EXPECT_EQ(device.ActiveVoiceCount(), 0);

    // In one update of exactly the length, too.
    device.SetPitch(id, 1.0f);
    device.Play(id);
    device.Update(1.0f);
    EXPECT_FALSE(device.IsPlaying(id));
}

TEST_F(NullAudioDeviceTest, PitchChangedWhilePlayingChangesTheRest) {
    // The engine sound is re-pitched every frame: the remaining half second of clip
    // at pitch 2 takes a quarter second.
    const SourceId id = device.CreateSource();
    device.SetClip(id, second);
    device.Play(id);
    Run(0.5);
    device.SetPitch(id, 2.0f);
    // 15 frames of 1/60 s are the quarter second. A device that fixed the end time at Play would
    // still need 30.
    EXPECT_EQ(FramesUntilStopped(id, 1.0f / 60.0f), 15);
}

TEST_F(NullAudioDeviceTest, LoopPlaysUntilStopped) {
    const SourceId id = device.CreateSource();
    device.SetClip(id, second);
    device.SetLoop(id, true);
    device.SetPitch(id, 3.0f);
    device.Play(id);
    // Twenty seconds at pitch 3 is about sixty passes of the clip, so the position has to wrap
    // again and again.
    Run(20.0);
    EXPECT_TRUE(device.IsPlaying(id));
    EXPECT_EQ(device.Stop(id), AudioStatus::Ok);
    EXPECT_FALSE(device.IsPlaying(id));
    EXPECT_EQ(device.ActiveVoiceCount(), 0);

    // Turning the loop off lets the pass under way finish, then stops.
    device.SetPitch(id, 1.0f);
    // Stop did not clear the loop setting, so this sound loops as well, from the start of the
    // clip.
    device.Play(id);
    Run(2.25);  // a quarter into the third pass
    device.SetLoop(id, false);
    // 0.25 + 0.74 = 0.99 of the third pass, and the 0.02 below takes it past the end. A position
    // counted from Play without wrapping would be far beyond 1 s already and stop too early.
    device.Update(0.74f);
    EXPECT_TRUE(device.IsPlaying(id));
    device.Update(0.02f);
    EXPECT_FALSE(device.IsPlaying(id));
}

TEST_F(NullAudioDeviceTest, PausedGameHoldsTime) {
    const SourceId id = device.CreateSource();
    device.SetClip(id, second);
    device.Play(id);
    device.Update(0.5f);
    for (int i = 0; i < 1000; ++i) device.Update(0.0f);
    // Nonsense frame times count as none.
    device.Update(-1.0f);
    // NaN would spoil every later sum and infinity would end the clip at once, so neither may
    // reach the play position.
    device.Update(std::numeric_limits<float>::quiet_NaN());
    device.Update(std::numeric_limits<float>::infinity());
    EXPECT_TRUE(device.IsPlaying(id));
    // 0.5 + 0.499 = 0.999 s. Stopping this close to the end shows that none of the frames above
    // added or took away time.
    device.Update(0.499f);
    EXPECT_TRUE(device.IsPlaying(id));
    device.Update(0.001f);
    EXPECT_FALSE(device.IsPlaying(id));
}

TEST_F(NullAudioDeviceTest, PlayAgainRestartsFromTheStart) {
    const SourceId id = device.CreateSource();
    device.SetClip(id, second);
    device.Play(id);
    device.Update(0.8f);
    device.Play(id);
    // 0.8 + 0.8 would be past the 1 s end, so a source still playing here has gone back to 0. The
    // count of 1 shows that the first play left no voice behind.
    device.Update(0.8f);
    EXPECT_TRUE(device.IsPlaying(id));
    EXPECT_EQ(device.ActiveVoiceCount(), 1);
    device.Update(0.2f);
    EXPECT_FALSE(device.IsPlaying(id));
}

TEST_F(NullAudioDeviceTest, ChangingClipStopsPlayButNotOneShots) {
    const SourceId id = device.CreateSource();
    device.SetClip(id, second);
    device.Play(id);
    device.SetClip(id, second);  // the same clip again changes nothing
    EXPECT_TRUE(device.IsPlaying(id));

    device.PlayOneShot(id, Clip(0.5));
    // Another clip object ends the Play() sound and does not start itself: of two voices only the
    // one-shot is left, and it is over 0.5 s later although the new clip lasts 2 s.
    device.SetClip(id, Clip(2.0));
    EXPECT_TRUE(device.IsPlaying(id)) << "the one-shot goes on";
    EXPECT_EQ(device.ActiveVoiceCount(), 1);
    device.Update(0.5f);
    EXPECT_FALSE(device.IsPlaying(id));
}

TEST_F(NullAudioDeviceTest, StaleHandleIsRefused) {
    const SourceId old = device.CreateSource();
    device.SetClip(old, second);
    device.Play(old);
    ASSERT_EQ(device.DestroySource(old), AudioStatus::Ok);
    EXPECT_EQ(device.ActiveVoiceCount(), 0) << "destroying stops its sound";

    const SourceId reused = device.CreateSource();
    // A handle is a slot index with a generation. These asserts first make sure the slot really is
    // shared, since otherwise the refusals below would say nothing about reuse.
    ASSERT_EQ(reused.index, old.index) << "the slot is reused";
    ASSERT_NE(reused.generation, old.generation);

    EXPECT_FALSE(device.IsAlive(old));
    EXPECT_FALSE(device.IsPlaying(old));
    EXPECT_EQ(device.Settings(old), nullptr);
    EXPECT_EQ(device.SetClip(old, second), AudioStatus::InvalidSource);
    EXPECT_EQ(device.SetVolume(old, 0.5f), AudioStatus::InvalidSource);
    EXPECT_EQ(device.Play(old), AudioStatus::InvalidSource);
    EXPECT_EQ(device.PlayOneShot(old, second), AudioStatus::InvalidSource);
    EXPECT_EQ(device.Stop(old), AudioStatus::InvalidSource);
    EXPECT_EQ(device.DestroySource(old), AudioStatus::InvalidSource);

    // The stale calls did not touch the new source that lives in the same slot.
    ASSERT_NE(device.Settings(reused), nullptr);
    // The slot starts over with default settings: the clip of the old source is gone, and a volume
    // of 1 shows that the stale SetVolume(0.5) was not applied.
    EXPECT_EQ(device.Settings(reused)->clip, nullptr);
    EXPECT_EQ(device.Settings(reused)->volume, 1.0f);
    EXPECT_FALSE(device.IsPlaying(reused));

    // A default handle names no source, and index 999 lies far beyond the single slot this test
    // has used.
    EXPECT_EQ(device.Play(SourceId{}), AudioStatus::InvalidSource);
    EXPECT_EQ(device.Play(SourceId{999, 1}), AudioStatus::InvalidSource);
}

TEST_F(NullAudioDeviceTest, OneShotsOverlapAndEachCounts) {
    // Three gun shots 0.1 s apart on one source, each 0.3 s long.
    const SourceId gun = device.CreateSource();
    const AudioClipPtr shot = Clip(0.3, "shot");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(device.PlayOneShot(gun, shot, 0.25f), AudioStatus::Ok);
        device.Update(0.1f);
    }
    // The time is now 0.3 s. The shots began at 0, 0.1 and 0.2 s and so end at 0.3, 0.4 and 0.5 s,
    // which leaves 0.2 s for the last one.
    EXPECT_EQ(device.ActiveVoiceCount(), 2) << "the first has just ended";
    device.Update(0.199f);
    EXPECT_TRUE(device.IsPlaying(gun));
    device.Update(0.001f);
    EXPECT_FALSE(device.IsPlaying(gun)) << "playing until the last shot ends";

    // One-shots take the source's pitch.
    device.SetPitch(gun, 2.0f);
    device.PlayOneShot(gun, shot);
    // 0.3 s of clip at pitch 2 takes 0.15 s.
    device.Update(0.15f);
    EXPECT_FALSE(device.IsPlaying(gun));
}

TEST_F(NullAudioDeviceTest, OneShotsBesidePlayAndStopSilencesBoth) {
    const SourceId id = device.CreateSource();
    device.SetClip(id, second);
    device.SetLoop(id, true);
    device.Play(id);
    device.PlayOneShot(id, Clip(0.2));
    device.PlayOneShot(id, Clip(0.2));
    EXPECT_EQ(device.ActiveVoiceCount(), 3);
    device.Update(0.3f);
    EXPECT_EQ(device.ActiveVoiceCount(), 1) << "the one-shots ended, the loop did not";
    EXPECT_TRUE(device.IsPlaying(id));

    device.PlayOneShot(id, Clip(0.2));
    // Stop ends the one-shots together with the loop, unlike SetClip, which leaves them running.
    device.Stop(id);
    EXPECT_FALSE(device.IsPlaying(id));
    EXPECT_EQ(device.ActiveVoiceCount(), 0);
}

TEST(NullAudioDeviceVoices, FullPoolTakesTheOldestOneShotButNeverAPlaySound) {
    // This test makes its own device instead of using the fixture, because the pool must be small
    // enough to fill.
    NullAudioDevice device(AudioDeviceSettings{.maxVoices = 4});
    const SourceId engine = device.CreateSource();
    device.SetClip(engine, Clip(1.0));
    device.SetLoop(engine, true);
    device.Play(engine);

    // Five one-shots of 1 s, 0.1 s apart, share the three voices left: the two oldest go.
    const SourceId gun = device.CreateSource();
    for (int i = 0; i < 5; ++i) {
        // The fourth and fifth shots find all voices taken and still return Ok. The fourth
        // replaces the shot from 0 s and the fifth the one from 0.1 s, so those begun at 0.2, 0.3
        // and 0.4 s remain.
        EXPECT_EQ(device.PlayOneShot(gun, Clip(1.0)), AudioStatus::Ok);
        device.Update(0.1f);
    }
    EXPECT_EQ(device.ActiveVoiceCount(), 4);
    EXPECT_TRUE(device.IsPlaying(engine));
    device.Update(0.899f);  // the shot started at 0.4 s ends at 1.4 s
    EXPECT_TRUE(device.IsPlaying(gun));
    device.Update(0.001f);
    EXPECT_FALSE(device.IsPlaying(gun));

    // With every voice on a Play() sound there is nothing to take.
    std::vector<SourceId> loops;
    // The looping source still holds one voice, so these three fill the pool of four.
    for (int i = 0; i < 3; ++i) {
        loops.push_back(device.CreateSource());
        device.SetClip(loops.back(), Clip(1.0));
        EXPECT_EQ(device.Play(loops.back()), AudioStatus::Ok);
    }
    const SourceId late = device.CreateSource();
    device.SetClip(late, Clip(1.0));
    // The new source gets nothing, whether it asks for a Play() sound or a one-shot: sounds
    // started with Play() are not cut off to make room.
    EXPECT_EQ(device.Play(late), AudioStatus::NoFreeVoice);
    EXPECT_EQ(device.PlayOneShot(late, Clip(1.0)), AudioStatus::NoFreeVoice);
    EXPECT_FALSE(device.IsPlaying(late));
    // Restarting a source that already holds a voice still works.
    EXPECT_EQ(device.Play(loops[0]), AudioStatus::Ok);
}

TEST_F(NullAudioDeviceTest, NothingToPlay) {
    const SourceId id = device.CreateSource();
    EXPECT_EQ(device.Play(id), AudioStatus::NoClip);
    EXPECT_EQ(device.PlayOneShot(id, nullptr, 1.0f), AudioStatus::NoClip);
    EXPECT_FALSE(device.IsPlaying(id));

    // An empty clip is over as soon as it starts.
    device.SetClip(id, Clip(0.0));
    // Starting an empty clip succeeds, unlike starting with no clip at all. The sound is over
    // without an Update, so a caller must not take Ok to mean that IsPlaying will be true.
    EXPECT_EQ(device.Play(id), AudioStatus::Ok);
    EXPECT_EQ(device.PlayOneShot(id, Clip(0.0)), AudioStatus::Ok);
    EXPECT_FALSE(device.IsPlaying(id));
}

TEST_F(NullAudioDeviceTest, SettingsAreClampedOrRefused) {
    const SourceId id = device.CreateSource();
    // Bound once and read after each call below, so it has to refer to the device's live settings
    // and not to a snapshot.
    const SourceSettings& s = *device.Settings(id);
    const float nan = std::numeric_limits<float>::quiet_NaN();

    EXPECT_EQ(device.SetVolume(id, 2.0f), AudioStatus::Ok);
    EXPECT_EQ(s.volume, 1.0f);
    EXPECT_EQ(device.SetVolume(id, -1.0f), AudioStatus::Ok);
    EXPECT_EQ(s.volume, 0.0f);
    // A number out of range has a nearest limit and is clamped to it. NaN has none, so it is
    // refused and the earlier value stays.
    EXPECT_EQ(device.SetVolume(id, nan), AudioStatus::InvalidValue);
    EXPECT_EQ(s.volume, 0.0f);

    EXPECT_EQ(device.SetPitch(id, 0.1f), AudioStatus::Ok);
    EXPECT_EQ(s.pitch, SourceSettings::MinPitch);
    EXPECT_EQ(device.SetPitch(id, nan), AudioStatus::InvalidValue);
    EXPECT_EQ(device.SetPitch(id, 10.0f), AudioStatus::Ok);
    EXPECT_EQ(s.pitch, SourceSettings::MaxPitch);
    // The clamped pitch is the one that times the sound: 1 s at pitch 3.
    device.SetClip(id, second);
    device.Play(id);
    // 0.34 s at pitch 3 covers 1.02 s of clip, just past its end.
    device.Update(0.34f);
    EXPECT_FALSE(device.IsPlaying(id));

    EXPECT_EQ(device.SetHearingDistance(id, 2.0f, 40.0f), AudioStatus::Ok);
    EXPECT_EQ(s.minDistance, 2.0f);
    EXPECT_EQ(s.maxDistance, 40.0f);
    EXPECT_EQ(device.SetHearingDistance(id, 0.0f, 10.0f), AudioStatus::Ok);
    // Equal distances are refused along with reversed ones, since a fade between them would have
    // no width. A minimum of 0 is fine, as the call above shows.
    const std::pair<float, float> badRanges[] = {{5.0f, 5.0f}, {5.0f, 2.0f}, {-1.0f, 10.0f}, {nan, 10.0f}, {1.0f, nan}};
    for (auto [lo, hi] : badRanges) {
        EXPECT_EQ(device.SetHearingDistance(id, lo, hi), AudioStatus::InvalidValue) << lo << ".." << hi;
    }
    // Both values are still those of the last accepted call. A pair such as {1, NaN} has a good
    // first half, which must not be stored alone.
    EXPECT_EQ(s.minDistance, 0.0f);
    EXPECT_EQ(s.maxDistance, 10.0f);

    // One bad component refuses the whole vector.
    EXPECT_EQ(device.SetPosition(id, {1.0f, nan, 0.0f}), AudioStatus::InvalidValue);
    EXPECT_EQ(device.SetPosition(id, {1.0f, 2.0f, 3.0f}), AudioStatus::Ok);
    EXPECT_EQ(s.position, glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(device.PlayOneShot(id, second, nan), AudioStatus::InvalidValue);

    EXPECT_EQ(device.SetMasterVolume(1.5f), AudioStatus::Ok);
    EXPECT_EQ(device.MasterVolume(), 1.0f);
    EXPECT_EQ(device.SetMasterVolume(nan), AudioStatus::InvalidValue);
    EXPECT_EQ(device.MasterVolume(), 1.0f);
}

TEST_F(NullAudioDeviceTest, ClipOutlivesItsLastOwnerWhilePlaying) {
    // A one-shot started with a temporary clip keeps the clip until it ends.
    const SourceId id = device.CreateSource();
    // A weak pointer watches the clip without keeping it alive, so it expires when the last real
    // owner lets go.
    std::weak_ptr<const AudioClip> watch;
    {
        AudioClipPtr temp = Clip(0.5);
        watch = temp;
        // Moved, not copied, so that the test keeps no reference of its own and the device alone
        // decides how long the clip lives.
        device.PlayOneShot(id, std::move(temp));
    }
    EXPECT_FALSE(watch.expired());
    // The update that ends the sound must also release the clip; keeping it until the voice is
    // used again would fail here.
    device.Update(0.5f);
    EXPECT_TRUE(watch.expired());
}

}  // namespace
}  // namespace engine
