#pragma once
// Helpers for stepping a real physics world in tests: fixed steps, flat ground, heightfields.

#include <cmath>
#include <cstdint>
#include <functional>
#include <random>

#include "engine/physics/PhysicsWorld.h"

namespace physics_test {

constexpr float kDt = 0.02f;  // s, the game's fixed step

// Runs `seconds` of fixed steps; `each` runs before every step (the game's fixed update).
inline void Simulate(engine::PhysicsWorld& world, float seconds, const std::function<void()>& each = {},
                     float dt = kDt) {
    const int steps = static_cast<int>(std::lround(seconds / dt));
    for (int i = 0; i < steps; ++i) {
        if (each) each();
        world.Step(dt);
    }
}

// A static box whose top face is at y = top.
inline engine::ColliderId AddFlatGround(engine::PhysicsWorld& world, float top = 0.0f, uint64_t owner = 1) {
    engine::ColliderDesc desc;
    desc.shape = engine::BoxShape{{4000.0f, 1.0f, 4000.0f}};  // room for a minute at top speed
    desc.position = {0.0f, top - 1.0f, 0.0f};
    desc.owner = owner;
    return world.CreateCollider({}, desc).id;
}

// Heights of a bumpy field: smooth rolling waves plus per-sample noise of ±noise metres.
inline engine::HeightfieldShape MakeHeightfield(int size, float cellSize, float wave, float noise,
                                                uint32_t seed = 7) {
    engine::HeightfieldShape field;
    field.columns = size;
    field.rows = size;
    field.cellSize = cellSize;
    field.heights.resize(static_cast<size_t>(size) * static_cast<size_t>(size));
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> jitter(-noise, noise);
    for (int z = 0; z < size; ++z)
        for (int x = 0; x < size; ++x)
            field.heights[static_cast<size_t>(z) * static_cast<size_t>(size) + static_cast<size_t>(x)] =
                wave * std::sin(0.11f * static_cast<float>(x)) * std::cos(0.07f * static_cast<float>(z)) + jitter(rng);
    return field;
}

}  // namespace physics_test
