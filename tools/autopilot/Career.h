#pragma once
// A whole career replayed by the autopilot: Level 1 with the Hatchback as it comes, then each
// level with the car the previous one opened, after spending the components the runs so far
// have earned on that car's upgrades. A lost level is tried again (what it picked up stays
// saved, as in the game), up to a limit.

#include <vector>

#include "tools/autopilot/LevelRun.h"

namespace autopilot {

struct CareerStep {
    RunReport run;
    int attempt = 1;
    std::string bought;  // upgrades bought just before this run, "none" if nothing was affordable
};

struct CareerOptions {
    Skill skill = Skill::At(0.0f);
    unsigned seed = 1;
    int triesPerLevel = 3;
    bool buyUpgrades = true;
};

std::vector<CareerStep> ReplayCareer(Session& session, const CareerOptions& options);
// Whether the career reached the end of Level 4.
bool Completed(const std::vector<CareerStep>& steps);
// The car a career drives level `level` with.
game::Vehicles CareerCar(int level);
// Buys the current car's affordable upgrades, fuel and durability first; names what it bought.
std::string BuyUpgrades();

}  // namespace autopilot
