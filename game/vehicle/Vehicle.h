#pragma once
// The player's car. (Being built up; for now only the input statics that the controls write.)

namespace game {

class Vehicle {
public:
    // Written by the controls at any time, read by the car's physics step; they outlive scenes.
    static inline float HorizontalInput = 0.0f;  // -1 (left) .. 1 (right)
    static inline bool Gas = false;
    static inline bool Brake = false;
    static inline bool BoostParam = false;
    static inline float RotationInput = 0.0f;    // air pitch: -1, 0 or 1
};

}  // namespace game
