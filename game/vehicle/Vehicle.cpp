/*
 * Runs the car on two clocks. The physics step turns the shared static inputs into steering,
 * throttle and speed, then into wheel torques, body forces and burnt fuel; the frame step
 * regenerates boost and drives the effects, engine sound, gear choice and skill timer. Both meet
 * in the public run-time fields: the frame step picks currentGear, which the next drive torque
 * uses, and the handbrake that HandleMotor sets when health or fuel is gone makes EngineSound end
 * the run. Create must come first, because it adds the audio sources that later steps use without
 * a null check.
 */
#include "game/vehicle/Vehicle.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/core/App.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/ParticleEffect.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/scene/Reflect.h"
#include "game/progress/GameController.h"
#include "game/progress/PartUpgrade.h"
#include "game/vehicle/Gun.h"

namespace game {

namespace {

// The clamped t keeps the result between a and b, so repeated blending approaches the target
// without overshooting it.
float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
// The sign as the drivetrain uses it: 0 counts as positive.
float SignOf(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

}  // namespace

void Vehicle::Reflect(engine::FieldVisitor& f) {
    f.Field("vehicleType", vehicleType);
    f.Field("vehicleEnum", vehicleEnum);
    f.Field("centerOfMass", centerOfMass);
    f.Field("gameOverMenu", gameOverMenu);
    f.Field("lightsObject", lightsObject);
    f.Field("decorationLights", decorationLights);
    f.Field("motorTorque", motorTorque, {.unit = "N m per driven wheel", .min = 0});
    f.Field("brakeForce", brakeForce, {.unit = "N m per wheel", .min = 0});
    // The limits above zero on maxHealth, maxFuel and maxBoost matter because the percentage views
    // divide by them.
    f.Field("maxHealth", maxHealth, {.min = 0.001});
    f.Field("maxFuel", maxFuel, {.min = 0.001});
    f.Field("durability", durability, {.min = 0});
    f.Field("maxBoost", maxBoost, {.unit = "s", .min = 0.001});
    f.Field("boostForce", boostForce, {.unit = "N", .min = 0});
    f.Field("boostRegen", boostRegen, {.unit = "boost s per s", .min = 0});
    f.Field("idlingFuelConsumption", idlingFuelConsumption, {.unit = "per s", .min = 0});
    f.Field("gasFuelConsumption", gasFuelConsumption, {.unit = "per s", .min = 0});
    f.Field("wheelStiffness", wheelStiffness, {.min = 0});
    f.Field("skillCooldown", skillCooldown, {.unit = "s"});
    f.Field("skillPower", skillPower);
    f.Field("ammo", ammo, {.min = 0});
    f.Field("gearRatio", gearRatio);
    f.Field("turnWheel", turnWheel);
    f.Field("gasParticles", gasParticles);
    f.Field("boostParticles", boostParticles);
    f.Field("boostClip", boostClip);
    f.Field("rolling", rolling);
    f.Field("stopping", stopping);
    f.Field("damageSound", damageSound);
    f.Field("handbrake", handbrake);
    // An index into the five ratios, 0 being first gear. Code that reads a ratio through it clamps
    // it again.
    f.Field("currentGear", currentGear, {.min = 0, .max = 4});
    // Run-time values, declared so scripted runs and tools can read them.
    f.Field("boost", boost);
    f.Field("health", health);
    f.Field("fuel", fuel);
    f.Field("steering", steering);
    f.Field("throttle", throttle);
    f.Field("speed", speed);
    f.Field("lastSpeed", lastSpeed);
    f.Field("engineRpm", engineRpm);
    f.Field("isGrounded", isGrounded);
}

void Vehicle::ResetInputs() {
    HorizontalInput = 0.0f;
    Gas = Brake = BoostParam = false;
    RotationInput = 0.0f;
}

void Vehicle::OnEnable() { GetScene().Track(*this); }
void Vehicle::OnDisable() { GetScene().Untrack(*this); }
void Vehicle::OnDestroyed() { GetScene().Untrack(*this); }

void Vehicle::Create() {
    engine::App& app = GetApp();
    // The inputs outlive scenes, and a control held as the last one ended (a finger on the
    // gas while restart was tapped) never sees its release here.
    ResetInputs();
    _steeringType = GameController::GetCurrentSteeringType();
    _startPosition = GetTransform().Position();
    engine::SceneObject& self = Object();
    _boostSource = &self.AddComponent<engine::AudioSource>();
    _engineSource = &self.AddComponent<engine::AudioSource>();
    _damageSource = &self.AddComponent<engine::AudioSource>();
    _rb = self.GetComponent<engine::RigidBody>();

    // Brake lights are recognised by scene data alone: a point light on this object or its
    // children whose object name contains "Brake", with that capital letter.
    _brakeLights.clear();
    std::vector<engine::Light*> lights;
    self.GetComponentsInChildren(lights);
    if (app.input) app.input->SetAttitudeEnabled(_steeringType == SteeringTypes::Tilt);
    for (engine::Light* l : lights)
        if (l->Type() == engine::LightType::Point && l->Object().Name().find("Brake") != std::string::npos)
            _brakeLights.push_back(l);

    if (boostClip) _boostSource->SetClip(boostClip);
    if (_rb && centerOfMass) _rb->SetCenterOfMass(centerOfMass->GetTransform().LocalPosition());

    _wheels.clear();
    self.GetComponentsInChildren(_wheels);
    // A car may override only some gears: an entry of zero or less keeps the class's ratio, and
    // entries past the fifth are ignored. With {4, 0, 2} the set becomes 4, 3.25, 2, 1.25, 0.5.
    for (size_t i = 0; i < gearRatio.size() && i < 5; ++i)
        if (gearRatio[i] > 0.0f) _gearRatio[i] = gearRatio[i];

    const QualityTypes quality = GameController::GetCurrentQuality();
    if (lightsObject) lightsObject->SetActive(quality > QualityTypes::VeryLow);
    if (decorationLights)
        decorationLights->SetActive(quality == QualityTypes::High || quality == QualityTypes::UltraHd);

    // Last, because it needs the body and the wheels found above to apply mass and friction.
    PrepareCar();
}

// Recomputes every statistic as base plus or minus bonus, then refills health, fuel and boost, so
// a call in the middle of a run also restores the car.
void Vehicle::PrepareCar() {
    // The scene's values are the base; bonuses go on top of them, so preparing again (after an
    // upgrade, say) counts each bonus once.
    if (!_base) {
        // The values are matched by position, so their order must follow the members of BaseStats;
        // two swapped floats would still compile. Once this is captured, a direct change to one of
        // these fields lasts only until the next call.
        _base = BaseStats{idlingFuelConsumption, gasFuelConsumption, _rb ? _rb->Mass() : 0.0f, motorTorque,
                          maxHealth, maxBoost, boostForce, boostRegen, maxFuel, brakeForce, durability,
                          skillPower, skillCooldown, ammo};
    }
    const BaseStats& b = *_base;
    const PartUpgrade p = PartUpgrade::GetPartUpgrade();
    // Consumption, mass and skill cooldown are better when lower, so their bonuses are subtracted;
    // the others are added.
    idlingFuelConsumption = b.idlingFuelConsumption - p.FuelConsumptionIdle();
    gasFuelConsumption = b.gasFuelConsumption - p.FuelConsumptionGas();
    if (_rb && b.mass > 0.0f) _rb->SetMass(b.mass - p.Mass());
    motorTorque = b.motorTorque + p.Engine();
    maxHealth = b.maxHealth + p.Health();
    maxBoost = b.maxBoost + p.BoostFuel();
    boostForce = b.boostForce + p.BoostPower();
    boostRegen = b.boostRegen + p.BoostRegen();
    maxFuel = b.maxFuel + p.Fuel();
    brakeForce = b.brakeForce + p.Brake();
    durability = b.durability + p.Durability();
    skillPower = b.skillPower + p.AbilityPower();
    skillCooldown = b.skillCooldown - p.AbilityTime();
    ammo = b.ammo + p.Ammo();
    if (Gun* gun = Object().GetComponentInChildren<Gun>()) gun->SetAmmo(ammo);
    // wheelStiffness itself is never overwritten, so it needs no copy in the base values.
    const float stiffness = wheelStiffness + p.WheelStiffness();
    for (engine::WheelCollider* w : _wheels) {
        engine::FrictionCurve forward = w->ForwardFriction();
        engine::FrictionCurve sideways = w->SidewaysFriction();
        forward.stiffness = stiffness;
        sideways.stiffness = stiffness;
        w->SetSidewaysFriction(sideways);
        w->SetForwardFriction(forward);
        w->SetMotorTorque(0.0001f);
    }
    health = maxHealth;
    fuel = maxFuel;
    boost = maxBoost;
}

// ---------------------------------------------------------------- physics step

void Vehicle::FixedStep() {
    // The order matters: the input feeds steering and throttle, HandleWheels clears the old brake
    // torque before HandleMotor may set a new one, and the speed read at the start serves the
    // motor and the downforce.
    GetHorizontalInput();
    GetHandleValues();
    HandleWheels();
    HandleMotor();
    HandleRotate();
    Boost();
    DownForce();
}

void Vehicle::GetHorizontalInput() {
    switch (_steeringType) {
        case SteeringTypes::Tilt: {
            // Without a sensor the Tilt layout shows the wheel, and it, the keys and the
            // stick steer as in the Wheel layout.
            const engine::Input* input = GetApp().input;
            _realHorizontalInput = input && input->HasAttitudeSensor() ? input->Attitude().z : HorizontalInput;
            break;
        }
        case SteeringTypes::Button:
            // Buttons ramp the steering by 0.075 per physics step, so full lock takes 14 steps
            // from the centre. Letting go drops the input to 0 at once, and only the blend in
            // HandleWheels softens the return.
            if (HorizontalInput > 0.0f) _realHorizontalInput = std::min(_realHorizontalInput + 0.075f, 1.0f);
            else if (HorizontalInput < 0.0f) _realHorizontalInput = std::max(_realHorizontalInput - 0.075f, -1.0f);
            else _realHorizontalInput = 0.0f;
            break;
        default:
            _realHorizontalInput = HorizontalInput;
            break;
    }
}

void Vehicle::GetHandleValues() {
    const glm::vec3 velocity = _rb ? _rb->Velocity() : glm::vec3(0.0f);
    // Only the part of the velocity along the car's nose counts, so sliding sideways reads as 0.
    // The factor 3.6 turns m/s into km/h.
    speed = glm::dot(velocity, GetTransform().Forward()) * 3.6f;
    steering = _realHorizontalInput * steerAngle;
    // Gas and brake together cancel to 0.
    throttle = (Gas ? 1.0f : 0.0f) - (Brake ? 1.0f : 0.0f);
}

void Vehicle::HandleWheels() {
    // Each step covers a quarter of the remaining angle: from 0 towards 30 degrees the wheel goes
    // to 7.5, then about 13.1.
    for (const auto& ref : turnWheel)
        if (engine::WheelCollider* w = ref.Get()) w->SetSteerAngle(Lerp(w->SteerAngle(), steering, steerSpeed));
    for (engine::WheelCollider* w : _wheels) w->SetBrakeTorque(0.0f);
}

// Picks one of four outcomes in order: handbrake, braking against the motion, giving up for lack
// of health or fuel, or driving. Fuel is burnt only in the last, so braking costs none.
void Vehicle::HandleMotor() {
    if (handbrake) {
        for (engine::WheelCollider* w : _wheels) {
            w->SetMotorTorque(0.0001f);
            w->SetBrakeTorque(brakeForce);
        }
        return;
    }
    // Throttle against the direction of travel brakes until the car is below 4 km/h, after which
    // the same input drives it the other way. Rolling backwards with no throttle also lands here,
    // as 0 counts as positive, but the brake torque is then 0.
    if (std::fabs(speed) >= 4.0f && SignOf(speed) != SignOf(throttle)) {
        for (engine::WheelCollider* w : _wheels) {
            w->SetMotorTorque(0.0001f);
            w->SetBrakeTorque(std::fabs(throttle) * brakeForce);
        }
        return;
    }
    if (health <= 0.0f || fuel <= 0.0f) {
        // Only sets the flag; the brakes take hold in the next physics step.
        handbrake = true;
        return;
    }
    const float r = _gearRatio[std::clamp(currentGear, 0, 4)];
    // Ratios above 2 are halved for the torque only, while the engine speed uses them in full.
    // First gear at full throttle gives 2.125 * 675 * 0.25, about 359 N m per wheel with the
    // default values.
    const float factor = r > 2.0f ? r * 0.5f : r;
    for (engine::WheelCollider* w : _wheels) w->SetMotorTorque(factor * throttle * motorTorque * 0.25f);
    FuelConsumption();
}

void Vehicle::HandleRotate() {
    // Pitching works only in the air. A single wheel off the ground is enough, since IsGrounded
    // wants all of them down.
    if (IsGrounded() || !_rb) return;
    const float degrees = RotationInput * rotationSpeed * GetApp().time.fixedDeltaTime;
    if (degrees == 0.0f) return;
    engine::Transform& t = GetTransform();
    // Multiplying on the right turns the car about its own x axis, not the world's.
    const glm::quat turned = glm::normalize(t.Rotation() * glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0)));
    _rb->Teleport(t.Position(), turned);
}

