// Saved values no version of the game writes (an edited or damaged save) read as the nearest
// value in range, or as missing where no range end makes sense: they never make costs pay out,
// cars run backwards, sums overflow or the levels lock.

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "game/progress/PartUpgrade.h"
#include "game/progress/Upgrade.h"
#include "tests/game/progress/ProgressFixture.h"

namespace game::test {
namespace {

using GC = GameController;
using V = Vehicles;
using U = UpgradeType;
using C = ComponentType;

// The int extremes also catch arithmetic done before the clamp, since adding 1 to the highest or
// negating the lowest would overflow.
constexpr int IntMax = std::numeric_limits<int>::max();
constexpr int IntMin = std::numeric_limits<int>::min();
constexpr float Inf = std::numeric_limits<float>::infinity();
const float NaN = std::numeric_limits<float>::quiet_NaN();

// One key to save. The type held by the variant decides which setter writes it, so 1 and 1.0f are
// different saves.
struct Saved {
    std::string key;
    std::variant<int, float, std::string> value;
};

// The name becomes part of the generated test's name, so it must be unique within the suite and
// made of letters and digits. The check runs once all saved keys are in the store.
struct OutOfRangeCase {
    const char* name;
    std::vector<Saved> saved;
    std::function<void()> check;
};

class OutOfRangeSavesTest : public ProgressTest,
                            public ::testing::WithParamInterface<OutOfRangeCase> {};

TEST_P(OutOfRangeSavesTest, ReadsInRange) {
    for (const Saved& s : GetParam().saved) {
        // get_if returns null when the variant holds another type, so the branches try int, then
        // float. By the last one only the string is left, and std::get cannot throw.
        if (const int* i = std::get_if<int>(&s.value)) prefs->SetInt(s.key, *i);
        else if (const float* f = std::get_if<float>(&s.value)) prefs->SetFloat(s.key, *f);
        else prefs->SetString(s.key, std::get<std::string>(s.value));
    }
    GetParam().check();
}

// The Hatchback's ranges: engine +1925 N m over seven levels, ammunition 5..20, fuel
// 52.5..165; its first engine step costs 10 Motor, 5 Turbo and 6 Steel.
void ExpectUpgradeLevel(UpgradeType kind, int level) {
    // The level is read for the current car. The cases save Hatchback keys, so the Hatchback must
    // be the selected car when a check runs.
    EXPECT_EQ(GC::GetCurrentUpgradeLevel(kind), level);
}

// The table is built before any fixture object exists. The checks therefore capture nothing and
// use only static functions, not members such as prefs.
INSTANTIATE_TEST_SUITE_P(
    Saves, OutOfRangeSavesTest,
    ::testing::Values(
        OutOfRangeCase{"NegativeEngineLevelIsZero",
                       {{"Hatchback_Engine", -5}},
                       [] {
                           ExpectUpgradeLevel(U::Engine, 0);
                           EXPECT_EQ(PartUpgrade::GetPartUpgrade().Engine(), 0.0f);
                           const Upgrade cost = Upgrade::GetUpgradeData(U::Engine);
                           // The first step is 1/7 of 70 Motor, so 10. Used unclamped, level -5
                           // would lead to step -4 and a price of -40, and buying it would hand
                           // out parts.
                           EXPECT_EQ(cost.MotorNeed(), 10);   // never negative: no payout
                       }},
        OutOfRangeCase{"LowestIntLevelDoesNotDriveBackwards",
                       {{"Hatchback_Engine", IntMin}, {"Hatchback_Boost", IntMin}},
                       [] {
                           // A negative level scaled by the gain per level would give negative
                           // torque and boost, so it has to become 0 before the multiplication.
                           const PartUpgrade p = PartUpgrade::GetPartUpgrade();
                           EXPECT_EQ(p.Engine(), 0.0f);
                           EXPECT_EQ(p.BoostPower(), 0.0f);
                       }},
        OutOfRangeCase{"HighestIntGunLevelIsTheTop",
                       {{"Hatchback_Gun", IntMax}},
                       [] {
                           // At the top the gun adds 15 rounds to the base of 5, which makes the
                           // full 20. No further step is on sale from there.
                           ExpectUpgradeLevel(U::Gun, GC::TotalUpgrade);
                           EXPECT_EQ(PartUpgrade::GetPartUpgrade().Ammo(), 15);
                           EXPECT_FALSE(GC::CanUpgradeCarLevel(U::Gun));
                       }},
        OutOfRangeCase{"NegativeFuelLevelLeavesTheTankFull",
                       {{"Hatchback_Fuel", -5}},
                       [] {
                           const PartUpgrade p = PartUpgrade::GetPartUpgrade();
                           EXPECT_EQ(p.Fuel(), 0.0f);
                           EXPECT_EQ(p.FuelConsumptionGas(), 0.0f);
                           EXPECT_EQ(p.FuelConsumptionIdle(), 0.0f);
                       }},
        OutOfRangeCase{"LevelAboveTheTopIsTheTop",
                       {{"Hatchback_Durability", 8}},
                       [] { ExpectUpgradeLevel(U::Durability, GC::TotalUpgrade); }},
        OutOfRangeCase{"NegativeLevelValueKeepsLevelOneOpen",
                       {{"LevelValue", -1}},
                       [] {
                           // Compared as saved, -1 would lie below level 1 and even the first
                           // level would be closed.
                           EXPECT_EQ(GC::GetCurrentLevel(), 1);
                           EXPECT_TRUE(GC::CanPlay(1));
                           EXPECT_FALSE(GC::CanPlay(2));
                       }},
        OutOfRangeCase{"LowestIntLevelValueKeepsLevelOneOpen",
                       {{"LevelValue", IntMin}},
                       [] { EXPECT_EQ(GC::GetCurrentLevel(), 1); }},
        OutOfRangeCase{"LevelValueAboveFiveIsFive",
                       {{"LevelValue", IntMax}},
                       [] {
                           // The ceiling is 5, one above the last level that GoNextLevel advances
                           // from, so level 4 stays playable.
                           EXPECT_EQ(GC::GetCurrentLevel(), 5);
                           EXPECT_TRUE(GC::CanPlay(4));
                       }},
        OutOfRangeCase{"NegativeCountsAreZero",
                       {{"Motor", -50}, {"Ammo", IntMin}},
                       [] {
                           EXPECT_EQ(GC::MotorCount(), 0);
                           EXPECT_EQ(GC::AmmoCount(), 0);
                           EXPECT_FALSE(GC::CanUpgradeCarLevel(U::Engine));
                       }},
        OutOfRangeCase{"AddToANegativeCountStartsFromZero",
                       {{"Turbo", -7}},
                       [] {
                           // The -7 counts as 0 before the sum, giving 1 and not -6. Otherwise the
                           // next parts earned would only pay off a damaged save.
                           GC::Add(C::Turbo, 1);
                           EXPECT_EQ(GC::TurboCount(), 1);
                       }},
        OutOfRangeCase{"VolumesAboveOneOrBelowZeroAreClamped",
                       {{"MusicSound", 7.0f}, {"SFXSound", -0.5f}},
                       [] {
                           EXPECT_EQ(GC::GetMusicVolume(), 1.0f);
                           EXPECT_EQ(GC::GetSfxVolume(), 0.0f);
                       }},
        OutOfRangeCase{"NotANumberVolumeReadsAsMissing",
                       {{"MusicSound", NaN}, {"SFXSound", -NaN}},
                       [] {
                           // NaN is neither below 0 nor above 1, so comparing with the range ends
                           // does not catch it. It needs its own test and then takes the fallback.
                           EXPECT_EQ(GC::GetMusicVolume(), GC::DefaultVolume);
                           EXPECT_EQ(GC::GetSfxVolume(), GC::DefaultVolume);
                       }},
        OutOfRangeCase{"InfiniteVolumeReadsAsMissing",
                       {{"MusicSound", Inf}, {"SFXSound", -Inf}},
                       [] {
                           // Infinity is not clamped like 7.0 above: both signs take the fallback,
                           // so -Inf does not turn into silence.
                           EXPECT_EQ(GC::GetMusicVolume(), GC::DefaultVolume);
                           EXPECT_EQ(GC::GetSfxVolume(), GC::DefaultVolume);
                       }},
        OutOfRangeCase{"VolumeOfAnotherKindReadsAsMissing",
                       {{"MusicSound", 1}, {"SFXSound", std::string("0.5")}},
                       [] {
                           // Nothing is converted between kinds. The int 1 does not become full
                           // volume and the text is not parsed as a number.
                           EXPECT_EQ(GC::GetMusicVolume(), GC::DefaultVolume);
                           EXPECT_EQ(GC::GetSfxVolume(), GC::DefaultVolume);
                       }},
        OutOfRangeCase{"LevelOfAnotherKindReadsAsMissing",
                       {{"LevelValue", 3.0f}, {"Hatchback_Engine", std::string("7")}},
                       [] {
                           // The same holds for whole numbers: 3.0f does not open level 3, and the
                           // text 7 does not give a finished engine.
                           EXPECT_EQ(GC::GetCurrentLevel(), 1);
                           ExpectUpgradeLevel(U::Engine, 0);
                       }}),
    [](const ::testing::TestParamInfo<OutOfRangeCase>& c) { return std::string(c.param.name); });

// Buying from a level below 0 pays the first step's price and saves level 1.
TEST_F(ProgressTest, UpgradeFromANegativeLevelPaysAndSavesTheFirstStep) {
    // The level reads as 0, so the step bought is the first: 10 Motor, 5 Turbo and 6 Steel come
    // off the 100 of each.
    SetLevel(V::Hatchback, U::Engine, -5);
    SetCount(C::Motor, 100);
    SetCount(C::Turbo, 100);
    SetCount(C::Steel, 100);
    ASSERT_TRUE(GC::CanUpgradeCarLevel(U::Engine));
    GC::UpgradePartLevel(U::Engine);
    EXPECT_EQ(StoredCount(C::Motor), 90);
    EXPECT_EQ(StoredCount(C::Turbo), 95);
    EXPECT_EQ(StoredCount(C::Steel), 94);
    // The raw key shows that the raise starts from the clamped level. Adding 1 to the saved number
    // would have left -4, and the player would have paid for nothing.
    EXPECT_EQ(prefs->GetInt(UpgradeKey(V::Hatchback, U::Engine)), 1);
}

}  // namespace
}  // namespace game::test
