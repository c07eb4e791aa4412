/*
 * Checks the garage's display cars in two ways. The scene tests open the garage and look at the
 * order of the cars, the components they carry and how their wheels meet the turntable. The last
 * test opens no scene: it parses the template files of the playable and the display cars and
 * compares their meshes path by path.
 */
#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GarageFixture.h"
#include "app/Services.h"
#include "engine/graphics/MeshRenderer.h"

namespace test {
namespace {

// The order is checked against the controller's list by index, and each name is also a scene
// object and a template file under both cars/ and garage/.
const std::vector<std::string> CarNames = {"Hatchback", "Sedan", "Pickup", "Bugee", "Military6X6", "Fustang", "KnightRider"};

class Showroom : public GarageTest {};

// Adds the object's own component types first, then those of its children at any depth.
void CollectTypes(const engine::SceneObject& o, std::vector<std::string>& out) {
    for (const auto& c : o.Components()) out.emplace_back(c->TypeName());
    for (const engine::SceneObject* child : o.Children()) CollectTypes(*child, out);
}

TEST_F(Showroom, TheCarsOnShowAreModelsOnlyInVehiclesOrder) {
    OpenGarage();
    const auto& garage = Get<game::GarageController>("Garage");
    // The sizes are asserted because the loop below indexes the controller's list by position in
    // CarNames.
    ASSERT_EQ(garage.cars.size(), CarNames.size());
    ASSERT_EQ(garage.cameraPositions.size(), CarNames.size());
    for (size_t i = 0; i < CarNames.size(); ++i) {
        SCOPED_TRACE(CarNames[i]);
        engine::SceneObject& car = Find("Cars/" + CarNames[i]);
        EXPECT_EQ(garage.cars[i].Get(), &car);
        // Nothing that drives, collides, sounds or smokes: a model that stands where it is put.
        std::vector<std::string> types;
        CollectTypes(car, types);
        // An object without any components would pass the check of allowed types below, so a real
        // number of meshes is required first.
        EXPECT_GT(std::count(types.begin(), types.end(), "MeshRenderer"), 10);
        for (const std::string& t : types)
            EXPECT_TRUE(t == "MeshRenderer" || t == "MeshGroup" || t == "Light") << "a " << t << " on show";
        EXPECT_FALSE(car.CompareTag("Vehicle"));
    }
}

TEST_F(Showroom, WheelsStandUprightOnTheTurntable) {
    OpenGarage();
    for (const std::string& name : CarNames) {
        SCOPED_TRACE(name);
        // Each direct child of Models is treated as a wheel here, so another kind of part placed
        // there would fail the test.
        engine::SceneObject* models = Find("Cars/" + name).Find("Models");
        ASSERT_NE(models, nullptr);
        ASSERT_GE(models->Children().size(), 4u);
        float lowest = 1e9f;
        for (const engine::SceneObject* wheel : models->Children()) {
            // A wheel is a cylinder along its own Y: upright means that axis lies flat.
            EXPECT_LT(std::fabs(wheel->GetTransform().Up().y), 0.01f) << wheel->Name();
            const auto* tyre = wheel->GetComponent<engine::MeshRenderer>();
            ASSERT_NE(tyre, nullptr);
            // The cylinder's size.x is its diameter, so the centre's height less half of it is the
            // tyre's lowest point: 0.5 - 0.7 / 2 = 0.15.
            lowest = std::min(lowest, wheel->GetTransform().Position().y - tyre->size.x / 2);
        }
        // Twice the height of the deck's centre is its top, given a deck that rests on height 0: a
        // centre at 0.1 puts the top at 0.2.
        EXPECT_NEAR(lowest, Find("Turntables/Turntable1/Deck").GetTransform().Position().y * 2, 0.02f)
            << "the lowest tyre touches the turntable's top";
    }
}

// Every mesh of a template file by its object path. Template copies inside it are skipped,
// as the display copies leave them out.
void CollectMeshes(const nlohmann::json& o, const std::string& path, std::map<std::string, nlohmann::json>& out) {
    // Returns before the children are visited, so whatever hangs below a template copy is left out
    // too.
    if (o.contains("template")) return;
    // A path reads like "/Car/Body", beginning with the root's name, so the two files must agree
    // on that name as well.
    const std::string here = path + "/" + o.value("name", std::string("?"));
    for (const auto& c : o.value("components", nlohmann::json::array()))
        if (c.value("type", std::string()) == "MeshRenderer") out[here] = c;
    for (const auto& child : o.value("children", nlohmann::json::array())) CollectMeshes(child, here, out);
}

std::map<std::string, nlohmann::json> MeshesOf(const std::string& templateName) {
    std::ifstream in(app::DefaultAssetsDir() + "/templates/" + templateName + ".json");
    std::map<std::string, nlohmann::json> meshes;
    CollectMeshes(nlohmann::json::parse(in), "", meshes);
    return meshes;
}

TEST(DisplayCars, LookLikeThePlayableCars) {
    for (const std::string& name : CarNames) {
        SCOPED_TRACE(name);
        const auto driven = MeshesOf("cars/" + name);
        const auto shown = MeshesOf("garage/" + name);
        // Two empty maps would be equal, so the playable car must have meshes before the
        // comparison means anything.
        ASSERT_FALSE(driven.empty());
        // Whole mesh components are compared, so a changed value fails just as a missing or extra
        // mesh does.
        EXPECT_EQ(shown, driven) << "cars/" << name << ".json changed since the garage's copy was made: run "
                                 << "tools/content/make_garage.py";
    }
}

}  // namespace
}  // namespace test
