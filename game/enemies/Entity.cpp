#include "game/enemies/Entity.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/App.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Reflect.h"
#include "game/progress/GameController.h"
#include "game/vehicle/Vehicle.h"

namespace game {

namespace {

// m/s of agent speed from which the creature counts as running.
constexpr float RunThreshold = 0.35f;
// s after each multiple of attackSpeed during which an attack may land.
constexpr float AttackWindow = 0.35f;

}  // namespace

void Entity::Reflect(engine::FieldVisitor& f) {
    f.Field("maxHealth", maxHealth, {.min = 0.001});
    f.Field("removeTime", removeTime, {.unit = "s", .min = 0});
    f.Field("radius", radius, {.unit = "m", .min = 0.001});
    f.Field("attackSpeed", attackSpeed, {.unit = "s", .min = 0.001});
    f.Field("damagePower", damagePower, {.min = 0});
    f.Field("stopRange", stopRange, {.unit = "m", .min = 0});
    f.Field("damageRange", damageRange, {.unit = "m", .min = 0});
    f.Field("idlingAndRunning", idlingAndRunning);
    f.Field("attacking", attacking);
    f.Field("death", death);
}

void Entity::SetPlayer(Vehicle* v) { _player.Reset(v); }

void Entity::Create() {
    _health = maxHealth;
    // Looked up once, so a car that becomes active later has to be given through SetPlayer.
    _player.Reset(FindTarget());
    engine::SceneObject& self = Object();
    _animator = self.GetComponent<engine::Animator>();
    _body = self.GetComponent<engine::RigidBody>();
    _agent = self.GetComponent<engine::NavAgent>();
    _capsuleCollider = self.GetComponent<engine::CapsuleCollider>();
    _audioSource = self.GetComponent<engine::AudioSource>();
    // A missing component is only logged; the methods here test each pointer and leave out that
    // part.
    if (!(_animator && _body && _agent && _capsuleCollider && _audioSource) && GetApp().log)
        *GetApp().log << self.Path() << ": " << TypeName()
                      << ": needs an Animator, a RigidBody, a NavAgent, a CapsuleCollider and an AudioSource"
                         " on its own object\n";
    // The chase radius doubles as the distance limit of the creature's sound.
    if (_audioSource) _audioSource->SetMaxDistance(radius);
    if (_agent) _agent->SetStoppingDistance(stopRange);
}

Vehicle* Entity::FindTarget() const {
    // The first active car in scene order, as a walk of the scene would find it, from the
    // few the scene tracks: a walk per enemy was most of a level's first frame.
    const engine::Scene& scene = GetScene();
    Vehicle* first = nullptr;
    for (Vehicle* v : scene.Tracked<Vehicle>())
        if (v->IsActiveAndEnabled() && (!first || scene.Precedes(*v, *first))) first = v;
    return first;
}

// ---------------------------------------------------------------- physics step

void Entity::FixedStep() {
    SoundController();
    Walk();
    // Called on every step after health reaches zero, because the removal delay is checked there
    // too.
    if (_health <= 0.0f) Death();
    _timer += GetApp().time.fixedDeltaTime;
}

void Entity::SoundController() {
    if (_audioSource) _audioSource->SetVolume(GameController::GetSfxVolume());
}

void Entity::Walk() {
    const float speed = _agent ? glm::length(_agent->Velocity()) : 0.0f;
    // The health test keeps a corpse that is still sliding from playing the run.
    const bool run = speed >= RunThreshold && _health > 0.0f;
    if (_animator) _animator->SetBool(RunAnimatorString, run);
    // Starting the clip on every step would hold it at its beginning, so it waits until the source
    // is silent.
    if (run && _audioSource && idlingAndRunning && !_audioSource->IsPlaying()) {
        _audioSource->SetClip(idlingAndRunning);
        _audioSource->Play();
    }
}

void Entity::Death() {
    if (!_deathAnimation) {
        _deathAnimation = true;
        // With removeTime 5 and death at clock 12, the object goes on the first step that finds
        // the clock past 17.
        _deadTimer = _timer + removeTime;
        // The car and other bodies pass through the corpse from now on.
        if (_capsuleCollider) _capsuleCollider->SetTrigger(true);
        // A trigger no longer stands on the ground: without this the body would sink through
        // the terrain while it lies there. The agent stops so it does not slide on.
        if (_agent) _agent->Stop();
        if (_body) {
            if (auto* physics = GetScene().GetSystem<engine::PhysicsSystem>())
                physics->World().SetUseGravity(_body->Id(), false);
            // With gravity off, nothing would bring a creature killed in mid-leap back down, so
            // its vertical speed is dropped.
            const glm::vec3 v = _body->Velocity();
            _body->SetVelocity({v.x, 0.0f, v.z});
        }
        if (_animator) _animator->SetTrigger(DeathAnimatorString);
        if (_audioSource) {
            const float sfx = GameController::GetSfxVolume();
            _audioSource->SetClip(death);
            // Silences the running or attack sound first; stopping after the one-shot could cut
            // off the death sound.
            _audioSource->Stop();
            if (death) _audioSource->PlayOneShot(death, sfx);
        }
    }
    // _deadTimer is set above before this runs, so >= 0 means "not removed yet" even when
    // removeTime is 0 and the enemy died at clock 0.
    if (_deadTimer >= 0.0f && _timer > _deadTimer) {
        if (IsActiveAndEnabled() && !Object().IsDestroyed()) GetScene().Destroy(Object());
        // A negative value marks the removal as dealt with, so later steps skip this block.
        _deadTimer = -1.0f;
    }
}

void Entity::OnCollisionBegin(const engine::Collision& c) {
    // Touching the car kills outright, whatever health is left.
    if (c.Other().CompareTag("Vehicle")) Kill();
}

// ---------------------------------------------------------------- operations

float Entity::Distance() const {
    const Vehicle* car = _player.Get();
    // An infinite distance fails the range tests, so no attack lands without a car.
    if (!car) return std::numeric_limits<float>::infinity();
    const engine::SceneObject* marker = car->CenterOfMass();
    const glm::vec3 from = marker ? marker->GetTransform().Position() : car->GetTransform().Position();
    return glm::distance(from, GetTransform().Position());
}

bool Entity::PlayerCanMove() const {
    const Vehicle* car = _player.Get();
    return car && car->CanMove();
}

void Entity::FaceTarget() {
    const Vehicle* car = _player.Get();
    if (!car) return;
    engine::Transform& t = GetTransform();
    const glm::vec3 d = car->GetTransform().Position() - t.Position();
    // Height is dropped so that the creature turns about the vertical and stays upright when the
    // car is above or below it.
    const glm::vec3 flat(d.x, 0.0f, d.z);
    // Straight above or below: no heading to turn to.
    if (glm::dot(flat, flat) < 1e-8f) return;
    const glm::quat target = engine::LookRotation(glm::normalize(flat), glm::vec3(0, 1, 0));
    // A frame of 0.02 s covers a tenth of the remaining turn, so turning slows as it lines up.
    // Frames over 0.2 s are held to the full turn and cannot overshoot.
    const float k = std::clamp(GetApp().time.deltaTime * 5.0f, 0.0f, 1.0f);
    t.SetRotation(glm::slerp(t.Rotation(), target, k));
}

void Entity::Hit(float damage) {
    if (_health <= 0.0f) return;
    if (!(damage >= 0.0f)) return;  // negative or NaN damage never heals nor poisons health
    _health = std::max(_health - damage, 0.0f);
}

// No finite health exceeds this damage, and Hit clamps the result to exactly 0. Going through Hit
// also leaves the dead unaffected.
void Entity::Kill() { Hit(std::numeric_limits<float>::max()); }

void Entity::JumpAttack() {
    if (_animator) _animator->SetTrigger(JumpAttackAnimatorString);
}

void Entity::Attack() {
    // Restarts the wait that AttackWindowOpen measures.
    _lastAttackTime = _timer;
    if (_animator) _animator->SetTrigger(AttackAnimatorString);
    if (!_audioSource) return;
    _audioSource->SetClip(attacking);
    if (_audioSource->IsPlaying()) _audioSource->Stop();
    if (attacking) _audioSource->PlayOneShot(attacking, GameController::GetSfxVolume());
}

bool Entity::AttackWindowOpen() const {
    // Both the wait and the clock's phase must fit. With attackSpeed 2 and the last attack at 4.1,
    // clock 6.05 is too early, 6.15 passes with a phase of 0.15, and 6.4 is too late, so the next
    // chance comes at 8. attackSpeed must not be 0, as fmod would give NaN.
    return _timer - _lastAttackTime > attackSpeed && std::fmod(_timer, attackSpeed) <= AttackWindow;
}

bool Entity::Chase(bool radiusInclusive) {
    const float d = _health > 0.0f && PlayerCanMove() ? Distance() : std::numeric_limits<float>::infinity();
    const bool chasing = radiusInclusive ? d <= radius : d < radius;
    // With nothing to chase a body creeping down a slope is let come to rest.
    if (_agent) _agent->SetIdle(!chasing);
    if (!chasing) return false;
    if (_agent) _agent->SetDestination(_player->GetTransform().Position());
    return Distance() <= stopRange;
}

}  // namespace game
