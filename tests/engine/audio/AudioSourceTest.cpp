/*
 * Drives AudioSource components through a whole test application instead of a bare device: a scene
 * object gets the component, a clip comes from the asset library by name, and app frames move the
 * sound along. Waits are mostly fractions of the clip's own length, so those tests do not depend
 * on how long a sound happens to be.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/scene/AssetLibrary.h"
#include "tests/support/TestApp.h"

namespace {

class Sources : public ::testing::Test {
protected:
    // A failed lookup is reported with the library's error text, but EXPECT does not end the test,
    // so the empty pointer still reaches the caller.
    engine::AudioClipPtr Clip(const std::string& name) {
        std::string error;
        auto clip = app.Services().assets->Get<engine::AudioClip>(name, error);
        EXPECT_TRUE(clip) << error;
        return clip;
    }
    test::TestApp app;
};

}  // namespace

TEST_F(Sources, PlayingLastsTheClipInGameTimeAndStandsStillWhilePaused) {
    engine::Scene& scene = app.OpenEmpty();
    auto& source = scene.CreateObject("Speaker").AddComponent<engine::AudioSource>();
    const engine::AudioClipPtr crash = Clip("crash");
    source.SetClip(crash);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    const double length = crash->LengthSeconds();
    app.RunSeconds(length * 0.5);
    EXPECT_TRUE(source.IsPlaying());
    // Two clip lengths pass at scale 0 and must count for nothing: 0.5 + 0 + 0.6 = 1.1 lengths, so
    // the end falls in the last run.
    app.App().time.timeScale = 0.0f;
    app.RunSeconds(length * 2.0);
    EXPECT_TRUE(source.IsPlaying()) << "paused game time holds the sound";
    app.App().time.timeScale = 1.0f;
    app.RunSeconds(length * 0.6);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(Sources, PitchShortensTheSoundAndOneShotsOverlap) {
    engine::Scene& scene = app.OpenEmpty();
    auto& source = scene.CreateObject("Speaker").AddComponent<engine::AudioSource>();
    const engine::AudioClipPtr shot = Clip("gun_shot");
    // No clip is set on this source; one-shots bring their own and still count for IsPlaying.
    source.SetPitch(2.0f);
    source.PlayOneShot(shot, 0.5f);
    source.PlayOneShot(shot, 0.5f);
    EXPECT_TRUE(source.IsPlaying());
    app.RunSeconds(shot->LengthSeconds() * 0.55);
    EXPECT_FALSE(source.IsPlaying()) << "at pitch 2 a clip lasts half its length";
}

TEST_F(Sources, ClipsComeFromTheSynthOrAFileAndUnknownNamesAreRefused) {
    EXPECT_TRUE(Clip("engine_loop"));
    std::string error;
    EXPECT_FALSE(app.Services().assets->Get<engine::AudioClip>("no_such_clip", error));
    EXPECT_NE(error.find("no_such_clip"), std::string::npos) << error;
}

TEST_F(Sources, ASourceEndsWithItsObject) {
    engine::Scene& scene = app.OpenEmpty();
    engine::SceneObject& o = scene.CreateObject("Speaker");
    auto& source = o.AddComponent<engine::AudioSource>();
    source.SetClip(Clip("engine_loop"));
    source.SetLoop(true);
    source.Play();
    app.RunSeconds(3.0);
    EXPECT_TRUE(source.IsPlaying()) << "a looping source plays on";
    scene.Destroy(o);
    app.RunFrames(1);
    // The loop would not end by itself, so a count of 0 comes from the object's removal.
    EXPECT_EQ(app.App().audio->ActiveVoiceCount(), 0);
}
