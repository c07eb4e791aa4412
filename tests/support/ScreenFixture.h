#pragma once
// A headless game for tests that drive a screen as a player would: frames run one at a time
// with taps fed between them, so a click (down in one frame, up in the next) reaches the UI
// as a player's would. Failures name the object and the scene.

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/prefs/PrefsStore.h"
#include "tests/support/TestApp.h"

namespace test {

class ScreenTest : public ::testing::Test {
protected:
    // assetsDir empty: the game's own assets.
    explicit ScreenTest(const std::string& assetsDir = {}) : app(assetsDir) {}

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
    // Frames until the scene loader has replaced the screen, or `maxFrames` have gone.
    void SettleOn(const std::string& expected, int maxFrames = 120) {
        for (int i = 0; i < maxFrames && Current() != expected; ++i) Frame();
    }

    TestApp app;
};

}  // namespace test
