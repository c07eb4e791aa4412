/*
 * Works the settings screen and checks three things against each other: the saved preference, what
 * the screen shows and what is in force in the game. The option rows are described as data in
 * Rows, and GreenOne and Saved turn a row into the name shown and the name stored, so one loop
 * covers them all. Sliders are checked the same way against the volumes. The last tests call the
 * developer buttons that fill and wipe the saved progress.
 */
#include <string>
#include <vector>

#include "MenusFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiImage.h"
#include "game/screens/Delete.h"
#include "game/screens/OptionButtons.h"
#include "game/screens/VolumeSliders.h"

namespace test {
namespace {

using game::GameController;

// Colours are compared exactly, so a shade in between counts as neither.
const glm::vec4 Green{0, 1, 0, 1};  // pure green: the choice in force
const glm::vec4 White{1, 1, 1, 1};

// A member name serves twice: joined to the path it finds the button, and it must also equal the
// name Saved returns.
struct Row {
    std::string path;
    std::vector<std::string> members;  // the row's buttons, named after their values
    std::string fallback;              // green with nothing saved
};

// The order matters to the first test: the last quality clicked is UltraHd, and the level it
// leaves is checked at the end.
const std::vector<Row>& Rows() {
    static const std::vector<Row> rows = {
        {"Canvas/Panel/Steering", {"Button", "Wheel", "Tilt"}, "Wheel"},
        {"Canvas/Panel/Quality", {"VeryLow", "Low", "Medium", "High", "UltraHd"}, "VeryLow"},
        {"Canvas/Panel/Detail", {"Low", "Medium", "High"}, "Low"},
    };
    return rows;
}

class SettingsScreen : public MenusTest {
protected:
    // The one green button of a row, "" when none or several are.
    std::string GreenOne(const Row& row) {
        // "" matches no member, so a row with no green button or with two fails the caller's
        // comparison. Buttons that are not green must be white, which is reported here by path.
        std::string chosen;
        int count = 0;
        for (const std::string& m : row.members) {
            const glm::vec4 c = Get<engine::UiImage>(row.path + "/" + m).color;
            if (c == Green) {
                chosen = m;
                ++count;
            } else {
                EXPECT_EQ(c, White) << row.path << "/" << m;
            }
        }
        return count == 1 ? chosen : "";
    }
    std::string Saved(const Row& row) {
        // Quality is stored as a number and turned into its name here; the other two are stored as
        // text. The -1 keeps a missing key from reading as VeryLow, which is 0. A path that ends
        // in neither Quality nor Steering is taken for Detail, so a new row needs its own branch.
        if (row.path.ends_with("Quality"))
            return std::string(engine::EnumName(static_cast<game::QualityTypes>(
                Prefs().GetInt(GameController::QualitySettingsKey, -1))));
        return Prefs().GetString(row.path.ends_with("Steering") ? GameController::SteeringTypeKey
                                                                 : GameController::DetailSettingsKey);
    }
    engine::Slider& MusicSlider() { return Get<engine::Slider>("Canvas/Panel/Music/Slider"); }
    engine::Slider& EffectsSlider() { return Get<engine::Slider>("Canvas/Panel/Effects/Slider"); }
};

TEST_F(SettingsScreen, EachRowShowsTheSettingInForceAndStoresAClickedOne) {
    Open("Settings");
    for (const Row& row : Rows()) EXPECT_EQ(GreenOne(row), row.fallback) << row.path << " with nothing saved";

    for (const Row& row : Rows()) {
        for (const std::string& member : row.members) {
            SCOPED_TRACE(row.path + "/" + member);
            // VeryLow is already green when it is clicked, yet the click must still store 0, or
            // Saved would see the -1 of a missing key.
            Click(row.path + "/" + member);
            EXPECT_EQ(Saved(row), member);
            // The preference is checked before this frame and the colour after it, as the buttons
            // may take a frame to repaint.
            Frame();
            EXPECT_EQ(GreenOne(row), member);
        }
    }
    // UltraHd is 4, counting from VeryLow at 0; the Detail clicks that came after must not have
    // changed it.
    EXPECT_EQ(App().platform->QualityLevel(), 4) << "quality applies at once";
    EXPECT_EQ(Current(), "Settings");
}

TEST_F(SettingsScreen, AQualityOutsideOneToFourIsStoredAsVeryLowAndShownSo) {
    Open("Settings");
    // Starts from High, level 3, so that the 0 expected later is a real change and not the
    // starting state.
    Click("Canvas/Panel/Quality/High");
    ASSERT_EQ(App().platform->QualityLevel(), 3);

    auto& odd = Get<game::QualityButton>("Canvas/Panel/Quality/High");
    // The High button now carries 9. It has to turn white because the value in force is 0, which
    // is VeryLow's.
    odd.qualityTypes = static_cast<game::QualityTypes>(9);
    odd.ButtonListener();
    EXPECT_EQ(Prefs().GetInt(GameController::QualitySettingsKey, -1), 0);
    EXPECT_EQ(App().platform->QualityLevel(), 0);
    Frame();
    EXPECT_EQ(Get<engine::UiImage>("Canvas/Panel/Quality/VeryLow").color, Green);
    EXPECT_EQ(Get<engine::UiImage>("Canvas/Panel/Quality/High").color, White) << "9 is not what is in force";
}

TEST_F(SettingsScreen, WithNothingSavedTheSlidersShowTheVolumeInForceAndStoreNothing) {
    Open("Settings");
    EXPECT_FLOAT_EQ(MusicSlider().Value(), GameController::DefaultVolume);
    EXPECT_FLOAT_EQ(EffectsSlider().Value(), GameController::DefaultVolume);
    EXPECT_FALSE(Prefs().HasKey(GameController::MusicSoundKey)) << "the scene's slider already stood there";
    EXPECT_FALSE(Prefs().HasKey(GameController::SfxSoundKey));
}

TEST_F(SettingsScreen, SavedVolumesAreShownEvenSilence) {
    // Zero is a saved value, not a missing one: code that took 0 for unset would show 0.25 here.
    // Both are saved before Open because the sliders take their position as the scene is created.
    Prefs().SetFloat(GameController::MusicSoundKey, 0.0f);
    Prefs().SetFloat(GameController::SfxSoundKey, 0.6f);
    Open("Settings");
    EXPECT_FLOAT_EQ(MusicSlider().Value(), 0.0f);
    EXPECT_FLOAT_EQ(EffectsSlider().Value(), 0.6f);
    EXPECT_FLOAT_EQ(GameController::GetMusicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(Get<engine::AudioSource>("Music").Volume(), 0.0f) << "the menu tune is silent too";
}

TEST_F(SettingsScreen, TheHandlerIsInPlaceBeforeTheSliderIsFirstSet) {
    // A slider that stood elsewhere in the scene moves to the volume in force at creation,
    // and that move is stored like any other.
    engine::SceneObject& o = app.OpenEmpty().CreateObject("Volume");
    auto& slider = o.AddComponent<engine::Slider>();
    // Set without notifying, so the setup stores nothing itself. The controller then moves the
    // slider from 0.8 to 0.25, and the key exists only if its handler was already listening to
    // that move.
    slider.SetValueWithoutNotify(0.8f);
    o.AddComponent<game::SFXSoundController>();
    Frame();
    EXPECT_FLOAT_EQ(slider.Value(), GameController::DefaultVolume);
    ASSERT_TRUE(Prefs().HasKey(GameController::SfxSoundKey));
    EXPECT_FLOAT_EQ(Prefs().GetFloat(GameController::SfxSoundKey), GameController::DefaultVolume);
}

TEST_F(SettingsScreen, MovingASliderStoresItAndTheMusicFollowsWithinAFrame) {
    Open("Settings");
    Click("Canvas/Panel/Music/Slider");  // the middle of the track
    EXPECT_NEAR(Prefs().GetFloat(GameController::MusicSoundKey), 0.5f, 0.01f);
    EXPECT_NEAR(Get<engine::AudioSource>("Music").Volume(), 0.5f, 0.01f);

    auto& effects = Get<game::SFXSoundController>("Canvas/Panel/Effects/Slider");
    // 1.7 is cut to 1.0 both on the slider and in the preference; 0.3 lies in range and passes
    // unchanged.
    effects.UpdateValue(1.7f);
    EXPECT_FLOAT_EQ(EffectsSlider().Value(), 1.0f);
    EXPECT_FLOAT_EQ(Prefs().GetFloat(GameController::SfxSoundKey), 1.0f) << "kept within the slider's range";
    effects.UpdateValue(0.3f);
    EXPECT_FLOAT_EQ(EffectsSlider().Value(), 0.3f);
    EXPECT_FLOAT_EQ(GameController::GetSfxVolume(), 0.3f);
}

TEST_F(SettingsScreen, TheDeveloperButtonsAreHiddenOutsideDebugBuilds) {
    Open("Settings");
    // Compared with the constant rather than with false, so the test holds in both kinds of build.
    EXPECT_EQ(Find("Canvas/Wipe").ActiveSelf(), GameController::DebugMode);
    EXPECT_EQ(Find("Canvas/Fill").ActiveSelf(), GameController::DebugMode);
}

TEST_F(SettingsScreen, TheDebugFillOpensEverything) {
    Prefs().SetInt("Motor", 5);
    Open("Settings");
    // Called directly rather than clicked, because the button is hidden when DebugMode is false.
    Get<game::Delete>("Canvas/Fill").ButtonListener();
    // Walks the enum's own description, so a new kind is covered without a change here. The fill
    // adds to what is there: 5 + 1000 = 1005 for Motor, 0 + 1000 for the others.
    for (const engine::EnumEntry& kind : DescribeEnum(game::ComponentType{}).entries)
        EXPECT_EQ(GameController::ComponentCount(static_cast<game::ComponentType>(kind.value)),
                  kind.name == "Motor" ? 1005 : 1000)
            << kind.name;
    EXPECT_EQ(Prefs().GetInt(GameController::LevelValueKey), 4);
    for (int level = 1; level <= 4; ++level) EXPECT_TRUE(GameController::CanPlay(level));
    for (int car = 1; car <= 7; ++car) {
        GameController::CurrentPlayingCar = car;
        EXPECT_TRUE(GameController::CanUseCar()) << "car " << car;
    }
    // The fixture resets only the level, so the car is put back by hand.
    GameController::CurrentPlayingCar = 1;

    // 2147483000 + 1000 would be 353 past the largest int, so the count has to stop at 2147483647.
    Prefs().SetInt("Ammo", 2147483000);
    Get<game::Delete>("Canvas/Fill").ButtonListener();
    EXPECT_EQ(GameController::AmmoCount(), 2147483647) << "stops at the top instead of wrapping";
}

TEST_F(SettingsScreen, TheWipeResetsProgressAndSettingsToTheirFallbacks) {
    Open("Settings");
    // Each setting is first moved off its fallback and the progress filled, so the wipe has
    // something to undo everywhere.
    Click("Canvas/Panel/Steering/Tilt");
    Click("Canvas/Panel/Quality/High");
    Click("Canvas/Panel/Detail/High");
    Click("Canvas/Panel/Music/Slider");
    Get<game::SFXSoundController>("Canvas/Panel/Effects/Slider").UpdateValue(0.9f);
    Get<game::Delete>("Canvas/Fill").ButtonListener();

    Get<game::Delete>("Canvas/Wipe").ButtonListener();
    EXPECT_EQ(GameController::GetCurrentSteeringType(), game::SteeringTypes::Wheel);
    EXPECT_EQ(GameController::GetCurrentQuality(), game::QualityTypes::VeryLow);
    EXPECT_EQ(GameController::GetCurrentDetailLevel(), game::DetailType::Low);
    // The fallback is written out as 0.25, so a change of DefaultVolume shows up here.
    EXPECT_FLOAT_EQ(GameController::GetMusicVolume(), 0.25f);
    EXPECT_FLOAT_EQ(GameController::GetSfxVolume(), 0.25f);
    EXPECT_EQ(GameController::GetCurrentLevel(), 1);
    EXPECT_EQ(GameController::MotorCount(), 0);
    // CanUseCar judges the car in CurrentPlayingCar, so that is set first and put back to 1
    // afterwards.
    GameController::CurrentPlayingCar = static_cast<int>(game::Vehicles::Sedan);
    EXPECT_FALSE(GameController::CanUseCar());
    GameController::CurrentPlayingCar = 1;
    Frame();
    for (const Row& row : Rows()) EXPECT_EQ(GreenOne(row), row.fallback) << row.path << " after the wipe";
}

}  // namespace
}  // namespace test
