/*
 * Plays the levels in order through RunLevel, retrying a lost one and spending what has been
 * earned before each try. Progress passes between runs through GameController's static state and
 * not through the steps, which are just the record. The first level that stays unfinished after
 * its last try ends the career.
 */
#include "tools/autopilot/Career.h"

#include "engine/core/EnumNames.h"
#include "game/progress/GameController.h"

namespace autopilot {

using game::GameController;
using game::UpgradeType;

// Level 1 falls to the default, as does a number outside 2 to 4.
game::Vehicles CareerCar(int level) {
    switch (level) {
        case 2: return game::Vehicles::Sedan;
        case 3: return game::Vehicles::Pickup;
        case 4: return game::Vehicles::Bugee;
        default: return game::Vehicles::Hatchback;
    }
}

std::string BuyUpgrades() {
    // What a player short of fuel and health buys first; then speed.
    static constexpr UpgradeType order[] = {UpgradeType::Fuel, UpgradeType::Durability, UpgradeType::Engine,
                                            UpgradeType::Boost, UpgradeType::Brake, UpgradeType::Gun};
    std::string bought;
    // Ends on the first full pass that buys nothing, so it relies on purchases making
    // CanUpgradeCarLevel false in the end.
    for (bool any = true; any;) {
        any = false;
        for (UpgradeType type : order) {
            if (!GameController::CanUpgradeCarLevel(type)) continue;
            GameController::UpgradePartLevel(type);
            if (!bought.empty()) bought += ", ";
            // Read after the purchase, so it names the new level; a part bought twice is listed
            // twice, as in "Fuel 1, Fuel 2".
            bought += std::string(engine::EnumName(type)) + " " + std::to_string(GameController::GetCurrentUpgradeLevel(type));
            any = true;
            break;  // cheapest first again: the order restarts after every purchase
        }
    }
    return bought.empty() ? "none" : bought;
}

std::vector<CareerStep> ReplayCareer(Session& session, const CareerOptions& options) {
    std::vector<CareerStep> steps;
    for (int level = 1; level <= 4; ++level) {
        bool finished = false;
        for (int attempt = 1; attempt <= options.triesPerLevel && !finished; ++attempt) {
            RunConfig config;
            config.level = level;
            config.car = CareerCar(level);
            config.skill = options.skill;
            // Seed 1, level 2, attempt 3 gives 97 + 23 = 120. Up to 10 tries per level, no two
            // runs of a career share a seed.
            config.seed = options.seed * 97u + static_cast<unsigned>(level * 10 + attempt);
            // RunLevel sets these again, but BuyUpgrades takes no car and runs first, so the
            // current car must already be in place.
            GameController::CurrentPlayingCar = static_cast<int>(config.car);
            GameController::CurrentPlayingLevel = level;
            CareerStep step;
            step.attempt = attempt;
            step.bought = options.buyUpgrades ? BuyUpgrades() : "none";
            step.run = RunLevel(session, config);
            finished = step.run.Finished();
            steps.push_back(std::move(step));
        }
        if (!finished) break;
    }
    return steps;
}

// The last step is enough to look at, because level 4 is reached only after the three before it
// were finished.
bool Completed(const std::vector<CareerStep>& steps) {
    return !steps.empty() && steps.back().run.level == 4 && steps.back().run.Finished();
}

}  // namespace autopilot
