/*
 * Checks the upgrade bonuses and value ranges of PartUpgrade against figures typed in by hand.
 * GetPartUpgrade takes no argument: it works from the static GameController::CurrentPlayingCar, so
 * a test picks the car there before asking for an instance. The instance holds that car's minimum
 * and maximum values, while its bonus methods look up the saved level when called. The float
 * statistics run through one table of member pointers; ammo is an int that truncates and has its
 * own arrays and test. Later tests cover exact figures, unknown cars and levels outside 0 to 7.
 */
#include "game/progress/PartUpgrade.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "ProgressFixture.h"

namespace game::test {
namespace {

using U = UpgradeType;
using V = Vehicles;

// One row per float statistic. The member pointers let a single loop call the bonus method and
// read both range fields of any statistic, so a new float statistic needs only a new row in
// kStats.
struct Stat {
    const char* name;
    U kind;                                  // the upgrade level it follows
    float (PartUpgrade::*bonus)() const;
    float PartUpgrade::*maximum;
    float PartUpgrade::*minimum;
    bool falls;                              // the maximum lies below the minimum
    // This is the width of the range, not its maximum. Hatchback Engine has 1925 here and a
    // minimum of 1400, so its maximum is 3325. Columns must keep the order of kAllCars, since both
    // are indexed by the same i.
    double topBonus[7];                      // at level 7, per car in Vehicles order
    double lowest[7];                        // the minimum values; 0 where the car has none
};

// Typed in from the range tables: the bonus at the top level and the minimum values.
const Stat kStats[] = {
    {"Mass", U::Gun, &PartUpgrade::Mass, &PartUpgrade::MassMaximumValue,
     &PartUpgrade::MassMinimumValue, true,
     {105, 140, 280, 70, 300, 125, 160}, {1350, 1275, 1300, 1000, 1750, 1015, 985}},
    {"Engine", U::Engine, &PartUpgrade::Engine, &PartUpgrade::EngineMaximumValue,
     &PartUpgrade::EngineMinimumValue, false,
     {1925, 2130, 2200, 2500, 2925, 2450, 2950}, {1400, 1500, 1650, 1500, 2075, 1750, 2250}},
    {"Brake", U::Brake, &PartUpgrade::Brake, &PartUpgrade::BrakeMaximumValue,
     &PartUpgrade::BrakeMinimumValue, false,
     {1620, 1785, 1715, 2300, 2825, 2250, 3375}, {1135, 1215, 1585, 1500, 2125, 1375, 1825}},
    {"Health", U::Durability, &PartUpgrade::Health, &PartUpgrade::HealthMaximumValue,
     &PartUpgrade::HealthMinimumValue, false,
     {175, 203, 280, 175, 350, 297.5, 332.5}, {45, 65, 95, 85, 250, 75, 85}},
    {"Fuel", U::Fuel, &PartUpgrade::Fuel, &PartUpgrade::FuelMaximumValue,
     &PartUpgrade::FuelMinimumValue, false,
     {112.5, 125, 130, 135, 200, 170, 205}, {52.5, 70, 85, 100, 115, 130, 145}},
    {"Durability", U::Durability, &PartUpgrade::Durability, &PartUpgrade::DurabilityMaximumValue,
     &PartUpgrade::DurabilityMinimumValue, false,
     {210, 252, 252, 210, 595, 465, 490}, {50, 65, 75, 70, 350, 200, 325}},
    {"BoostFuel", U::Boost, &PartUpgrade::BoostFuel, &PartUpgrade::BoostFuelMaximumValue,
     &PartUpgrade::BoostFuelMinimumValue, false,
     {5, 5, 5, 5, 5, 6, 9}, {2.5, 3, 3.5, 4, 4.5, 5, 6}},
    {"BoostPower", U::Boost, &PartUpgrade::BoostPower, &PartUpgrade::BoostPowerMaximumValue,
     &PartUpgrade::BoostPowerMinimumValue, false,
     {1575, 1750, 2100, 1400, 2950, 3000, 3100}, {3250, 3785, 4250, 5000, 5050, 4500, 5000}},
    {"FuelConsumptionIdle", U::Fuel, &PartUpgrade::FuelConsumptionIdle,
     &PartUpgrade::FuelConsumptionIdleMaximumValue, &PartUpgrade::FuelConsumptionIdleMinimumValue,
     true, {0.075, 0.06, 0.1, 0.1, 0.09, 0.08, 0.1}, {0.75, 0.73, 0.7, 0.68, 0.64, 0.6, 0.5}},
    {"FuelConsumptionGas", U::Fuel, &PartUpgrade::FuelConsumptionGas,
     &PartUpgrade::FuelConsumptionGasMaximumValue, &PartUpgrade::FuelConsumptionGasMinimumValue,
     true, {0.15, 0.14, 0.17, 0.15, 0.16, 0.2, 0.15}, {1.25, 1.22, 1.2, 1.15, 1.11, 1.05, 0.95}},
    {"BoostRegen", U::Boost, &PartUpgrade::BoostRegen, &PartUpgrade::BoostRegenMaximumValue,
     &PartUpgrade::BoostRegenMinimumValue, false,
     {0, 0, 0, 0.1, 0.119, 0.22, 0.305}, {0, 0, 0, 0, 0.125, 0.13, 0.15}},
    {"WheelStiffness", U::Brake, &PartUpgrade::WheelStiffness,
     &PartUpgrade::WheelStiffnessMaximumValue, &PartUpgrade::WheelStiffnessMinimumValue, false,
     {1.6, 1.73, 1.775, 1.775, 1.75, 1.5, 1.5}, {2, 2.1, 2.15, 2.25, 2.35, 2.5, 2.6}},
    {"AbilityTime", U::Ability, &PartUpgrade::AbilityTime, &PartUpgrade::AbilityTimeMaximumValue,
     &PartUpgrade::AbilityTimeMinimumValue, true,
     {0, 0, 0, 0, 0, 35, 6.125}, {0, 0, 0, 0, 0, 135, 10}},
    {"AbilityPower", U::Ability, &PartUpgrade::AbilityPower,
     &PartUpgrade::AbilityPowerMaximumValue, &PartUpgrade::AbilityPowerMinimumValue, false,
     {0, 0, 0, 0, 0, 70, 7.5}, {0, 0, 0, 0, 0, 50, 22.5}},
};
// Ammo stays out of kStats because its bonus and range are compared as ints, without tolerance,
// and the member pointers in Stat accept only float members.
constexpr int kAmmoTopBonus[7] = {15, 30, 35, 35, 50, 55, 60};
constexpr int kAmmoMinimum[7] = {5, 15, 20, 25, 30, 30, 32};

// Single-precision results against exact decimals: a few float ulps of room, no more.
double Tolerance(double expected) { return 2e-6 * std::max(1.0, std::abs(expected)); }

class PartUpgradeTest : public ProgressTest {
protected:
    // `kind` at `level`, every other kind at a level no case uses, so a bonus that followed
    // the wrong kind shows.
    void SetOnlyKind(V car, U kind, int level) {
        // With Gun at 7 and the rest at 2, Hatchback Mass must give 105; had it followed another
        // kind it would give 105 * 2 / 7 = 30. A case that tested level 2 itself would lose this
        // distinction.
        for (U other : kAllUpgrades) SetLevel(car, other, other == kind ? level : 2);
    }
};

TEST_F(PartUpgradeTest, BonusesForEveryCarStatisticAndLevel) {
    for (int i = 0; i < 7; ++i) {
        const V car = kAllCars[size_t(i)];
        GameController::CurrentPlayingCar = static_cast<int>(car);
        for (const Stat& s : kStats) {
            for (int level : {0, 1, 3, 7}) {
                SetOnlyKind(car, s.kind, level);
                const PartUpgrade p = PartUpgrade::GetPartUpgrade();
                // The bonus grows linearly from 0 at level 0 to the full width at level 7:
                // Hatchback Engine at level 3 gives 1925 * 3 / 7 = 825. The sum is done in double
                // so that the expected side adds no float rounding of its own.
                const double expected = s.topBonus[i] * level / 7.0;
                // The parentheses around p.*s.bonus are required, because a call binds tighter
                // than the .* operator.
                EXPECT_NEAR((p.*s.bonus)(), expected, Tolerance(expected))
                    << kCarKeyNames[size_t(i)] << " " << s.name << " at level " << level;
            }
        }
    }
}

TEST_F(PartUpgradeTest, AmmoBonusTruncatesIntegerDivision) {
    for (int i = 0; i < 7; ++i) {
        const V car = kAllCars[size_t(i)];
        GameController::CurrentPlayingCar = static_cast<int>(car);
        for (int level : {0, 1, 3, 4, 7}) {
            SetOnlyKind(car, U::Gun, level);
            // All operands are ints and the product comes first, so only the final result is cut:
            // 15 * 3 / 7 = 45 / 7 = 6. Dividing first would give 3 / 7 = 0 for each level below 7.
            EXPECT_EQ(PartUpgrade::GetPartUpgrade().Ammo(), kAmmoTopBonus[i] * level / 7)
                << kCarKeyNames[size_t(i)] << " at level " << level;
        }
    }
    // These figures are written out, so they still catch an error shared by the formula above and
    // the code under test. Car 1 is the Hatchback, and 15 * 4 / 7 = 60 / 7 truncates to 8.
    GameController::CurrentPlayingCar = 1;
    const int hatchback[][2] = {{1, 2}, {3, 6}, {4, 8}, {7, 15}};
    for (const auto& [level, ammo] : hatchback) {
        SetLevel(V::Hatchback, U::Gun, level);
        EXPECT_EQ(PartUpgrade::GetPartUpgrade().Ammo(), ammo) << "level " << level;
    }
}

TEST_F(PartUpgradeTest, InstanceHoldsTheCarsRanges) {
    for (int i = 0; i < 7; ++i) {
        GameController::CurrentPlayingCar = static_cast<int>(kAllCars[size_t(i)]);
        // No level is set in this test: the range fields depend on the car alone.
        const PartUpgrade p = PartUpgrade::GetPartUpgrade();
        for (const Stat& s : kStats) {
            SCOPED_TRACE(std::string(kCarKeyNames[size_t(i)]) + " " + s.name);
            const double lowest = s.lowest[i];
            // For a falling statistic the best value is the smaller one. Hatchback Mass goes from
            // 1350 down to 1350 - 105 = 1245, and its bonus is still the positive 105.
            const double highest = s.falls ? lowest - s.topBonus[i] : lowest + s.topBonus[i];
            // Where a car lacks the statistic, both ends are expected to be 0. Tolerance never
            // drops below 2e-6, so these rows still have a usable margin.
            EXPECT_NEAR(p.*s.minimum, lowest, Tolerance(lowest));
            EXPECT_NEAR(p.*s.maximum, highest, Tolerance(highest));
        }
        EXPECT_EQ(p.AmmoMinimumValue, kAmmoMinimum[i]);
        EXPECT_EQ(p.AmmoMaximumValue, kAmmoMinimum[i] + kAmmoTopBonus[i]);
    }
}

// The top level gives the range's width exactly.
TEST_F(PartUpgradeTest, TopLevelFiguresAreExact) {
    // No car is chosen first, so the two figures rely on the starting value of CurrentPlayingCar
    // reading the Hatchback row. Level 1 is exact too, since 1925 / 7 is the whole number 275.
    SetLevel(V::Hatchback, U::Engine, 1);
    SetLevel(V::Hatchback, U::Gun, 7);
    EXPECT_EQ(PartUpgrade::GetPartUpgrade().Engine(), 275.0f);
    EXPECT_EQ(PartUpgrade::GetPartUpgrade().Mass(), 105.0f);

    GameController::CurrentPlayingCar = static_cast<int>(V::Military6X6);
    SetLevel(V::Military6X6, U::Durability, 7);
    EXPECT_EQ(PartUpgrade::GetPartUpgrade().Health(), 350.0f);

    GameController::CurrentPlayingCar = static_cast<int>(V::KnightRider);
    SetLevel(V::KnightRider, U::Ability, 7);
    // 7.5 and 6.125 have exact binary forms, which is why plain equality can be asked of these
    // fractions.
    EXPECT_EQ(PartUpgrade::GetPartUpgrade().AbilityPower(), 7.5f);
    EXPECT_EQ(PartUpgrade::GetPartUpgrade().AbilityTime(), 6.125f);

    GameController::CurrentPlayingCar = static_cast<int>(V::Fustang);
    SetLevel(V::Fustang, U::Ability, 7);
    EXPECT_EQ(PartUpgrade::GetPartUpgrade().AbilityPower(), 70.0f);
    EXPECT_EQ(PartUpgrade::GetPartUpgrade().AbilityTime(), 35.0f);
}

TEST_F(PartUpgradeTest, CarOutsideTwoToSevenReadsTheHatchbackRow) {
    SetLevel(V::Hatchback, U::Engine, 7);
    SetLevel(V::Hatchback, U::Gun, 7);
    // 0 and 8 lie just outside the valid cars 1 to 7. Both the ranges and the saved levels must
    // come from the Hatchback: Engine() gives 1925 only if its level 7 is the one read.
    for (int playing : {0, 8}) {
        GameController::CurrentPlayingCar = playing;
        const PartUpgrade p = PartUpgrade::GetPartUpgrade();
        EXPECT_EQ(p.MassMinimumValue, 1350.0f) << playing;
        EXPECT_EQ(p.EngineMaximumValue, 3325.0f) << playing;
        EXPECT_EQ(p.Engine(), 1925.0f) << playing;
        EXPECT_EQ(p.Ammo(), 15) << playing;
        EXPECT_EQ(p.AbilityPowerMaximumValue, 0.0f) << playing;
    }
}

TEST_F(PartUpgradeTest, ReadsTheLevelAtEachPropertyRead) {
    // The instance is taken before the level changes and is const, so 825 can appear only if
    // Engine() fetches the level anew. Upgrade differs here: its costs are fixed when it is
    // created.
    const PartUpgrade p = PartUpgrade::GetPartUpgrade();
    EXPECT_EQ(p.Engine(), 0.0f);
    SetLevel(V::Hatchback, U::Engine, 3);
    EXPECT_NEAR(p.Engine(), 825.0, Tolerance(825.0));
}

TEST_F(PartUpgradeTest, LevelsOutsideTheRangeReadAsTheNearerEnd) {
    // Without limits, level 14 would double the bonus to 3850, and level -1 would give a negative
    // Mass bonus of -15.
    SetLevel(V::Hatchback, U::Engine, 14);
    SetLevel(V::Hatchback, U::Gun, -1);
    const PartUpgrade p = PartUpgrade::GetPartUpgrade();
    EXPECT_EQ(p.Engine(), 1925.0f);
    EXPECT_EQ(p.Ammo(), 0);
    EXPECT_EQ(p.Mass(), 0.0f);
    // The level must be limited before it is multiplied, since 15 times the largest int overflows.
    // The same instance is used again, so the limit applies at each read.
    SetLevel(V::Hatchback, U::Gun, std::numeric_limits<int>::max());
    EXPECT_EQ(p.Ammo(), 15);
}

}  // namespace
}  // namespace game::test