void Vehicle::Boost() {
    const float sfx = GameController::GetSfxVolume();
    // Boost needs neither throttle nor ground contact. Emptied with the button held, it stays at
    // 0, because BoostRegenerator refills only after release.
    if (health > 0.0f && fuel > 0.0f && BoostParam && boost > 0.0f) {
        if (_rb) _rb->AddForce(GetTransform().Forward() * boostForce, engine::ForceMode::Force);
        _boostSource->SetVolume(sfx);
        boost = std::max(boost - GetApp().time.fixedDeltaTime, 0.0f);
        for (const auto& p : boostParticles)
            if (p) p->Play();
        if (!_boostSource->IsPlaying()) _boostSource->Play();
        return;
    }
    if (!boostParticles.empty() && boostParticles.front() && boostParticles.front()->IsPlaying())
        for (const auto& p : boostParticles)
            if (p) p->Stop();
    if (_boostSource->IsPlaying()) _boostSource->Stop();
}

void Vehicle::DownForce() {
    // Grows linearly with speed, taken in km/h: 100 km/h gives 700 N.
    if (_rb) _rb->AddForce(-GetTransform().Up() * speed * downforce, engine::ForceMode::Force);
}

bool Vehicle::IsGrounded() {
    const auto frame = static_cast<long long>(GetApp().time.frameCount);
    // The wheels are asked once per rendered frame, so several physics steps within one frame
    // share the answer.
    if (lastGroundCheck == frame) return isGrounded;
    lastGroundCheck = frame;
    isGrounded = true;
    for (engine::WheelCollider* w : _wheels)
        if (!w->Object().ActiveSelf() || !w->IsGrounded()) isGrounded = false;
    return isGrounded;
}

