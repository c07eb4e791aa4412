#pragma once
// The menu screens, headless, driven a frame at a time. The level being played is reset
// around each test.

#include <string>

#include "engine/audio/AudioDevice.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "game/progress/GameController.h"
#include "tests/support/ScreenFixture.h"

namespace test {

class MenusTest : public ScreenTest {
protected:
    void SetUp() override { game::GameController::CurrentPlayingLevel = 1; }
    void TearDown() override { game::GameController::CurrentPlayingLevel = 1; }

    engine::App& App() { return app.App(); }
    engine::AudioDevice& Audio() { return *app.Services().audio; }
};

}  // namespace test
