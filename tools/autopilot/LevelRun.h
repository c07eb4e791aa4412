#pragma once
// One headless game that the autopilot plays in: the game's own services and components, an
// in-memory save, fixed frame steps. A career keeps one session so the saved components and
// upgrades carry from level to level.

#include <iosfwd>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "game/common/Enums.h"
#include "tools/autopilot/Skill.h"

namespace app {
class FrameRunner;
class GameStatics;
struct Services;
}

namespace autopilot {

class Session {
public:
    // Headless by default; `window` opens a window of that size with the GL renderer.
    explicit Session(int windowWidth = 0, int windowHeight = 0);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    app::Services& Services() { return *_services; }
    bool RunFrame(double dt);
    std::string Log() const { return _log.str(); }

private:
    std::ostringstream _log;
    std::unique_ptr<app::Services> _services;
    std::unique_ptr<app::GameStatics> _statics;
    std::unique_ptr<app::FrameRunner> _runner;
};

struct RunConfig {
    int level = 1;
    game::Vehicles car = game::Vehicles::Hatchback;
    Skill skill = Skill::At(0.0f);
    unsigned seed = 1;
    double maxSeconds = 300.0;
    // Saved upgrade levels to set before the run; empty in a career (it buys its own).
    std::map<game::UpgradeType, int> upgrades;
    bool takeCuts = false;          // drives the short cuts instead of the road round them
    std::ostream* trace = nullptr;  // a line every second: time, place, speed, fuel, health
    // With a window: PNGs <shots>/level<N>-q<quality>-start.png and -mid.png, taken on a
    // straight after the start and past the road's half.
    std::string shots;
    int quality = 0;
};

struct RunReport {
    int level = 0;
    std::string car, skill, upgrades;  // upgrades as "Fuel 1, Durability 1" or "none"
    bool tookCuts = false;
    unsigned seed = 0;
    std::string outcome;  // finish, fuel, health, stuck, time (or pictures, once both are taken)
    float seconds = 0.0f, metres = 0.0f, roadLength = 0.0f;
    float fuelLeft = 0.0f, healthLeft = 0.0f;  // fractions of the tank and of full health
    std::map<std::string, float> damage;       // by cause
    int enemies = 0, met = 0, chased = 0, attacked = 0, killed = 0, gunKills = 0;
    int fuelCans = 0, fuelCansTaken = 0;
    int pickupsPlaced = 0, pickups = 0;
    std::map<std::string, int> picked;         // by component kind
    bool Finished() const { return outcome == "finish"; }
    std::string Json() const;
};

// Plays one run of `config` in `session`; the level's finish is saved as the game saves it.
RunReport RunLevel(Session& session, const RunConfig& config);
// Names the upgrades of the current car, "Fuel 1, Durability 1", or "none".
std::string UpgradesOfCurrentCar();

}  // namespace autopilot
