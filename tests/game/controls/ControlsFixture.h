#pragma once
// A headless game for the controls: frames run one at a time with input fed between them, so
// key and pointer edges reach the frame they belong to. The car's static inputs, the time
// scale and the chosen car are reset around each test.

#include <map>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/UiSystem.h"
#include "game/progress/GameController.h"
#include "game/vehicle/Vehicle.h"
#include "tests/support/TestApp.h"

namespace test {

class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override { game::Vehicle::ResetInputs(); }
    void TearDown() override {
        game::Vehicle::ResetInputs();
        game::GameController::CurrentPlayingCar = 1;
    }

    engine::App& App() { return app.App(); }
    engine::PrefsStore& Prefs() { return *app.Services().prefs; }
    engine::Scene& Scene() { return *app.Active(); }
    engine::SceneObject& Find(const std::string& path) {
        engine::SceneObject* o = app.Active()->Find(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }

    // The proving ground with `car`, through its creation steps and first frame.
    game::Vehicle& OpenProvingGround(game::Vehicles car = game::Vehicles::Sedan) {
        game::GameController::CurrentPlayingCar = static_cast<int>(car);
        app.Open("ProvingGround");
        Frame();
        game::Vehicle* v = app.Active()->FindFirstActive<game::Vehicle>();
        if (!v) throw std::runtime_error("no car became active");
        return *v;
    }

    // Input for the coming frame; several calls before Frame() land in the same frame.
    // (The frame runner ages the edges after each frame.)
    engine::Input& Next() { return app.Services().input; }
    void Frame(double dt = 1.0 / 60.0) {
        if (!app.RunFrame(dt)) throw std::runtime_error("a scene failed to load: " + app.Log());
    }
    void Frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) Frame(dt);
    }

    glm::vec2 ScreenPoint(const std::string& path) {
        glm::vec2 p;
        auto* ui = app.Active()->GetSystem<engine::UiSystem>();
        if (!ui || !ui->ScreenPointOf(path, p)) throw std::runtime_error("not on screen: " + path);
        return p;
    }
    void Press(const std::string& path, int finger) {
        const glm::vec2 p = ScreenPoint(path);
        _fingers[finger] = p;
        Next().PointerDown(finger, p);
        Frame();
    }
    // Lifts the finger where it went down (the object may have been hidden since).
    void Release(const std::string& path, int finger) {
        auto it = _fingers.find(finger);
        Next().PointerUp(finger, it != _fingers.end() ? it->second : ScreenPoint(path));
        Frame();
    }
    void KeyTo(engine::Key key, bool down) {
        Next().SetKey(key, down);
        Frame();
    }

    TestApp app;

private:
    std::map<int, glm::vec2> _fingers;
};

}  // namespace test
