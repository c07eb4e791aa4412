/*
 * Opens the upgrade panel by tapping a kind's row and compares its labels with the costs, owned
 * counts and bonuses that follow from the saved levels and part counts. Tests usually store levels
 * and counts first, then open the garage, then the panel, and some tap Upgrade and check both the
 * stored values and the refreshed labels. Label paths are built from the part names, so those
 * names must match the scene's rows. The last test checks the number formatting by itself, without
 * a scene.
 */
#include <string>
#include <vector>

#include "GarageFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/UiImage.h"
#include "game/garage/GarageFormat.h"
#include "game/garage/NeedsPanel.h"

namespace test {
namespace {

using game::ComponentType;
using game::GameController;
using game::UpgradeType;
namespace GarageFormat = game::GarageFormat;

// The panel's rows, in label order.
const std::vector<std::string> Parts = {"Steel", "Motor", "Brake", "Turbo", "Capsule", "Suspension", "Ammo", "Gasoline"};

class NeedsPanel : public GarageTest {
protected:
    // The kind is the name of the row's object, such as "Engine". The garage must be open, and the
    // panel closed, since an open panel covers the rows.
    void Open(const std::string& kind) { Click(Rows + kind); }
    // Need, Count and Power return references into the label itself: the text changes when the
    // panel refreshes, and the reference must not be kept once another scene is opened.
    const std::string& Need(const std::string& part) { return Label(NeedsRow(part) + "Need"); }
    const std::string& Count(const std::string& part) { return Label(NeedsRow(part) + "Count"); }
    const std::string& Power(const std::string& part) { return Label(NeedsRow(part) + "Power"); }
    glm::vec4 NeedColour(const std::string& part) { return Get<engine::Text>(NeedsRow(part) + "Need").color; }
    game::UpgradePartButton& UpgradeButton() { return Get<game::UpgradePartButton>(Box + "Upgrade"); }
    // The sounds come from an audio source on the same object as the upgrade button.
    engine::AudioSource& Sounds() { return Get<engine::AudioSource>(Box + "Upgrade"); }
    // A level's key is the car's name, an underscore and the upgrade kind, as in
    // "Hatchback_Engine".
    void Save(const std::string& key, int value) { Prefs().SetInt(key, value); }
};

TEST_F(NeedsPanel, AFreshHatchbacksEngineShowsTheFirstStepsCosts) {
    OpenGarage();
    EXPECT_FALSE(Find("Canvas/NeedsPanel").ActiveSelf());
    Open("Engine");
    EXPECT_TRUE(Find("Canvas/NeedsPanel").ActiveSelf());
    EXPECT_EQ(UpgradeButton().upgradeType, UpgradeType::Engine);
    EXPECT_EQ(Label(Box + "Title"), "ENGINE UPGRADE");

    // In the order of Parts, so the first engine step costs 6 steel, 10 motors and 5 turbos. A
    // need of 0 counts as covered even when nothing is owned.
    const std::vector<std::string> needs = {"6x", "10x", "0x", "5x", "0x", "0x", "0x", "0x"};
    for (size_t i = 0; i < Parts.size(); ++i) {
        SCOPED_TRACE(Parts[i]);
        EXPECT_EQ(Need(Parts[i]), needs[i]);
        // Owning nothing falls short of any need above 0.
        EXPECT_EQ(NeedColour(Parts[i]), needs[i] == "0x" ? GarageFormat::EnoughColour : GarageFormat::ShortColour);
        EXPECT_EQ(Count(Parts[i]), "0");
        EXPECT_EQ(Power(Parts[i]), "+%0.00");
    }
    // The colours are held as fractions from 0 to 1, so they are scaled by 255 before being
    // compared with byte values.
    EXPECT_EQ(GarageFormat::ShortColour * 255.0f, glm::vec4(255, 64, 0, 255));
    EXPECT_EQ(GarageFormat::EnoughColour * 255.0f, glm::vec4(51, 173, 0, 255));
}

TEST_F(NeedsPanel, EachPowerLabelShowsItsOwnStatisticsBonusWhateverKindIsOpen) {
    // Levels are saved for three kinds and then a fourth, Fuel, is opened. Labels that followed
    // the opened kind would show no bonus for these parts.
    Save("Hatchback_Durability", 7);
    Save("Hatchback_Gun", 3);
    Save("Hatchback_Engine", 1);
    OpenGarage();
    Open("Fuel");
    EXPECT_EQ(Power("Steel"), "+%67.74");    // 210 / (260 + 50)
    EXPECT_EQ(Power("Capsule"), "+%66.04");  // 175 / (220 + 45), the other Durability statistic
    // Three sevenths of 15 rounds is 6.43, cut to 6 before the percentage is taken. Without the
    // cut the label would read 25.71.
    EXPECT_EQ(Power("Ammo"), "+%24.00");     // 6 / (20 + 5), integer bonus
    EXPECT_EQ(Power("Motor"), "+%5.82");     // 275 / (3325 + 1400)
    EXPECT_EQ(Power("Brake"), "+%0.00");
    // The needs are the opened kind's: Fuel costs gasoline and motors only.
    EXPECT_EQ(Need("Gasoline"), "11x");
    EXPECT_EQ(Need("Motor"), "8x");
    EXPECT_EQ(Need("Steel"), "0x");
}

TEST_F(NeedsPanel, ANeedCoveredExactlyIsGreenAndOneShortIsOrange) {
    struct Case {
        int motors;
        glm::vec4 colour;
    };
    // The cost is 10, so these counts stand on it, one below and one above: the comparison must
    // include equality.
    const std::vector<Case> cases = {{10, GarageFormat::EnoughColour}, {9, GarageFormat::ShortColour},
                                     {11, GarageFormat::EnoughColour}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.motors) + " motors");
        GameController::SetMotorCount(c.motors);
        OpenGarage();
        Open("Engine");
        EXPECT_EQ(Need("Motor"), "10x");
        EXPECT_EQ(Count("Motor"), std::to_string(c.motors));
        EXPECT_EQ(NeedColour("Motor"), c.colour);
    }
}

