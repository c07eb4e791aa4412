#pragma once
#include <cstdint>

namespace engine {

// A scene object's identity: a slot index plus the slot's generation, so a reference to a
// destroyed object is detected instead of followed.
struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 never names a live object
    bool Valid() const { return generation != 0; }
    friend bool operator==(ObjectId, ObjectId) = default;
};

}  // namespace engine
