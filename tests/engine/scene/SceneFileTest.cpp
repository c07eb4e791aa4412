/*
 * Writes small scene and template files to a temporary directory, builds them through a test
 * application and inspects either the objects that result or the text of the refusal. Two
 * components made for the purpose, Probe and Needy, declare the fields that the JSON fills. The
 * tests go from refused input, through field values and references, to templates, background
 * loading and copies made at run time. References are the recurring concern: a path has to resolve
 * against the right root, whether that is the scene, the object holding the component or the copy
 * of a template.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/scene/FieldProbe.h"
#include "engine/scene/Prototype.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/scene/SceneError.h"
#include "game/common/Enums.h"
#include "tests/support/TestApp.h"

namespace {

// Holds one field of each kind the tests feed from JSON: plain values, a vector, an enum,
// references to objects and components, a list and a template. The names passed to Field are the
// keys the JSON uses.
class Probe final : public engine::Behaviour {
public:
    static constexpr std::string_view StaticTypeName = "Probe";
    std::string_view TypeName() const override { return StaticTypeName; }
    void Reflect(engine::FieldVisitor& f) override {
        // The range is enforced on load: the bad case with a speed of 250 must be refused because
        // it lies above 100.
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
    // The default is not zero so that a field the scene leaves out can be told from one that was
    // reset; an untouched Probe must still read 1.5.
    float speed = 1.5f;
    int count = 0;
    bool flag = false;
    std::string label;
    glm::vec3 offset{0.0f};
    game::Vehicles car = game::Vehicles::Hatchback;
    engine::ObjectRef target;
    engine::Ref<Probe> probe;
    std::vector<engine::ObjectRef> targets;
    engine::TemplateRef spawn;
};

// Its one field is required, so a scene that names this component without giving "must" has to be
// refused rather than left at 0.
class Needy final : public engine::Component {
public:
    static constexpr std::string_view StaticTypeName = "Needy";
    std::string_view TypeName() const override { return StaticTypeName; }
    void Reflect(engine::FieldVisitor& f) override { f.Field("must", must, {.required = true}); }
    float must = 0.0f;
};

class SceneFiles : public ::testing::Test {
protected:
    // Both components have to be registered before a scene that names them is built, or they would
    // be refused as unknown.
    SceneFiles() : app(dir.Path().string()) {
        app.Services().registry.Register<Probe>();
        app.Services().registry.Register<Needy>();
    }
    // Returns the refusal text, or an empty string when the scene builds. The built scene is
    // dropped, so a test that wants to look at it must build or open it again by name. The file
    // stays on disk for that, and a later Load with the same name replaces it. Only SceneError is
    // caught; another exception fails the test.
    std::string Load(const std::string& name, const std::string& json) {
        dir.Write("scenes/" + name + ".json", json);
        try {
            app.Scenes().Build(name);
            return "";
        } catch (const engine::SceneError& e) {
            return e.what();
        }
    }
    // Must be declared before app, which is constructed from this directory's path and is
    // destroyed before it.
    test::TempDir dir;
    test::TestApp app;
};

// One refused scene, with fragments that must appear in its message. Fragments leave the rest of
// the wording free to change.
struct BadCase {
    const char* what;
    const char* json;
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
    // Each case overwrites the same file, Bad.json, which is why the fragments can name it.
    for (const BadCase& c : cases) {
        const std::string message = Load("Bad", c.json);
        // An accepted scene ends the whole test here, since there is no message to search.
        ASSERT_FALSE(message.empty()) << c.what << ": was accepted";
        for (const char* part : c.mustMention)
            EXPECT_NE(message.find(part), std::string::npos) << c.what << ": \"" << message << "\" lacks " << part;
    }
}

TEST_F(SceneFiles, SetsFieldsAndBindsReferences) {
    // The references use three forms. "Wheel" starts at the object holding the component, so it
    // means Car/Wheel; "/Other" starts at the scene's root; "." is the holder itself.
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
    // Load kept only the error text, so the scene is built a second time to be examined.
    auto scene = app.Scenes().Build("Good");
    ASSERT_TRUE(scene->fixedDeltaTime.has_value());
    EXPECT_FLOAT_EQ(*scene->fixedDeltaTime, 0.01f);
    engine::SceneObject* car = scene->Find("Car");
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->Tag(), "Vehicle");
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
    // Text form gives the enum member's name rather than its number, and 12.5 without trailing
    // zeros.
    EXPECT_EQ(engine::FieldAsText(*p, "car").value_or(""), "Sedan");
    EXPECT_EQ(engine::FieldAsText(*p, "speed").value_or(""), "12.5");
    // Fields the scene leaves out keep the class's defaults.
    EXPECT_FLOAT_EQ(scene->Find("Other")->GetComponent<Probe>()->speed, 1.5f);
}

TEST_F(SceneFiles, TemplatesAreCopiedWithChangesAndTheirOwnReferences) {
    // Inside a template a leading slash means the root of the copy, not of the scene. The Hub's
    // "/" therefore points back at whichever cart it belongs to.
    dir.Write("templates/things/Cart.json", R"({
      "name": "Cart", "tag": "Vehicle",
      "components": [{"type": "Probe", "speed": 5, "target": "/Axle/Hub"}],
      "children": [{"name": "Axle", "children": [{"name": "Hub", "components": [{"type": "Probe", "target": "/"}]}]}]
    })");
    // In "set", the part before # is a path from the copy's root and the part after it a component
    // type. "#Probe" changes the root's own Probe, "Axle/Hub#Probe" the one on the Hub.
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
    // The same "/Axle/Hub" has to give a different object in each copy: Red/Axle/Hub here and
    // Blue/Axle/Hub next.
    EXPECT_EQ(red->target.Get(), scene.Find("Red/Axle/Hub")) << "template paths start at the copy's root";
    EXPECT_EQ(blue->target.Get(), scene.Find("Blue/Axle/Hub"));
    EXPECT_EQ(scene.Find("Blue/Axle/Hub")->GetComponent<Probe>()->target.Get(), scene.Find("Blue"));
    // "/Red" was written in the scene, not in the template, so its slash starts at the scene's
    // root even though it sets a field inside the copy.
    EXPECT_EQ(blue->probe.Get(), red) << "changes resolve in the scene";
    EXPECT_EQ(scene.Find("Blue/Axle/Hub")->GetComponent<Probe>()->count, 2);

    // At run time, a copy becomes active only once its fields are set.
    auto* spawner = scene.Find("Spawner")->GetComponent<Probe>();
    ASSERT_TRUE(spawner->spawn.IsSet());
    // glm takes w first, so this quaternion is the identity and the copy is moved but not turned.
    engine::SceneObject& copy = engine::Instantiate(scene, spawner->spawn, {0, 5, 0}, glm::quat(1, 0, 0, 0));
    EXPECT_TRUE(copy.ActiveInHierarchy());
    EXPECT_FLOAT_EQ(copy.GetTransform().Position().y, 5.0f);
    EXPECT_EQ(copy.GetComponent<Probe>()->target.Get(), copy.Find("Axle/Hub"));
}

TEST_F(SceneFiles, ErrorsInsideTemplatesNameTheTemplateFile) {
    // A bool where speed wants a number. The scene that uses the template is itself well formed,
    // so the message must point at the template's file.
    dir.Write("templates/Broken.json", R"({"name": "B", "components": [{"type": "Probe", "speed": true}]})");
    const std::string message = Load("UsesBroken", R"({"objects": [{"template": "Broken"}]})");
    ASSERT_FALSE(message.empty());
    EXPECT_NE(message.find("templates/Broken.json"), std::string::npos) << message;
    EXPECT_NE(message.find("\"speed\""), std::string::npos) << message;

    // The template has itself as a child, so expanding it would never end; it must be refused
    // instead.
    dir.Write("templates/Loop.json", R"({"name": "L", "children": [{"template": "Loop"}]})");
    EXPECT_NE(Load("UsesLoop", R"({"objects": [{"template": "Loop"}]})").find("contains itself"), std::string::npos);
}

TEST_F(SceneFiles, BackgroundLoadBuildsOffTheMainThreadAndTakesOverAtTheFrameEnd) {
    // These two calls are here to put the scene files on disk and show that both build; neither
    // opens a scene.
    ASSERT_EQ(Load("First", R"({"objects": [{"name": "One"}]})"), "");
    ASSERT_EQ(Load("Second", R"({"objects": [{"name": "Two"}]})"), "");
    app.Open("First");
    auto op = app.Scenes().LoadSceneAsync("Second");
    // The load must not count as done before a frame has run, however quickly the background work
    // finishes, and until then the first scene stays active.
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(app.Active()->Name(), "First");
    app.RunFrames(1);
    EXPECT_TRUE(op->IsDone());
    EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
    EXPECT_EQ(app.Active()->Name(), "Second");
}

namespace {

// Every declared field of each Probe in a copy, as text, with references as paths from the
// copy's root, plus each object's name, tag, flag and local pose: two copies of one template
// agree on this exactly when they were set up alike.
std::string Describe(const engine::SceneObject& root) {
    std::string out;
    // An explicit stack walks the tree depth first, parents before children.
    std::vector<const engine::SceneObject*> todo{&root};
    while (!todo.empty()) {
        const engine::SceneObject* o = todo.back();
        todo.pop_back();
        const engine::Transform& t = o->GetTransform();
        const glm::vec3 p = t.LocalPosition(), s = t.LocalScale();
        const glm::quat q = t.LocalRotation();
        out += o->Path() + " [" + o->Tag() + "] " + (o->ActiveSelf() ? "on" : "off");
        // to_string prints six decimals, so poses are compared to that precision and not bit for
        // bit.
        for (float v : {p.x, p.y, p.z, q.w, q.x, q.y, q.z, s.x, s.y, s.z}) out += " " + std::to_string(v);
        out += "\n";
        for (const auto& c : o->Components()) {
            out += "  " + std::string(c->TypeName());
            // A field the component doesn't declare gives no text and is skipped. Needy's "must"
            // is not in this list, so tests have to check it separately.
            for (const char* field : {"speed", "count", "flag", "label", "offset", "car", "target", "probe", "targets"})
                if (auto text = engine::FieldAsText(*c, field)) out += " " + std::string(field) + "=" + *text;
            // The template reference is added by name, through the concrete type.
            if (auto* probe = dynamic_cast<const Probe*>(c.get())) out += " spawn=" + probe->spawn.name;
            out += "\n";
        }
        // Pushed in reverse so that the stack hands the children back in their own order.
        for (auto it = o->Children().rbegin(); it != o->Children().rend(); ++it) todo.push_back(*it);
    }
    return out;
}

}  // namespace

// A template is built once when a scene refers to it; copies at run time come from that build
// and match what building the template's definition again gives, field for field.
TEST_F(SceneFiles, RunTimeCopiesComeFromTheTemplateBuiltOnceAndMatchAFreshBuild) {
    dir.Write("templates/things/Wheel.json", R"({
      "name": "Wheel", "rotation": [0, 0, 90],
      "components": [{"type": "Probe", "speed": 2, "label": "round", "target": "/"}]
    })");
    // Mixes the harder cases: a null inside a list, a rotated child, an inactive grandchild, a
    // nested template with changes, and a spawn field naming this same template. That last one is
    // allowed because it is only a reference, whereas a child made from its own template would
    // never end.
    dir.Write("templates/things/Rover.json", R"({
      "name": "Rover", "tag": "Vehicle", "scale": [1, 2, 1],
      "components": [{"type": "Probe", "speed": 7.25, "count": -3, "flag": true, "label": "rover",
                      "offset": [1, 2, 3], "car": "Pickup", "target": "Body/Lamp", "probe": "Body",
                      "targets": ["/", "Body", null, "Left"], "spawn": "things/Rover"}],
      "children": [
        {"name": "Body", "position": [0, 1, 0], "rotation": [10, 20, 30],
         "components": [{"type": "Probe", "target": ".."}],
         "children": [{"name": "Lamp", "active": false, "components": [{"type": "Needy", "must": 4}]}]},
        {"template": "things/Wheel", "name": "Left", "position": [-1, 0, 0],
         "set": {"#Probe": {"count": 5, "probe": "/"}}}
      ]
    })");
    // Nothing but the Spawner's reference mentions the rover, so that reference alone must cause
    // the template to be built.
    ASSERT_EQ(Load("Garage", R"({"objects": [
        {"name": "Spawner", "components": [{"type": "Probe", "spawn": "things/Rover"}]}]})"), "");
    engine::Scene& scene = app.Open("Garage");
    const engine::TemplateRef& rover = scene.Find("Spawner")->GetComponent<Probe>()->spawn;
    ASSERT_TRUE(rover.prototype);
    ASSERT_TRUE(rover.prototype->Ready());

    const glm::quat turn = engine::EulerDegrees({0, 45, 0});
    engine::SceneObject& copy = engine::Instantiate(scene, rover, {3, 0, 4}, turn);
    const engine::BuildContext context = engine::BuildContext::Of(app.App());
    // Builds from the definition with the same position and turn, as the yardstick for the copy
    // made from the prototype.
    engine::SceneObject& fresh = engine::SceneBuilder(context).Instantiate(scene, *rover.def, nullptr, glm::vec3(3, 0, 4), turn);
    EXPECT_EQ(Describe(copy), Describe(fresh));
    // Describe records local poses only, so the world position is compared on its own, and
    // exactly.
    EXPECT_EQ(copy.GetTransform().Position(), fresh.GetTransform().Position());

    // References land inside the copy, and the copy refers to its own template for the next one.
    auto* top = copy.GetComponent<Probe>();
    EXPECT_EQ(top->target.Get(), copy.Find("Body/Lamp"));
    EXPECT_EQ(top->probe.Get(), copy.Find("Body")->GetComponent<Probe>());
    // The null entry keeps its place: four entries in, four out, with index 2 empty.
    ASSERT_EQ(top->targets.size(), 4u);
    EXPECT_EQ(top->targets[0].Get(), &copy);
    EXPECT_EQ(top->targets[2].Get(), nullptr);
    // The Wheel template gives no count, so the 5 can only come from the "set" block inside Rover.
    EXPECT_EQ(copy.Find("Left")->GetComponent<Probe>()->count, 5) << "changes made where the template is used";
    EXPECT_FALSE(copy.Find("Body/Lamp")->ActiveSelf());
    EXPECT_TRUE(copy.ActiveInHierarchy());
    // Describe leaves this value out, so equal descriptions would not show that it was copied.
    EXPECT_FLOAT_EQ(copy.Find("Body/Lamp")->GetComponent<Needy>()->must, 4.0f);
    EXPECT_EQ(top->spawn.prototype, rover.prototype) << "a template that copies itself";
    // Uses the copy's own spawn field, not the Spawner's, to show that a copy can serve as the
    // source of the next one.
    engine::SceneObject& again = engine::Instantiate(scene, top->spawn, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(again.Find("Body/Lamp")->GetComponent<Needy>()->must, 4.0f) << "a copy of a copy";
}
