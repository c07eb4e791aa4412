/*
 * Feeds JSON scenes and templates to the scene builder and checks both the objects that result and
 * the wording of its errors. Two small component types are registered in the fixture, which writes
 * each file into a temporary directory and builds it by name. Load turns a SceneError into its
 * text, so an empty string means success. Tests that need the live objects then build or open the
 * same scene again, because Load does not keep what it built.
 */
#include <gtest/gtest.h>

#include "engine/scene/FieldProbe.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/scene/SceneError.h"
#include "game/common/Enums.h"
#include "tests/support/TestApp.h"

namespace {

// Offers a field of each kind the tests set from JSON: numbers, a flag, text, a vector, an enum,
// references to objects and components, a list of references and a template.
class Probe final : public engine::Behaviour {
public:
    // The "type" entries in the scene text below use this name, so changing it means changing them
    // too.
    static constexpr std::string_view StaticTypeName = "Probe";
    std::string_view TypeName() const override { return StaticTypeName; }
    void Reflect(engine::FieldVisitor& f) override {
        // The limits are part of the contract under test: a scene that sets speed to 250 must be
        // refused.
        f.Field("speed", speed, {.unit = "m/s", .min = 0, .max = 100});
        f.Field("count", count);
        f.Field("flag", flag);
        f.Field("label", label);
        f.Field("offset", offset);
        f.Field("car", car);
        f.Field("target", target);
        f.Field("probe", probe);
        f.Field("targets", targets);
        f.Field("spawn", spawn);
    }
    // The default matters, as one test leaves speed out of the scene and expects 1.5.
    float speed = 1.5f;
    int count = 0;
    bool flag = false;
    std::string label;
    glm::vec3 offset{0.0f};
    game::Vehicles car = game::Vehicles::Hatchback;
    // Refers to an object, while probe below refers to a component on one. That is why a path to
    // an object that exists but carries no Probe is still an error for probe.
    engine::ObjectRef target;
    engine::Ref<Probe> probe;
    std::vector<engine::ObjectRef> targets;
    engine::TemplateRef spawn;
};

// Has one required field, so a scene that names this component without setting it must fail
// instead of falling back to the default.
class Needy final : public engine::Component {
public:
    static constexpr std::string_view StaticTypeName = "Needy";
    std::string_view TypeName() const override { return StaticTypeName; }
    void Reflect(engine::FieldVisitor& f) override { f.Field("must", must, {.required = true}); }
    float must = 0.0f;
};

class SceneFiles : public ::testing::Test {
protected:
    // Both types must be registered before a scene is built, or their names would be reported as
    // unknown components.
    SceneFiles() : app(dir.Path().string()) {
        app.Services().registry.Register<Probe>();
        app.Services().registry.Register<Needy>();
    }
    // Writes the scene, builds it and drops the result. Exceptions other than SceneError are not
    // caught and fail the test directly. Writing the same name again replaces the scene.
    std::string Load(const std::string& name, const std::string& json) {
        dir.Write("scenes/" + name + ".json", json);
        try {
            app.Scenes().Build(name);
            return "";
        } catch (const engine::SceneError& e) {
            return e.what();
        }
    }
    // Must stay declared ahead of app: members are constructed in order of declaration, and app
    // takes its path from dir.
    test::TempDir dir;
    test::TestApp app;
};

struct BadCase {
    const char* what;
    const char* json;
    // Fragments that must all occur in the message. They pin the file, the object path, the
    // component and the field without fixing the full sentence.
    std::vector<const char*> mustMention;
};

}  // namespace

