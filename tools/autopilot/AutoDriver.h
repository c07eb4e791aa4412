#pragma once
// Drives the level's car the way a player of a given skill would, writing only the static
// inputs the controls write (Vehicle::HorizontalInput, Gas, Brake, BoostParam, RotationInput).
// It follows the road's centre line, steers round obstacles it has seen for its reaction time,
// slows for bends it sees coming, may go for pickups, and backs off when stuck.

#include <random>
#include <vector>

#include <glm/vec2.hpp>

#include "tools/autopilot/RoadPath.h"
#include "tools/autopilot/Skill.h"

namespace engine {
class Scene;
}
namespace game {
class Vehicle;
}

namespace autopilot {

class AutoDriver {
public:
    AutoDriver(const RoadPath& road, float roadWidth, const Skill& skill, unsigned seed);

    // Reads the scene's obstacles (children of "Obstacles") once, at the start of a run.
    void Survey(engine::Scene& scene);
    // Sets the inputs for the next frame of `dt` seconds.
    void Drive(game::Vehicle& car, engine::Scene& scene, float dt);
    float Along() const { return _s; }
    static void ReleaseInputs();

private:
    struct Obstacle {
        glm::vec2 at;
        float s = 0.0f, lateral = 0.0f, radius = 1.5f;
        float length = 1.5f;   // m it reaches along the road either side of s
        float seenFor = 0.0f;  // s it has been within sight
    };
    float TargetLateral(game::Vehicle& car, engine::Scene& scene, float dt);
    float SpeedLimit() const;

    const RoadPath& _road;
    float _roadWidth;
    Skill _skill;
    std::mt19937 _rng;
    std::vector<Obstacle> _obstacles;
    float _s = 0.0f;
    float _noise = 0.0f;
    float _lateral = 0.0f;     // m right of the centre line it steers for
    float _stuckFor = 0.0f;
    float _progressMark = 0.0f;  // s when progress was last seen
    float _reverseFor = 0.0f;
    float _reverseSteer = 0.0f;
};

}  // namespace autopilot
