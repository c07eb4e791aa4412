#pragma once
// The player's car in a level: its statistics (base values from the scene plus the bonuses of
// its saved upgrade levels), its driving physics step, its fuel, boost, damage, sounds, lights
// and effects, and the views the HUD, the enemies, the pickups and the rewarded actions read.

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/common/Enums.h"

namespace engine {
class AudioSource;
class Light;
class ParticleEffect;
class RigidBody;
class WheelCollider;
}  // namespace engine

namespace game {

class Vehicle final : public engine::Behaviour {
public:
    static constexpr std::string_view StaticTypeName = "Vehicle";
    std::string_view TypeName() const override { return StaticTypeName; }
    void Reflect(engine::FieldVisitor& f) override;

    // Written by the controls at any time, read by the car's physics step; they outlive scenes.
    static inline float HorizontalInput = 0.0f;  // -1 (left) .. 1 (right)
    static inline bool Gas = false;
    static inline bool Brake = false;
    static inline bool BoostParam = false;
    static inline float RotationInput = 0.0f;    // air pitch: -1, 0 or 1
    // Neutral: nothing pressed. Every car starts its run so.
    static void ResetInputs();

    void Create() override;
    void FixedStep() override;
    void Frame() override;
    void OnCollisionBegin(const engine::Collision& c) override;
    void OnCollisionEnd(const engine::Collision& c) override;
    // Tracked by the scene while active and enabled: every enemy looks for the car as it is
    // created, and a level has hundreds of them.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroyed() override;

    void PrepareCar();
    void UseSkill();
    void ToggleHandbrake(bool h) { handbrake = h; }
    void Hit(float damage, DamageType type);
    void AddFuel(float f);
    void AddHeal(float heal);
    void DoubleComponent();

    // Views.
    bool CanUseGoTo10() const { return _canUseGoTo10; }
    void SetCanUseGoTo10(bool v) { _canUseGoTo10 = v; }
    bool CanUseDoubleComponent() const { return _canUseDoubleComponent; }
    void SetCanUseDoubleComponent(bool v) { _canUseDoubleComponent = v; }
    const glm::vec3& StartPosition() const { return _startPosition; }
    bool IsDead() const { return health <= 0.0f; }
    bool FuelEmpty() const { return fuel <= 0.0f; }
    bool CanMove() const { return health > 0.0f && fuel > 0.0f; }
    bool Handbrake() const { return handbrake; }
    void SetHandbrake(bool h) { handbrake = h; }
    float Speed() const { return speed; }
    bool CanUseSkill() const { return _timer >= _lastSkillTime && health > 0.0f && fuel > 0.0f; }
    float SkillTimer() const { return _lastSkillTime - _timer; }
    float HealthPercentage() const { return health / maxHealth; }
    float BoostPercentage() const { return boost / maxBoost; }
    float FuelPercentage() const { return fuel / maxFuel; }
    float MaxFuel() const { return maxFuel; }
    float MaxHeal() const { return maxHealth; }
    game::VehicleType GetVehicleType() const { return vehicleType; }
    Vehicles VehicleEnum() const { return vehicleEnum; }
    engine::SceneObject* CenterOfMass() const { return centerOfMass.Get(); }
    std::map<ComponentType, int>& PickedValues() { return _pickedValues; }
    bool IsGrounded();
    float Timer() const { return _timer; }
    float RealHorizontalInput() const { return _realHorizontalInput; }
    const std::vector<engine::Light*>& BrakeLights() const { return _brakeLights; }
    const std::vector<engine::WheelCollider*>& Wheels() const { return _wheels; }
    engine::RigidBody* Body() const { return _rb; }
    engine::AudioSource* EngineSource() const { return _engineSource; }
    engine::AudioSource* DamageSource() const { return _damageSource; }
    engine::AudioSource* BoostSource() const { return _boostSource; }
    SteeringTypes SteeringType() const { return _steeringType; }
    float GearRatio(int gear) const { return _gearRatio[std::clamp(gear, 0, 4)]; }

