/*
 * Checks what a car's set-up produces from its template, the upgrade levels in the preferences and
 * the game settings. The expected base values are read straight from the template JSON, so they do
 * not depend on the car under test. Levels and settings are written to the preferences first and
 * take effect when a car is opened or PrepareCar runs. The remaining tests cover which car is
 * active, how brake lights are recognised, the doubling of picked parts and the release of the
 * handbrake by refuelling.
 */
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/graphics/Light.h"
#include "engine/input/Input.h"
#include "engine/prefs/PrefsStore.h"
#include "game/progress/PartUpgrade.h"
#include "tests/game/vehicle/ProvingGround.h"

using game::Vehicle;
using game::Vehicles;
using ProvingGround = test::ProvingGround;

namespace {

// The seven cars whose templates are compared; the proving ground holds the same number of Vehicle
// components.
const Vehicles kAllCars[] = {Vehicles::Hatchback, Vehicles::Sedan, Vehicles::Pickup, Vehicles::Bugee,
                             Vehicles::Military6X6, Vehicles::Fustang, Vehicles::KnightRider};

// The car's Vehicle entry in its template: the scene data the set-up starts from.
nlohmann::json TemplateStats(Vehicles car) {
    // The template file carries the enum's own name, so renaming a car in the enum means renaming
    // its file too.
    const std::string name(engine::EnumName(car));
    std::ifstream in(app::DefaultAssetsDir() + "/templates/cars/" + name + ".json");
    const auto j = nlohmann::json::parse(in);
    for (const auto& c : j["components"])
        if (c["type"] == "Vehicle") return c;
    // Without a Vehicle entry the result is a null value, and looking up a key in it throws, so
    // the test fails instead of comparing against zeros.
    return {};
}

// Reads the body's mass from the template itself, because upgrades change the mass of the live
// body. A template without a body gives 0.
float TemplateMass(Vehicles car) {
    const std::string name(engine::EnumName(car));
    std::ifstream in(app::DefaultAssetsDir() + "/templates/cars/" + name + ".json");
    const auto j = nlohmann::json::parse(in);
    for (const auto& c : j["components"])
        if (c["type"] == "RigidBody") return c["mass"].get<float>();
    return 0.0f;
}

}  // namespace

TEST_F(ProvingGround, EveryCarStartsOnItsSceneStatisticsWithoutUpgrades) {
    for (Vehicles which : kAllCars) {
        // No settling time, so the fuel is still within one idle step of full when it is checked.
        Vehicle& car = Open(which, 0.0);
        const nlohmann::json s = TemplateStats(which);
        const std::string name(engine::EnumName(which));
        EXPECT_EQ(car.VehicleEnum(), which);
        EXPECT_FLOAT_EQ(car.motorTorque, s["motorTorque"].get<float>()) << name;
        EXPECT_FLOAT_EQ(car.brakeForce, s["brakeForce"].get<float>()) << name;
        EXPECT_FLOAT_EQ(car.maxHealth, s["maxHealth"].get<float>()) << name;
        EXPECT_FLOAT_EQ(car.maxFuel, s["maxFuel"].get<float>()) << name;
        EXPECT_FLOAT_EQ(car.durability, s["durability"].get<float>()) << name;
        EXPECT_FLOAT_EQ(car.maxBoost, s["maxBoost"].get<float>()) << name;
        EXPECT_FLOAT_EQ(car.boostForce, s["boostForce"].get<float>()) << name;
        EXPECT_FLOAT_EQ(car.idlingFuelConsumption, s["idlingFuelConsumption"].get<float>()) << name;
        EXPECT_FLOAT_EQ(car.gasFuelConsumption, s["gasFuelConsumption"].get<float>()) << name;
        EXPECT_FLOAT_EQ(car.skillCooldown, s["skillCooldown"].get<float>()) << name;
        EXPECT_EQ(car.ammo, s["ammo"].get<int>()) << name;
        EXPECT_FLOAT_EQ(car.Body()->Mass(), TemplateMass(which)) << name;
        for (auto* w : car.Wheels()) {
            // One template value feeds both directions of tyre friction, so both are compared with
            // it.
            EXPECT_FLOAT_EQ(w->ForwardFriction().stiffness, s["wheelStiffness"].get<float>()) << name;
            EXPECT_FLOAT_EQ(w->SidewaysFriction().stiffness, s["wheelStiffness"].get<float>()) << name;
        }
        EXPECT_FLOAT_EQ(car.HealthPercentage(), 1.0f);
        EXPECT_NEAR(car.FuelPercentage(), 1.0f, 0.001f) << "at most one physics step of idling";
        EXPECT_FLOAT_EQ(car.BoostPercentage(), 1.0f);
        EXPECT_TRUE(car.CanUseSkill());
        EXPECT_LE(car.SkillTimer(), 0.0f);
    }
}

