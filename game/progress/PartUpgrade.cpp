/*
 * Computes how far each stat of the current car has moved from its starting end towards its fully
 * upgraded end. GetPartUpgrade copies the car's table row into an object, and the getters scale
 * the distance between the two ends by level over TotalUpgrade. The row is fixed at that moment
 * while levels are read at each getter call, so an object should not be kept across a change of
 * car. AfterNextStep marks one kind as raised, and LevelOf applies that mark for the getters,
 * which lets the same code preview an upgrade.
 */
#include "game/progress/PartUpgrade.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

#include "game/common/Enums.h"
#include "game/progress/GameController.h"

namespace game {
namespace {

// {maximum, minimum}, in the units of the matching vehicle field.
struct Range {
    // The fully upgraded end, not necessarily the larger number: Hatchback's mass is {1245, 1350}
    // because upgrades make the car lighter.
    float maximum;
    float minimum;
};

struct StatRow {
    // The rows name their members in this order, as C++ requires of designated initialisers, so
    // moving a member here means moving it in every row.
    Range mass, motor, brake, health, fuel, durability, boostFuel, boostPower, idleFuelConsumption,
        gasFuelConsumption, boostRegen, wheelStiffness;
    int ammoMaximum, ammoMinimum;
    // Rows that leave these out get zeros, as omitted members are value-initialised.
    Range abilityTime, abilityPower;   // {0, 0} for cars without a skill
};

// Indexed by Vehicles value - 1. Military is the row of Military6X6.
constexpr std::array<StatRow, 7> kRows = {{
    // Hatchback
    {.mass = {1245, 1350}, .motor = {3325, 1400}, .brake = {2755, 1135}, .health = {220, 45},
     .fuel = {165, 52.5}, .durability = {260, 50}, .boostFuel = {7.5, 2.5},
     .boostPower = {4825, 3250}, .idleFuelConsumption = {0.675, 0.75},
     .gasFuelConsumption = {1.1, 1.25}, .boostRegen = {0, 0}, .wheelStiffness = {3.6, 2},
     .ammoMaximum = 20, .ammoMinimum = 5},
    // Sedan
    {.mass = {1135, 1275}, .motor = {3630, 1500}, .brake = {3000, 1215}, .health = {268, 65},
     .fuel = {195, 70}, .durability = {317, 65}, .boostFuel = {8, 3}, .boostPower = {5535, 3785},
     .idleFuelConsumption = {0.67, 0.73}, .gasFuelConsumption = {1.08, 1.22},
     .boostRegen = {0, 0}, .wheelStiffness = {3.83, 2.1}, .ammoMaximum = 45, .ammoMinimum = 15},
    // Pickup
    {.mass = {1020, 1300}, .motor = {3850, 1650}, .brake = {3300, 1585}, .health = {375, 95},
     .fuel = {215, 85}, .durability = {327, 75}, .boostFuel = {8.5, 3.5},
     .boostPower = {6350, 4250}, .idleFuelConsumption = {0.6, 0.7},
     .gasFuelConsumption = {1.03, 1.2}, .boostRegen = {0, 0}, .wheelStiffness = {3.925, 2.15},
     .ammoMaximum = 55, .ammoMinimum = 20},
    // Bugee
    {.mass = {930, 1000}, .motor = {4000, 1500}, .brake = {3800, 1500}, .health = {260, 85},
     .fuel = {235, 100}, .durability = {280, 70}, .boostFuel = {9, 4}, .boostPower = {6400, 5000},
     .idleFuelConsumption = {0.58, 0.68}, .gasFuelConsumption = {1, 1.15},
     .boostRegen = {0.1, 0}, .wheelStiffness = {4.025, 2.25}, .ammoMaximum = 60,
     .ammoMinimum = 25},
    // Military
    {.mass = {1450, 1750}, .motor = {5000, 2075}, .brake = {4950, 2125}, .health = {600, 250},
     .fuel = {315, 115}, .durability = {945, 350}, .boostFuel = {9.5, 4.5},
     .boostPower = {8000, 5050}, .idleFuelConsumption = {0.55, 0.64},
     .gasFuelConsumption = {0.95, 1.11}, .boostRegen = {0.244, 0.125},
     .wheelStiffness = {4.1, 2.35}, .ammoMaximum = 80, .ammoMinimum = 30},
    // Fustang
    {.mass = {890, 1015}, .motor = {4200, 1750}, .brake = {3625, 1375}, .health = {372.5, 75},
     .fuel = {300, 130}, .durability = {665, 200}, .boostFuel = {11, 5},
     .boostPower = {7500, 4500}, .idleFuelConsumption = {0.52, 0.6},
     .gasFuelConsumption = {0.85, 1.05}, .boostRegen = {0.35, 0.13}, .wheelStiffness = {4, 2.5},
     .ammoMaximum = 85, .ammoMinimum = 30, .abilityTime = {100, 135},
     .abilityPower = {120, 50}},
    // KnightRider
    {.mass = {825, 985}, .motor = {5200, 2250}, .brake = {5200, 1825}, .health = {417.5, 85},
     .fuel = {350, 145}, .durability = {815, 325}, .boostFuel = {15, 6},
     .boostPower = {8100, 5000}, .idleFuelConsumption = {0.4, 0.5},
     .gasFuelConsumption = {0.8, 0.95}, .boostRegen = {0.455, 0.15},
     .wheelStiffness = {4.1, 2.6}, .ammoMaximum = 92, .ammoMinimum = 32,
     .abilityTime = {3.875, 10}, .abilityPower = {30, 22.5}},
}};

// Single precision throughout; multiplying before dividing makes the top level give the
// difference exactly.
float Rising(float maximum, float minimum, int level) {
    // Returns the gain over the minimum, not the stat itself. Hatchback's motor at level 3 gives
    // (3325 - 1400) * 3 / 7 = 825; level 0 gives 0.
    return (maximum - minimum) * static_cast<float>(level) / static_cast<float>(GameController::TotalUpgrade);
}
float Falling(float maximum, float minimum, int level) {
    // The ends are swapped so that a shrinking stat still gives a positive amount, the size of the
    // reduction. Hatchback's mass at level 2 gives (1350 - 1245) * 2 / 7 = 30.
    return (minimum - maximum) * static_cast<float>(level) / static_cast<float>(GameController::TotalUpgrade);
}

}  // namespace

int PartUpgrade::LevelOf(UpgradeType type) const {
    const int level = GameController::GetCurrentUpgradeLevel(type);
    // The raised kind counts one level higher but never past the top: 3 reads as 4, and 7 stays 7.
    // Other kinds keep their saved level. The optional is tested before it is dereferenced, since
    // an ordinary object has no raised kind.
    return _raised && *_raised == type && level < GameController::TotalUpgrade ? level + 1 : level;
}

// Only the returned copy carries the mark. Nothing is paid or saved, so a caller can compare it
// with a plain GetPartUpgrade to show what the step would bring.
PartUpgrade PartUpgrade::AfterNextStep(UpgradeType kind) {
    PartUpgrade p = GetPartUpgrade();
    p._raised = kind;
    return p;
}

PartUpgrade PartUpgrade::GetPartUpgrade() {
    const Vehicles car = GameController::GetCurrentCar();
    const int index = static_cast<int>(car) - 1;
    // A car without a row uses the first one, Hatchback's, instead of reading past the table; an
    // enum value added without its row would show up as Hatchback's figures.
    const bool known = index >= 0 && index < static_cast<int>(kRows.size());
    const StatRow& row = kRows[known ? static_cast<std::size_t>(index) : 0];

    PartUpgrade p;
    p.MassMaximumValue = row.mass.maximum;
    p.MassMinimumValue = row.mass.minimum;
    p.EngineMaximumValue = row.motor.maximum;
    p.EngineMinimumValue = row.motor.minimum;
    p.BrakeMaximumValue = row.brake.maximum;
    p.BrakeMinimumValue = row.brake.minimum;
    p.HealthMaximumValue = row.health.maximum;
    p.HealthMinimumValue = row.health.minimum;
    p.FuelMaximumValue = row.fuel.maximum;
    p.FuelMinimumValue = row.fuel.minimum;
    p.DurabilityMaximumValue = row.durability.maximum;
    p.DurabilityMinimumValue = row.durability.minimum;
    p.BoostFuelMaximumValue = row.boostFuel.maximum;
    p.BoostFuelMinimumValue = row.boostFuel.minimum;
    p.BoostPowerMaximumValue = row.boostPower.maximum;
    p.BoostPowerMinimumValue = row.boostPower.minimum;
    p.FuelConsumptionIdleMaximumValue = row.idleFuelConsumption.maximum;
    p.FuelConsumptionIdleMinimumValue = row.idleFuelConsumption.minimum;
    p.FuelConsumptionGasMaximumValue = row.gasFuelConsumption.maximum;
    p.FuelConsumptionGasMinimumValue = row.gasFuelConsumption.minimum;
    p.BoostRegenMaximumValue = row.boostRegen.maximum;
    p.BoostRegenMinimumValue = row.boostRegen.minimum;
    p.WheelStiffnessMaximumValue = row.wheelStiffness.maximum;
    p.WheelStiffnessMinimumValue = row.wheelStiffness.minimum;
    p.AmmoMaximumValue = row.ammoMaximum;
    p.AmmoMinimumValue = row.ammoMinimum;
    // Another car with a skill has to be named here as well as given figures in its row; otherwise
    // its ability figures are not copied.
    if (car == Vehicles::Fustang || car == Vehicles::KnightRider) {
        p.AbilityTimeMaximumValue = row.abilityTime.maximum;
        p.AbilityTimeMinimumValue = row.abilityTime.minimum;
        p.AbilityPowerMaximumValue = row.abilityPower.maximum;
        p.AbilityPowerMinimumValue = row.abilityPower.minimum;
    }
    return p;
}

float PartUpgrade::Engine() const {
    return Rising(EngineMaximumValue, EngineMinimumValue, LevelOf(UpgradeType::Engine));
}
// One Boost level moves three stats together: power, fuel and regeneration.
float PartUpgrade::BoostPower() const {
    return Rising(BoostPowerMaximumValue, BoostPowerMinimumValue, LevelOf(UpgradeType::Boost));
}
float PartUpgrade::BoostFuel() const {
    return Rising(BoostFuelMaximumValue, BoostFuelMinimumValue, LevelOf(UpgradeType::Boost));
}
// Hatchback, Sedan and Pickup have 0 at both ends, so their result is 0 at every level.
float PartUpgrade::BoostRegen() const {
    return Rising(BoostRegenMaximumValue, BoostRegenMinimumValue, LevelOf(UpgradeType::Boost));
}
float PartUpgrade::Brake() const {
    return Rising(BrakeMaximumValue, BrakeMinimumValue, LevelOf(UpgradeType::Brake));
}
// Shares the Brake level, so better brakes bring more tyre grip range with them.
float PartUpgrade::WheelStiffness() const {
    return Rising(WheelStiffnessMaximumValue, WheelStiffnessMinimumValue, LevelOf(UpgradeType::Brake));
}
float PartUpgrade::Durability() const {
    return Rising(DurabilityMaximumValue, DurabilityMinimumValue, LevelOf(UpgradeType::Durability));
}
// Health has no kind of its own and follows Durability.
float PartUpgrade::Health() const {
    return Rising(HealthMaximumValue, HealthMinimumValue, LevelOf(UpgradeType::Durability));
}
float PartUpgrade::Fuel() const {
    return Rising(FuelMaximumValue, FuelMinimumValue, LevelOf(UpgradeType::Fuel));
}
// The Fuel level works both ways: it enlarges the tank through Fuel and lowers the two consumption
// rates. For Hatchback the top level takes 0.75 - 0.675 = 0.075 off the idle rate.
float PartUpgrade::FuelConsumptionIdle() const {
    return Falling(FuelConsumptionIdleMaximumValue, FuelConsumptionIdleMinimumValue,
                   LevelOf(UpgradeType::Fuel));
}
float PartUpgrade::FuelConsumptionGas() const {
    return Falling(FuelConsumptionGasMaximumValue, FuelConsumptionGasMinimumValue,
                   LevelOf(UpgradeType::Fuel));
}
// Multiplies before dividing, because the fraction is lost. Hatchback at Gun level 3 gets 15 * 3 /
// 7 = 6, and at level 7 the full 15; dividing first would give 2 * 7 = 14.
int PartUpgrade::Ammo() const {
    // Integer arithmetic truncating toward zero; 64 bits so an absurd saved level saturates
    // instead of overflowing.
    const std::int64_t bonus = (std::int64_t{AmmoMaximumValue} - AmmoMinimumValue) *
                               LevelOf(UpgradeType::Gun) /
                               GameController::TotalUpgrade;
    return static_cast<int>(std::clamp<std::int64_t>(bonus, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}
// Mass follows the Gun level, so the same upgrade that adds ammunition also lightens the car.
float PartUpgrade::Mass() const {
    return Falling(MassMaximumValue, MassMinimumValue, LevelOf(UpgradeType::Gun));
}
float PartUpgrade::AbilityPower() const {
    return Rising(AbilityPowerMaximumValue, AbilityPowerMinimumValue, LevelOf(UpgradeType::Ability));
}
// The time shrinks as Ability rises, unlike the power. Fustang goes from 135 down to 100, so level
// 1 gives a reduction of 35 * 1 / 7 = 5.
float PartUpgrade::AbilityTime() const {
    return Falling(AbilityTimeMaximumValue, AbilityTimeMinimumValue, LevelOf(UpgradeType::Ability));
}

}  // namespace game
