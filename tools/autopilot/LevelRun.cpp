/*
 * Plays one level with the autopilot at the wheel and turns what happened into a report. A Session
 * owns the services and steps frames; RunLevel prepares the saved state, opens the scene, then
 * repeats drive, frame, observe until an outcome is known. Vehicle inputs and GameController's
 * choices are static, so they outlast a run and are set afresh at the start of each. The report is
 * filled from the car, the observer and the loop's own counters, and Json writes it out as one
 * object.
 */
#include "tools/autopilot/LevelRun.h"

#include <cmath>
#include <ostream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "app/FrameRunner.h"
#include "app/GameStatics.h"
#include "app/Services.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Scene.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/terrain/Terrain.h"
#include "game/controls/DesktopControls.h"
#include "game/progress/GameController.h"
#include "game/vehicle/Vehicle.h"
#include "tools/autopilot/AutoDriver.h"
#include "tools/autopilot/RunObserver.h"

namespace autopilot {

// A width of zero or less runs headless and ignores the height; a positive width opens a window.
Session::Session(int windowWidth, int windowHeight) {
    app::ServiceOptions options;
    options.headless = windowWidth <= 0;
    options.window = windowWidth > 0;
    if (options.window) {
        options.width = windowWidth;
        options.height = windowHeight;
    }
    std::string error;
    _services = app::MakeServices(options, _log, error);
    if (!_services) throw std::runtime_error("autopilot: " + error);
    _services->scenes->SetDeterministic(true);
    _statics = std::make_unique<app::GameStatics>(*_services);
    _runner = std::make_unique<app::FrameRunner>(*_services);
}

// The inputs are static and would otherwise stay pressed after the session has gone.
Session::~Session() {
    AutoDriver::ReleaseInputs();
    // The scenes go before the statics they may still call.
    _services->scenes.reset();
}

bool Session::RunFrame(double dt) { return _runner->RunFrame(dt); }

std::string UpgradesOfCurrentCar() {
    std::string out;
    // Walks the enumerators by number, from 0 through Ability, so a type placed after Ability
    // would not be listed. Parts at level 0 are left out.
    for (int u = 0; u <= static_cast<int>(game::UpgradeType::Ability); ++u) {
        const auto type = static_cast<game::UpgradeType>(u);
        if (const int level = game::GameController::GetCurrentUpgradeLevel(type)) {
            if (!out.empty()) out += ", ";
            out += std::string(engine::EnumName(type)) + " " + std::to_string(level);
        }
    }
    return out.empty() ? "none" : out;
}

// Throws when the level can't be opened, lacks something the run needs, or a frame or picture
// fails. Ways for the run itself to end, good or bad, come back as the outcome.
RunReport RunLevel(Session& session, const RunConfig& config) {
    using game::GameController;
    constexpr double dt = 1.0 / 60.0;
    AutoDriver::ReleaseInputs();
    GameController::CurrentPlayingCar = static_cast<int>(config.car);
    GameController::CurrentPlayingLevel = config.level;
    GameController::OpenCar(config.car);
    // Quality is touched only when pictures are wanted; other runs keep the setting they find.
    if (!config.shots.empty()) GameController::SetQualityLevel(static_cast<game::QualityTypes>(config.quality));
    for (const auto& [type, level] : config.upgrades) {
        // The key is the car's name, an underscore and the upgrade's name. Written before the
        // report reads the levels and before the scene is built. Upgrades not named in the config
        // keep their saved level.
        session.Services().prefs->SetInt(std::string(engine::EnumName(config.car)) + "_" +
                                             std::string(engine::EnumName(type)), level);
    }

    RunReport r;
    r.level = config.level;
    r.car = std::string(engine::EnumName(config.car));
    r.skill = config.skill.Name();
    r.seed = config.seed;
    r.upgrades = UpgradesOfCurrentCar();

    engine::SceneManager& scenes = *session.Services().scenes;
    const std::string name = "Level" + std::to_string(config.level);
    scenes.Activate(scenes.Build(name));
    engine::Scene* scene = scenes.Active();
    if (!scene || scene->Name() != name) throw std::runtime_error("autopilot: " + name + " did not open");
    std::vector<game::DesktopControls*> keys;
    scene->FindAll(keys);
    // These controls write the same static inputs as the driver and would compete with it for the
    // car.
    for (auto* k : keys) k->SetEnabled(false);
    // The new scene gets one frame before its objects are looked up and the observer takes its
    // starting point.
    if (!session.RunFrame(dt)) throw std::runtime_error("autopilot: " + session.Log());

    engine::Terrain* terrain = scene->FindFirstActive<engine::Terrain>();
    game::Vehicle* car = scene->FindFirstActive<game::Vehicle>();
    engine::SceneObject* endScreen = scene->Find("EndScreen");
    if (!terrain || !car || !endScreen)
        throw std::runtime_error("autopilot: " + name + " lacks " + (!terrain ? "a terrain" : !car ? "an active car" : "an end screen") + "\n" + session.Log());
    // The driver keeps a reference to this path, so it must be declared first and outlive the
    // driver.
    const RoadPath road(*terrain, config.takeCuts);
    r.tookCuts = config.takeCuts;
    r.roadLength = road.Length();
    // The seed feeds the random wobble on the wheel, so runs that differ only in seed steer
    // differently.
    AutoDriver driver(road, terrain->roadWidth, config.skill, config.seed);
    driver.Survey(*scene);
    RunObserver observer;
    observer.Begin(*scene, *car);

    double t = 0.0;
    double stoppedFor = 0.0, stalledFor = 0.0;
    int shotsTaken = 0;
    long frame = 0;
    float best = 0.0f;
    for (; t < config.maxSeconds; t += dt) {
        // Tested ahead of the stopped and stuck checks, so a car that reaches the end as its fuel
        // runs out still counts as finished.
        if (endScreen->ActiveSelf()) {
            r.outcome = "finish";
            break;
        }
        if (!car->CanMove()) {
            // The game-over panel is up; a player would give up here.
            stoppedFor += dt;
            // The one-second wait leaves time for the end screen to show. stoppedFor is never
            // reset, so it is the total time unable to move, not one unbroken stretch.
            if (stoppedFor > 1.0) {
                r.outcome = car->IsDead() ? "health" : "fuel";
                break;
            }
        }
        // No progress along the road for a long while: stuck for good.
        if (driver.Along() > best + 2.0f) {
            // Moves on only for gains over 2 m, so rocking back and forth on the spot doesn't
            // restart the 30 s timer. From 100 m, reaching 101.9 changes nothing and 102.1 does.
            best = driver.Along();
            stalledFor = 0.0;
        } else if ((stalledFor += dt) > 30.0) {
            r.outcome = "stuck";
            break;
        }
        driver.Drive(*car, *scene, static_cast<float>(dt));
        // The counter advances only while tracing; 60 frames of 1/60 s make one line per simulated
        // second.
        if (config.trace && ++frame % 60 == 0) {
            const glm::vec3 p = car->GetTransform().Position();
            *config.trace << "t " << static_cast<int>(t) << " s " << driver.Along() << " at " << p.x << "," << p.y << ","
                          << p.z << " km/h " << car->speed << " fuel " << car->fuel << " health " << car->health
                          << " steer " << game::Vehicle::HorizontalInput << "\n";
        }
        if (!session.RunFrame(dt)) throw std::runtime_error("autopilot: " + session.Log());
        // After the frame, so the observer sees the result of the inputs just set.
        observer.Observe(*scene, *car);
        // Without a renderer no picture is tried and the run goes on to one of its other outcomes.
        if (!config.shots.empty() && session.Services().renderer) {
            // On a straight, so the road runs up the middle of the picture.
            const bool straight = std::fabs(road.Turn(driver.Along() + 5.0f, 35.0f)) < 0.12f;
            const char* shot = nullptr;
            // At most one picture per frame, and "start" always precedes "mid", as shotsTaken
            // rises only after a file is written. On an 800 m road the second waits until past 400
            // m.
            if (shotsTaken == 0 && t > 2.5 && straight) shot = "start";
            if (shotsTaken == 1 && driver.Along() > road.Length() * 0.5f && straight && car->speed > 20.0f) shot = "mid";
            if (shot) {
                // Level 2 at quality 1 gives, for example, "level2-q1-mid.png" inside the shots
                // folder.
                const std::string path = config.shots + "/level" + std::to_string(config.level) + "-q" +
                                         std::to_string(config.quality) + "-" + shot + ".png";
                if (const engine::RenderStatus st = session.Services().renderer->ScreenshotToPng(path); !st)
                    throw std::runtime_error("autopilot: " + st.Message());
                ++shotsTaken;
            }
            if (shotsTaken == 2) {
                r.outcome = "pictures";  // the rest of the run is not needed for them
                break;
            }
        }
    }
    // Every break above sets an outcome, so an empty one means maxSeconds ran out.
    if (r.outcome.empty()) r.outcome = "time";
    AutoDriver::ReleaseInputs();

    r.seconds = static_cast<float>(t);
    // The furthest recorded progress, not where the car ended up; it can trail the true furthest
    // point by up to 2 m.
    r.metres = best;
    // Read straight from the car, so the scene must stay open until the report is filled.
    r.fuelLeft = car->FuelPercentage();
    r.healthLeft = car->HealthPercentage();
    r.damage = observer.Damage();
    const EnemyTally e = observer.Enemies();
    r.enemies = e.total;
    r.met = e.met;
    r.chased = e.chased;
    r.attacked = e.attacked;
    r.killed = e.killed;
    r.gunKills = e.gunKills;
    r.fuelCans = observer.FuelCans();
    r.fuelCansTaken = observer.FuelCansTaken();
    r.pickupsPlaced = observer.Pickups();
    for (const auto& [kind, count] : car->PickedValues()) {
        r.picked[std::string(engine::EnumName(kind))] = count;
        // The total over all kinds, kept beside the count for each kind.
        r.pickups += count;
    }
    return r;
}

std::string RunReport::Json() const {
    // Seconds keep one decimal, and the fuel and health fractions become whole percentages: 0.456
    // is written as 46.
    nlohmann::json j = {
        {"level", level}, {"car", car}, {"skill", skill}, {"upgrades", upgrades}, {"seed", seed}, {"cuts", tookCuts},
        {"outcome", outcome}, {"seconds", std::round(seconds * 10.0f) / 10.0f}, {"metres", std::round(metres)},
        {"roadLength", std::round(roadLength)}, {"fuelLeft", std::round(fuelLeft * 100.0f)},
        {"healthLeft", std::round(healthLeft * 100.0f)}, {"enemies", enemies}, {"met", met}, {"chased", chased},
        {"attacked", attacked}, {"killed", killed}, {"gunKills", gunKills}, {"fuelCans", fuelCans},
        {"fuelCansTaken", fuelCansTaken}, {"pickupsPlaced", pickupsPlaced}, {"pickups", pickups}};
    // Made an object explicitly, so a run without damage writes {} and not null.
    nlohmann::json d = nlohmann::json::object();
    for (const auto& [cause, amount] : damage) d[cause] = std::round(amount * 10.0f) / 10.0f;
    j["damage"] = d;
    j["picked"] = picked;
    return j.dump();
}

}  // namespace autopilot