TEST_F(SceneFiles, RefusesWhatItDoesNotUnderstandAndSaysWhere) {
    const BadCase cases[] = {
        {"unknown component",
         R"({"objects":[{"name":"Car","children":[{"name":"Body","components":[{"type":"Wobble"}]}]}]})",
         {"Bad.json", "Car/Body", "unknown component", "Wobble"}},
        {"unknown field",
         R"({"objects":[{"name":"Car","components":[{"type":"Probe","sped":3}]}]})",
         {"Bad.json", "\"Car\"", "Probe", "\"sped\"", "unknown field"}},
        {"wrong type",
         R"({"objects":[{"name":"Car","components":[{"type":"Probe","speed":"fast"}]}]})",
         {"Bad.json", "\"Car\"", "Probe", "\"speed\"", "expected a number"}},
        {"whole number expected",
         R"({"objects":[{"name":"Car","components":[{"type":"Probe","count":1.5}]}]})",
         {"\"count\"", "whole number"}},
        {"out of range",
         R"({"objects":[{"name":"Car","components":[{"type":"Probe","speed":250}]}]})",
         {"\"speed\"", "outside"}},
        {"not an enum member",
         R"({"objects":[{"name":"Car","components":[{"type":"Probe","car":"Tractor"}]}]})",
         {"\"car\"", "Tractor", "KnightRider"}},
        {"dangling reference",
         R"({"objects":[{"name":"Car","components":[{"type":"Probe","target":"/Nowhere/Else"}]}]})",
         {"Bad.json", "\"Car\"", "\"target\"", "/Nowhere/Else"}},
        {"reference to an object without the component",
         R"({"objects":[{"name":"A"},{"name":"Car","components":[{"type":"Probe","probe":"/A"}]}]})",
         {"\"probe\"", "has no Probe"}},
        {"dangling reference in a list",
         R"({"objects":[{"name":"Car","components":[{"type":"Probe","targets":[".","Ghost"]}]}]})",
         {"\"targets[1]\"", "Ghost"}},
        {"missing template",
         R"({"objects":[{"name":"Car","components":[{"type":"Probe","spawn":"nope/None"}]}]})",
         {"\"spawn\"", "nope/None"}},
        {"required field missing",
         R"({"objects":[{"name":"Car","components":[{"type":"Needy"}]}]})",
         {"\"must\"", "required"}},
        {"malformed JSON",
         "{\"objects\": [\n  {\"name\": \"Car\",, }\n]}",
         {"Bad.json:2:", "malformed JSON"}},
        {"unknown object key",
         R"({"objects":[{"name":"Car","colour":"red"}]})",
         {"\"Car\"", "unknown key", "colour"}},
    };
    // All cases reuse the file name Bad, so each build has to read the file afresh and not serve
    // an earlier result.
    for (const BadCase& c : cases) {
        const std::string message = Load("Bad", c.json);
        ASSERT_FALSE(message.empty()) << c.what << ": was accepted";
        for (const char* part : c.mustMention)
            EXPECT_NE(message.find(part), std::string::npos) << c.what << ": \"" << message << "\" lacks " << part;
    }
}

TEST_F(SceneFiles, SetsFieldsAndBindsReferences) {
    // Covers three forms of path: "." is the object itself, a plain name such as Wheel is looked
    // up below it, and a leading slash starts at the top of the scene.
    const std::string error = Load("Good", R"({
      "settings": {"fixedDeltaTime": 0.01},
      "objects": [
        {"name": "Other", "components": [{"type": "Probe"}]},
        {"name": "Car", "tag": "Vehicle", "active": false, "position": [1, 2, 3],
         "components": [{"type": "Probe", "speed": 12.5, "count": 3, "flag": true, "label": "hi",
                         "offset": [0, 1, 0], "car": "Sedan", "target": "Wheel", "probe": "/Other",
                         "targets": [".", "Wheel", "/Other"]}],
         "children": [{"name": "Wheel"}]}
      ]})");
    ASSERT_EQ(error, "");
    // Load has already shown that the scene is valid; this second build supplies the objects to
    // inspect.
    auto scene = app.Scenes().Build("Good");
    ASSERT_TRUE(scene->fixedDeltaTime.has_value());
    EXPECT_FLOAT_EQ(*scene->fixedDeltaTime, 0.01f);
    engine::SceneObject* car = scene->Find("Car");
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->Tag(), "Vehicle");
    // Being inactive must not stop the object from being found, or its fields and references from
    // being set.
    EXPECT_FALSE(car->ActiveSelf());
    EXPECT_FLOAT_EQ(car->GetTransform().Position().z, 3.0f);
    auto* p = car->GetComponent<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_FLOAT_EQ(p->speed, 12.5f);
    EXPECT_EQ(p->count, 3);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->label, "hi");
    EXPECT_EQ(p->car, game::Vehicles::Sedan);
    EXPECT_EQ(p->target.Get(), scene->Find("Car/Wheel"));
    EXPECT_EQ(p->probe.Get(), scene->Find("Other")->GetComponent<Probe>());
    ASSERT_EQ(p->targets.size(), 3u);
    EXPECT_EQ(p->targets[0].Get(), car);
    // Enum values come back as their names, not as numbers.
    EXPECT_EQ(engine::FieldAsText(*p, "car").value_or(""), "Sedan");
    EXPECT_EQ(engine::FieldAsText(*p, "speed").value_or(""), "12.5");
    // Fields the scene leaves out keep the class's defaults.
    EXPECT_FLOAT_EQ(scene->Find("Other")->GetComponent<Probe>()->speed, 1.5f);
}

