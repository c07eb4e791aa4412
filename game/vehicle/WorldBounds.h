#pragma once
// Keeps a car in the world. A car that gets out of the playfield (past the square of a
// terrain with a rim), sinks under its ground, or falls far below where it started is stopped
// as if it had run dry: handbrake on and the game-over panel. When the rewarded refuel lets
// it go again it is put back on the road at the point nearest where it got out, facing along
// the road (or at its start when the scene has no road).

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {
class RigidBody;
class Terrain;
}  // namespace engine

namespace game {

class Vehicle;

class WorldBounds final : public engine::Behaviour {
public:
    static constexpr std::string_view StaticTypeName = "WorldBounds";
    std::string_view TypeName() const override { return StaticTypeName; }
    void Reflect(engine::FieldVisitor& f) override;
    void Create() override;
    void FixedStep() override;

    float belowGround = 3.0f;   // m under the terrain's surface that counts as out [> 0]
    float belowStart = 60.0f;   // m below the start that counts as out [> 0]

    bool IsOut() const { return _out; }
    // Whether a car at this world point is out of the world.
    bool Outside(const glm::vec3& p) const;

private:
    void PutBack();

    Vehicle* _car = nullptr;
    engine::RigidBody* _body = nullptr;
    std::vector<engine::Terrain*> _terrains;  // the scene's ground; those with a rim bound it
    glm::vec3 _start{0.0f};
    glm::quat _startRotation{1, 0, 0, 0};
    glm::vec3 _outAt{0.0f};
    float _lift = 1.0f;  // m of the car's origin over the ground at its start
    bool _out = false;
};

}  // namespace game
