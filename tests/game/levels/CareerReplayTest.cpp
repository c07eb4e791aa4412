// The whole career as a new player drives it, replayed by the autopilot: the levels are
// finishable in order with the cars each finish opens and the upgrades their pickups buy,
// each run lasts as long as a level should, and the creatures take part.

#include <gtest/gtest.h>

#include "engine/core/EnumNames.h"
#include "tools/autopilot/Career.h"

namespace {

std::string Describe(const autopilot::CareerStep& s) {
    return "Level " + std::to_string(s.run.level) + " try " + std::to_string(s.attempt) + ": " + s.run.Json();
}

}  // namespace

TEST(CareerReplay, ANewPlayerFinishesAllFourLevelsWithTheCarsEachFinishOpens) {
    autopilot::Session session;
    autopilot::CareerOptions options;
    options.skill = autopilot::Skill::At(0.0f);
    const auto steps = autopilot::ReplayCareer(session, options);
    for (const auto& s : steps) RecordProperty("level" + std::to_string(s.run.level) + "_try" + std::to_string(s.attempt), s.run.Json());
    ASSERT_TRUE(autopilot::Completed(steps)) << (steps.empty() ? "no runs" : Describe(steps.back()));
    ASSERT_TRUE(steps.front().run.Finished()) << "Level 1 is lost by a new player: " << Describe(steps.front());
    EXPECT_EQ(steps.front().run.upgrades, "none");
    for (const auto& s : steps) {
        if (!s.run.Finished()) continue;
        SCOPED_TRACE(Describe(s));
        EXPECT_EQ(s.run.car, std::string(engine::EnumName(autopilot::CareerCar(s.run.level))));
        EXPECT_GE(s.run.seconds, 60.0f) << "over too soon";
        EXPECT_LE(s.run.seconds, 180.0f) << "drags on";
        EXPECT_GT(s.run.chased, 0);
        EXPECT_GT(s.run.attacked, 0) << "no creature got to the car";
        float fromEnemies = 0.0f;
        for (const auto& [cause, amount] : s.run.damage) fromEnemies += cause == "crash" ? 0.0f : amount;
        EXPECT_GT(fromEnemies, 0.0f) << "the creatures never hurt the car";
    }
}