void Vehicle::UseSkill() {
    // _lastSkillTime holds the moment the skill is ready again, not when it was last used: used at
    // 10 s with a 3.75 s cooldown, it is 13.75. Both timers start at 0, so the skill is ready at
    // once.
    if (_timer < _lastSkillTime || health <= 0.0f || fuel <= 0.0f) return;
    switch (vehicleType) {
        case game::VehicleType::OldSedanVip:
            health = std::min(maxHealth, health + skillPower * 0.5f);
            fuel = std::min(maxFuel, fuel + skillPower / 3.0f);
            break;
        case game::VehicleType::KnightRider:
            if (IsGrounded() && _rb) _rb->SetVelocity(_rb->Velocity() + GetTransform().Up() * skillPower);
            break;
        case game::VehicleType::Normal:
            break;
    }
    // The cooldown starts whichever case ran, even if it changed nothing.
    _lastSkillTime = _timer + skillCooldown;
}

// ---------------------------------------------------------------- resources and damage

void Vehicle::FuelConsumption() {
    // Reversing counts as throttle too. A default tank of 100 lasts 80 s at 1.25 per second, or
    // 200 s idling at 0.5.
    const float rate = std::fabs(throttle) >= 0.1f ? gasFuelConsumption : idlingFuelConsumption;
    fuel -= rate * GetApp().time.fixedDeltaTime;
}

