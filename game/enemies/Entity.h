#pragma once
// What every hostile creature shares: it finds the car once at creation, measures how far the
// car is, runs and sounds while its agent moves, turns to face the car, takes damage, dies at
// once when the car runs into it, plays its death and removes its body after a delay. The kinds
// (Zombie, Alien, Robot) decide each frame whether to chase and attack.

#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class AudioSource;
class CapsuleCollider;
class NavAgent;
class RigidBody;
}  // namespace engine

namespace game {

class Vehicle;

class Entity : public engine::Behaviour {
public:
    // Animator parameters the kinds drive.
    static constexpr std::string_view DeathAnimatorString = "Death";            // trigger
    static constexpr std::string_view JumpAttackAnimatorString = "JumpAttack";  // trigger
    static constexpr std::string_view AttackAnimatorString = "Attack";          // trigger
    static constexpr std::string_view RunAnimatorString = "Run";                // bool

    void Reflect(engine::FieldVisitor& f) override;
    void Create() override;
    void FixedStep() override;
    void OnCollisionBegin(const engine::Collision& c) override;

    // Turns about the vertical towards the car, smoothly on the frame time.
    virtual void FaceTarget();
    // Takes damage; ignored once dead. Health never drops below 0.
    virtual void Hit(float damage);
    virtual void JumpAttack();
    // Dies at once, whatever the health.
    virtual void Kill();
    // Records and shows an ordinary attack; each kind adds its attack window and its strike.
    virtual void Attack();

    // m from the car's centre-of-mass marker to this enemy; infinite without a car.
    float Distance() const;

    float Health() const { return _health; }
    bool IsDead() const { return _health <= 0.0f; }
    float Timer() const { return _timer; }
    float Radius() const { return radius; }
    float AttackSpeed() const { return attackSpeed; }
    float DamagePower() const { return damagePower; }
    float StopRange() const { return stopRange; }
    float DamageRange() const { return damageRange; }
    float LastAttackTime() const { return _lastAttackTime; }
    engine::RigidBody* Body() const { return _body; }
    engine::Animator* GetAnimator() const { return _animator; }
    engine::NavAgent* Agent() const { return _agent; }
    engine::CapsuleCollider* Capsule() const { return _capsuleCollider; }
    engine::AudioSource* Source() const { return _audioSource; }
    Vehicle* Player() const { return _player.Get(); }
    void SetPlayer(Vehicle* v);

    // Scene data; code never writes these.
    float maxHealth = 100.0f;   // health at creation [> 0]
    float removeTime = 10.0f;   // s of the enemy's clock from death to removal of the body [>= 0]
    float radius = 10.0f;       // m, detection range and the sound's hearing distance [> 0]
    float attackSpeed = 5.0f;   // s, attack period [> 0]
    float damagePower = 45.0f;  // damage of one attack, before the car's durability [>= 0]
    float stopRange = 6.5f;     // m, the agent's stopping distance and where attacks begin [>= 0]
    float damageRange = 6.5f;   // m within which an attack lands [>= 0]
    engine::AudioClipPtr idlingAndRunning;
    engine::AudioClipPtr attacking;
    engine::AudioClipPtr death;

protected:
    // The first half of every kind's Attack: at most once per attackSpeed seconds of the
    // enemy's clock, and only within 0.35 s after each multiple of it.
    bool AttackWindowOpen() const;
    // The car can be chased and attacked: it exists and has health and fuel left.
    bool PlayerCanMove() const;
    // The shared start of every kind's frame: while alive and the car can move and is within
    // the detection range (distance < radius, or <= with radiusInclusive), heads for the car.
    // True when the car is then within stopRange, i.e. the kind should act.
    bool Chase(bool radiusInclusive);

private:
    Vehicle* FindTarget() const;
    void SoundController();
    void Walk();
    void Death();

    engine::Ref<Vehicle> _player;
    engine::RigidBody* _body = nullptr;
    engine::Animator* _animator = nullptr;
    engine::NavAgent* _agent = nullptr;
    engine::CapsuleCollider* _capsuleCollider = nullptr;
    engine::AudioSource* _audioSource = nullptr;
    float _health = 0.0f;
    float _timer = 0.0f;           // s, advanced by the fixed step only
    float _deadTimer = 0.0f;       // clock time of removal; -1 once removed
    float _lastAttackTime = 0.0f;  // clock time of the last ordinary attack
    bool _deathAnimation = false;
};

}  // namespace game
