#pragma once
// The proving ground with one chosen car, stepped headless; inputs reset around each test.

#include <gtest/gtest.h>

#include "engine/physics/PhysicsComponents.h"
#include "game/controls/DesktopControls.h"
#include "game/progress/GameController.h"
#include "game/vehicle/Vehicle.h"
#include "tests/support/TestApp.h"

namespace test {

inline void ResetInputs() {
    game::Vehicle::HorizontalInput = 0.0f;
    game::Vehicle::Gas = false;
    game::Vehicle::Brake = false;
    game::Vehicle::BoostParam = false;
    game::Vehicle::RotationInput = 0.0f;
}

class ProvingGround : public ::testing::Test {
protected:
    void SetUp() override { ResetInputs(); }
    void TearDown() override {
        ResetInputs();
        game::GameController::CurrentPlayingCar = 1;
    }

    // Opens the proving ground with `car` and lets it settle on its wheels.
    game::Vehicle& Open(game::Vehicles car, double settleSeconds = 1.0) {
        game::GameController::CurrentPlayingCar = static_cast<int>(car);
        engine::Scene& scene = app.Open("ProvingGround");
        // Tests write the inputs themselves; the keyboard would write them back every frame.
        std::vector<game::DesktopControls*> keys;
        scene.FindAll(keys);
        for (auto* k : keys) k->SetEnabled(false);
        app.RunFrames(1);  // the creation steps
        app.RunSeconds(settleSeconds);
        game::Vehicle* v = app.Active()->FindFirstActive<game::Vehicle>();
        if (!v) throw std::runtime_error("no car became active");
        return *v;
    }
    void Run(double seconds) { app.RunSeconds(seconds); }
    // Puts the car down at rest at `position` facing `yawDegrees`, then lets it settle.
    void Place(game::Vehicle& car, const glm::vec3& position, float yawDegrees = 0.0f, double settle = 0.6) {
        car.Body()->Teleport(position, engine::EulerDegrees({0, yawDegrees, 0}));
        car.Body()->SetVelocity(glm::vec3(0.0f));
        car.Body()->SetAngularVelocity(glm::vec3(0.0f));
        app.RunSeconds(settle);
    }
    void Steps(int n) {  // n physics steps exactly
        const double dt = app.App().time.fixedDeltaTime;
        app.RunFrames(n, dt);
    }

    TestApp app;
};

}  // namespace test
