/*
 * Drives the level selection scene through its saved progress and its buttons. The saved
 * "LevelValue" is the highest open level, and tests store it before opening the scene. Clicking a
 * locked level plays a sound and changes nothing else; clicking an open one stores the choice in
 * CurrentPlayingLevel and moves through the Loader scene to the Garage. The last test builds a
 * bare button by hand to show that the sound and the lock picture are optional.
 */
#include <optional>
#include <string>
#include <vector>

#include "MenusFixture.h"
#include "engine/audio/AudioSource.h"
#include "game/screens/LevelButton.h"

namespace test {
namespace {

using game::GameController;

std::string LevelPath(int level) { return "Canvas/Levels/Level" + std::to_string(level); }

class LevelPicker : public MenusTest {
protected:
    bool Locked(int level) { return Find(LevelPath(level) + "/Lock").ActiveSelf(); }
};

TEST_F(LevelPicker, ShowsTheLockOfEveryLevelNotReachedYet) {
    struct Case {
        std::optional<int> levelValue;  // saved "LevelValue"; none: a fresh install
        std::vector<bool> locked;       // levels 1..4
    };
    // Level n is open when n is at most the saved value, so 3 leaves only level 4 locked.
    // Finishing the last level saves 5, one more than there are levels.
    const std::vector<Case> cases = {
        {std::nullopt, {false, true, true, true}},
        {3, {false, false, false, true}},  // level 2 finished
        {5, {false, false, false, false}},  // all four finished
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levelValue ? std::to_string(*c.levelValue) : "nothing saved");
        // Clears the value saved by the previous case; the "nothing saved" case depends on it.
        Prefs().DeleteAll();
        if (c.levelValue) Prefs().SetInt(GameController::LevelValueKey, *c.levelValue);
        Open("LevelPicker");
        for (int level = 1; level <= 4; ++level) EXPECT_EQ(Locked(level), c.locked[level - 1]) << "level " << level;
    }
}

TEST_F(LevelPicker, ALockedLevelRefusesWithItsSoundAtTheEffectsVolume) {
    Prefs().SetFloat(GameController::SfxSoundKey, 0.6f);
    Open("LevelPicker");
    GameController::CurrentPlayingLevel = 1;
    auto& source = Get<engine::AudioSource>(LevelPath(3));
    // Counted before the click, so the checks below measure only the voice that the refusal adds.
    const int before = Audio().ActiveVoiceCount();  // the menu tune

    Click(LevelPath(3));
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_FLOAT_EQ(source.Volume(), 0.6f);
    EXPECT_EQ(Audio().ActiveVoiceCount(), before + 1);
    EXPECT_EQ(GameController::CurrentPlayingLevel, 1) << "a refusal chooses nothing";

    // Tapping again while it sounds starts it over instead of stacking a second one.
    Click(LevelPath(3));
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(Audio().ActiveVoiceCount(), before + 1);

    // Gives a scene change started by mistake time to show.
    Frames(5);
    EXPECT_EQ(Current(), "LevelPicker");
}

TEST_F(LevelPicker, AnOpenLevelIsChosenAndTheGarageOpens) {
    Prefs().SetInt(GameController::LevelValueKey, 3);
    Open("LevelPicker");
    Click(LevelPath(3));
    EXPECT_EQ(GameController::CurrentPlayingLevel, 3);
    EXPECT_EQ(Current(), "Loader");
    SettleOn("Garage");
    EXPECT_EQ(Current(), "Garage");
}

TEST_F(LevelPicker, ALevelButtonWithoutSourceOrLockStillWorks) {
    engine::SceneObject& o = app.OpenEmpty().CreateObject("Level");
    auto& button = o.AddComponent<engine::Button>();
    auto& level = o.AddComponent<game::LevelButton>();
    // With nothing saved only level 1 is open, so level 2 starts out locked.
    level.level = 2;
    Frame();
    button.onClick.Invoke();  // locked, silent
    Frames(3);
    EXPECT_EQ(Current(), "Test");
    // The button already exists when the value changes, so the second press succeeds only if
    // progress is read at the press.
    Prefs().SetInt(GameController::LevelValueKey, 2);
    button.onClick.Invoke();
    SettleOn("Garage");
    EXPECT_EQ(GameController::CurrentPlayingLevel, 2);
}

}  // namespace
}  // namespace test