// Templates have their own root: "/Axle/Hub" and "/" inside one mean places in that copy, so two
// copies in a scene never point into each other.
TEST_F(SceneFiles, TemplatesAreCopiedWithChangesAndTheirOwnReferences) {
    dir.Write("templates/things/Cart.json", R"({
      "name": "Cart", "tag": "Vehicle",
      "components": [{"type": "Probe", "speed": 5, "target": "/Axle/Hub"}],
      "children": [{"name": "Axle", "children": [{"name": "Hub", "components": [{"type": "Probe", "target": "/"}]}]}]
    })");
    // Keys under "set" are an object path, a hash sign and a component type. An empty path, as in
    // "#Probe", means the copy's root. Paths inside these changes belong to the scene, so "/Red"
    // finds the other copy.
    const std::string error = Load("WithTemplates", R"({"objects": [
        {"name": "Spawner", "components": [{"type": "Probe", "spawn": "things/Cart"}]},
        {"template": "things/Cart", "name": "Red", "position": [4, 0, 0]},
        {"template": "things/Cart", "name": "Blue",
         "set": {"#Probe": {"speed": 9, "probe": "/Red"}, "Axle/Hub#Probe": {"count": 2}}}
      ]})");
    ASSERT_EQ(error, "");
    engine::Scene& scene = app.Open("WithTemplates");
    auto* red = scene.Find("Red")->GetComponent<Probe>();
    auto* blue = scene.Find("Blue")->GetComponent<Probe>();
    EXPECT_FLOAT_EQ(red->speed, 5.0f);
    EXPECT_FLOAT_EQ(blue->speed, 9.0f);
    EXPECT_EQ(red->target.Get(), scene.Find("Red/Axle/Hub")) << "template paths start at the copy's root";
    EXPECT_EQ(blue->target.Get(), scene.Find("Blue/Axle/Hub"));
    EXPECT_EQ(scene.Find("Blue/Axle/Hub")->GetComponent<Probe>()->target.Get(), scene.Find("Blue"));
    EXPECT_EQ(blue->probe.Get(), red) << "changes resolve in the scene";
    EXPECT_EQ(scene.Find("Blue/Axle/Hub")->GetComponent<Probe>()->count, 2);

    // At run time, a copy becomes active only once its fields are set.
    auto* spawner = scene.Find("Spawner")->GetComponent<Probe>();
    ASSERT_TRUE(spawner->spawn.IsSet());
    // The position replaces the root's own, and the quaternion, with w first, means no rotation.
    engine::SceneObject& copy = engine::Instantiate(scene, spawner->spawn, {0, 5, 0}, glm::quat(1, 0, 0, 0));
    EXPECT_TRUE(copy.ActiveInHierarchy());
    EXPECT_FLOAT_EQ(copy.GetTransform().Position().y, 5.0f);
    // Looked up from the copy itself, which shows that references in a run-time copy also stay
    // within it.
    EXPECT_EQ(copy.GetComponent<Probe>()->target.Get(), copy.Find("Axle/Hub"));
}

// The scene that uses the template is correct, so the message must name the template's file for
// the mistake to be found.
TEST_F(SceneFiles, ErrorsInsideTemplatesNameTheTemplateFile) {
    dir.Write("templates/Broken.json", R"({"name": "B", "components": [{"type": "Probe", "speed": true}]})");
    const std::string message = Load("UsesBroken", R"({"objects": [{"template": "Broken"}]})");
    ASSERT_FALSE(message.empty());
    EXPECT_NE(message.find("templates/Broken.json"), std::string::npos) << message;
    EXPECT_NE(message.find("\"speed\""), std::string::npos) << message;

    // The template lists itself as a child. Expanding it without a check would never end, so it
    // has to be refused with a message.
    dir.Write("templates/Loop.json", R"({"name": "L", "children": [{"template": "Loop"}]})");
    EXPECT_NE(Load("UsesLoop", R"({"objects": [{"template": "Loop"}]})").find("contains itself"), std::string::npos);
}

TEST_F(SceneFiles, BackgroundLoadBuildsOffTheMainThreadAndTakesOverAtTheFrameEnd) {
    // These calls put both files in place and prove that they build; neither scene becomes active
    // yet.
    ASSERT_EQ(Load("First", R"({"objects": [{"name": "One"}]})"), "");
    ASSERT_EQ(Load("Second", R"({"objects": [{"name": "Two"}]})"), "");
    app.Open("First");
    auto op = app.Scenes().LoadSceneAsync("Second");
    // Nothing may change until a frame has run: the operation is still open and the first scene
    // remains active.
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(app.Active()->Name(), "First");
    // One frame must be enough to finish the load and swap the scenes, as the test neither waits
    // nor polls.
    app.RunFrames(1);
    EXPECT_TRUE(op->IsDone());
    EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
    EXPECT_EQ(app.Active()->Name(), "Second");
}
