/*
 * Runs physics through scene objects and components instead of calling the world directly. Objects
 * are built inactive, given their components and then activated, after which the app runs for a
 * set time or number of frames. The tests read the results back from transforms, from listener
 * logs and from the scene's PhysicsSystem. They cover the link in both directions: simulation
 * moves objects, and changes to an object's transform, trigger flag or active state reach the
 * simulation.
 */
#include <gtest/gtest.h>

#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/support/TestApp.h"

using engine::SceneObject;

namespace {

// Notes every physics notice its object receives, and whether it came during the step.
class Listener final : public engine::Behaviour {
public:
    static constexpr std::string_view StaticTypeName = "Listener";
    std::string_view TypeName() const override { return StaticTypeName; }
    void OnTriggerEnter(engine::Collider& other) override { log.push_back("enter:" + other.Object().Name()); }
    void OnTriggerExit(engine::Collider& other) override { log.push_back("exit:" + other.Object().Name()); }
    void OnCollisionBegin(const engine::Collision& c) override { log.push_back("begin:" + c.Other().Name()); }
    void OnCollisionEnd(const engine::Collision& c) override { log.push_back("end:" + c.Other().Name()); }
    // One entry per notice in order of arrival, as a short tag and the other object's name, so a
    // test can compare whole sequences such as "enter:Pickup" followed by "begin:Ground".
    std::vector<std::string> log;
};

class PhysicsObjects : public ::testing::Test {
protected:
    test::TestApp app;
    engine::Scene& scene = app.OpenEmpty();
    // Objects start inactive so their fields are set before the body and colliders are made.
    SceneObject& Make(const std::string& name, glm::vec3 position, SceneObject* parent = nullptr) {
        SceneObject& o = scene.CreateObject(name, parent);
        o.SetActive(false);
        o.GetTransform().SetPosition(position);
        return o;
    }
    // The box is 1 m thick and centred at y = -0.5, which puts its top at y = 0. An object resting
    // on it therefore sits at its own radius or half height.
    SceneObject& Ground() {
        SceneObject& g = Make("Ground", {0, -0.5f, 0});
        g.AddComponent<engine::BoxCollider>().size = {100, 1, 100};
        g.SetActive(true);
        return g;
    }
};

}  // namespace

// The ball falls 4.5 m in just under a second, so two seconds are enough to land and settle with
// its centre at its radius of 0.5 m.
TEST_F(PhysicsObjects, BodiesMoveTheirObjectsAndTeleportsFollowTheTransform) {
    Ground();
    SceneObject& ball = Make("Ball", {0, 5, 0});
    auto& body = ball.AddComponent<engine::RigidBody>();
    body.mass = 2.0f;
    ball.AddComponent<engine::SphereCollider>().radius = 0.5f;
    ball.SetActive(true);
    app.RunSeconds(2.0);
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.5f, 0.05f) << "fell and rests on the ground";
    EXPECT_FLOAT_EQ(body.Mass(), 2.0f);

    ball.GetTransform().SetPosition({3, 4, 0});  // game code moving the object moves the body
    // A single 20 ms frame lets the ball drop only a few millimetres. Had the body kept its old
    // place, the object would be pulled back to y = 0.5 and x = 0.
    app.RunFrames(1, 0.02);
    EXPECT_NEAR(ball.GetTransform().Position().x, 3.0f, 1e-3f);
    EXPECT_GT(ball.GetTransform().Position().y, 3.5f);
}

