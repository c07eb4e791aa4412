#pragma once
// The proving ground with one chosen car, stepped headless; inputs, car and level reset around each test (DrivingFixture).

#include "engine/physics/PhysicsComponents.h"
#include "game/controls/DesktopControls.h"
#include "game/progress/GameController.h"
#include "game/vehicle/Vehicle.h"
#include "tests/support/DrivingFixture.h"

namespace test {

class ProvingGround : public DrivingFixture {
protected:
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
};

}  // namespace test
