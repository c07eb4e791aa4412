/*
 * Checks the rules GameController applies to saved progress, settings, cars, upgrades and debug
 * input. A typical test puts keys into the prefs store, or picks a car or level through the static
 * CurrentPlayingCar and CurrentPlayingLevel, then calls the controller and compares its getters or
 * the raw keys with the expected values. Those two selectors and the input fields of Vehicle are
 * shared static state, so they have to be set before the call that reads them. Table-driven tests
 * run many rows on one fixture, so a row must clear or overwrite what the previous one left.
 */
#include "game/progress/GameController.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/progress/Upgrade.h"
#include "game/vehicle/Vehicle.h"
#include "ProgressFixture.h"

namespace game::test {
namespace {

using GC = GameController;

// No key is saved here, so the values read are the fallbacks themselves. With the highest open
// level at 1, level 1 is playable and level 2 is not.
TEST_F(ProgressTest, EmptyStoreIsAFreshInstall) {
    EXPECT_EQ(GC::GetCurrentLevel(), 1);
    EXPECT_TRUE(GC::CanPlay(1));
    EXPECT_FALSE(GC::CanPlay(2));
    EXPECT_FLOAT_EQ(GC::GetMusicVolume(), 0.25f);
    EXPECT_FLOAT_EQ(GC::GetSfxVolume(), 0.25f);
    EXPECT_EQ(GC::GetCurrentSteeringType(), SteeringTypes::Wheel);
    EXPECT_EQ(GC::GetCurrentQuality(), QualityTypes::VeryLow);
    EXPECT_EQ(GC::GetCurrentDetailLevel(), DetailType::Low);
    EXPECT_EQ(GC::GetCurrentCamera(), CameraTypes::Tps);
    EXPECT_EQ(GC::GetCurrentCar(), Vehicles::Hatchback);
    EXPECT_TRUE(GC::CanUseCar());
    for (ComponentType c : kAllComponents) EXPECT_EQ(GC::ComponentCount(c), 0);
    // Upgrade levels belong to a car, so each round selects another car before reading. Without
    // that the loop would check the same car's levels seven times.
    for (int car = 1; car <= 7; ++car) {
        GC::CurrentPlayingCar = car;
        for (UpgradeType u : kAllUpgrades) EXPECT_EQ(GC::GetCurrentUpgradeLevel(u), 0);
    }
}

// A null store must make reads return their fallbacks and writes vanish, while services that are
// still bound keep working.
TEST_F(ProgressTest, WithoutAStoreReadsFallbacksAndDropsWrites) {
    // Starting the platform at 2 means the 3 expected further down can come from nothing but the
    // High preset.
    platform.SetQualityLevel(2);
    // Only the controller loses the store. The fixture still holds prefs, so the end of the test
    // can look into it for stray keys.
    GC::UseServices(nullptr, &input, &platform);
    GC::Add(ComponentType::Motor, 5);
    GC::SetSteeringType(SteeringTypes::Tilt);
    GC::ChangeCameraPosition();
    GC::GoNextLevel();
    GC::UpgradePartLevel(UpgradeType::Engine);
    EXPECT_EQ(GC::MotorCount(), 0);
    EXPECT_EQ(GC::GetCurrentSteeringType(), SteeringTypes::Wheel);
    EXPECT_EQ(GC::GetCurrentCamera(), CameraTypes::Tps);
    EXPECT_EQ(GC::GetCurrentLevel(), 1);
    EXPECT_FLOAT_EQ(GC::GetMusicVolume(), 0.25f);
    // The preset still reaches the platform.
    GC::SetQualityLevel(QualityTypes::High);
    EXPECT_EQ(platform.QualityLevel(), 3);
    // Nothing leaked into the store that was bound before.
    EXPECT_FALSE(prefs->HasKey("Motor"));
    EXPECT_FALSE(prefs->HasKey("LevelValue"));
}

// A saved volume of 0 is a valid silent setting, so the fallback of 0.25 has to depend on the key
// being absent, not on the value being zero.
TEST_F(ProgressTest, VolumeFallbackOnlyWhenKeyMissing) {
    prefs->SetFloat("MusicSound", 0.0f);
    prefs->SetFloat("SFXSound", 0.0f);
    EXPECT_FLOAT_EQ(GC::GetMusicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(GC::GetSfxVolume(), 0.0f);
    prefs->SetFloat("MusicSound", 0.8f);
    prefs->SetFloat("SFXSound", 0.4f);
    EXPECT_FLOAT_EQ(GC::GetMusicVolume(), 0.8f);
    EXPECT_FLOAT_EQ(GC::GetSfxVolume(), 0.4f);
}

TEST_F(ProgressTest, SavedQualityOutsideOneToFourReadsVeryLow) {
    const struct {
        int stored;
        QualityTypes expected;
    } cases[] = {{5, QualityTypes::VeryLow}, {-1, QualityTypes::VeryLow},
                 {0, QualityTypes::VeryLow}, {1, QualityTypes::Low},
                 {3, QualityTypes::High},    {4, QualityTypes::UltraHd}};
    // Out-of-range numbers are not pulled to the nearest end: 5 reads as VeryLow, not as UltraHd,
    // although 4 is UltraHd.
    for (const auto& c : cases) {
        prefs->SetInt("QualitySettings", c.stored);
        EXPECT_EQ(GC::GetCurrentQuality(), c.expected) << "stored " << c.stored;
    }
}

// An unusable request must end as 0 in both places. If 5 were stored as it is but applied as 0,
// the save and the running platform would disagree.
TEST_F(ProgressTest, SetQualityLevelStoresAndAppliesTheSameIndex) {
    const struct {
        int requested;
        int applied;
    } cases[] = {{5, 0}, {-1, 0}, {0, 0}, {1, 1}, {3, 3}, {4, 4}};
    for (const auto& c : cases) {
        // Start both from something other than the expected result.
        platform.SetQualityLevel(c.applied == 4 ? 0 : 4);
        prefs->SetInt("QualitySettings", 99);
        // The cast lets numbers without a QualityTypes member, such as 5 and -1, reach the setter.
        GC::SetQualityLevel(static_cast<QualityTypes>(c.requested));
        EXPECT_EQ(prefs->GetInt("QualitySettings"), c.applied) << "requested " << c.requested;
        EXPECT_EQ(platform.QualityLevel(), c.applied) << "requested " << c.requested;
    }
}

// Settings kept by name: exact, case-sensitive match, else the key's fallback.
TEST_F(ProgressTest, NameKeptSettingsMatchExactlyOrFallBack) {
    // The three getters return different enum types. Wrapping them as functions returning int lets
    // one table hold all of them.
    const auto steering = [] { return int(GC::GetCurrentSteeringType()); };
    const auto detail = [] { return int(GC::GetCurrentDetailLevel()); };
    const auto camera = [] { return int(GC::GetCurrentCamera()); };
    const struct {
        const char* key;
        const char* stored;
        std::function<int()> read;
        int expected;
    } cases[] = {
        {"SteeringType", "Button", steering, int(SteeringTypes::Button)},
        {"SteeringType", "Tilt", steering, int(SteeringTypes::Tilt)},
        {"SteeringType", "wheel", steering, int(SteeringTypes::Wheel)},
        {"SteeringType", "BUTTON", steering, int(SteeringTypes::Wheel)},
        {"SteeringType", "Button ", steering, int(SteeringTypes::Wheel)},
        {"DetailSettings", "High", detail, int(DetailType::High)},
        {"DetailSettings", "Medium", detail, int(DetailType::Medium)},
        {"DetailSettings", "high", detail, int(DetailType::Low)},
        {"CameraType", "Left", camera, int(CameraTypes::Left)},
        {"CameraType", "Right", camera, int(CameraTypes::Right)},
        {"CameraType", "left", camera, int(CameraTypes::Tps)},
    };
    // The store is not cleared between rows. Each row overwrites the key it is about to read, so
    // an earlier value cannot decide its result.
    for (const auto& c : cases) {
        prefs->SetString(c.key, c.stored);
        EXPECT_EQ(c.read(), c.expected) << c.key << " = \"" << c.stored << "\"";
    }
}

// The raw strings are compared because they are the save format: renaming a stored member name
// would make existing saves fall back.
TEST_F(ProgressTest, NameKeptSettingsAreWrittenAsMemberNames) {
    GC::SetSteeringType(SteeringTypes::Tilt);
    EXPECT_EQ(prefs->GetString("SteeringType"), "Tilt");
    GC::SetSteeringType(SteeringTypes::Button);
    EXPECT_EQ(prefs->GetString("SteeringType"), "Button");
    GC::SetDetailLevel(DetailType::Medium);
    EXPECT_EQ(prefs->GetString("DetailSettings"), "Medium");
    EXPECT_EQ(GC::GetCurrentDetailLevel(), DetailType::Medium);
}

// Each call reads the saved name and writes its successor. The first call finds no key, counts as
// Tps and so writes Right; the fourth shows that the cycle wraps round.
TEST_F(ProgressTest, ChangeCameraPositionCyclesTpsRightLeft) {
    for (const char* expected : {"Right", "Left", "Tps", "Right"}) {
        GC::ChangeCameraPosition();
        EXPECT_EQ(prefs->GetString("CameraType"), expected);
    }
    prefs->SetString("CameraType", "Sideways");  // unknown names count as Tps
    GC::ChangeCameraPosition();
    EXPECT_EQ(prefs->GetString("CameraType"), "Right");
}

// The getters and setters are static, so plain function pointers can sit in the table next to the
// key each pair must use.
TEST_F(ProgressTest, CountPropertiesUseTheComponentKeys) {
    const struct {
        const char* key;
        int (*get)();
        void (*set)(int);
    } props[] = {
        {"Brake", GC::BrakeCount, GC::SetBrakeCount},
        {"Motor", GC::MotorCount, GC::SetMotorCount},
        {"Turbo", GC::TurboCount, GC::SetTurboCount},
        {"Capsule", GC::CapsuleCount, GC::SetCapsuleCount},
        {"Gasoline", GC::GasolineCount, GC::SetGasolineCount},
        {"Steel", GC::SteelCount, GC::SetSteelCount},
        {"Suspension", GC::SuspensionCount, GC::SetSuspensionCount},
        {"Ammo", GC::AmmoCount, GC::SetAmmoCount},
    };
    // Every key gets its own number, from 11 for Brake to 18 for Ammo, so a getter reading another
    // component's key returns the wrong value.
    int value = 11;
    for (const auto& p : props) prefs->SetInt(p.key, value++);
    value = 11;
    for (const auto& p : props) EXPECT_EQ(p.get(), value++) << p.key;
    // The setters use a separate range, 101 to 108, so numbers left from the first half cannot
    // pass for a successful write.
    value = 101;
    for (const auto& p : props) p.set(value++);
    value = 101;
    for (const auto& p : props) EXPECT_EQ(prefs->GetInt(p.key), value++) << p.key;
}

// No count, an empty optional and 0 all mean nothing to add. The key must stay absent rather than
// be created with the value 0.
TEST_F(ProgressTest, AddWithoutCountOrZeroStoresNothing) {
    GC::Add(ComponentType::Motor);
    GC::Add(ComponentType::Motor, 0);
    GC::Add(ComponentType::Steel, std::nullopt);
    EXPECT_FALSE(prefs->HasKey("Motor"));
    EXPECT_FALSE(prefs->HasKey("Steel"));
}

TEST_F(ProgressTest, AddSumsOntoTheSavedCount) {
    SetCount(ComponentType::Motor, 5);
    GC::Add(ComponentType::Motor, 3);
    EXPECT_EQ(StoredCount(ComponentType::Motor), 8);
    // The raw saved count goes from 8 to -2. StoredCount shows that number, whereas the
    // controller's own count getters read a negative save as 0.
    GC::Add(ComponentType::Motor, -10);  // taken as it is, no clamp
    EXPECT_EQ(StoredCount(ComponentType::Motor), -2);
    GC::Add(ComponentType::Ammo, 1);     // from a missing key
    EXPECT_EQ(StoredCount(ComponentType::Ammo), 1);
    EXPECT_EQ(StoredCount(ComponentType::Brake), 0);
}

// 8 and -1 match no ComponentType member. Such a kind must not be redirected to a real one, so all
// known counts have to stay at 0.
TEST_F(ProgressTest, AddOfAnUnknownKindStoresNothing) {
    GC::Add(static_cast<ComponentType>(8), 4);
    GC::Add(static_cast<ComponentType>(-1), 4);
    EXPECT_FALSE(prefs->HasKey(""));
    for (ComponentType c : kAllComponents) EXPECT_EQ(StoredCount(c), 0);
}

// The exact sum would exceed the largest int by 4. Signed overflow is undefined behaviour in C++,
// so the sum has to stop at the limit before it is stored.
TEST_F(ProgressTest, AddSaturatesInsteadOfOverflowing) {
    SetCount(ComponentType::Turbo, std::numeric_limits<int>::max() - 1);
    GC::Add(ComponentType::Turbo, 5);
    EXPECT_EQ(StoredCount(ComponentType::Turbo), std::numeric_limits<int>::max());
}

// One finished level with the state before and after it. The cars in opened must have their key at
// 1 afterwards, and every other car key must read 0.
struct FinishCase {
    int savedLevel;       // "LevelValue" before; 0 means missing
    int playingLevel;
    int expectedSaved;    // "LevelValue" after; 0 means still missing
    std::vector<std::string> opened;
};

// Progress happens only when the finished level equals the highest open one. Saved 3 and finished
// 3 gives 4 and two cars, while saved 3 and finished 2 changes nothing. In the last row the
// missing key counts as level 1, so finishing level 2 writes no key at all.
TEST_F(ProgressTest, GoNextLevelOpensCarsAndTheNextLevelOnce) {
    const FinishCase cases[] = {
        {0, 1, 2, {"Sedan"}},
        {2, 2, 3, {"Pickup"}},
        {3, 3, 4, {"Bugee", "Military6X6"}},
        {4, 4, 5, {}},
        {4, 1, 4, {}},   // replaying an earlier level
        {3, 2, 3, {}},
        {2, 3, 2, {}},   // a level that is not open yet
        {0, 2, 0, {}},
    };
    for (const FinishCase& c : cases) {
        // Cars opened by an earlier row would otherwise still be at 1 and fail the check that
        // unlisted cars stay closed.
        prefs->DeleteAll();
        if (c.savedLevel != 0) prefs->SetInt("LevelValue", c.savedLevel);
        GC::CurrentPlayingLevel = c.playingLevel;
        GC::GoNextLevel();
        SCOPED_TRACE("saved " + std::to_string(c.savedLevel) + ", finished " +
                     std::to_string(c.playingLevel));
        // GetInt gives 0 for an absent key as well, so HasKey is needed to tell an untouched store
        // from one where 0 was written.
        EXPECT_EQ(prefs->HasKey("LevelValue"), c.expectedSaved != 0);
        EXPECT_EQ(prefs->GetInt("LevelValue"), c.expectedSaved);
        for (std::string_view car : kCarKeyNames) {
            const bool shouldOpen =
                std::find(c.opened.begin(), c.opened.end(), car) != c.opened.end();
            EXPECT_EQ(prefs->GetInt(car), shouldOpen ? 1 : 0) << car;
        }
    }
}

// CurrentPlayingLevel stays at 4 across both calls. The first raises the saved level from 4 to 5,
// and the second compares 4 with 5 and leaves it there.
TEST_F(ProgressTest, FinishingLevelFourKeepsItPlayable) {
    prefs->SetInt("LevelValue", 4);
    GC::CurrentPlayingLevel = 4;
    GC::GoNextLevel();
    EXPECT_EQ(GC::GetCurrentLevel(), 5);
    EXPECT_TRUE(GC::CanPlay(4));
    // Finishing it again changes nothing: 4 is no longer the highest open level.
    GC::GoNextLevel();
    EXPECT_EQ(GC::GetCurrentLevel(), 5);
}

// The bound is inclusive: with 3 saved, level 3 itself is playable and 4 is the first one refused.
TEST_F(ProgressTest, CanPlayUpToTheHighestOpenLevel) {
    prefs->SetInt("LevelValue", 3);
    EXPECT_TRUE(GC::CanPlay(1));
    EXPECT_TRUE(GC::CanPlay(3));
    EXPECT_FALSE(GC::CanPlay(4));
}

// CurrentPlayingCar is a plain int, so it can hold numbers that are no car. Those read as the
// Hatchback instead of being cast to a Vehicles value without a member.
TEST_F(ProgressTest, CurrentCarOutsideTwoToSevenIsHatchback) {
    const struct {
        int playing;
        Vehicles expected;
    } cases[] = {{0, Vehicles::Hatchback}, {1, Vehicles::Hatchback}, {2, Vehicles::Sedan},
                 {5, Vehicles::Military6X6}, {7, Vehicles::KnightRider},
                 {8, Vehicles::Hatchback}, {-3, Vehicles::Hatchback}};
    for (const auto& c : cases) {
        GC::CurrentPlayingCar = c.playing;
        EXPECT_EQ(GC::GetCurrentCar(), c.expected) << "CurrentPlayingCar " << c.playing;
    }
}

// Cars 2 to 5 stay locked until their key is 1. Cars 1, 6 and 7 need no key, and neither do the
// out-of-range numbers 0 and 8.
TEST_F(ProgressTest, CanUseCarForEveryCarValue) {
    const struct {
        int playing;
        bool withoutKey;
        const char* openKey;   // the key that opens it, if it needs one
    } cases[] = {{0, true, nullptr},     {1, true, nullptr},     {2, false, "Sedan"},
                 {3, false, "Pickup"},   {4, false, "Bugee"},    {5, false, "Military6X6"},
                 {6, true, nullptr},     {7, true, nullptr},     {8, true, nullptr}};
    for (const auto& c : cases) {
        prefs->DeleteAll();
        GC::CurrentPlayingCar = c.playing;
        EXPECT_EQ(GC::CanUseCar(), c.withoutKey) << "car " << c.playing;
        if (!c.openKey) continue;
        // A key that exists with 0 still means locked, so the check must look at the saved value
        // and not merely at the key's presence.
        prefs->SetInt(c.openKey, 0);
        EXPECT_FALSE(GC::CanUseCar()) << "car " << c.playing << " with key at 0";
        GC::OpenCar(static_cast<Vehicles>(c.playing));
        EXPECT_EQ(prefs->GetInt(c.openKey), 1);
        EXPECT_TRUE(GC::CanUseCar()) << "car " << c.playing << " opened";
    }
}

TEST_F(ProgressTest, UpgradeLevelsAreKeptPerCarUnderCarUnderscoreKind) {
    // Levels stay in 0..TotalUpgrade, so they repeat: each key's neighbours differ from it.
    int value = 1;
    for (Vehicles car : kAllCars)
        for (UpgradeType kind : kAllUpgrades) SetLevel(car, kind, value++ % (GC::TotalUpgrade + 1));
    EXPECT_TRUE(prefs->HasKey("Military6X6_Durability"));
    // The second pass restarts at 1 and walks cars and kinds in the same order as the first, so
    // value++ reproduces exactly what was written for each pair.
    value = 1;
    for (Vehicles car : kAllCars) {
        GC::CurrentPlayingCar = static_cast<int>(car);
        for (UpgradeType kind : kAllUpgrades)
            EXPECT_EQ(GC::GetCurrentUpgradeLevel(kind), value++ % (GC::TotalUpgrade + 1)) << UpgradeKey(car, kind);
    }
    GC::CurrentPlayingCar = 8;  // reads the Hatchback's levels
    EXPECT_EQ(GC::GetCurrentUpgradeLevel(UpgradeType::Engine), 1);
}

// Hatchback needs: the cheapest steps, with every component kind used by some upgrade kind.
TEST_F(ProgressTest, CanUpgradeNeedsEveryCountCovered) {
    for (UpgradeType kind : {UpgradeType::Engine, UpgradeType::Boost, UpgradeType::Brake,
                             UpgradeType::Durability, UpgradeType::Fuel, UpgradeType::Gun}) {
        // The price depends on the current car and its saved level. No level is saved here, so
        // this is the price of the first step.
        const Upgrade cost = Upgrade::GetUpgradeData(kind);
        // Counts are set to exactly the need, which must be enough. Kinds the step does not use
        // are set to 0, so leftovers from the previous upgrade kind cannot help.
        for (ComponentType c : kAllComponents) SetCount(c, cost.Need(c));
        EXPECT_TRUE(GC::CanUpgradeCarLevel(kind)) << kUpgradeKeyNames[size_t(kind)];
        for (ComponentType c : kAllComponents) {
            // A component with no need cannot run short; taking one from it would only save -1.
            if (cost.Need(c) == 0) continue;
            // One kind at a time falls one short, such as 9 Motor where the first Engine step
            // needs 10. Restoring it afterwards keeps the next refusal down to a single cause.
            SetCount(c, cost.Need(c) - 1);
            EXPECT_FALSE(GC::CanUpgradeCarLevel(kind))
                << kUpgradeKeyNames[size_t(kind)] << " short of one "
                << kComponentKeyNames[size_t(c)];
            SetCount(c, cost.Need(c));
        }
    }
}

TEST_F(ProgressTest, CanUpgradeRefusesAtTheTopLevelAndForALockedCar) {
    // With far more parts than any step here costs, a refusal must come from the level or the
    // lock, not from the price.
    for (ComponentType c : kAllComponents) SetCount(c, 100000);
    SetLevel(Vehicles::Hatchback, UpgradeType::Engine, 6);
    EXPECT_TRUE(GC::CanUpgradeCarLevel(UpgradeType::Engine));
    SetLevel(Vehicles::Hatchback, UpgradeType::Engine, 7);
    EXPECT_FALSE(GC::CanUpgradeCarLevel(UpgradeType::Engine));

    // The Engine level of 7 belongs to the Hatchback. The Sedan has none saved, so only its lock
    // refuses the upgrade, and opening it is enough to allow it.
    GC::CurrentPlayingCar = static_cast<int>(Vehicles::Sedan);
    EXPECT_FALSE(GC::CanUpgradeCarLevel(UpgradeType::Engine));
    GC::OpenCar(Vehicles::Sedan);
    EXPECT_TRUE(GC::CanUpgradeCarLevel(UpgradeType::Engine));
}

// The price has to be read before the level goes up. Going from 2 to 3 costs step 3; reading it
// after the raise would charge step 4, which is 40 Motor, 20 Turbo and 24 Steel.
TEST_F(ProgressTest, UpgradePartLevelSpendsThePreRaiseCost) {
    for (ComponentType c : kAllComponents) SetCount(c, 100);
    SetLevel(Vehicles::Hatchback, UpgradeType::Engine, 2);
    GC::UpgradePartLevel(UpgradeType::Engine);
    // Step 3 of the Hatchback's Engine: 3/7 of 70 Motor, 35 Turbo, 42 Steel.
    EXPECT_EQ(StoredCount(ComponentType::Motor), 100 - 30);
    EXPECT_EQ(StoredCount(ComponentType::Turbo), 100 - 15);
    EXPECT_EQ(StoredCount(ComponentType::Steel), 100 - 18);
    for (ComponentType c : {ComponentType::Brake, ComponentType::Capsule, ComponentType::Gasoline,
                            ComponentType::Suspension, ComponentType::Ammo})
        EXPECT_EQ(StoredCount(c), 100) << kComponentKeyNames[size_t(c)];
    EXPECT_EQ(GC::GetCurrentUpgradeLevel(UpgradeType::Engine), 3);
    EXPECT_EQ(GC::GetCurrentUpgradeLevel(UpgradeType::Boost), 0);
}

// Step n costs n/7 of the base, and 1 to 7 add up to 28, so the whole way costs 28/7 = 4 times the
// base. For Suspension the steps are 13, 26 and so on up to 91, together 364. All three bases
// divide by 7, so no rounding disturbs the total.
TEST_F(ProgressTest, UpgradingAllSevenStepsCostsFourTimesTheBase) {
    GC::CurrentPlayingCar = static_cast<int>(Vehicles::KnightRider);
    // KnightRider's Ability: 91 Suspension, 84 Steel, 56 Turbo.
    SetCount(ComponentType::Suspension, 4 * 91);
    SetCount(ComponentType::Steel, 4 * 84);
    SetCount(ComponentType::Turbo, 4 * 56);
    for (int step = 1; step <= 7; ++step) {
        // ASSERT ends the test at the first step that cannot be paid, before later steps pile up
        // misleading failures.
        ASSERT_TRUE(GC::CanUpgradeCarLevel(UpgradeType::Ability)) << "step " << step;
        GC::UpgradePartLevel(UpgradeType::Ability);
    }
    EXPECT_EQ(GC::GetCurrentUpgradeLevel(UpgradeType::Ability), 7);
    for (ComponentType c : kAllComponents)
        EXPECT_EQ(StoredCount(c), 0) << kComponentKeyNames[size_t(c)];
    EXPECT_FALSE(GC::CanUpgradeCarLevel(UpgradeType::Ability));
}

// The keys held down together and the four car inputs they must produce in one call.
struct DebugInputCase {
    std::vector<engine::Key> held;
    bool gas;
    bool brake;
    float horizontal;
    bool boost;
};

// All four inputs are rewritten on every call, so releasing a key resets its input. The last row
// shows S and A acting like Down and Left, together with Space.
TEST_F(ProgressTest, DebugInputsMapTheKeyboardOntoTheCarInputs) {
    using K = engine::Key;
    const DebugInputCase cases[] = {
        {{}, false, false, 0.0f, false},
        {{K::Up}, true, false, 0.0f, false},
        {{K::Down}, false, true, 0.0f, false},
        {{K::Left}, false, false, -1.0f, false},
        {{K::Right, K::Up}, true, false, 1.0f, false},
        {{K::Space}, false, false, 0.0f, true},
        {{K::S, K::A, K::Space}, false, true, -1.0f, true},
    };
    for (const DebugInputCase& c : cases) {
        // Held keys persist in the input object, so without this a row would also see the keys of
        // the rows before it.
        input.ReleaseAll();
        for (K k : c.held) input.SetKey(k, true);
        // Start from the opposite of what is expected, so stale values would show.
        Vehicle::Gas = !c.gas;
        Vehicle::Brake = !c.brake;
        Vehicle::HorizontalInput = 0.5f;
        Vehicle::BoostParam = !c.boost;
        GC::GetDebugInputs();
        SCOPED_TRACE(testing::Message() << "keys held: " << c.held.size());
        EXPECT_EQ(Vehicle::Gas, c.gas);
        EXPECT_EQ(Vehicle::Brake, c.brake);
        EXPECT_FLOAT_EQ(Vehicle::HorizontalInput, c.horizontal);
        EXPECT_EQ(Vehicle::BoostParam, c.boost);
    }
}

// With no input bound the call must return without writing. Treating it as no keys held would turn
// Gas to false and HorizontalInput to 0, which is why both start from other values.
TEST_F(ProgressTest, DebugInputsWithoutInputLeaveTheCarInputsAlone) {
    GC::UseServices(prefs.get(), nullptr, &platform);
    Vehicle::Gas = true;
    Vehicle::HorizontalInput = 0.25f;
    GC::GetDebugInputs();
    EXPECT_TRUE(Vehicle::Gas);
    EXPECT_FLOAT_EQ(Vehicle::HorizontalInput, 0.25f);
}

}  // namespace
}  // namespace game::test