TEST_F(NeedsPanel, AnUpgradePaysRaisesTheLevelAndRefreshesThePanel) {
    Prefs().SetFloat(GameController::SfxSoundKey, 0.5f);
    // Motors and steel match the cost exactly and turbos exceed it by two, so 0, 0 and 2 must be
    // left after paying.
    GameController::SetMotorCount(10);
    GameController::SetTurboCount(7);
    GameController::SetSteelCount(6);
    OpenGarage();
    Open("Engine");
    UpgradeButton().wrongSound = nullptr;  // so any sound heard is the success
    ASSERT_EQ(UpgradeButton().successSound->Name(), "success");

    Click(Box + "Upgrade");
    EXPECT_EQ(GameController::GetCurrentUpgradeLevel(UpgradeType::Engine), 1);
    EXPECT_EQ(GameController::MotorCount(), 0);
    EXPECT_EQ(GameController::TurboCount(), 2);
    EXPECT_EQ(GameController::SteelCount(), 0);
    EXPECT_TRUE(Sounds().IsPlaying());
    EXPECT_FLOAT_EQ(Sounds().Volume(), 0.5f);
    // The panel now shows the second step against what is left.
    EXPECT_EQ(Need("Motor"), "20x");
    EXPECT_EQ(Need("Turbo"), "10x");
    EXPECT_EQ(Need("Steel"), "12x");
    EXPECT_EQ(Count("Turbo"), "2");
    EXPECT_EQ(NeedColour("Turbo"), GarageFormat::ShortColour);
    EXPECT_EQ(Power("Motor"), "+%5.82");
    Frame();
    // One level of seven fills a seventh of the bar, which is read after a further frame.
    EXPECT_FLOAT_EQ(Get<engine::UiImage>(Rows + "Engine/Bar/Fill").fillAmount, 1.0f / 7.0f);
}

