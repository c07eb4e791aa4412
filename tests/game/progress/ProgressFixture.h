/*
 * Lets tests put levels and component counts straight into the store under literal keys, so the
 * code under test finds them only if it spells the keys the same way. The name arrays are indexed
 * by enum value, and the lists of enum members let tests walk through every car, kind and
 * component. SetUp lends the services to GameController and TearDown takes them back while they
 * still exist.
 */
#pragma once
// A fresh in-memory store, input and platform bound to GameController for every test, and the
// run-time statics back at their start-up values.

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PrefsStore.h"
#include "game/common/Enums.h"
#include "game/progress/GameController.h"

namespace game::test {

// Key spellings typed in here rather than taken from the enums, so a renamed member that would
// orphan players' saves fails the tests.
inline constexpr std::array<std::string_view, 7> kCarKeyNames = {
    "Hatchback", "Sedan", "Pickup", "Bugee", "Military6X6", "Fustang", "KnightRider"};
// Indexed by the enum's numeric value, so the order matters here as much as the spelling.
inline constexpr std::array<std::string_view, 7> kUpgradeKeyNames = {
    "Engine", "Boost", "Brake", "Durability", "Fuel", "Gun", "Ability"};
inline constexpr std::array<std::string_view, 8> kComponentKeyNames = {
    "Brake", "Motor", "Turbo", "Capsule", "Gasoline", "Steel", "Suspension", "Ammo"};

// Kept in step with kCarKeyNames, because tests use one index for both arrays.
inline constexpr std::array<Vehicles, 7> kAllCars = {
    Vehicles::Hatchback, Vehicles::Sedan,   Vehicles::Pickup,     Vehicles::Bugee,
    Vehicles::Military6X6, Vehicles::Fustang, Vehicles::KnightRider};
inline constexpr std::array<UpgradeType, 7> kAllUpgrades = {
    UpgradeType::Engine, UpgradeType::Boost, UpgradeType::Brake, UpgradeType::Durability,
    UpgradeType::Fuel,   UpgradeType::Gun,   UpgradeType::Ability};
inline constexpr std::array<ComponentType, 8> kAllComponents = {
    ComponentType::Brake,    ComponentType::Motor, ComponentType::Turbo,
    ComponentType::Capsule,  ComponentType::Gasoline, ComponentType::Steel,
    ComponentType::Suspension, ComponentType::Ammo};

// Cars count from 1 and upgrade kinds from 0, hence the subtraction for the car alone. Car 1 with
// kind 0 gives "Hatchback_Engine". The car must lie between 1 and 7.
inline std::string UpgradeKey(Vehicles car, UpgradeType kind) {
    return std::string(kCarKeyNames[static_cast<size_t>(car) - 1]) + "_" +
           std::string(kUpgradeKeyNames[static_cast<size_t>(kind)]);
}

class ProgressTest : public ::testing::Test {
protected:
    // The store must exist before its pointer is handed over. Car 1 is the Hatchback, which tests
    // rely on when they select no car.
    void SetUp() override {
        prefs = engine::PrefsStore::InMemory();
        GameController::UseServices(prefs.get(), &input, &platform);
        GameController::CurrentPlayingLevel = 1;
        GameController::CurrentPlayingCar = 1;
    }
    // Runs before the members below are destroyed, so GameController is not left pointing at dead
    // objects.
    void TearDown() override { GameController::UseServices(nullptr, nullptr, nullptr); }

    void SetLevel(Vehicles car, UpgradeType kind, int level) {
        prefs->SetInt(UpgradeKey(car, kind), level);
    }
    // Counts are keyed by the component's name with no car in front, so all cars share them.
    void SetCount(ComponentType type, int count) {
        prefs->SetInt(kComponentKeyNames[static_cast<size_t>(type)], count);
    }
    int StoredCount(ComponentType type) const {
        return prefs->GetInt(kComponentKeyNames[static_cast<size_t>(type)]);
    }

    std::unique_ptr<engine::PrefsStore> prefs;
    engine::Input input;
    engine::Platform platform;
};

}  // namespace game::test
