#pragma once
// Handles to physics objects: a slot index plus the slot's generation, so an id kept past
// its object's destruction is detected instead of followed.

#include <cstdint>

namespace engine {

struct BodyId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 never names a live body
    bool Valid() const { return generation != 0; }
    friend bool operator==(BodyId, BodyId) = default;
};

struct ColliderId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 never names a live collider
    bool Valid() const { return generation != 0; }
    friend bool operator==(ColliderId, ColliderId) = default;
};

struct WheelId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 never names a live wheel
    bool Valid() const { return generation != 0; }
    friend bool operator==(WheelId, WheelId) = default;
};

}  // namespace engine
