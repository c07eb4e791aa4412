/*
 * Steps a real PhysicsWorld at the fixed rate and checks which trigger and collision events come
 * out, how often, in which step and with which owners. The helpers build small scenes of balls and
 * boxes with separate owner numbers for collider and body, so an event can be traced back to what
 * caused it. A Recorder steps the world and copies the events after each step, and the tests then
 * query that log. Changes such as a teleport or a trigger switch are made between steps and show
 * up in the events of the steps that follow.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/physics/PhysicsTestWorld.h"

namespace {

using namespace engine;
using physics_test::kDt;

// Records every event of every step, with the step it came from.
struct Recorder {
    struct Entry {
        int step;
        PhysicsEvent event;
    };
    // Grows for the recorder's whole life, so counts cover every step so far, not just the latest
    // Step call.
    std::vector<Entry> entries;
    int step = 0;

    // Reads Events() after each single step, since the tests expect one lasting contact to be
    // logged once over hundreds of steps. The counter goes up before the copy, so events of the
    // first step carry step 1.
    void Step(PhysicsWorld& world, int count = 1) {
        for (int i = 0; i < count; ++i) {
            world.Step(kDt);
            ++step;
            for (const PhysicsEvent& e : world.Events()) entries.push_back({step, e});
        }
    }
    int Count(PhysicsEventKind kind) const {
        int n = 0;
        for (const Entry& e : entries) n += e.event.kind == kind ? 1 : 0;
        return n;
    }
    // Returns null if no such event was logged, so tests assert the count before dereferencing.
    // The pointer goes into entries and may dangle once a later Step appends to it.
    const PhysicsEvent* First(PhysicsEventKind kind) const {
        for (const Entry& e : entries)
            if (e.event.kind == kind) return &e.event;
        return nullptr;
    }
};

// The collider and the body get different owner numbers so a test can tell which of the two an
// event reports. The collider id is handed back only when the caller passes a place for it.
BodyId AddBall(PhysicsWorld& world, const glm::vec3& position, uint64_t owner, uint64_t bodyOwner,
               ColliderId* collider = nullptr, float radius = 0.25f) {
    RigidBodyDesc body;
    body.position = position;
    body.owner = bodyOwner;
    const BodyId id = world.CreateBody(body).id;
    ColliderDesc shape;
    shape.shape = SphereShape{radius};
    shape.owner = owner;
    const ColliderId c = world.CreateCollider(id, shape).id;
    if (collider) *collider = c;
    return id;
}

// Passing an empty body id makes the collider static: it belongs to no body, and position is then
// in world space.
ColliderId AddStaticBox(PhysicsWorld& world, const glm::vec3& position, const glm::vec3& half, bool trigger,
                        uint64_t owner) {
    ColliderDesc desc;
    desc.shape = BoxShape{half};
    desc.position = position;
    desc.isTrigger = trigger;
    desc.owner = owner;
    return world.CreateCollider({}, desc).id;
}

// The ball's surface leads its centre by 0.25 m and the box face is at x = -1, so from x = -3 it
// enters after 1.75 m and leaves after 4.25 m. Without gravity the path stays straight and the
// speed constant.
TEST(PhysicsEvents, TriggerEnterAndExitComeOnceWithOwnersAndOnlyAfterAStep) {
    PhysicsWorld world({.gravity = {0, 0, 0}});
    const ColliderId trigger = AddStaticBox(world, {0, 0, 0}, {1, 1, 1}, true, 7);
    ColliderId ballCollider;
    const BodyId ball = AddBall(world, {-3, 0, 0}, 9, 90, &ballCollider);
    world.SetLinearVelocity(ball, {5, 0, 0});
    EXPECT_TRUE(world.Events().empty());

    Recorder rec;
    rec.Step(world, 60);  // 6 m: in at about 1.75 m, out at about 4.25 m
    ASSERT_EQ(rec.Count(PhysicsEventKind::TriggerEnter), 1);
    ASSERT_EQ(rec.Count(PhysicsEventKind::TriggerExit), 1);
    EXPECT_EQ(rec.Count(PhysicsEventKind::CollisionBegin), 0);
    const PhysicsEvent& enter = *rec.First(PhysicsEventKind::TriggerEnter);
    EXPECT_EQ(enter.colliderA, trigger);
    EXPECT_EQ(enter.colliderB, ballCollider);
    EXPECT_EQ(enter.ownerA, 7u);
    EXPECT_EQ(enter.ownerB, 9u);
    // The trigger is static and has no body, so its body owner reads 0.
    EXPECT_EQ(enter.bodyOwnerA, 0u);
    EXPECT_EQ(enter.bodyOwnerB, 90u);
    EXPECT_EQ(enter.bodyB, ball);
    int enterStep = 0, exitStep = 0;
    for (const auto& e : rec.entries) {
        if (e.event.kind == PhysicsEventKind::TriggerEnter) enterStep = e.step;
        if (e.event.kind == PhysicsEventKind::TriggerExit) exitStep = e.step;
    }
    // One step covers 0.1 m, so the tolerance allows about two and a half steps either way.
    EXPECT_NEAR(enterStep * kDt * 5.0f, 1.75f, 0.25f);
    EXPECT_NEAR(exitStep * kDt * 5.0f, 4.25f, 0.25f);
    // Triggers push nothing.
    EXPECT_NEAR(world.LinearVelocity(ball).x, 5.0f, 1e-4f);
}

// The ball starts at its rest height inside the zone, which spans y = 0 to 1. Six seconds let it
// fall asleep, and sleep must neither end the overlap nor report it a second time.
TEST(PhysicsEvents, BodyAsleepInsideATriggerStaysInside) {
    PhysicsWorld world;
    physics_test::AddFlatGround(world);
    AddStaticBox(world, {0, 0.5f, 0}, {1, 0.5f, 1}, true, 7);
    const BodyId ball = AddBall(world, {0, 0.25f, 0}, 9, 90);
    Recorder rec;
    rec.Step(world, 300);
    EXPECT_TRUE(world.IsSleeping(ball));
    EXPECT_EQ(rec.Count(PhysicsEventKind::TriggerEnter), 1);
    EXPECT_EQ(rec.Count(PhysicsEventKind::TriggerExit), 0);
}

// A sleeping ball does not move, so the overlap has to be found from the moving trigger's side.
// The zone's bottom is at y = 0.1 and the ball's top at 0.5, so they meet as the zone passes over.
TEST(PhysicsEvents, MovingKinematicTriggerFindsASleepingBody) {
    PhysicsWorld world;
    physics_test::AddFlatGround(world);
    const BodyId ball = AddBall(world, {0, 0.25f, 0}, 9, 90);
    RigidBodyDesc desc;
    desc.type = BodyType::Kinematic;
    desc.position = {-5, 0.6f, 0};  // clear of the ground, which would enter it too
    desc.owner = 300;
    const BodyId sweeper = world.CreateBody(desc).id;
    ColliderDesc zone;
    zone.shape = BoxShape{{0.5f, 0.5f, 0.5f}};
    zone.isTrigger = true;
    zone.owner = 30;
    world.CreateCollider(sweeper, zone);
    Recorder rec;
    rec.Step(world, 200);
    ASSERT_TRUE(world.IsSleeping(ball));
    EXPECT_EQ(rec.Count(PhysicsEventKind::TriggerEnter), 0);
    // Sweeps from x = -5 to 5 in 0.1 m moves, one per step, which carries the zone fully past the
    // ball at x = 0 and so yields both an enter and an exit.
    float x = -5.0f;
    for (int i = 0; i < 100; ++i) {
        x += 0.1f;
        world.MoveKinematic(sweeper, {x, 0.6f, 0}, {1, 0, 0, 0});
        rec.Step(world);
    }
    ASSERT_EQ(rec.Count(PhysicsEventKind::TriggerEnter), 1);
    EXPECT_EQ(rec.Count(PhysicsEventKind::TriggerExit), 1);
    EXPECT_EQ(rec.First(PhysicsEventKind::TriggerEnter)->bodyOwnerA, 300u);
    EXPECT_EQ(rec.First(PhysicsEventKind::TriggerEnter)->ownerB, 9u);
}

// Five seconds of falling, landing and sleeping must give one begin and no end. Colliders may come
// in either order, so the checks first find out which side is the ground and flip the normal to
// match.
TEST(PhysicsEvents, CollisionBeginsOnceWhileRestingAndEndsWhenApart) {
    PhysicsWorld world;
    const ColliderId ground = physics_test::AddFlatGround(world, 0.0f, 5);
    ColliderId ballCollider;
    const BodyId ball = AddBall(world, {0, 2, 0}, 9, 90, &ballCollider);
    Recorder rec;
    rec.Step(world, 250);  // falls, lands, rests and falls asleep
    ASSERT_EQ(rec.Count(PhysicsEventKind::CollisionBegin), 1);
    EXPECT_EQ(rec.Count(PhysicsEventKind::CollisionEnd), 0);
    const PhysicsEvent& begin = *rec.First(PhysicsEventKind::CollisionBegin);
    // The pair names both colliders, in either order; normal points from B to A.
    const bool groundIsA = begin.colliderA == ground;
    EXPECT_TRUE(groundIsA ? begin.colliderB == ballCollider : begin.colliderA == ballCollider);
    const glm::vec3 up = groundIsA ? -begin.normal : begin.normal;  // from ground to ball
    EXPECT_GT(up.y, 0.99f);
    EXPECT_NEAR(begin.point.y, 0.0f, 0.05f);
    // Landing speed after falling 1.75 m is about 5.9 m/s.
    const float closing = groundIsA ? begin.relativeVelocity.y : -begin.relativeVelocity.y;
    EXPECT_NEAR(std::fabs(closing), 5.9f, 0.4f);
    EXPECT_GT(begin.impulse, 0.0f);
    EXPECT_EQ(groundIsA ? begin.bodyOwnerB : begin.bodyOwnerA, 90u);

    // Lifting the ball clear must end the contact in the very next step, which is why the last
    // entry's step is compared with the recorder's current one.
    world.SetPosition(ball, {0, 3, 0});
    rec.Step(world);
    EXPECT_EQ(rec.Count(PhysicsEventKind::CollisionEnd), 1);
    EXPECT_EQ(rec.entries.back().step, rec.step);
}

// Switching a solid floor to a trigger must end the contact and start an overlap for the same
// pair. The floor's bottom is at y = -1, so the ball leaves the zone once its centre is below
// -1.25, well within the second it has to fall.
TEST(PhysicsEvents, SwitchingToTriggerLetsBodiesPassAndReportsTheChange) {
    PhysicsWorld world;
    const ColliderId floor = AddStaticBox(world, {0, -0.5f, 0}, {2, 0.5f, 2}, false, 5);
    const BodyId ball = AddBall(world, {0, 0.25f, 0}, 9, 90);
    Recorder rec;
    rec.Step(world, 50);
    EXPECT_NEAR(world.Position(ball).y, 0.25f, 0.02f);
    EXPECT_EQ(rec.Count(PhysicsEventKind::CollisionBegin), 1);

    ASSERT_TRUE(world.SetTrigger(floor, true));
    rec.Step(world, 50);
    EXPECT_LT(world.Position(ball).y, -2.0f);  // woke and fell through
    EXPECT_EQ(rec.Count(PhysicsEventKind::CollisionEnd), 1);
    EXPECT_EQ(rec.Count(PhysicsEventKind::TriggerEnter), 1);
    EXPECT_EQ(rec.Count(PhysicsEventKind::TriggerExit), 1);

    // Back to solid: a second ball lands on it again.
    world.SetTrigger(floor, false);
    // Falls 0.75 m, which takes about 0.4 s of the one second simulated, so it has time to land
    // and settle at its radius.
    const BodyId second = AddBall(world, {0, 1, 0}, 11, 110);
    rec.Step(world, 50);
    EXPECT_NEAR(world.Position(second).y, 0.25f, 0.02f);
}

// The radii add up to 0.75 m, so the car overlaps the enemy from x = -0.75 to 0.75 on its 6 m run.
// Unchanged speed and an enemy still at the origin show that neither was pushed.
TEST(PhysicsEvents, BodyColliderTurnedTriggerLetsAMovingBodyThrough) {
    // An enemy that dies stops blocking the car but still reports the car passing.
    PhysicsWorld world({.gravity = {0, 0, 0}});
    ColliderId enemyCollider;
    const BodyId enemy = AddBall(world, {0, 0, 0}, 20, 200, &enemyCollider, 0.5f);
    world.SetTrigger(enemyCollider, true);
    const BodyId car = AddBall(world, {-3, 0, 0}, 9, 90);
    world.SetLinearVelocity(car, {5, 0, 0});
    Recorder rec;
    rec.Step(world, 60);
    EXPECT_NEAR(world.LinearVelocity(car).x, 5.0f, 1e-4f);
    EXPECT_NEAR(glm::length(world.Position(enemy)), 0.0f, 1e-4f);
    ASSERT_EQ(rec.Count(PhysicsEventKind::TriggerEnter), 1);
    EXPECT_EQ(rec.First(PhysicsEventKind::TriggerEnter)->bodyOwnerA, 200u);
    EXPECT_EQ(rec.Count(PhysicsEventKind::TriggerExit), 1);
}

// Everything here overlaps the ground on purpose, yet no pair contains a dynamic body, so the log
// must stay empty.
TEST(PhysicsEvents, StaticAndKinematicPairsReportNothing) {
    PhysicsWorld world;
    physics_test::AddFlatGround(world);
    AddStaticBox(world, {0, 0, 0}, {1, 1, 1}, true, 7);    // static trigger in static ground
    AddStaticBox(world, {3, 0, 0}, {1, 1, 1}, false, 8);   // static box in static ground
    RigidBodyDesc desc;
    desc.type = BodyType::Kinematic;
    desc.position = {6, 0, 0};
    const BodyId kinematic = world.CreateBody(desc).id;
    ColliderDesc shape;
    world.CreateCollider(kinematic, shape);
    Recorder rec;
    rec.Step(world, 10);
    EXPECT_TRUE(rec.entries.empty());
}

// Destroying a collider drops its contacts without an end event, so code that counts begins
// against ends must handle destruction itself.
TEST(PhysicsEvents, DestroyedColliderEndsItsPairsSilently) {
    PhysicsWorld world;
    physics_test::AddFlatGround(world);
    ColliderId ballCollider;
    AddBall(world, {0, 0.25f, 0}, 9, 90, &ballCollider);
    Recorder rec;
    rec.Step(world, 10);
    ASSERT_EQ(rec.Count(PhysicsEventKind::CollisionBegin), 1);
    world.DestroyCollider(ballCollider);
    rec.Step(world, 5);
    EXPECT_EQ(rec.Count(PhysicsEventKind::CollisionEnd), 0);
}

// Both spheres land together, one at each end, but they are children of one collider and so give a
// single begin event.
TEST(PhysicsEvents, CompoundCollidersAreReportedAsOneColliderPerPair) {
    PhysicsWorld world;
    physics_test::AddFlatGround(world, 0.0f, 5);
    RigidBodyDesc body;
    body.position = {0, 1, 0};
    const BodyId id = world.CreateBody(body).id;
    CompoundShape dumbbell;
    dumbbell.children.push_back({SphereShape{0.3f}, {-1, 0, 0}, {1, 0, 0, 0}});
    dumbbell.children.push_back({SphereShape{0.3f}, {1, 0, 0}, {1, 0, 0, 0}});
    ColliderDesc desc;
    desc.shape = dumbbell;
    desc.owner = 33;
    world.CreateCollider(id, desc);
    // The nose is a second collider on the same body. It sits above the spheres and never reaches
    // the ground, so it must add no event of its own.
    ColliderDesc nose;
    nose.shape = BoxShape{{0.1f, 0.1f, 0.1f}};
    nose.position = {0, 0.5f, 0};
    nose.owner = 34;
    world.CreateCollider(id, nose);
    Recorder rec;
    rec.Step(world, 100);
    ASSERT_EQ(rec.Count(PhysicsEventKind::CollisionBegin), 1);
    const PhysicsEvent& e = *rec.First(PhysicsEventKind::CollisionBegin);
    EXPECT_TRUE(e.ownerA == 33u || e.ownerB == 33u);
}

}  // namespace