TEST_F(ProvingGround, UpgradesAddTheirBonusesAndTheCarStartsFull) {
    engine::PrefsStore& prefs = *app.Services().prefs;
    // The keys are the car's name, an underscore and the kind, as in KnightRider_Engine. They have
    // to be in place before the car is opened.
    for (const char* kind : {"Engine", "Boost", "Brake", "Durability", "Fuel", "Gun", "Ability"})
        prefs.SetInt(std::string("KnightRider_") + kind, 3);
    Vehicle& car = Open(Vehicles::KnightRider, 0.0);
    // The call is given no car, so it is made after Open has chosen one.
    const game::PartUpgrade p = game::PartUpgrade::GetPartUpgrade();
    const nlohmann::json s = TemplateStats(Vehicles::KnightRider);
    EXPECT_FLOAT_EQ(car.motorTorque, s["motorTorque"].get<float>() + p.Engine());
    EXPECT_FLOAT_EQ(car.maxHealth, s["maxHealth"].get<float>() + p.Health());
    // Cooldown, consumption and mass get better by shrinking, so their bonuses are subtracted
    // where the others are added.
    EXPECT_FLOAT_EQ(car.skillCooldown, s["skillCooldown"].get<float>() - p.AbilityTime());
    EXPECT_FLOAT_EQ(car.idlingFuelConsumption, s["idlingFuelConsumption"].get<float>() - p.FuelConsumptionIdle());
    EXPECT_EQ(car.ammo, s["ammo"].get<int>() + p.Ammo());
    EXPECT_FLOAT_EQ(car.Body()->Mass(), TemplateMass(Vehicles::KnightRider) - p.Mass());
    EXPECT_FLOAT_EQ(car.Wheels()[0]->ForwardFriction().stiffness, s["wheelStiffness"].get<float>() + p.WheelStiffness());
    // Full percentages here mean that health, fuel and boost were filled after the maxima were
    // raised.
    EXPECT_FLOAT_EQ(car.HealthPercentage(), 1.0f);
    EXPECT_NEAR(car.FuelPercentage(), 1.0f, 0.001f);
    EXPECT_FLOAT_EQ(car.BoostPercentage(), 1.0f);
}

TEST_F(ProvingGround, PreparingAgainCountsEachBonusOnceAndTakesNewLevels) {
    engine::PrefsStore& prefs = *app.Services().prefs;
    for (const char* kind : {"Engine", "Boost", "Brake", "Durability", "Fuel", "Gun", "Ability"})
        prefs.SetInt(std::string("Sedan_") + kind, 2);
    Vehicle& car = Open(Vehicles::Sedan, 0.0);
    const nlohmann::json s = TemplateStats(Vehicles::Sedan);
    const float mass = TemplateMass(Vehicles::Sedan);
    // Fetches the upgrades anew on every call, so the same checks serve after the levels change,
    // while the template values stay the fixed base.
    auto expectLevel = [&](const char* when) {
        const game::PartUpgrade p = game::PartUpgrade::GetPartUpgrade();
        EXPECT_FLOAT_EQ(car.motorTorque, s["motorTorque"].get<float>() + p.Engine()) << when;
        EXPECT_FLOAT_EQ(car.maxHealth, s["maxHealth"].get<float>() + p.Health()) << when;
        EXPECT_FLOAT_EQ(car.maxFuel, s["maxFuel"].get<float>() + p.Fuel()) << when;
        EXPECT_FLOAT_EQ(car.maxBoost, s["maxBoost"].get<float>() + p.BoostFuel()) << when;
        EXPECT_FLOAT_EQ(car.brakeForce, s["brakeForce"].get<float>() + p.Brake()) << when;
        EXPECT_FLOAT_EQ(car.durability, s["durability"].get<float>() + p.Durability()) << when;
        EXPECT_FLOAT_EQ(car.skillCooldown, s["skillCooldown"].get<float>() - p.AbilityTime()) << when;
        EXPECT_FLOAT_EQ(car.gasFuelConsumption, s["gasFuelConsumption"].get<float>() - p.FuelConsumptionGas()) << when;
        EXPECT_EQ(car.ammo, s["ammo"].get<int>() + p.Ammo()) << when;
        EXPECT_FLOAT_EQ(car.Body()->Mass(), mass - p.Mass()) << when;
        EXPECT_FLOAT_EQ(car.Wheels()[0]->ForwardFriction().stiffness, s["wheelStiffness"].get<float>() + p.WheelStiffness())
            << when;
    };
    expectLevel("first preparation");
    // Bonuses must be added to the template's values, not to the current ones. With a base of 100
    // and a bonus of 20, three preparations must still give 120 and not 160.
    car.PrepareCar();
    car.PrepareCar();
    expectLevel("prepared twice more");
    // One level goes up from 2 to 4 and another down from 2 to 0, so a bonus has to be able to
    // shrink as well as grow.
    prefs.SetInt("Sedan_Engine", 4);
    prefs.SetInt("Sedan_Fuel", 0);
    car.PrepareCar();
    expectLevel("after an upgrade and a downgrade");
    EXPECT_FLOAT_EQ(car.FuelPercentage(), 1.0f) << "a prepared car starts full";
}

