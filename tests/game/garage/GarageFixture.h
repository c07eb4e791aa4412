#pragma once
// The garage scene, headless, with frames run one at a time and taps fed between them as a
// player's would be. The statics the garage shares with the rest of the game (the browsed
// car, the level being played) are reset around each test.

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/garage/GarageController.h"
#include "game/progress/GameController.h"
#include "tests/support/TestApp.h"

namespace test {

class GarageTest : public ::testing::Test {
protected:
    // assetsDir empty: the game's own assets.
    explicit GarageTest(const std::string& assetsDir = {}) : app(assetsDir) {}
    void SetUp() override { ResetStatics(); }
    void TearDown() override { ResetStatics(); }

    engine::PrefsStore& Prefs() { return *app.Services().prefs; }
    std::string Current() { return app.Active() ? app.Active()->Name() : "(none)"; }

    engine::SceneObject& Find(const std::string& path) {
        engine::SceneObject* o = app.Active()->Find(path);
        if (!o) throw std::runtime_error("no object " + path + " in " + Current());
        return *o;
    }
    template <class T>
    T& Get(const std::string& path) {
        T* c = Find(path).GetComponent<T>();
        if (!c) throw std::runtime_error(path + " has no such component");
        return *c;
    }
    const std::string& Label(const std::string& path) { return Get<engine::Text>(path).text; }

    // The garage through its creation steps and first frame.
    void OpenGarage() {
        app.Open("Garage");
        Frame();
    }
    void Frame() {
        if (!app.RunFrames(1)) throw std::runtime_error("a scene failed to load: " + app.Log());
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void Click(const std::string& path) { app.Tap(path); }
    void SettleOn(const std::string& expected) {
        for (int i = 0; i < 240 && Current() != expected; ++i) Frame();
    }

    TestApp app;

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
