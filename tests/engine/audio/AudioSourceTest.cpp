/*
 * Drives sound sources as components of scene objects, with the test app's frames moving game time
 * on. Clips are fetched by name from the app's asset library. Most tests use the device the app
 * comes with and ask the source or the device what is still playing; the last one puts a recording
 * device in its place to see the positions that reach the backend.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/scene/AssetLibrary.h"
#include "tests/support/TestApp.h"

namespace {

// A device someone hears, that notes where its voices were last put.
class Heard final : public engine::AudioDevice {
public:
    Heard() : AudioDevice(8) {}
    std::string_view BackendName() const override { return "heard"; }
    glm::vec3 at{0.0f};
    int moves = 0;

private:
    // Starting a voice notes its position but does not count as a move, so moves grows through
    // ApplyVoice alone.
    bool StartVoice(int, const engine::AudioClipPtr&, const VoiceParams& p) override {
        at = p.position;
        return true;
    }
    void ApplyVoice(int, const VoiceParams& p) override {
        at = p.position;
        ++moves;
    }
    bool AdvanceVoice(int, float, const VoiceParams&) override { return true; }
    void StopVoice(int) override {}
    void ApplyListener(const glm::vec3&, const glm::vec3&, const glm::vec3&) override {}
    void ApplyMasterVolume(float) override {}
};

class Sources : public ::testing::Test {
protected:
    // Uses EXPECT because the fatal ASSERT macros need a function returning void; on failure the
    // caller is handed the empty clip.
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
    // Half the clip, then twice its length with time stopped, then 0.6 of it: 1.1 lengths of game
    // time in all. If the pause counted, the sound would be over before the check that follows it.
    app.RunSeconds(length * 0.5);
    EXPECT_TRUE(source.IsPlaying());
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
    source.SetPitch(2.0f);
    source.PlayOneShot(shot, 0.5f);
    source.PlayOneShot(shot, 0.5f);
    EXPECT_TRUE(source.IsPlaying());
    // At pitch 2 both shots need 0.5 of the clip's length, so 0.55 is just past their end; at
    // normal pitch they would still be sounding.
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
    // Destruction takes effect in the frame that follows the call, so one must run before the
    // voices are counted.
    app.RunFrames(1);
    EXPECT_EQ(app.App().audio->ActiveVoiceCount(), 0);
}

// Sources are followed only while they sound, and Play puts a silent one where its object is
// now; the device's world is mirrored in z. Nobody hears the null device, so none is followed.
TEST_F(Sources, APlayingSourceFollowsItsObjectAndPlayPlacesASilentOne) {
    EXPECT_FALSE(app.App().audio->Audible());
    Heard heard;
    // Kept so that it can be put back: the recording device is local to this test and the app
    // outlives it.
    engine::AudioDevice* null = app.App().audio;
    app.App().audio = &heard;
    engine::Scene& scene = app.OpenEmpty();
    engine::SceneObject& o = scene.CreateObject("Speaker");
    auto& source = o.AddComponent<engine::AudioSource>();
    source.SetClip(Clip("crash"));
    o.GetTransform().SetPosition({5, 0, 2});
    source.Play();
    // No frame has run since the object was moved, so this position comes from Play itself; z
    // turns from 2 to -2.
    EXPECT_EQ(heard.at, glm::vec3(5, 0, -2));
    o.GetTransform().SetPosition({7, 1, 3});
    app.RunFrames(1);
    EXPECT_EQ(heard.at, glm::vec3(7, 1, -3)) << "followed while playing";
    source.Stop();
    // Taken after Stop, so that moves made while the source was playing do not count against it.
    const int moves = heard.moves;
    o.GetTransform().SetPosition({9, 0, 0});
    app.RunFrames(3);
    EXPECT_EQ(heard.moves, moves) << "not followed while silent";
    source.PlayOneShot(Clip("gun_shot"));
    EXPECT_EQ(heard.at, glm::vec3(9, 0, 0));
    // The source has to go while the recording device is still installed, before the app gets its
    // own device back.
    scene.Destroy(o);
    app.RunFrames(1);
    app.App().audio = null;
}
