#pragma once
// A headless game with a small level built from JSON in the test: the game's own templates
// (cars, pickups, finish, end screen) on a flat ground. Level, quality and time scale are put
// back around each test.

#include <memory>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/scene/SceneFile.h"
#include "game/progress/GameController.h"
#include "game/vehicle/Vehicle.h"
#include "tests/support/TestApp.h"

namespace test {

class LevelTest : public ::testing::Test {
protected:
    void TearDown() override {
        game::GameController::CurrentPlayingLevel = 1;
        game::GameController::CurrentPlayingCar = 1;
    }

    engine::PrefsStore& Prefs() { return *app.Services().prefs; }
    engine::AudioDevice& Audio() { return *app.App().audio; }
    void SetQuality(game::QualityTypes q) {
        Prefs().SetInt(game::GameController::QualitySettingsKey, static_cast<int>(q));
    }

    // A scene of `objects` (JSON object definitions, comma-separated) on a flat ground, built
    // but not yet live.
    std::unique_ptr<engine::Scene> BuildLevel(const std::string& objects) {
        const std::string json = R"({"objects": [
            {"name": "Ground", "position": [0, -0.5, 0],
             "components": [{"type": "BoxCollider", "size": [400, 1, 400]}]},
            )" + objects + "]}";
        app::Services& s = app.Services();
        engine::SceneDef def = engine::ParseScene(engine::ParseJson(json, "TestLevel.json"), "TestLevel",
                                                  "TestLevel.json", s.registry, *s.templates);
        return engine::SceneBuilder(engine::BuildContext::Of(app.App())).Build(def);
    }
    // Makes `scene` live and runs its first frame (the creation steps).
    engine::Scene& Start(std::unique_ptr<engine::Scene> scene) {
        app.Scenes().Activate(std::move(scene));
        app.RunFrames(1);
        return *app.Active();
    }
    engine::Scene& OpenLevel(const std::string& objects) { return Start(BuildLevel(objects)); }

    engine::SceneObject& Find(const std::string& path) {
        engine::SceneObject* o = app.Active()->Find(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    template <class T>
    T& Get(const std::string& path) {
        T* c = Find(path).GetComponent<T>();
        if (!c) throw std::runtime_error("no such component on " + path);
        return *c;
    }
    bool Alive(const std::string& path) { return app.Active()->Find(path) != nullptr; }

    // The car's own body collider: the one on the object tagged "Vehicle".
    engine::Collider& CarCollider(const std::string& path = "Car") { return Get<engine::BoxCollider>(path); }
    // Moves a body (the car, a crate) to `position` at rest; the next physics step sees it there.
    void Teleport(const std::string& path, const glm::vec3& position) {
        auto& body = Get<engine::RigidBody>(path);
        body.Teleport(position, glm::quat(1, 0, 0, 0));
        body.SetVelocity(glm::vec3(0.0f));
        body.SetAngularVelocity(glm::vec3(0.0f));
    }

    TestApp app;
};

// A car resting at the origin, and an untagged kinematic crate beside the road.
inline const char* CarAndCrate = R"(
    {"template": "cars/Hatchback", "name": "Car", "position": [0, 1.2, 0]},
    {"name": "Crate", "position": [20, 1, 0],
     "components": [{"type": "RigidBody", "isKinematic": true, "mass": 10},
                    {"type": "BoxCollider", "size": [1, 1, 1]}]})";

}  // namespace test
