#pragma once
// An object that walks the scene's navigation mesh towards a destination, steering around
// walls and other agents (the crowd of the scene's NavSystem).
//
// Without a rigid body (or with a kinematic one) the agent moves its object's transform along
// the mesh. With a dynamic body it sets the body's horizontal velocity each physics step and
// follows wherever the body really went, so collisions still push it; the body is kept
// upright. With angularSpeed > 0 the object turns to face where it is going.

#include <limits>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {

class NavSystem;
class RigidBody;

class NavAgent final : public Component {
public:
    static constexpr std::string_view StaticTypeName = "NavAgent";
    std::string_view TypeName() const override { return StaticTypeName; }
    ~NavAgent() override;
    void Reflect(FieldVisitor& f) override;

    // Scene data (read every step, so game code may change them at any time).
    float speed = 3.5f;              // m/s, top speed [0, 100]
    float angularSpeed = 120.0f;     // degrees/s turning towards the velocity; 0 never turns it [0, 3600]
    float acceleration = 8.0f;       // m/s², speeding up and braking [0.1, 500]
    float stoppingDistance = 0.0f;   // m: it stops this far (along the path) from the destination [0, 1000]
    float radius = 0.5f;             // m, kept from other agents [0.05, 20]
    float height = 2.0f;             // m [0.1, 50]
    float baseOffset = 0.0f;         // m the object's origin sits above the ground it walks on

    // Heads for the nearest point of the mesh to `target` (the nearest reachable one when the
    // target cannot be reached). False when the agent is not on a mesh or nothing of the mesh
    // is near the target; an agent not yet on a mesh keeps the target for when it gets there.
    bool SetDestination(const glm::vec3& target);
    const glm::vec3& Destination() const { return _destination; }
    bool HasDestination() const { return _hasDestination; }
    // Drops the destination; the agent brakes to a stop.
    void ResetPath();

    // m/s, world: the body's velocity with a rigid body, else the crowd's.
    glm::vec3 Velocity() const;
    float StoppingDistance() const { return stoppingDistance; }
    void SetStoppingDistance(float metres);
    // m along the path to its end (the reachable point nearest the destination); 0 without a
    // destination, the straight distance while the path is still being found.
    float RemainingDistance() const;
    bool IsOnNavMesh() const;
    // Brakes to a stop and stays, keeping the destination, until Resume.
    void Stop() { _stopped = true; }
    void Resume() { _stopped = false; }
    bool IsStopped() const { return _stopped; }
    // The owner wants to go nowhere for now, whatever destination it keeps: a body the crowd
    // holds still that only creeps (down a slope) is then put to rest, as one with no destination is.
    void SetIdle(bool idle) { _idle = idle; }
    bool IsIdle() const { return _idle; }
    // Moves to the mesh point nearest `position` at once (the body too); false if none is near.
    bool Warp(const glm::vec3& position);

protected:
    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;

private:
    friend class NavSystem;
    NavSystem* _system = nullptr;
    RigidBody* _body = nullptr;     // dynamic body driven by velocity; null: the transform is moved
    int _crowdIndex = -1;           // -1: not on the crowd
    glm::vec3 _destination{0.0f};
    bool _hasDestination = false;
    bool _requestPending = false;   // destination kept for when the agent is placed
    bool _pathPending = false;      // asked, the crowd has not found the path yet
    glm::vec3 _requested{0.0f};     // the mesh point last handed to the crowd
    bool _stopped = false;
    bool _idle = false;
    float _creeping = 0.0f;         // s the crowd has held the body still while it crept
    float _remaining = 0.0f;
    glm::vec3 _lastWritten{0.0f};   // where the agent last put its object (notices teleports)
    glm::vec3 _lastFeet{std::numeric_limits<float>::quiet_NaN()};  // body's feet the crowd last followed
    glm::vec3 _lastFollowed{0.0f};  // where following them put the crowd's agent
    bool _sittingOut = false;       // left out of this step's crowd update (at rest, nowhere to go)
};

}  // namespace engine
