#pragma once
// The garage scene, headless, driven a frame at a time. The statics the garage shares with
// the rest of the game (the browsed car, the level being played) are reset around each test.

#include <string>

#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/garage/GarageController.h"
#include "game/progress/GameController.h"
#include "tests/support/ScreenFixture.h"

namespace test {

class GarageTest : public ScreenTest {
protected:
    // assetsDir empty: the game's own assets.
    explicit GarageTest(const std::string& assetsDir = {}) : ScreenTest(assetsDir) {}
    void SetUp() override { ResetStatics(); }
    void TearDown() override { ResetStatics(); }

    const std::string& Label(const std::string& path) { return Get<engine::Text>(path).text; }

    void OpenGarage() { Open("Garage"); }
    // The garage's scene changes take longer than a menu's (the showroom car is built).
    void SettleOn(const std::string& expected) { ScreenTest::SettleOn(expected, 240); }

private:
    static void ResetStatics() {
        game::GarageController::TargetIndex = 0;
        game::GameController::CurrentPlayingCar = 1;
        game::GameController::CurrentPlayingLevel = 1;
    }
};

// Paths of the garage scene's canvas.
inline const std::string Rows = "Canvas/Upgrades/Rows/";
inline const std::string Box = "Canvas/NeedsPanel/Box/";
inline std::string NeedsRow(const std::string& part) { return Box + "Rows/" + part + "/"; }

}  // namespace test
