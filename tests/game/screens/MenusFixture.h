#pragma once
// A headless game for the menu screens: frames run one at a time with pointer input fed
// between them, so a click (down in one frame, up in the next) reaches the UI as a player's
// would. The level being played is reset around each test.

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "game/progress/GameController.h"
#include "tests/support/TestApp.h"

namespace test {

class MenusTest : public ::testing::Test {
protected:
    void SetUp() override { game::GameController::CurrentPlayingLevel = 1; }
    void TearDown() override { game::GameController::CurrentPlayingLevel = 1; }

    engine::App& App() { return app.App(); }
    engine::PrefsStore& Prefs() { return *app.Services().prefs; }
    engine::AudioDevice& Audio() { return *app.Services().audio; }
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

    // The scene through its creation steps and first frame.
    void Open(const std::string& scene) {
        app.Open(scene);
        Frame();
    }
    void Frame() {
        if (!app.RunFrames(1)) throw std::runtime_error("a scene failed to load: " + app.Log());
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void Click(const std::string& path) { app.Tap(path); }
    // Frames until the scene loader has replaced the screen (or a few seconds have gone).
    void SettleOn(const std::string& expected) {
        for (int i = 0; i < 120 && Current() != expected; ++i) Frame();
    }

    TestApp app;
};

}  // namespace test