TEST_F(ProvingGround, OnlyTheChosenCarIsActive) {
    Open(Vehicles::Pickup, 0.0);
    std::vector<Vehicle*> all;
    // The second argument brings in inactive objects too; without them the six cars that were not
    // chosen would be missing from the count.
    app.Active()->FindAll(all, true);
    ASSERT_EQ(all.size(), 7u);
    int active = 0;
    for (Vehicle* v : all) {
        // The bool counts as 0 or 1, so the sum is the number of active cars.
        active += v->IsActiveAndEnabled();
        EXPECT_EQ(v->Object().ActiveInHierarchy(), v->VehicleEnum() == Vehicles::Pickup);
    }
    EXPECT_EQ(active, 1);
}

// A quality setting and whether the car's lights group should be on with it.
struct QualityCase {
    int quality;
    bool lights;
};

TEST_F(ProvingGround, TheLightsGroupFollowsTheQualityAndTiltTurnsOnTheSensor) {
    const QualityCase cases[] = {{0, false}, {1, true}, {2, true}, {4, true}};
    for (const QualityCase& c : cases) {
        app.Services().prefs->SetInt("QualitySettings", c.quality);
        // The car is opened again for each case, since the quality is applied during set-up.
        Vehicle& car = Open(Vehicles::Sedan, 0.0);
        EXPECT_EQ(car.lightsObject->ActiveSelf(), c.lights) << "quality " << c.quality;
    }
    app.Services().prefs->SetString("SteeringType", "Tilt");
    Open(Vehicles::Sedan, 0.0);
    EXPECT_TRUE(app.App().input->AttitudeEnabled());
    // Going back from tilt shows that set-up also switches the sensor off, not merely that it
    // starts off.
    app.Services().prefs->SetString("SteeringType", "Button");
    Open(Vehicles::Sedan, 0.0);
    EXPECT_FALSE(app.App().input->AttitudeEnabled());
}

TEST(VehicleSetup, BrakeLightsArePointLightsNamedWithBrake) {
    test::TestApp app;
    engine::Scene& scene = app.OpenEmpty();
    engine::SceneObject& car = scene.CreateObject("Car");
    // Kept inactive while it is put together, so that the set-up runs with the body and all the
    // lights already in place.
    car.SetActive(false);
    car.AddComponent<engine::RigidBody>();
    auto& vehicle = car.AddComponent<Vehicle>();
    auto light = [&](const char* name, engine::LightType kind) {
        scene.CreateObject(name, &car).AddComponent<engine::Light>().type = kind;
    };
    // Only this one qualifies. The next has the wrong light type, the third fails because the name
    // match minds upper and lower case, and the last has no Brake in its name.
    light("RearBrakeLight", engine::LightType::Point);
    light("SpotBrakeLight", engine::LightType::Spot);
    light("rearbrakelight", engine::LightType::Point);
    light("HeadLight", engine::LightType::Point);
    car.SetActive(true);
    app.RunFrames(1);
    ASSERT_EQ(vehicle.BrakeLights().size(), 1u);
    EXPECT_EQ(vehicle.BrakeLights()[0]->Object().Name(), "RearBrakeLight");
}

TEST_F(ProvingGround, DoublingAddsTheRunsTallyToTheSavedCounts) {
    Vehicle& car = Open(Vehicles::Hatchback, 0.0);
    engine::PrefsStore& prefs = *app.Services().prefs;
    prefs.SetInt("Motor", 10);
    // Saved 10 plus a tally of 3 gives 13, and a second call gives 16. Steel has no saved count
    // and starts from 0.
    car.PickedValues()[game::ComponentType::Motor] = 3;
    car.PickedValues()[game::ComponentType::Steel] = 1;
    car.DoubleComponent();
    EXPECT_EQ(prefs.GetInt("Motor"), 13);
    EXPECT_EQ(prefs.GetInt("Steel"), 1);
    // Calling again adds the tally again, so it is up to the caller to double just once per run.
    car.DoubleComponent();
    EXPECT_EQ(prefs.GetInt("Motor"), 16);
    EXPECT_EQ(car.PickedValues().at(game::ComponentType::Motor), 3) << "the tally itself stays";
}

TEST_F(ProvingGround, RefuellingCapsAndReleasesTheHandbrake) {
    Vehicle& car = Open(Vehicles::Hatchback, 0.0);
    car.fuel = 0.0f;
    car.health = 0.0f;
    Steps(2);
    ASSERT_TRUE(car.Handbrake());
    // Three tankfuls must end at exactly one. The handbrake comes off at once although health is
    // still zero, and the next step puts it back on.
    car.AddFuel(car.MaxFuel() * 3);
    EXPECT_FLOAT_EQ(car.fuel, car.maxFuel);
    EXPECT_FALSE(car.Handbrake());
    Steps(1);
    EXPECT_TRUE(car.Handbrake()) << "still no health: stopped again";
    car.AddHeal(car.MaxHeal() * 3);
    EXPECT_FLOAT_EQ(car.health, car.maxHealth);
}
