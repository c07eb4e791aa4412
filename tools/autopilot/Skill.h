#pragma once
// How well the autopilot drives, from a new player (0) to an expert (1). The named steps are
// fixed points on one scale; any number in between mixes them.

#include <optional>
#include <string>

namespace autopilot {

struct Skill {
    float level = 0.0f;        // 0 new .. 1 expert
    float reaction = 0.45f;    // s between seeing and acting
    float steerNoise = 0.22f;  // amplitude of the wobble in the steering, of full lock
    float sight = 16.0f;       // m ahead at which obstacles and hordes are seen
    float cruise = 62.0f;      // km/h held on the straight
    float cornerSpeed = 30.0f; // km/h through the tightest bends
    float brakeLead = 12.0f;   // m before a bend that it starts to slow
    bool boost = false;        // uses the boost on straights
    bool chasesPickups = false;// leaves the centre line for pickups close by
    float stuckPatience = 3.0f;// s stopped against something before it backs off
    bool handsOff = false;     // holds the gas and never steers nor brakes: a first try

    // "new", "casual", "expert", "hands-off" or a number from 0 to 1; nullopt when not understood.
    static std::optional<Skill> Parse(const std::string& name);
    static Skill At(float level);
    std::string Name() const;
};

}  // namespace autopilot
