#include <string>
#include <vector>

#include "GarageFixture.h"
#include "engine/ads/LocalAdProvider.h"
#include "game/ads/AdUnitIds.h"
#include "game/garage/GarageButtons.h"
#include "game/screens/SceneLoader.h"

namespace test {
namespace {

using game::GameController;
using game::Scenes;

class Play : public GarageTest {};

TEST_F(Play, TheChosenLevelPicksTheScene) {
    struct Case {
        int level;
        Scenes scene;
    };
    const std::vector<Case> cases = {{1, Scenes::Level1}, {2, Scenes::Level2}, {3, Scenes::Level3},
                                     {4, Scenes::Level4}, {0, Scenes::Level1}, {5, Scenes::Level1},
                                     {-3, Scenes::Level1}};
    for (const Case& c : cases)
        EXPECT_EQ(game::PlayGameButton::SceneFor(c.level), c.scene) << "level " << c.level;
}

TEST_F(Play, PlayStartsTheLevelThroughTheLoadingScreen) {
    OpenGarage();
    Click("Canvas/Play");
    EXPECT_EQ(Current(), "Loader");
    SettleOn("Level1");
    EXPECT_EQ(Current(), "Level1");
}

TEST_F(Play, ALockedCarStaysInTheGarage) {
    game::GarageController::TargetIndex = 2;  // the Pickup, not opened
    GameController::CurrentPlayingLevel = 2;
    OpenGarage();
    Click("Canvas/Play");
    Frames(5);
    EXPECT_EQ(Current(), "Garage");
    EXPECT_FALSE(game::SceneLoader::HasPendingLoad());
}

TEST_F(Play, EnteringTheGarageAsksForItsInterstitial) {
    engine::LocalAdProvider& ads = *app.Services().ads;
    const size_t before = ads.Created().size();
    OpenGarage();
    Frames(5);
    ASSERT_EQ(ads.Created().size(), before + 1);
    EXPECT_EQ(ads.Created().back().format, engine::AdFormat::Interstitial);
    EXPECT_EQ(ads.Created().back().unitId, game::AdUnitIds::GaragePlayInterstitialIOS);
}

}  // namespace
}  // namespace test
