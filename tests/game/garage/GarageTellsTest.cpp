// The garage says what a press would do: a kind at its top level, an upgrade the player cannot
// pay for, what the next step buys, and Play on a locked car.

#include <string>

#include "GarageFixture.h"
#include "engine/ui/UiImage.h"
#include "game/garage/GarageFormat.h"
#include "game/garage/NeedsPanel.h"
#include "game/progress/PartUpgrade.h"

namespace test {
namespace {

using game::GameController;
using game::UpgradeType;
namespace GarageFormat = game::GarageFormat;
using GarageFormat::UpgradeOffer;

TEST(GarageFormat, TheUpgradeButtonOffersWhatAPressWouldDo) {
    // The top level passed in is 7, so level 6 is the last that can still be upgraded. At 7 and
    // beyond, the top is reported whether or not the parts suffice, as the row with level 9 and no
    // parts shows.
    const struct {
        bool open;
        int level;
        bool covered;
        UpgradeOffer offer;
        const char* label;
    } cases[] = {
        {true, 0, true, UpgradeOffer::Ready, "UPGRADE"},
        {true, 6, true, UpgradeOffer::Ready, "UPGRADE"},
        {true, 3, false, UpgradeOffer::NotEnoughParts, "NOT ENOUGH PARTS"},
        {true, 7, true, UpgradeOffer::TopLevel, "TOP LEVEL"},   // parts do not matter at the top
        {true, 9, false, UpgradeOffer::TopLevel, "TOP LEVEL"},  // a damaged save past the top
        {false, 0, true, UpgradeOffer::Locked, "CAR LOCKED"},
    };
    for (const auto& c : cases) {
        const UpgradeOffer offer = GarageFormat::Offer(c.open, c.level, 7, c.covered);
        EXPECT_EQ(offer, c.offer) << c.level;
        EXPECT_STREQ(GarageFormat::OfferLabel(offer), c.label);
    }
    // The flag says that the top is reached, and then the number is ignored: 12.5 gives two
    // decimals in one case and MAX in the other.
    EXPECT_EQ(GarageFormat::NextPower(12.5f, false), "+%12.50");
    EXPECT_EQ(GarageFormat::NextPower(12.5f, true), "MAX");
    EXPECT_EQ(GarageFormat::LockedPlay(3), "LOCKED: finish level 3 to open this car");
    EXPECT_EQ(GarageFormat::HowToOpen(0), "");
}

class GarageTells : public GarageTest {
protected:
    // Hides the inherited Open that OpenGarage uses to load the scene, so in these tests Open
    // clicks an upgrade row and the scene itself is opened through OpenGarage.
    void Open(const std::string& kind) { Click(Rows + kind); }
    const std::string& Button() { return Label(Box + "Upgrade/Label"); }
    glm::vec4 Tint() { return Get<engine::UiImage>(Box + "Upgrade").color; }
    game::UpgradePartButton& Upgrade() { return Get<game::UpgradePartButton>(Box + "Upgrade"); }
    const std::string& Now(const std::string& part) { return Label(NeedsRow(part) + "Power"); }
    const std::string& After(const std::string& part) { return Label(NeedsRow(part) + "Next"); }
};

TEST_F(GarageTells, TheUpgradeButtonSaysWhenItCannotBeBoughtOrIsAtTheTop) {
    OpenGarage();
    Open("Engine");
    Frame();
    EXPECT_EQ(Button(), "NOT ENOUGH PARTS") << "a fresh save owns nothing";
    EXPECT_EQ(Tint(), Upgrade().shortTint);

    GameController::SetMotorCount(500);
    GameController::SetTurboCount(500);
    GameController::SetSteelCount(500);
    // The panel stays open while the counts change, so this frame shows that the button follows
    // the parts owned without being opened again.
    Frame();
    EXPECT_EQ(Button(), "UPGRADE");
    EXPECT_NE(Tint(), Upgrade().shortTint);
    EXPECT_NE(Tint(), Upgrade().topTint);
    EXPECT_EQ(Label(Rows + "Engine/More"), "+");

    // The level is written straight to the save and the garage opened anew to show it. The 500 of
    // each part are still owned, so the label can only come from the level.
    Prefs().SetInt("Hatchback_Engine", 7);
    OpenGarage();
    Open("Engine");
    Frame();
    EXPECT_EQ(Button(), "TOP LEVEL");
    EXPECT_EQ(Tint(), Upgrade().topTint) << "a flat grey button, not a pressable-looking one";
    EXPECT_EQ(Label(Rows + "Engine/More"), "MAX");
    EXPECT_EQ(After("Motor"), "MAX");
}

TEST_F(GarageTells, TheNextStepsBonusStandsBesideTheCurrentOne) {
    Prefs().SetInt("Hatchback_Engine", 2);
    OpenGarage();
    Open("Engine");
    // Motor rides on the Engine level: two sevenths now, three after.
    const game::PartUpgrade p = game::PartUpgrade::GetPartUpgrade();
    // The bonus is the gained part of the range as a percentage of maximum plus minimum. With a
    // range of 100 to 300, level 2 gives 200 * 2 / 7 / 400 * 100 = 14.29 and level 3 gives 21.43.
    // Since width is a float and comes first, 2 / 7 is never an integer division.
    const float width = p.EngineMaximumValue - p.EngineMinimumValue;
    const float sum = p.EngineMaximumValue + p.EngineMinimumValue;
    EXPECT_EQ(Now("Motor"), GarageFormat::Power(width * 2 / 7 / sum * 100));
    EXPECT_EQ(After("Motor"), GarageFormat::Power(width * 3 / 7 / sum * 100));
    EXPECT_EQ(After("Steel"), Now("Steel")) << "the engine's step leaves durability alone";

    // Paying for the step moves both columns on.
    GameController::SetMotorCount(500);
    GameController::SetTurboCount(500);
    GameController::SetSteelCount(500);
    // A copy, not a reference: After returns the label's own text, which the click is about to
    // change, and the comparison needs the value promised before paying.
    const std::string after = After("Motor");
    Click(Box + "Upgrade");
    EXPECT_EQ(Now("Motor"), after);
}

TEST_F(GarageTells, PlayOnALockedCarSaysItIsLockedAndHowToOpenIt) {
    // Set after SetUp has put the index back to 0 and before the scene opens, so the garage comes
    // up on this car; TearDown resets it for the next test.
    game::GarageController::TargetIndex = 1;  // the Sedan, opened by level 1
    OpenGarage();
    EXPECT_FALSE(Find("Canvas/LockedMessage").ActiveSelf());
    EXPECT_EQ(Label("Canvas/LockOverlay/Note"), "finish level 1 to open it");
    Click("Canvas/Play");
    // A few frames give a wrongly requested scene change time to show before the current scene is
    // checked.
    Frames(3);
    EXPECT_EQ(Current(), "Garage");
    ASSERT_TRUE(Find("Canvas/LockedMessage").ActiveSelf());
    EXPECT_EQ(Label("Canvas/LockedMessage"), "LOCKED: finish level 1 to open this car");

    // Browsing on takes it down; on the Pickup the level named is 2.
    Click("Canvas/Right");
    Frames(2);
    EXPECT_FALSE(Find("Canvas/LockedMessage").ActiveSelf());
    // The message is raised a second time and then left without input, so that it has to disappear
    // by its own time and not through browsing as before.
    Click("Canvas/Play");
    Frame();
    EXPECT_EQ(Label("Canvas/LockedMessage"), "LOCKED: finish level 2 to open this car");
    Frames(200);  // past its seconds
    EXPECT_FALSE(Find("Canvas/LockedMessage").ActiveSelf());
}

}  // namespace
}  // namespace test