void Vehicle::AddFuel(float f) {
    // Releases the handbrake that an empty tank put on, so the car can drive again. If health is
    // still 0, HandleMotor sets it anew.
    handbrake = false;
    fuel = std::min(maxFuel, fuel + f);
}

void Vehicle::AddHeal(float heal) { health = std::min(maxHealth, health + heal); }

void Vehicle::Hit(float damage, DamageType type) {
    if (damage < 0.0f) return;
    if (type == DamageType::Wall) {
        const float sfx = GameController::GetSfxVolume();
        _damageSource->SetVolume(sfx);
        if (damageSound) _damageSource->PlayOneShot(damageSound, sfx);
    }
    // Durability is taken off each hit separately: with 150, a hit of 200 costs 50 and one of 100
    // costs nothing, though a wall hit is still heard.
    health -= std::max(damage - durability, 0.0f);
    if (health < 0.0f) health = 0.0f;
}

void Vehicle::OnCollisionBegin(const engine::Collision& c) {
    if (c.Other().CompareTag("Enemy")) return;
    // Must be kept before the bounce, as OnCollisionEnd measures the crash by the change from this
    // value.
    lastSpeed = speed;
    if (_rb) _rb->SetVelocity(GetTransform().Forward() * -3.5f);
}

void Vehicle::OnCollisionEnd(const engine::Collision& c) {
    if (c.Other().CompareTag("Enemy")) return;
    // Damage is the speed change in km/h. A crash at 150 that leaves the car at -12.6, the 3.5 m/s
    // bounce, gives 162.6, of which a durability of 150 lets 12.6 through.
    Hit(std::fabs(speed - lastSpeed), DamageType::Wall);
}

