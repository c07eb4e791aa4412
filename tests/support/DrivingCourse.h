#pragma once
// Scripted driving for the tests and the driving report: a car launched at a speed, held at it
// by a simple cruise control, with every body contact logged by what it touched. The same
// runs back the tests' pass marks and the report's tables, so the two cannot disagree.

#include <ostream>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectId.h"
#include "game/common/Enums.h"
#include "game/progress/GameController.h"
#include "game/vehicle/Vehicle.h"
#include "tests/support/TestApp.h"

namespace test {

inline constexpr game::Vehicles kAllCars[] = {
    game::Vehicles::Hatchback, game::Vehicles::Sedan,   game::Vehicles::Pickup,      game::Vehicles::Bugee,
    game::Vehicles::Military6X6, game::Vehicles::Fustang, game::Vehicles::KnightRider};

std::string CarName(game::Vehicles car);

// Every crash the car's body takes: anything but an enemy, as the car itself counts them.
class ContactLog final : public engine::Behaviour {
public:
    static constexpr std::string_view StaticTypeName = "ContactLog";
    std::string_view TypeName() const override { return StaticTypeName; }
    void OnCollisionBegin(const engine::Collision& c) override;

    struct Contact {
        std::string what;    // the other object's name, "terrain" or "ground" for the ground
        bool ground = false; // a heightfield or the proving ground's floor
        glm::vec3 point{0.0f};
        float speed = 0.0f;  // km/h when it began
    };
    std::vector<Contact> contacts;
    int GroundContacts() const;
    std::string Describe() const;  // "terrain@(x, z) 45 km/h; Cactus3 ..." or "none"
};

// Drives one car in a scene of a TestApp.
class Driver {
public:
    Driver(TestApp& app, game::Vehicle& car);

    game::Vehicle& Car() { return _car; }
    ContactLog& Log() { return *_log; }
    // Yaw of the car's forward direction, degrees, unwrapped across calls to Heading().
    float Heading();
    float Speed() const { return _car.speed; }
    glm::vec3 Position() const;
    float HealthLost() const { return _car.maxHealth - _car.health; }

    // Puts the car down at `position` (its origin) facing `yaw`, moving forward at `kmh`.
    void Launch(const glm::vec3& position, float yawDegrees, float kmh);
    // One frame of 1/60 s with gas below `kmh`, brake well above it, and this steering.
    void CruiseFrame(float kmh, float steer = 0.0f);
    // Frames of cruising; stops early when `until` says so. Returns the seconds run.
    template <class Until>
    double Cruise(float kmh, double seconds, Until until, float steer = 0.0f) {
        double t = 0.0;
        for (; t < seconds && !until(); t += kFrame) CruiseFrame(kmh, steer);
        return t;
    }
    void Frames(int n);

    static constexpr double kFrame = 1.0 / 60.0;

private:
    void Step();  // one frame; throws when the car's scene went away

    TestApp& _app;
    game::Vehicle& _car;
    engine::Scene* _scene = nullptr;
    engine::ObjectId _id{};
    ContactLog* _log = nullptr;
    float _heading = 0.0f;
    bool _headingSet = false;
};

// Opens a scene (the proving ground or a level) with `car` as the garage choice, the keyboard
// off so scripted inputs stand, and returns the car after its creation frame.
game::Vehicle& OpenWithCar(TestApp& app, const std::string& scene, game::Vehicles car, int level = 1);

// An open, flat field, 4 km square, with only the car on it: for handling figures that need
// room (braking from top speed, turning circles) with nothing in the way.
game::Vehicle& OpenFlatField(TestApp& app, game::Vehicles car);

// --- Runs over the proving ground (the scene must be open with the car) ---

struct RampRun {
    float speedAtFoot = 0.0f;   // km/h reaching the ramp
    float airSeconds = 0.0f;
    float jumpLength = 0.0f;    // m from the ramp's lip to where all wheels are down
    int bodyContacts = 0;
    float healthLost = 0.0f;
    bool upright = true;        // on its wheels 3 s after landing
    std::string contacts;
};
RampRun DriveOverRamp(Driver& d, float kmh);

struct CrossingRun {
    bool crossed = false;
    float seconds = 0.0f;
    float distance = 0.0f;      // m covered along the heading
    float lowestSpeed = 0.0f;   // km/h, after the run-up
    int bodyContacts = 0;
    int groundContacts = 0;
    float healthLost = 0.0f;
    std::string contacts;
};
// The proving ground's rough patch, straight across at `kmh`.
CrossingRun CrossRoughPatch(Driver& d, float kmh);

struct WallRun {
    int bodyContacts = 0;
    float speedAfter = 0.0f;    // km/h just after the first contact
    float healthLost = 0.0f;
};
WallRun DriveIntoWall(Driver& d, float kmh);

// --- A level (open with the car): off the road, across open terrain ---

struct OffRoadPath {
    glm::vec3 start{0.0f};
    float yaw = 0.0f;           // degrees
    float length = 100.0f;      // m
};
// A straight line across the level's terrain away from the road, chosen so that no prop,
// pickup or enemy lies within a car's width of it, and the terrain rim is not reached.
OffRoadPath FindOffRoadPath(TestApp& app, int level);
CrossingRun DriveOffRoad(Driver& d, const OffRoadPath& path, float kmh);

}  // namespace test

namespace game {
// gtest finds this by the type's namespace: test names and failures show the car's name.
inline void PrintTo(Vehicles car, std::ostream* os) { *os << test::CarName(car); }
}  // namespace game
