/*
 * Checks the described enums against hand-written tables of numbers and names, then probes the
 * edges of parsing and of the level-to-scene mapping. The tables go through one template helper,
 * which compares the description entry by entry and then converts each member from number to name
 * and back. The last two tests feed in near misses and out-of-range numbers, which must come back
 * empty. The tests share no state and can run in any order.
 */
#include "game/common/Enums.h"

#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace game {
namespace {

struct Member {
    int value;
    std::string_view name;
};

// Names are saved keys and scene names: a rename would orphan players' saves.
template <engine::DescribedEnum E>
void ExpectMembers(const std::vector<Member>& expected) {
    // The value of E{} does not matter, it just selects the overload by type. That is why this
    // also works for Vehicles, which has no member 0.
    const engine::EnumDesc& desc = DescribeEnum(E{});
    // A size mismatch must end the helper here, because the loop indexes both lists with the same
    // i. It returns from this helper alone, so the caller's remaining enums are still checked.
    ASSERT_EQ(desc.entries.size(), expected.size()) << desc.typeName;
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(desc.entries[i].value, expected[i].value) << desc.typeName << " #" << i;
        EXPECT_EQ(desc.entries[i].name, expected[i].name) << desc.typeName << " #" << i;
        EXPECT_EQ(engine::EnumName(static_cast<E>(expected[i].value)), expected[i].name);
        EXPECT_EQ(engine::ParseEnum<E>(expected[i].name), static_cast<E>(expected[i].value));
    }
}

TEST(Enums, MembersHaveTheirFixedValuesAndNames) {
    ExpectMembers<ComponentType>({{0, "Brake"}, {1, "Motor"}, {2, "Turbo"}, {3, "Capsule"},
                                  {4, "Gasoline"}, {5, "Steel"}, {6, "Suspension"}, {7, "Ammo"}});
    ExpectMembers<Vehicles>({{1, "Hatchback"}, {2, "Sedan"}, {3, "Pickup"}, {4, "Bugee"},
                             {5, "Military6X6"}, {6, "Fustang"}, {7, "KnightRider"}});
    ExpectMembers<VehicleType>({{0, "Normal"}, {1, "KnightRider"}, {2, "OldSedanVip"}});
    ExpectMembers<UpgradeType>({{0, "Engine"}, {1, "Boost"}, {2, "Brake"}, {3, "Durability"},
                                {4, "Fuel"}, {5, "Gun"}, {6, "Ability"}});
    ExpectMembers<DamageType>({{0, "Entity"}, {1, "Wall"}});
    ExpectMembers<SteeringTypes>({{0, "Button"}, {1, "Wheel"}, {2, "Tilt"}});
    ExpectMembers<CameraTypes>({{0, "Tps"}, {1, "Right"}, {2, "Left"}});
    ExpectMembers<QualityTypes>({{0, "VeryLow"}, {1, "Low"}, {2, "Medium"}, {3, "High"},
                                 {4, "UltraHd"}});
    ExpectMembers<DetailType>({{0, "Low"}, {1, "Medium"}, {2, "High"}});
    ExpectMembers<Scenes>({{0, "Loader"}, {1, "Intro"}, {2, "Garage"}, {3, "Menu"},
                           {4, "Level1"}, {5, "Level2"}, {6, "Level3"}, {7, "Level4"},
                           {8, "About"}, {9, "LevelPicker"}, {10, "Settings"}});
}

TEST(Enums, ParsingIsExactAndCaseSensitive) {
    EXPECT_FALSE(engine::ParseEnum<SteeringTypes>("wheel"));
    EXPECT_FALSE(engine::ParseEnum<SteeringTypes>(" Wheel"));
    EXPECT_FALSE(engine::ParseEnum<SteeringTypes>(""));
    // A prefix of a real name, Military6X6, is not enough to match.
    EXPECT_FALSE(engine::ParseEnum<Vehicles>("Military"));
    EXPECT_TRUE(engine::EnumName(static_cast<Vehicles>(0)).empty());
}

TEST(Enums, LevelSceneMapsOneToFourOnly) {
    EXPECT_EQ(LevelScene(1), Scenes::Level1);
    EXPECT_EQ(LevelScene(2), Scenes::Level2);
    EXPECT_EQ(LevelScene(3), Scenes::Level3);
    EXPECT_EQ(LevelScene(4), Scenes::Level4);
    // Level 1 is scene value 4, so a bare offset of 3 would turn level 5 into 8 (About) and level
    // 0 into 3 (Menu). Such numbers must give no scene at all.
    for (int level : {0, 5, -1, 8}) EXPECT_FALSE(LevelScene(level)) << level;
}

}  // namespace
}  // namespace game
