/*
 * Prices the next step of an upgrade for the current car. The base costs are built at compile time
 * into a table indexed by car, upgrade kind and component kind. GetUpgradeData picks one row,
 * scales it through StepNeed by the saved level plus one and stores the eight amounts, which Need
 * reads back by component kind. Nothing here checks or deducts what the player owns. Cars and
 * upgrade kinds are found by position, so the table order must follow the values of Vehicles and
 * UpgradeType.
 */
#include "game/progress/Upgrade.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <utility>

#include "game/progress/GameController.h"

namespace game {
namespace {

using C = ComponentType;

// Base amount per component kind, indexed by ComponentType value; 0 where the kind is unused.
// Every amount is a multiple of TotalUpgrade so each step costs whole components.
using Costs = std::array<int, 8>;

// Starts from all zeros, so a kind that is not named costs nothing, and a kind named twice keeps
// its last amount. In the constexpr table, a component value beyond the array stops the build.
constexpr Costs Of(std::initializer_list<std::pair<ComponentType, int>> amounts) {
    Costs costs{};
    for (const auto& [type, amount] : amounts) costs[static_cast<std::size_t>(type)] = amount;
    return costs;
}

// One car's costs, indexed by UpgradeType value.
using CarCosts = std::array<Costs, 7>;

// The default for `ability` is an all-zero row, which the first five cars rely on.
constexpr CarCosts Car(Costs engine, Costs boost, Costs brake, Costs durability, Costs fuel,
                       Costs gun, Costs ability = {}) {
    // This order must match the UpgradeType values, since GetUpgradeData uses the enum value as
    // the subscript.
    return {engine, boost, brake, durability, fuel, gun, ability};
}

// Indexed by Vehicles value - 1. Military is the row of Military6X6.
constexpr std::array<CarCosts, 7> kCosts = {
    // Hatchback
    Car(Of({{C::Motor, 70}, {C::Turbo, 35}, {C::Steel, 42}}),
        Of({{C::Turbo, 63}, {C::Motor, 56}, {C::Gasoline, 42}}),
        Of({{C::Brake, 56}, {C::Suspension, 28}, {C::Steel, 42}}),
        Of({{C::Steel, 84}, {C::Capsule, 63}}),
        Of({{C::Gasoline, 77}, {C::Motor, 56}}),
        Of({{C::Ammo, 84}, {C::Steel, 63}})),
    // Sedan
    Car(Of({{C::Motor, 84}, {C::Turbo, 56}, {C::Steel, 49}}),
        Of({{C::Turbo, 77}, {C::Motor, 63}, {C::Gasoline, 49}}),
        Of({{C::Brake, 70}, {C::Suspension, 35}, {C::Steel, 56}}),
        Of({{C::Steel, 98}, {C::Capsule, 77}}),
        Of({{C::Gasoline, 84}, {C::Motor, 63}}),
        Of({{C::Ammo, 98}, {C::Steel, 70}})),
    // Pickup
    Car(Of({{C::Motor, 98}, {C::Turbo, 63}, {C::Steel, 56}}),
        Of({{C::Turbo, 91}, {C::Motor, 77}, {C::Gasoline, 56}}),
        Of({{C::Brake, 84}, {C::Suspension, 42}, {C::Steel, 63}}),
        Of({{C::Steel, 112}, {C::Capsule, 84}}),
        Of({{C::Gasoline, 98}, {C::Motor, 70}}),
        Of({{C::Ammo, 112}, {C::Steel, 77}})),
    // Bugee
    Car(Of({{C::Motor, 112}, {C::Turbo, 70}, {C::Steel, 63}}),
        Of({{C::Turbo, 105}, {C::Motor, 84}, {C::Gasoline, 70}}),
        Of({{C::Brake, 98}, {C::Suspension, 56}, {C::Steel, 70}}),
        Of({{C::Steel, 126}, {C::Capsule, 91}}),
        Of({{C::Gasoline, 105}, {C::Motor, 77}}),
        Of({{C::Ammo, 126}, {C::Steel, 84}})),
    // Military
    Car(Of({{C::Motor, 119}, {C::Turbo, 77}, {C::Steel, 70}}),
        Of({{C::Turbo, 119}, {C::Motor, 91}, {C::Gasoline, 77}}),
        Of({{C::Brake, 112}, {C::Suspension, 63}, {C::Steel, 77}}),
        Of({{C::Steel, 133}, {C::Capsule, 98}}),
        Of({{C::Gasoline, 119}, {C::Motor, 91}}),
        Of({{C::Ammo, 133}, {C::Steel, 91}})),
    // Fustang
    Car(Of({{C::Motor, 98}, {C::Turbo, 63}, {C::Steel, 56}}),
        Of({{C::Turbo, 91}, {C::Motor, 77}, {C::Gasoline, 56}}),
        Of({{C::Brake, 84}, {C::Suspension, 42}, {C::Steel, 63}}),
        Of({{C::Steel, 112}, {C::Capsule, 84}}),
        Of({{C::Gasoline, 98}, {C::Motor, 70}}),
        Of({{C::Ammo, 112}, {C::Steel, 77}}),
        Of({{C::Steel, 56}, {C::Capsule, 70}, {C::Gasoline, 91}})),
    // KnightRider
    Car(Of({{C::Motor, 112}, {C::Turbo, 70}, {C::Steel, 63}}),
        Of({{C::Turbo, 105}, {C::Motor, 84}, {C::Gasoline, 70}}),
        Of({{C::Brake, 98}, {C::Suspension, 56}, {C::Steel, 70}}),
        Of({{C::Steel, 126}, {C::Capsule, 91}}),
        Of({{C::Gasoline, 105}, {C::Motor, 77}}),
        Of({{C::Ammo, 126}, {C::Steel, 84}}),
        Of({{C::Suspension, 91}, {C::Steel, 84}, {C::Turbo, 56}})),
};

// Unused kinds pass because 0 leaves no remainder. The amounts share the factor 7, so a
// TotalUpgrade of 5, for example, would be rejected: 42 % 5 is 2.
constexpr bool AllWholeSteps() {
    for (const CarCosts& car : kCosts)
        for (const Costs& kind : car)
            for (int amount : kind)
                if (amount % GameController::TotalUpgrade != 0) return false;
    return true;
}
static_assert(AllWholeSteps(), "every base amount must be a multiple of TotalUpgrade");

// Multiplication first, truncating toward zero; in 64 bits so an absurd saved level cannot
// overflow, then saturated to the int range.
int StepNeed(std::int64_t step, int base) {
    // Hatchback engine, Motor base 70: with a TotalUpgrade of 7, saved level 2 means step 3, which
    // costs 3 * 70 / 7 = 30, and step 7 costs the full 70.
    const std::int64_t need = step * base / GameController::TotalUpgrade;
    return static_cast<int>(std::clamp<std::int64_t>(need, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

}  // namespace

Upgrade Upgrade::GetUpgradeData(UpgradeType upgradeType) {
    Upgrade result;
    const int car = static_cast<int>(GameController::GetCurrentCar());
    const int kind = static_cast<int>(upgradeType);
    // An unknown car or kind returns all zeros, unlike PartUpgrade::GetPartUpgrade, which falls
    // back to the Hatchback row. Callers therefore can't tell such a result from a kind without
    // costs.
    if (car < 1 || car > static_cast<int>(kCosts.size()) || kind < 0 ||
        kind >= static_cast<int>(kCosts[0].size()))
        return result;
    const Costs& base = kCosts[static_cast<std::size_t>(car - 1)][static_cast<std::size_t>(kind)];
    // Widened before the 1 is added, so even the largest int level cannot overflow.
    const std::int64_t step = std::int64_t{GameController::GetCurrentUpgradeLevel(upgradeType)} + 1;
    auto need = [&](ComponentType type) {
        return StepNeed(step, base[static_cast<std::size_t>(type)]);
    };
    result._brakeNeed = need(C::Brake);
    result._motorNeed = need(C::Motor);
    result._turboNeed = need(C::Turbo);
    result._gasolineNeed = need(C::Gasoline);
    result._steelNeed = need(C::Steel);
    result._suspensionNeed = need(C::Suspension);
    result._ammoNeed = need(C::Ammo);
    result._capsuleNeed = need(C::Capsule);
    return result;
}

// The switch has no default, so a compiler that checks enum switches can report a newly added
// kind. The return after it covers values cast from outside the enum.
int Upgrade::Need(ComponentType type) const {
    switch (type) {
        case C::Brake: return _brakeNeed;
        case C::Motor: return _motorNeed;
        case C::Turbo: return _turboNeed;
        case C::Capsule: return _capsuleNeed;
        case C::Gasoline: return _gasolineNeed;
        case C::Steel: return _steelNeed;
        case C::Suspension: return _suspensionNeed;
        case C::Ammo: return _ammoNeed;
    }
    return 0;
}

}  // namespace game
