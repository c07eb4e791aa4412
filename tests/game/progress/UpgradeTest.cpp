/*
 * Checks what Upgrade charges for the next level of each car, upgrade kind and component. The
 * expected price comes from one base amount: at level L it is (L + 1) * base / 7. A test sets
 * CurrentPlayingCar and the saved level first, then calls GetUpgradeData, which fixes the costs in
 * the object it returns. The typed table drives the broad sweeps, while separate worked figures
 * guard against a mistake in the table or formula. The remaining tests cover cars, kinds and
 * levels outside the normal range.
 */
#include "game/progress/Upgrade.h"

#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ProgressFixture.h"

namespace game::test {
namespace {

using C = ComponentType;
using U = UpgradeType;
using V = Vehicles;

// One non-zero cost. A combination with no entry costs nothing, which BaseOf reports as 0.
struct BaseAmount {
    V car;
    U kind;
    C component;
    // The price of the last step, from level 6 to 7: (6 + 1) * base / 7 = base. The first step
    // costs a seventh of it.
    int base;
};

// The cost table, typed in row by row: Engine, Boost, Brake, Durability, Fuel, Gun, Ability.
std::vector<BaseAmount> BaseAmounts() {
    // The order must match the columns of perCar, because both are indexed by the same i below.
    const V cars[7] = {V::Hatchback, V::Sedan, V::Pickup, V::Bugee,
                       V::Military6X6, V::Fustang, V::KnightRider};
    const struct {
        U kind;
        C component;
        int perCar[7];   // 0: the car has no cost of this kind
    } rows[] = {
        {U::Engine, C::Motor, {70, 84, 98, 112, 119, 98, 112}},
        {U::Engine, C::Turbo, {35, 56, 63, 70, 77, 63, 70}},
        {U::Engine, C::Steel, {42, 49, 56, 63, 70, 56, 63}},
        {U::Boost, C::Turbo, {63, 77, 91, 105, 119, 91, 105}},
        {U::Boost, C::Motor, {56, 63, 77, 84, 91, 77, 84}},
        {U::Boost, C::Gasoline, {42, 49, 56, 70, 77, 56, 70}},
        {U::Brake, C::Brake, {56, 70, 84, 98, 112, 84, 98}},
        {U::Brake, C::Suspension, {28, 35, 42, 56, 63, 42, 56}},
        {U::Brake, C::Steel, {42, 56, 63, 70, 77, 63, 70}},
        {U::Durability, C::Steel, {84, 98, 112, 126, 133, 112, 126}},
        {U::Durability, C::Capsule, {63, 77, 84, 91, 98, 84, 91}},
        {U::Fuel, C::Gasoline, {77, 84, 98, 105, 119, 98, 105}},
        {U::Fuel, C::Motor, {56, 63, 70, 77, 91, 70, 77}},
        {U::Gun, C::Ammo, {84, 98, 112, 126, 133, 112, 126}},
        {U::Gun, C::Steel, {63, 70, 77, 84, 91, 77, 84}},
        {U::Ability, C::Steel, {0, 0, 0, 0, 0, 56, 84}},
        {U::Ability, C::Capsule, {0, 0, 0, 0, 0, 70, 0}},
        {U::Ability, C::Gasoline, {0, 0, 0, 0, 0, 91, 0}},
        {U::Ability, C::Suspension, {0, 0, 0, 0, 0, 0, 91}},
        {U::Ability, C::Turbo, {0, 0, 0, 0, 0, 0, 56}},
    };
    std::vector<BaseAmount> out;
    // Zero cells are dropped, so each entry is a real cost and the size of the list can be
    // checked. The first fifteen rows fill all seven columns, giving 105 entries, and the Ability
    // rows add 6.
    for (const auto& r : rows)
        for (int i = 0; i < 7; ++i)
            if (r.perCar[i] != 0) out.push_back({cars[i], r.kind, r.component, r.perCar[i]});
    return out;
}

// Returning the first match is enough, since no car, kind and component combination appears twice
// in the table.
int BaseOf(const std::vector<BaseAmount>& table, V car, U kind, C component) {
    for (const BaseAmount& b : table)
        if (b.car == car && b.kind == kind && b.component == component) return b.base;
    return 0;
}

// The named properties, reached without Upgrade::Need so a mix-up in either shows.
int NamedNeed(const Upgrade& u, C component) {
    switch (component) {
        case C::Brake: return u.BrakeNeed();
        case C::Motor: return u.MotorNeed();
        case C::Turbo: return u.TurboNeed();
        case C::Capsule: return u.CapsuleNeed();
        case C::Gasoline: return u.GasolineNeed();
        case C::Steel: return u.SteelNeed();
        case C::Suspension: return u.SuspensionNeed();
        case C::Ammo: return u.AmmoNeed();
    }
    // Reached only for a value outside the cases above. -1 can't equal an expected cost, as those
    // are 0 or more, so such a value fails the test. Leaving out a default case lets compilers
    // that check enum switches point to a component not handled here.
    return -1;
}

class UpgradeTest : public ProgressTest {};

TEST_F(UpgradeTest, EveryStepCostsItsShareOfTheBaseAmounts) {
    const std::vector<BaseAmount> table = BaseAmounts();
    // A row lost or a cell wrongly zeroed would otherwise turn into an expected cost of 0 and be
    // reported as a pricing error.
    ASSERT_EQ(table.size(), 111u);
    for (V car : kAllCars) {
        GameController::CurrentPlayingCar = static_cast<int>(car);
        for (U kind : kAllUpgrades) {
            // Level 7 is included although it is the top: the formula simply carries on, so
            // Hatchback Motor costs 8 * 70 / 7 = 80 there.
            for (int level : {0, 1, 3, 6, 7}) {
                SetLevel(car, kind, level);
                const Upgrade u = Upgrade::GetUpgradeData(kind);
                for (C component : kAllComponents) {
                    const int base = BaseOf(table, car, kind, component);
                    SCOPED_TRACE(UpgradeKey(car, kind) + " level " + std::to_string(level) + " " +
                                 std::string(kComponentKeyNames[size_t(component)]));
                    EXPECT_EQ(NamedNeed(u, component), (level + 1) * base / 7);
                    // Need and the named property must agree, so a component wired to the wrong
                    // amount in just one of them is caught.
                    EXPECT_EQ(u.Need(component), NamedNeed(u, component));
                }
            }
        }
    }
}

TEST_F(UpgradeTest, AllSevenStepsTogetherCostFourTimesTheBase) {
    for (const BaseAmount& b : BaseAmounts()) {
        GameController::CurrentPlayingCar = static_cast<int>(b.car);
        int total = 0;
        // Level L holds the price of the step to L + 1, so levels 0 to 6 cover the seven steps.
        // Including 7 would add a step that lies beyond the top.
        for (int level = 0; level < 7; ++level) {
            SetLevel(b.car, b.kind, level);
            total += Upgrade::GetUpgradeData(b.kind).Need(b.component);
        }
        // The steps add up to (1 + 2 + ... + 7) * base / 7 = 28 * base / 7. This is exact because
        // each base in the table is a multiple of 7; another base would lose fractions to
        // truncation and miss the total. For a base of 70 the sum is 10 + 20 + ... + 70 = 280.
        EXPECT_EQ(total, 4 * b.base) << UpgradeKey(b.car, b.kind) << " "
                                     << kComponentKeyNames[size_t(b.component)];
    }
}

// Worked figures, independent of the typed table above.
TEST_F(UpgradeTest, KnownSteps) {
    // For example, Military6X6 Durability at level 2 prices the third step: 3 * 133 / 7 = 57 Steel
    // and 3 * 98 / 7 = 42 Capsule.
    const struct {
        V car;
        U kind;
        int level;
        C component;
        int need;
    } cases[] = {
        {V::Hatchback, U::Engine, 0, C::Motor, 10},   {V::Hatchback, U::Engine, 0, C::Turbo, 5},
        {V::Hatchback, U::Engine, 0, C::Steel, 6},    {V::Hatchback, U::Engine, 6, C::Motor, 70},
        {V::Hatchback, U::Engine, 6, C::Turbo, 35},   {V::Hatchback, U::Engine, 6, C::Steel, 42},
        {V::Hatchback, U::Engine, 7, C::Motor, 80},   {V::Hatchback, U::Engine, 7, C::Turbo, 40},
        {V::Hatchback, U::Engine, 7, C::Steel, 48},
        {V::Military6X6, U::Durability, 2, C::Steel, 57},
        {V::Military6X6, U::Durability, 2, C::Capsule, 42},
        {V::KnightRider, U::Ability, 0, C::Suspension, 13},
        {V::KnightRider, U::Ability, 0, C::Steel, 12},
        {V::KnightRider, U::Ability, 0, C::Turbo, 8},
        {V::Fustang, U::Ability, 0, C::Gasoline, 13},
        {V::Fustang, U::Ability, 0, C::Capsule, 10},
        {V::Fustang, U::Ability, 0, C::Steel, 8},
    };
    for (const auto& c : cases) {
        GameController::CurrentPlayingCar = static_cast<int>(c.car);
        SetLevel(c.car, c.kind, c.level);
        EXPECT_EQ(Upgrade::GetUpgradeData(c.kind).Need(c.component), c.need)
            << UpgradeKey(c.car, c.kind) << " level " << c.level << " "
            << kComponentKeyNames[size_t(c.component)];
    }
}

TEST_F(UpgradeTest, AbilityIsFreeOfCostForTheFirstFiveCars) {
    for (V car : {V::Hatchback, V::Sedan, V::Pickup, V::Bugee, V::Military6X6}) {
        GameController::CurrentPlayingCar = static_cast<int>(car);
        for (int level : {0, 3, 7}) {
            SetLevel(car, U::Ability, level);
            const Upgrade u = Upgrade::GetUpgradeData(U::Ability);
            for (C component : kAllComponents)
                EXPECT_EQ(NamedNeed(u, component), 0)
                    << UpgradeKey(car, U::Ability) << " " << level;
        }
    }
}

TEST_F(UpgradeTest, CarOutsideTwoToSevenCostsAsTheHatchback) {
    SetLevel(V::Hatchback, U::Fuel, 2);
    for (int playing : {0, 8}) {
        GameController::CurrentPlayingCar = playing;
        const Upgrade u = Upgrade::GetUpgradeData(U::Fuel);
        // Level 2 prices the third step, hence the factor 3: 33 Gasoline and 24 Motor, from the
        // Hatchback's bases of 77 and 56.
        EXPECT_EQ(u.GasolineNeed(), 3 * 77 / 7) << playing;
        EXPECT_EQ(u.MotorNeed(), 3 * 56 / 7) << playing;
    }
}

TEST_F(UpgradeTest, UnknownKindCostsNothing) {
    // The seven kinds are numbered 0 to 6, so 7 is the first value past them.
    const Upgrade u = Upgrade::GetUpgradeData(static_cast<U>(7));
    for (C component : kAllComponents) EXPECT_EQ(NamedNeed(u, component), 0);
}

TEST_F(UpgradeTest, IsASnapshotOfTheLevelAtTheCall) {
    // Taken at level 0, where the Ammo cost is 1 * 84 / 7 = 12. It must keep that figure after the
    // level moves to 5, while a new call gives 6 * 84 / 7 = 72.
    const Upgrade before = Upgrade::GetUpgradeData(U::Gun);
    SetLevel(V::Hatchback, U::Gun, 5);
    EXPECT_EQ(before.AmmoNeed(), 12);
    EXPECT_EQ(Upgrade::GetUpgradeData(U::Gun).AmmoNeed(), 72);
}

TEST_F(UpgradeTest, AbsurdSavedLevelsCostAsTheTopLevelOrTheFirstStep) {
    // Adding 1 to the largest int would overflow, so the level has to be limited before the step
    // is worked out. The smallest int counts as level 0 and gives 70 / 7 = 10.
    SetLevel(V::Hatchback, U::Engine, std::numeric_limits<int>::max());
    EXPECT_EQ(Upgrade::GetUpgradeData(U::Engine).MotorNeed(), 80);   // the step beyond 7
    SetLevel(V::Hatchback, U::Engine, std::numeric_limits<int>::min());
    EXPECT_EQ(Upgrade::GetUpgradeData(U::Engine).MotorNeed(), 10);
}

}  // namespace
}  // namespace game::test
