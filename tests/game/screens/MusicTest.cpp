/*
 * Plays the level and menu music a frame at a time and checks which clip sounds and how loud. Most
 * tests call Player, which puts one source and one controller on an empty scene, and set
 * CurrentPlayingLevel, which picks the clip counting from 1. Player has to come before Playing and
 * Source, because both read the source it stores. The last two tests open real scenes instead and
 * compare their sound with the saved volumes.
 */
#include <algorithm>
#include <chrono>
#include <future>
#include <thread>
#include <string>
#include <vector>

#include "MenusFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/LazyClip.h"
#include "engine/input/Input.h"
#include "game/screens/MusicControllers.h"

namespace test {
namespace {

using game::GameController;

// A silent tune of `seconds`, named so the test can tell which one plays.
engine::AudioClipPtr Tune(const std::string& name, double seconds) {
    // At 8000 samples a second on one channel, 0.5 s makes 4000 zeros.
    const std::vector<float> samples(static_cast<size_t>(seconds * 8000), 0.0f);
    return engine::AudioClip::FromFloat(name, 8000, 1, samples);
}

class Music : public MenusTest {
protected:
    // A music player with `clips` on a fresh scene, before its first frame.
    game::MusicController& Player(int clips) {
        engine::SceneObject& o = app.OpenEmpty().CreateObject("Music");
        // Each call repoints _source at the source on the newest scene, so a test may call Player
        // again, as the level loop does.
        _source = &o.AddComponent<engine::AudioSource>();
        _source->spatial = false;
        auto& player = o.AddComponent<game::MusicController>();
        // Names count from 1, so "tuneN" is the clip expected for level N.
        for (int i = 1; i <= clips; ++i)
            player.audioClips.push_back(engine::LazyClip::Ready(Tune("tune" + std::to_string(i), 0.5)));
        return player;
    }
    // A source that has stopped but still holds its clip reads as "nothing", just like one without
    // a clip.
    std::string Playing() { return _source->IsPlaying() && _source->Clip() ? _source->Clip()->Name() : "nothing"; }
    engine::AudioSource& Source() { return *_source; }

private:
    engine::AudioSource* _source = nullptr;
};

TEST_F(Music, EachLevelPlaysItsOwnTuneAtTheMusicVolume) {
    Prefs().SetFloat(GameController::MusicSoundKey, 0.4f);
    GameController::CurrentPlayingLevel = 4;
    Player(4);
    Frame();
    EXPECT_EQ(Playing(), "tune4");
    EXPECT_FLOAT_EQ(Source().Volume(), 0.4f);

    Prefs().SetFloat(GameController::MusicSoundKey, 0.1f);
    Frame();
    EXPECT_FLOAT_EQ(Source().Volume(), 0.1f) << "follows the slider within a frame";
}

TEST_F(Music, ALevelWithoutATuneLeavesTheSourceAlone) {
    // With three clips, 4 is one past the end, while 0 and -3 fall below the first level.
    for (int level : {4, 0, -3}) {
        SCOPED_TRACE(level);
        GameController::CurrentPlayingLevel = level;
        Player(3);
        // 0.9 differs from the 0.25 fallback, so a controller that wrote the volume anyway would
        // show.
        Source().SetVolume(0.9f);
        Frames(3);
        EXPECT_EQ(Playing(), "nothing");
        EXPECT_EQ(Source().Clip(), nullptr);
        EXPECT_FLOAT_EQ(Source().Volume(), 0.9f) << "not even the volume is touched";
    }
}

TEST_F(Music, TheNextLevelsTuneFollowsOnceTheOneInProgressEnds) {
    GameController::CurrentPlayingLevel = 1;
    Player(2);
    Frame();
    ASSERT_EQ(Playing(), "tune1");
    GameController::CurrentPlayingLevel = 2;  // the level was finished
    // A 0.5 s tune lasts 30 frames at 60 a second. Frame 21 is still inside tune1, frame 41 is
    // past its end, and the 31 frames after that outlast one whole run of tune2.
    Frames(20);                               // a third of a second: the tune goes on
    EXPECT_EQ(Playing(), "tune1");
    Frames(20);
    EXPECT_EQ(Playing(), "tune2");
    Frames(31);
    EXPECT_EQ(Playing(), "tune2") << "and starts over after it ends";
}

TEST_F(Music, ATuneStillBeingMadeStartsOnceItIsMade) {
    GameController::CurrentPlayingLevel = 1;
    auto& player = Player(0);
    std::promise<void> release;
    // A shared_future can be copied into the lambda along with its capture; a plain future can
    // only be moved.
    std::shared_future<void> released = release.get_future().share();
    player.audioClips.push_back(std::make_shared<engine::LazyClip>("slow", [released](std::string&) {
        released.wait();
        return Tune("slow", 0.5);
    }));
    // A controller that waited for the clip would hang here, since set_value comes later on this
    // same thread.
    Frames(3);
    EXPECT_EQ(Playing(), "nothing") << "the frames go on without it";
    release.set_value();
    // Polls in real time, because the clip is made outside the frame clock; it gives up after 500
    // rounds of at least 1 ms.
    for (int i = 0; i < 500 && Playing() == "nothing"; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Frame();
    }
    EXPECT_EQ(Playing(), "slow");
}

TEST_F(Music, TheMenuTuneKeepsToTheMusicVolume) {
    Prefs().SetFloat(GameController::MusicSoundKey, 0.7f);
    Open("Menu");
    auto& source = Get<engine::AudioSource>("Music");
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_FLOAT_EQ(source.Volume(), 0.7f);
    Prefs().DeleteKey(GameController::MusicSoundKey);
    Frame();
    EXPECT_FLOAT_EQ(source.Volume(), GameController::DefaultVolume);
}

TEST_F(Music, NoSceneSoundsLouderThanTheSavedVolumes) {
    // Every scene, from the moment it opens (before its first frame) through its first
    // seconds, with the saved volumes low and muted; the player's inputs drive a car if
    // there is one.
    const char* scenes[] = {"Intro", "Menu", "Settings", "LevelPicker", "Garage", "About", "ProvingGround", "Level1"};
    // Both values lie below the 0.25 fallback, so a voice that starts at the fallback before
    // reading the saved volume fails the check.
    for (const float saved : {0.0f, 0.05f})
        for (const char* scene : scenes) {
            SCOPED_TRACE(std::string(scene) + " at " + std::to_string(saved));
            Prefs().SetFloat(GameController::MusicSoundKey, saved);
            Prefs().SetFloat(GameController::SfxSoundKey, saved);
            app.Open(scene);
            float loudest = Audio().LoudestVoiceGain();
            app.Services().input.SetKey(engine::Key::W, true);
            // 120 frames are two seconds; the maximum is kept, so a single loud frame is enough to
            // fail.
            for (int i = 0; i < 120; ++i) {
                app.RunFrames(1);
                loudest = std::max(loudest, Audio().LoudestVoiceGain());
            }
            app.Services().input.SetKey(engine::Key::W, false);
            EXPECT_LE(loudest, saved + 1e-6f);
        }
}

}  // namespace
}  // namespace test
