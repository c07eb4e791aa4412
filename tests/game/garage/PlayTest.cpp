/*
 * Taps Play and follows the scenes: an open car goes through the Loader to the chosen level, a
 * locked one stays in the garage. The fixture runs on a temporary copy of the assets whose four
 * level scenes hold a single object each. A last test counts the advertisements created by
 * entering the garage.
 */
#include <filesystem>
#include <string>
#include <vector>

#include "GarageFixture.h"
#include "app/Services.h"
#include "engine/ads/LocalAdProvider.h"
#include "game/ads/AdUnitIds.h"
#include "game/garage/GarageButtons.h"
#include "game/screens/SceneLoader.h"

namespace test {
namespace {

using game::GameController;
using game::Scenes;

// The game's assets with each level replaced by an empty stand-in, so these tests follow the
// garage's choice of level whatever state the levels themselves are in.
const std::string& StandInLevels() {
    // Both statics are set up once, on the first call, and shared by later tests. The directory is
    // declared first because the path's initialiser fills it.
    static const TempDir dir;
    static const std::string path = [] {
        std::filesystem::copy(app::DefaultAssetsDir(), dir.Path(), std::filesystem::copy_options::recursive);
        for (int level = 1; level <= 4; ++level)
            dir.Write("scenes/Level" + std::to_string(level) + ".json", R"({"objects": [{"name": "StandIn"}]})");
        return dir.Path().string();
    }();
    return path;
}

class Play : public GarageTest {
protected:
    // The base class builds the app from this path, so the copy has to be ready before any member
    // of Play exists.
    Play() : GarageTest(StandInLevels()) {}
};

TEST_F(Play, PlayStartsTheChosenLevelThroughTheLoadingScreen) {
    struct Case {
        int level;  // CurrentPlayingLevel
        std::string scene;
    };
    // Numbers outside 1 to 4 fall back to the first level.
    const std::vector<Case> cases = {{1, "Level1"}, {2, "Level2"}, {3, "Level3"}, {4, "Level4"},
                                     {0, "Level1"}, {5, "Level1"}, {-3, "Level1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        GameController::CurrentPlayingLevel = c.level;
        OpenGarage();
        Click("Canvas/Play");
        EXPECT_EQ(Current(), "Loader");
        // SettleOn gives up quietly after 240 frames, so the check after it is what reports a
        // level that never arrives.
        SettleOn(c.scene);
        EXPECT_EQ(Current(), c.scene);
    }
}

TEST_F(Play, ALockedCarStaysInTheGarage) {
    game::GarageController::TargetIndex = 2;  // the Pickup, not opened
    GameController::CurrentPlayingLevel = 2;
    OpenGarage();
    Click("Canvas/Play");
    Frames(5);
    EXPECT_EQ(Current(), "Garage");
    EXPECT_FALSE(game::SceneLoader::HasPendingLoad());

    // The car is opened while the garage stays on screen, so Play must check the lock again at
    // each tap.
    GameController::OpenCar(game::Vehicles::Pickup);
    Click("Canvas/Play");
    SettleOn("Level2");
    EXPECT_EQ(Current(), "Level2");
}

TEST_F(Play, EnteringTheGarageAsksForItsInterstitial) {
    engine::LocalAdProvider& ads = *app.Services().ads;
    // Counts what exists already, so only the advertisement made by entering the garage is judged.
    // The ASSERT on the size also keeps back() from reading an empty list.
    const size_t before = ads.Created().size();
    OpenGarage();
    Frames(5);
    ASSERT_EQ(ads.Created().size(), before + 1);
    EXPECT_EQ(ads.Created().back().format, engine::AdFormat::Interstitial);
    EXPECT_EQ(ads.Created().back().unitId, game::AdUnitIds::GaragePlayInterstitialIOS);
}

}  // namespace
}  // namespace test
