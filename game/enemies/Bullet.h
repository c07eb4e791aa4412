#pragma once
// A robot's projectile: speeds up along its heading every physics step (turning towards the
// car first when it homes), spins about its axis, and on meeting the car hurts it, leaves an
// explosion and goes. It passes through everything else, and expires after lifeTime.

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/scene/TemplateRef.h"

namespace engine {
class RigidBody;
}

namespace game {

class Vehicle;

class Bullet final : public engine::Behaviour {
public:
    static constexpr std::string_view StaticTypeName = "Bullet";
    std::string_view TypeName() const override { return StaticTypeName; }
    void Reflect(engine::FieldVisitor& f) override;
    void Create() override;
    void FixedStep() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // Set by the robot that fires it.
    float Damage() const { return _damage; }
    void SetDamage(float damage) { _damage = damage; }
    bool Follow() const { return _follow; }
    void SetFollow(bool follow) { _follow = follow; }
    Vehicle* GetVehicle() const { return _vehicle.Get(); }
    void SetVehicle(Vehicle* v);
    float Timer() const { return _timer; }

    // Scene data.
    float speed = 17.5f;                  // m/s² along its heading; also sets the spin [>= 0]
    float lifeTime = 12.5f;               // s of physics time before it expires [>= 0]
    engine::TemplateRef explosionParticle; // optional: spawned where it hits the car
    engine::AudioClipPtr boomSound;       // played by that explosion

private:
    engine::RigidBody* _body = nullptr;
    float _timer = 0.0f;  // s, advanced by the fixed step
    float _damage = 0.0f;
    engine::Ref<Vehicle> _vehicle;
    bool _follow = false;
};

}  // namespace game