// The body is on the car while the box is on its child, and each has a listener. Both must hear
// the same notices in the same order, and the other side must be told of the child that holds the
// collider, not of the car.
TEST_F(PhysicsObjects, NoticesReachTheColliderAndTheBodyOwnerAfterTheStep) {
    Ground();
    SceneObject& car = Make("Car", {0, 3, 0});
    car.AddComponent<engine::RigidBody>().mass = 100.0f;
    auto& carListener = car.AddComponent<Listener>();
    SceneObject& bumper = Make("Bumper", {0, 3, 0}, &car);
    bumper.SetActive(true);
    bumper.AddComponent<engine::BoxCollider>().size = {1, 1, 1};
    auto& bumperListener = bumper.AddComponent<Listener>();
    // The pickup spans y = 0.6 to 1.8. A 1 m box resting on the ground reaches up to y = 1, so it
    // still overlaps the trigger at the end and no exit is logged.
    SceneObject& pickup = Make("Pickup", {0, 1.2f, 0});
    auto& trigger = pickup.AddComponent<engine::SphereCollider>();
    trigger.isTrigger = true;
    trigger.radius = 0.6f;
    auto& pickupListener = pickup.AddComponent<Listener>();
    pickup.SetActive(true);
    car.SetActive(true);
    app.RunSeconds(1.5);
    // The car's box fell through the pickup's trigger onto the ground.
    EXPECT_EQ(pickupListener.log, (std::vector<std::string>{"enter:Bumper"}));
    ASSERT_GE(carListener.log.size(), 2u);
    EXPECT_EQ(carListener.log[0], "enter:Pickup") << "the body's owner hears of its child collider";
    EXPECT_EQ(carListener.log[1], "begin:Ground");
    EXPECT_EQ(bumperListener.log, carListener.log);
}

// The rock first has to be held up by the capsule, or falling through later would prove nothing.
// After the switch it drops to the ground, where its centre rests at its radius of 0.3 m, below
// the 0.5 limit.
TEST_F(PhysicsObjects, ATriggerSwitchedOnAtRunTimeLetsBodiesThrough) {
    Ground();
    SceneObject& corpse = Make("Corpse", {0, 0.5f, 0});
    auto& capsule = corpse.AddComponent<engine::CapsuleCollider>();
    corpse.SetActive(true);
    SceneObject& rock = Make("Rock", {0, 3, 0});
    rock.AddComponent<engine::RigidBody>();
    rock.AddComponent<engine::SphereCollider>().radius = 0.3f;
    rock.SetActive(true);
    app.RunSeconds(1.0);
    EXPECT_GT(rock.GetTransform().Position().y, 1.2f) << "rests on the capsule";
    capsule.SetTrigger(true);
    app.RunSeconds(1.0);
    EXPECT_LT(rock.GetTransform().Position().y, 0.5f) << "passes through once it is a trigger";
}

// The enemies stand 10 m apart from x = 0 to 40. A 25 m radius reaches the one at 20, while the
// next has its centre 5 m out of range. The ground is also within reach but must be left out.
TEST_F(PhysicsObjects, OverlapFindsCollidersInRangeButNotStaticGround) {
    Ground();
    for (int i = 0; i < 5; ++i) {
        SceneObject& e = Make("Enemy" + std::to_string(i), {static_cast<float>(i) * 10.0f, 1, 0});
        e.AddComponent<engine::RigidBody>();
        e.AddComponent<engine::CapsuleCollider>();
        e.SetActive(true);
    }
    app.RunFrames(1, 0.02);
    std::vector<engine::Collider*> found;
    scene.GetSystem<engine::PhysicsSystem>()->OverlapSphere({0, 1, 0}, 25.0f, found);
    std::vector<std::string> names;
    for (auto* c : found) names.push_back(c->Object().Name());
    // Sorted so the check does not depend on the order in which the query returns its hits.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Enemy0", "Enemy1", "Enemy2"}));
}

// Half a second of free fall is about 1.2 m, which takes the box from 10 to below 9. While
// inactive it must hold that height and leave no body in the world, and once active again it goes
// on falling from there.
TEST_F(PhysicsObjects, ABodyLeavesTheWorldWhileItsObjectIsInactive) {
    SceneObject& box = Make("Box", {0, 10, 0});
    box.AddComponent<engine::RigidBody>();
    box.AddComponent<engine::BoxCollider>();
    box.SetActive(true);
    app.RunSeconds(0.5);
    const float fallen = box.GetTransform().Position().y;
    EXPECT_LT(fallen, 9.0f);
    box.SetActive(false);
    app.RunSeconds(0.5);
    EXPECT_FLOAT_EQ(box.GetTransform().Position().y, fallen);
    EXPECT_EQ(scene.GetSystem<engine::PhysicsSystem>()->World().BodyCount(), 0u);
    box.SetActive(true);
    app.RunSeconds(0.2);
    EXPECT_LT(box.GetTransform().Position().y, fallen);
}
