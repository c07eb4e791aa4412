/*
 * Gives each shared enum a constant table of values and names, and lets generic code reach it
 * through DescribeEnum, which overload resolution picks by the enum's type. A table is built by
 * Entry, wrapped with its type name in an EnumDesc and returned by reference. LevelScene stands
 * apart: it turns a level number into a scene by arithmetic on the enum values, without the
 * tables.
 */
#include "game/common/Enums.h"

namespace game {
namespace {

using engine::EnumDesc;
using engine::EnumEntry;

// Turns a member of any of these enums into the common int and name pair. The cast is explicit
// because an enum class does not convert to int by itself. The name is only viewed, so pass a
// string literal, which lives as long as the program.
template <class E>
constexpr EnumEntry Entry(E value, std::string_view name) {
    return {static_cast<int>(value), name};
}

// Each list is in ascending value order, as EnumDesc requires.
constexpr EnumEntry kComponentType[] = {
    Entry(ComponentType::Brake, "Brake"),       Entry(ComponentType::Motor, "Motor"),
    Entry(ComponentType::Turbo, "Turbo"),       Entry(ComponentType::Capsule, "Capsule"),
    Entry(ComponentType::Gasoline, "Gasoline"), Entry(ComponentType::Steel, "Steel"),
    Entry(ComponentType::Suspension, "Suspension"), Entry(ComponentType::Ammo, "Ammo"),
};
// Values start at 1 here, so a position in the list is the value minus one: Sedan is 2 but sits at
// index 1. A zero-initialised Vehicles matches no entry.
constexpr EnumEntry kVehicles[] = {
    Entry(Vehicles::Hatchback, "Hatchback"),     Entry(Vehicles::Sedan, "Sedan"),
    Entry(Vehicles::Pickup, "Pickup"),           Entry(Vehicles::Bugee, "Bugee"),
    Entry(Vehicles::Military6X6, "Military6X6"), Entry(Vehicles::Fustang, "Fustang"),
    Entry(Vehicles::KnightRider, "KnightRider"),
};
// Names are unique only within one enum: KnightRider is 1 here but 7 in kVehicles, so a saved name
// has to be looked up in the list of its own type.
constexpr EnumEntry kVehicleType[] = {
    Entry(VehicleType::Normal, "Normal"),
    Entry(VehicleType::KnightRider, "KnightRider"),
    Entry(VehicleType::OldSedanVip, "OldSedanVip"),
};
constexpr EnumEntry kUpgradeType[] = {
    Entry(UpgradeType::Engine, "Engine"),         Entry(UpgradeType::Boost, "Boost"),
    Entry(UpgradeType::Brake, "Brake"),           Entry(UpgradeType::Durability, "Durability"),
    Entry(UpgradeType::Fuel, "Fuel"),             Entry(UpgradeType::Gun, "Gun"),
    Entry(UpgradeType::Ability, "Ability"),
};
constexpr EnumEntry kDamageType[] = {
    Entry(DamageType::Entity, "Entity"),
    Entry(DamageType::Wall, "Wall"),
};
constexpr EnumEntry kSteeringTypes[] = {
    Entry(SteeringTypes::Button, "Button"),
    Entry(SteeringTypes::Wheel, "Wheel"),
    Entry(SteeringTypes::Tilt, "Tilt"),
};
constexpr EnumEntry kCameraTypes[] = {
    Entry(CameraTypes::Tps, "Tps"),
    Entry(CameraTypes::Right, "Right"),
    Entry(CameraTypes::Left, "Left"),
};
constexpr EnumEntry kQualityTypes[] = {
    Entry(QualityTypes::VeryLow, "VeryLow"), Entry(QualityTypes::Low, "Low"),
    Entry(QualityTypes::Medium, "Medium"),   Entry(QualityTypes::High, "High"),
    Entry(QualityTypes::UltraHd, "UltraHd"),
};
constexpr EnumEntry kDetailType[] = {
    Entry(DetailType::Low, "Low"),
    Entry(DetailType::Medium, "Medium"),
    Entry(DetailType::High, "High"),
};
// Level1 to Level4 must keep consecutive values, because LevelScene reaches them by counting up
// from Level1.
constexpr EnumEntry kScenes[] = {
    Entry(Scenes::Loader, "Loader"),     Entry(Scenes::Intro, "Intro"),
    Entry(Scenes::Garage, "Garage"),     Entry(Scenes::Menu, "Menu"),
    Entry(Scenes::Level1, "Level1"),     Entry(Scenes::Level2, "Level2"),
    Entry(Scenes::Level3, "Level3"),     Entry(Scenes::Level4, "Level4"),
    Entry(Scenes::About, "About"),       Entry(Scenes::LevelPicker, "LevelPicker"),
    Entry(Scenes::Settings, "Settings"),
};

// The type name and the list are paired by hand, and every list has the same element type, so the
// compiler would accept kVehicles under the name of VehicleType. Check both when adding an enum.
constexpr EnumDesc kComponentTypeDesc{"ComponentType", kComponentType};
constexpr EnumDesc kVehiclesDesc{"Vehicles", kVehicles};
constexpr EnumDesc kVehicleTypeDesc{"VehicleType", kVehicleType};
constexpr EnumDesc kUpgradeTypeDesc{"UpgradeType", kUpgradeType};
constexpr EnumDesc kDamageTypeDesc{"DamageType", kDamageType};
constexpr EnumDesc kSteeringTypesDesc{"SteeringTypes", kSteeringTypes};
constexpr EnumDesc kCameraTypesDesc{"CameraTypes", kCameraTypes};
constexpr EnumDesc kQualityTypesDesc{"QualityTypes", kQualityTypes};
constexpr EnumDesc kDetailTypeDesc{"DetailType", kDetailType};
constexpr EnumDesc kScenesDesc{"Scenes", kScenes};

}  // namespace

// The argument only selects the overload and its value is ignored, so any value of the enum will
// do. The returned reference stays valid for the whole run, as the descriptions are namespace
// constants.
const EnumDesc& DescribeEnum(ComponentType) { return kComponentTypeDesc; }
const EnumDesc& DescribeEnum(Vehicles) { return kVehiclesDesc; }
const EnumDesc& DescribeEnum(VehicleType) { return kVehicleTypeDesc; }
const EnumDesc& DescribeEnum(UpgradeType) { return kUpgradeTypeDesc; }
const EnumDesc& DescribeEnum(DamageType) { return kDamageTypeDesc; }
const EnumDesc& DescribeEnum(SteeringTypes) { return kSteeringTypesDesc; }
const EnumDesc& DescribeEnum(CameraTypes) { return kCameraTypesDesc; }
const EnumDesc& DescribeEnum(QualityTypes) { return kQualityTypesDesc; }
const EnumDesc& DescribeEnum(DetailType) { return kDetailTypeDesc; }
const EnumDesc& DescribeEnum(Scenes) { return kScenesDesc; }

// Level 3 gives 3 + 4 - 1 = 6, which is Scenes::Level3. The range check comes first because the
// sum would otherwise land on a neighbouring scene: level 0 would give 3, Menu, and level 5 would
// give 8, About.
std::optional<Scenes> LevelScene(int level) {
    if (level < 1 || level > 4) return std::nullopt;
    return static_cast<Scenes>(level + static_cast<int>(Scenes::Level1) - 1);
}

}  // namespace game