void Vehicle::DoubleComponent() {
    GameController::SaveBatch batch;   // the reward is saved whole or not at all
    // The picked counts are left as they are, so a second call would add them again; the caller
    // has to keep track through CanUseDoubleComponent.
    for (const auto& [kind, count] : _pickedValues) GameController::Add(kind, count);
}

// ---------------------------------------------------------------- frame step

void Vehicle::Frame() {
    GasParticles();
    BoostRegenerator();
    EngineSound();
    _timer += GetApp().time.deltaTime;
    BrakeLightsStep();
}

void Vehicle::GasParticles() {
    for (const auto& ref : gasParticles) {
        engine::ParticleEffect* p = ref.Get();
        if (!p) continue;
        p->Play();
        // The handbrake cuts the exhaust at once. Otherwise the rate moves a tenth of the way each
        // frame towards 100 with the gas pressed, or 30 when idling or reversing.
        if (handbrake) p->SetEmissionRate(0.0f);
        else p->SetEmissionRate(Lerp(p->EmissionRate(), std::clamp(throttle * 150.0f, 30.0f, 100.0f), 0.1f));
    }
}

void Vehicle::BoostRegenerator() {
    if (!BoostParam) boost = std::min(maxBoost, boost + GetApp().time.deltaTime * boostRegen);
}

void Vehicle::EngineSound() {
    _engineSource->SetVolume(GameController::GetSfxVolume());
    // Swapping the clip makes this run once per stop, so the menu opens a single time. It reacts
    // to the handbrake however it was set, not just to a dead car.
    if (handbrake && _engineSource->Clip() == rolling) {
        _engineSource->SetClip(stopping);
        _engineSource->Play();
        if (gameOverMenu) gameOverMenu->SetActive(true);
    }
    // After a release, the stopping sound plays out before the rolling one returns.
    if (!handbrake && !_engineSource->IsPlaying()) {
        _engineSource->SetClip(rolling);
        _engineSource->Play();
    }
    // Gears shift only while the rolling clip is set. The pitch goes from 1 at standstill to 2 at
    // 6000 rpm and above.
    if (_engineSource->Clip() == rolling) {
        EngineSpeed();
        ShiftGears();
        _engineSource->SetPitch(std::min(std::fabs(engineRpm / _maxEngineRpm) + 1.0f, 2.0f));
    }
}

void Vehicle::EngineSpeed() {
    if (_wheels.size() < 2) return;
    // The first two wheels found stand for the drivetrain: both at 100 rpm in first gear give 100
    // * 4.25 * 10 = 4250.
    engineRpm = (_wheels[0]->Rpm() + _wheels[1]->Rpm()) * 0.5f * _gearRatio[std::clamp(currentGear, 0, 4)] * 10.0f;
}

void Vehicle::ShiftGears() {
    if (_wheels.empty()) return;
    const float rpm0 = _wheels[0]->Rpm();
    if (engineRpm >= _maxEngineRpm) {
        // Takes the lowest gear that brings the engine under its maximum. At 200 wheel rpm the
        // gears give 8500, 6500 and 4500, so index 2 is chosen.
        for (int i = 0; i < 5; ++i)
            if (rpm0 * _gearRatio[i] * 10.0f < _maxEngineRpm) {
                currentGear = i;
                break;
            }
    }
    if (engineRpm <= _minEngineRpm) {
        // Takes the highest gear that keeps the engine above its minimum. At 50 wheel rpm, indexes
        // 4 to 1 give 250, 625, 1125 and 1625, so index 1 is chosen. If none qualifies, as at
        // standstill, the gear stays.
        for (int i = 4; i >= 0; --i)
            if (rpm0 * _gearRatio[i] * 10.0f > _minEngineRpm) {
                currentGear = i;
                break;
            }
    }
}

void Vehicle::BrakeLightsStep() {
    // The lights never go fully out: 2 is their resting glow. They follow the brake input, not the
    // handbrake.
    for (engine::Light* l : _brakeLights) l->SetIntensity(Brake ? 5.0f : 2.0f);
}

}  // namespace game
