#pragma once
// Enumerations shared across the game. Member names are saved as preferences keys and
// values, and scenes are loaded by name, so a rename breaks players' saves: names and values
// here are fixed.

#include <optional>

#include "engine/core/EnumNames.h"

namespace game {

enum class ComponentType : int {
    Brake = 0, Motor = 1, Turbo = 2, Capsule = 3, Gasoline = 4, Steel = 5, Suspension = 6, Ammo = 7,
};
const engine::EnumDesc& DescribeEnum(ComponentType);

// Cars by their garage order. There is no member 0.
enum class Vehicles : int {
    Hatchback = 1, Sedan = 2, Pickup = 3, Bugee = 4, Military6X6 = 5, Fustang = 6, KnightRider = 7,
};
const engine::EnumDesc& DescribeEnum(Vehicles);

// The car's skill.
enum class VehicleType : int { Normal = 0, KnightRider = 1, OldSedanVip = 2 };
const engine::EnumDesc& DescribeEnum(VehicleType);

enum class UpgradeType : int {
    Engine = 0, Boost = 1, Brake = 2, Durability = 3, Fuel = 4, Gun = 5, Ability = 6,
};
const engine::EnumDesc& DescribeEnum(UpgradeType);

enum class DamageType : int { Entity = 0, Wall = 1 };
const engine::EnumDesc& DescribeEnum(DamageType);

enum class SteeringTypes : int { Button = 0, Wheel = 1, Tilt = 2 };
const engine::EnumDesc& DescribeEnum(SteeringTypes);

enum class CameraTypes : int { Tps = 0, Right = 1, Left = 2 };
const engine::EnumDesc& DescribeEnum(CameraTypes);

// The value is also the platform's graphics preset index.
enum class QualityTypes : int { VeryLow = 0, Low = 1, Medium = 2, High = 3, UltraHd = 4 };
const engine::EnumDesc& DescribeEnum(QualityTypes);

enum class DetailType : int { Low = 0, Medium = 1, High = 2 };
const engine::EnumDesc& DescribeEnum(DetailType);

// Loaded by member name; the values matter only for LevelScene.
enum class Scenes : int {
    Loader = 0, Intro = 1, Garage = 2, Menu = 3, Level1 = 4, Level2 = 5, Level3 = 6, Level4 = 7,
    About = 8, LevelPicker = 9, Settings = 10,
};
const engine::EnumDesc& DescribeEnum(Scenes);

// The scene of level 1..4 (member level + 3); empty for any other level.
std::optional<Scenes> LevelScene(int level);

}  // namespace game
