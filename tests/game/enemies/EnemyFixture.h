#pragma once
// A headless game with a small level built from JSON in the test: flat ground with a
// navigation mesh, the game's own enemy templates, and either a parked stand-in car (a
// kinematic box with the car's behaviour, for exact distances) or one of the game's cars.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/scene/SceneFile.h"
#include "game/enemies/Alien.h"
#include "game/enemies/Bullet.h"
#include "game/enemies/Robot.h"
#include "game/enemies/Zombie.h"
#include "game/progress/GameController.h"
#include "game/vehicle/Vehicle.h"
#include "tests/support/TestApp.h"

namespace test {

// The stand-in car: parked with its centre-of-mass marker at (0, 1, 0), its box 1.8 m wide
// and 4 m long, lots of health and fuel and no durability unless the test sets it.
inline std::string StubCar(float durability = 0.0f, const std::string& extraChildren = "") {
    return R"({"name": "Car", "tag": "Vehicle", "position": [0, 1, 0],
        "components": [{"type": "RigidBody", "isKinematic": true, "mass": 1200},
                       {"type": "BoxCollider", "size": [1.8, 1.2, 4]},
                       {"type": "Vehicle", "centerOfMass": "CenterOfMass", "maxHealth": 1000,
                        "maxFuel": 1000, "durability": )" +
           std::to_string(durability) + R"(, "ammo": 0}],
        "children": [{"name": "CenterOfMass"})" + extraChildren + "]}";
}

// An enemy template placed at (x, z), standing on the ground.
inline std::string Enemy(const std::string& kind, const std::string& name, float x, float z,
                         const std::string& set = "") {
    const float up = kind == "Robot" ? 1.1f : kind == "Alien" ? 0.85f : 0.9f;
    std::string s = R"({"template": "enemies/)" + kind + R"(", "name": ")" + name + R"(", "position": [)" +
                    std::to_string(x) + ", " + std::to_string(up) + ", " + std::to_string(z) + "]";
    if (!set.empty()) s += R"(, "set": )" + set;
    return s + "}";
}

class EnemyTest : public ::testing::Test {
protected:
    void TearDown() override {
        game::Vehicle::Gas = false;
        game::Vehicle::Brake = false;
        game::GameController::CurrentPlayingCar = 1;
    }

    engine::PrefsStore& Prefs() { return *app.Services().prefs; }
    engine::AudioDevice& Audio() { return *app.App().audio; }

    // A scene of `objects` (JSON object definitions, comma-separated) on flat ground 120 m
    // across, centred on the origin, built but not yet live.
    std::unique_ptr<engine::Scene> BuildLevel(const std::string& objects) {
        const std::string json = R"({"objects": [
            {"name": "Ground", "position": [-60, 0, -60],
             "components": [{"type": "Terrain", "size": 120, "resolution": 61, "height": 0},
                            {"type": "HeightfieldCollider"}, {"type": "NavMeshSurface"}]},
            )" + objects + "]}";
        app::Services& s = app.Services();
        engine::SceneDef def = engine::ParseScene(engine::ParseJson(json, "EnemyLevel.json"), "EnemyLevel",
                                                  "EnemyLevel.json", s.registry, *s.templates);
        return engine::SceneBuilder(engine::BuildContext::Of(app.App())).Build(def);
    }
    // Makes the level live and runs its first frame (the creation steps).
    engine::Scene& OpenLevel(const std::string& objects) {
        app.Scenes().Activate(BuildLevel(objects));
        app.RunFrames(1);
        return *app.Active();
    }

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
    game::Vehicle& Car() { return Get<game::Vehicle>("Car"); }
    game::Entity& EnemyAt(const std::string& path) { return Get<game::Entity>(path); }
    template <class T>
    std::vector<T*> All() {
        std::vector<T*> out;
        app.Active()->FindAll(out);
        return out;
    }

    // Exactly n physics steps, one per frame.
    void Steps(int n) { app.RunFrames(n, app.App().time.fixedDeltaTime); }
    // Moves an enemy (and its body) to a point at rest.
    void Place(const std::string& path, const glm::vec3& at) {
        auto& body = Get<engine::RigidBody>(path);
        body.Teleport(at, glm::quat(1, 0, 0, 0));
        body.SetVelocity(glm::vec3(0.0f));
    }

    TestApp app;
};

}  // namespace test
