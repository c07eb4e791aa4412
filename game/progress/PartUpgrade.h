#pragma once
// The fixed per-car statistic ranges, and the bonuses the current car's saved upgrade levels
// give on top of its own base values. A bonus grows linearly from 0 at level 0 to the full
// width of the range at TotalUpgrade; saved levels outside that range read as its nearer end.

#include <optional>

#include "game/common/Enums.h"

namespace game {

class PartUpgrade {
public:
    PartUpgrade() = default;   // every field 0

    // A fresh snapshot of the current car's ranges (Hatchback's for any car outside 2..7).
    static PartUpgrade GetPartUpgrade();
    // The same, with the bonuses of `kind` as they would be one level up (what its next step
    // buys); at the top level they stay as they are.
    static PartUpgrade AfterNextStep(UpgradeType kind);

    // Bonuses, each reading the current car's saved level of its upgrade kind at the call.
    float Engine() const;               // Engine level; wheel torque added to motorTorque
    float BoostPower() const;           // Boost level; force added to boostForce
    float BoostFuel() const;            // Boost level; boost seconds added to maxBoost
    float BoostRegen() const;           // Boost level; boost s/s added to boostRegen
    float Brake() const;                // Brake level; brake torque added to brakeForce
    float WheelStiffness() const;       // Brake level; added to wheelStiffness
    float Durability() const;           // Durability level; added to durability
    float Health() const;               // Durability level; added to maxHealth
    float Fuel() const;                 // Fuel level; added to maxFuel
    float FuelConsumptionIdle() const;  // Fuel level; fuel/s off idlingFuelConsumption
    float FuelConsumptionGas() const;   // Fuel level; fuel/s off gasFuelConsumption
    int Ammo() const;                   // Gun level, integer division; rounds added to ammo
    float Mass() const;                 // Gun level; mass taken off the car body
    float AbilityPower() const;         // Ability level; added to skillPower
    float AbilityTime() const;          // Ability level; seconds subtracted from skillCooldown

    // The car's ranges, read directly by the garage's needs panel. Mass, the two fuel
    // consumptions and AbilityTime fall as the car is upgraded: their maximum is below their
    // minimum. The four ability fields are 0 except for Fustang and KnightRider.
    float MassMaximumValue = 0.0f;
    float MassMinimumValue = 0.0f;
    float EngineMaximumValue = 0.0f;
    float EngineMinimumValue = 0.0f;
    float BrakeMaximumValue = 0.0f;
    float BrakeMinimumValue = 0.0f;
    float HealthMaximumValue = 0.0f;
    float HealthMinimumValue = 0.0f;
    float FuelMaximumValue = 0.0f;
    float FuelMinimumValue = 0.0f;
    float DurabilityMaximumValue = 0.0f;
    float DurabilityMinimumValue = 0.0f;
    float BoostFuelMaximumValue = 0.0f;
    float BoostFuelMinimumValue = 0.0f;
    float BoostPowerMaximumValue = 0.0f;
    float BoostPowerMinimumValue = 0.0f;
    float FuelConsumptionIdleMaximumValue = 0.0f;
    float FuelConsumptionIdleMinimumValue = 0.0f;
    float FuelConsumptionGasMaximumValue = 0.0f;
    float FuelConsumptionGasMinimumValue = 0.0f;
    float BoostRegenMaximumValue = 0.0f;
    float BoostRegenMinimumValue = 0.0f;
    float WheelStiffnessMaximumValue = 0.0f;
    float WheelStiffnessMinimumValue = 0.0f;
    int AmmoMaximumValue = 0;
    int AmmoMinimumValue = 0;
    float AbilityTimeMaximumValue = 0.0f;
    float AbilityTimeMinimumValue = 0.0f;
    float AbilityPowerMaximumValue = 0.0f;
    float AbilityPowerMinimumValue = 0.0f;

private:
    int LevelOf(UpgradeType type) const;
    std::optional<UpgradeType> _raised;
};

}  // namespace game