    // Scene data.
    game::VehicleType vehicleType = game::VehicleType::Normal;
    Vehicles vehicleEnum = Vehicles::Hatchback;
    engine::ObjectRef centerOfMass;
    engine::ObjectRef gameOverMenu;
    engine::ObjectRef lightsObject;
    engine::ObjectRef decorationLights;
    float motorTorque = 675.0f;           // N m per driven wheel before gearing
    float brakeForce = 1500.0f;           // N m per wheel
    float maxHealth = 1000.0f;
    float maxFuel = 100.0f;
    float durability = 150.0f;            // damage absorbed from every hit
    float maxBoost = 10.0f;               // s of boost
    float boostForce = 5000.0f;           // N
    float boostRegen = 0.2f;              // boost s regained per s
    float idlingFuelConsumption = 0.5f;   // fuel per s without throttle
    float gasFuelConsumption = 1.25f;     // fuel per s with throttle
    float wheelStiffness = 1.8f;          // friction stiffness of every wheel
    float skillCooldown = 3.75f;          // s between skill uses
    float skillPower = 1.45f;             // jump speed (m/s), or heal amount
    int ammo = 0;
    // The five gear ratios, first gear first; a car's own set replaces the class's at creation.
    std::vector<float> gearRatio;
    std::vector<engine::Ref<engine::WheelCollider>> turnWheel;
    std::vector<engine::Ref<engine::ParticleEffect>> gasParticles;
    std::vector<engine::Ref<engine::ParticleEffect>> boostParticles;
    engine::AudioClipPtr boostClip;
    engine::AudioClipPtr rolling;
    engine::AudioClipPtr stopping;
    engine::AudioClipPtr damageSound;

    // Run-time state (public as the game's other parts read it).
    float boost = 0.0f;
    float health = 0.0f;
    float fuel = 0.0f;
    float steering = 0.0f;   // degrees
    float throttle = 0.0f;   // -1, 0 or 1
    float speed = 0.0f;      // km/h, negative reversing
    float lastSpeed = 0.0f;  // km/h at the last crash
    bool isGrounded = false;
    long long lastGroundCheck = -1;
    bool handbrake = false;
    float engineRpm = 0.0f;
    int currentGear = 0;

    // Fixed by the class.
    float downforce = 7.0f;
    float steerSpeed = 0.25f;     // steering blend per physics step
    float rotationSpeed = 65.0f;  // degrees per second of air pitch
    float steerAngle = 30.0f;     // degrees at full lock

    void EngineSpeed();
    void ShiftGears();

private:
    // What the scene set, before any upgrade's bonus.
    struct BaseStats {
        float idlingFuelConsumption, gasFuelConsumption, mass, motorTorque, maxHealth, maxBoost, boostForce,
            boostRegen, maxFuel, brakeForce, durability, skillPower, skillCooldown;
        int ammo;
    };
    std::optional<BaseStats> _base;
    void GetHorizontalInput();
    void GetHandleValues();
    void HandleWheels();
    void HandleMotor();
    void HandleRotate();
    void Boost();
    void DownForce();
    void FuelConsumption();
    void GasParticles();
    void BoostRegenerator();
    void EngineSound();
    void BrakeLightsStep();

    engine::RigidBody* _rb = nullptr;
    std::vector<engine::WheelCollider*> _wheels;
    std::vector<engine::Light*> _brakeLights;
    float _timer = 0.0f;
    float _realHorizontalInput = 0.0f;
    float _lastSkillTime = 0.0f;
    std::map<ComponentType, int> _pickedValues;
    engine::AudioSource* _boostSource = nullptr;
    engine::AudioSource* _engineSource = nullptr;
    engine::AudioSource* _damageSource = nullptr;
    float _maxEngineRpm = 6000.0f;
    float _minEngineRpm = 1500.0f;
    float _gearRatio[5] = {4.25f, 3.25f, 2.25f, 1.25f, 0.5f};
    bool _canUseGoTo10 = true;
    bool _canUseDoubleComponent = true;
    SteeringTypes _steeringType = SteeringTypes::Wheel;
    glm::vec3 _startPosition{0.0f};
};

}  // namespace game
