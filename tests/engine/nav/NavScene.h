#pragma once
// A headless game with a navigation system and builders for flat ground, walls and agents.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/terrain/Terrain.h"
#include "tests/support/TestApp.h"

namespace test {

class NavScene : public ::testing::Test {
protected:
    NavScene() {
        if (!app.Services().registry.Has(engine::NavAgent::StaticTypeName))
            engine::RegisterNavComponents(app.Services().registry);
        scene = &app.OpenEmpty();
        // After physics, as the game orders its systems.
        if (!scene->GetSystem<engine::NavSystem>()) scene->AddSystem(std::make_unique<engine::NavSystem>(*scene));
        nav = scene->GetSystem<engine::NavSystem>();
    }

    // Flat ground from (-half, 0, -half) to (half, 0, half), one sample a metre, with a
    // collider so bodies stand on it, and the surface that builds on it.
    engine::NavMeshSurface& Ground(float half = 20.0f) {
        engine::SceneObject& o = scene->CreateObject("Ground");
        o.SetActive(false);
        o.GetTransform().SetPosition({-half, 0.0f, -half});
        auto& t = o.AddComponent<engine::Terrain>();
        t.size = 2.0f * half;
        t.resolution = static_cast<int>(2.0f * half) + 1;
        t.height = 0.0f;
        t.rimHeight = 0.0f;
        o.AddComponent<engine::HeightfieldCollider>();
        auto& surface = o.AddComponent<engine::NavMeshSurface>();
        o.SetActive(true);
        return surface;
    }

    // A box standing on the ground: centre (x, z), full size.
    engine::SceneObject& Block(const std::string& name, float x, float z, glm::vec3 size) {
        engine::SceneObject& o = scene->CreateObject(name);
        o.SetActive(false);
        o.GetTransform().SetPosition({x, size.y * 0.5f, z});
        o.AddComponent<engine::BoxCollider>().size = size;
        o.SetActive(true);
        return o;
    }

    // An agent standing at (x, z); with a body it is a capsule, like the enemies.
    engine::NavAgent& Agent(const std::string& name, float x, float z, bool withBody = false) {
        engine::SceneObject& o = scene->CreateObject(name);
        o.SetActive(false);
        auto& agent = o.AddComponent<engine::NavAgent>();
        if (withBody) {
            o.GetTransform().SetPosition({x, 1.0f, z});
            auto& body = o.AddComponent<engine::RigidBody>();
            body.mass = 70.0f;
            auto& capsule = o.AddComponent<engine::CapsuleCollider>();
            capsule.radius = 0.4f;
            capsule.height = 2.0f;
            agent.baseOffset = 1.0f;
        } else {
            o.GetTransform().SetPosition({x, 0.0f, z});
        }
        o.SetActive(true);
        return agent;
    }

    static glm::vec3 Feet(const engine::NavAgent& a) {
        return a.GetTransform().Position() - glm::vec3(0, a.baseOffset, 0);
    }
    static float Flat(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }
    static float FlatSpeed(glm::vec3 v) { return glm::length(glm::vec2(v.x, v.z)); }

    TestApp app;
    engine::Scene* scene = nullptr;
    engine::NavSystem* nav = nullptr;
};

}  // namespace test