TEST_F(NeedsPanel, AtTheTopLevelTheStepBeyondIsShownAndRefused) {
    Save("Hatchback_Engine", 7);
    // 500 of each part is more than the step beyond costs, so the refusal can only come from the
    // level.
    GameController::SetMotorCount(500);
    GameController::SetTurboCount(500);
    GameController::SetSteelCount(500);
    OpenGarage();
    Open("Engine");
    // The step shown after level 7 is the eighth, at eight times the first step's cost: 8 x 10
    // motors, 8 x 5 turbos and 8 x 6 steel.
    EXPECT_EQ(Need("Motor"), "80x");
    EXPECT_EQ(Need("Turbo"), "40x");
    EXPECT_EQ(Need("Steel"), "48x");
    UpgradeButton().successSound = nullptr;  // so any sound heard is the refusal
    ASSERT_EQ(UpgradeButton().wrongSound->Name(), "refusal");

    Click(Box + "Upgrade");
    EXPECT_TRUE(Sounds().IsPlaying());
    EXPECT_EQ(GameController::GetCurrentUpgradeLevel(UpgradeType::Engine), 7);
    EXPECT_EQ(GameController::MotorCount(), 500);
    EXPECT_EQ(Need("Motor"), "80x");
}

TEST_F(NeedsPanel, ALockedCarCannotBeUpgradedEvenWithEnoughParts) {
    GameController::SetMotorCount(100);
    GameController::SetTurboCount(100);
    GameController::SetSteelCount(100);
    // Set before the garage opens, so the Sedan is the current car from the first frame and the
    // level read below is the Sedan's.
    game::GarageController::TargetIndex = 1;  // the Sedan, not opened
    OpenGarage();
    Open("Engine");
    Click(Box + "Upgrade");
    EXPECT_EQ(GameController::GetCurrentUpgradeLevel(UpgradeType::Engine), 0);
    EXPECT_EQ(GameController::MotorCount(), 100);
}

TEST_F(NeedsPanel, TheLevelBarsShowEachKindsSavedLevelOfTheCurrentCar) {
    Save("Hatchback_Brake", 3);
    Save("Hatchback_Fuel", 7);
    Save("Fustang_Ability", 2);
    OpenGarage();
    // Looks the bar up on each call, so the same helper serves before and after the change of car.
    auto fill = [&](const std::string& kind) { return Get<engine::UiImage>(Rows + kind + "/Bar/Fill").fillAmount; };
    EXPECT_FLOAT_EQ(fill("Brake"), 3.0f / 7.0f);
    EXPECT_FLOAT_EQ(fill("Fuel"), 1.0f);
    EXPECT_FLOAT_EQ(fill("Engine"), 0.0f);
    // The Fustang has no saved Brake level, so its bar must drop to 0 and not keep the Hatchback's
    // three sevenths.
    game::GarageController::TargetIndex = 5;
    Frame();
    EXPECT_FLOAT_EQ(fill("Brake"), 0.0f);
    EXPECT_FLOAT_EQ(fill("Ability"), 2.0f / 7.0f);
}

TEST_F(NeedsPanel, WhileOpenItCoversTheGarageUntilClosed) {
    OpenGarage();
    Open("Boost");
    // Browsing would leave the panel showing another car's costs; it cannot be reached.
    Click("Canvas/Right");
    Frame();
    EXPECT_EQ(game::GarageController::TargetIndex, 0);
    Click(Box + "Close");
    EXPECT_FALSE(Find("Canvas/NeedsPanel").ActiveSelf());
    // The same tap now works, which shows that the earlier one was stopped by the panel and not by
    // a wrong path.
    Click("Canvas/Right");
    Frame();
    EXPECT_EQ(game::GarageController::TargetIndex, 1);
}

TEST(GarageFormat, NumbersAreWrittenAsThePanelShowsThem) {
    EXPECT_EQ(GarageFormat::Need(0), "0x");
    EXPECT_EQ(GarageFormat::Need(112), "112x");
    // The percentage is the bonus over the sum of the other two arguments: 210 / (260 + 50) x 100
    // = 67.74.
    EXPECT_EQ(GarageFormat::Power(GarageFormat::PowerPercent(210.0f, 260.0f, 50.0f)), "+%67.74");
    // Whole numbers must not be divided as integers: 6 / 25 would then give 0.
    EXPECT_EQ(GarageFormat::Power(GarageFormat::PowerPercent(6, 20, 5)), "+%24.00");
    EXPECT_EQ(GarageFormat::Power(100.0f), "+%100.00");
    // A range without width or ends cannot divide by zero.
    EXPECT_EQ(GarageFormat::Power(GarageFormat::PowerPercent(0.0f, 0.0f, 0.0f)), "+%0.00");
}

}  // namespace
}  // namespace test
