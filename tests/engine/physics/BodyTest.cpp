/*
 * Exercises rigid bodies through the PhysicsWorld interface: resting contact, sleeping, force
 * modes, drag, centre of mass, kinematic motion, freezes, id lifetime and refused descriptions.
 * Each test builds its own world, adds bodies and colliders, advances time in fixed kDt steps and
 * compares the resulting state with a worked value or bound. No state is shared between tests, so
 * they do not depend on running order. The force, torque and drag tests switch gravity off, so
 * that the effect under test is the only thing changing the velocity.
 */
#include <cmath>

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/physics/PhysicsTestWorld.h"

namespace {

using namespace engine;
using physics_test::kDt;
using physics_test::Simulate;

// The body is created first because the collider is attached by its id. `half` holds half extents,
// so {0.5, 0.5, 0.5} is a unit cube whose origin rests 0.5 above the ground. A refused collider is
// reported with EXPECT, so the caller still receives the id and carries on.
BodyId AddBox(PhysicsWorld& world, const glm::vec3& position, const glm::vec3& half, float mass = 10.0f) {
    RigidBodyDesc body;
    body.position = position;
    body.mass = mass;
    const BodyId id = world.CreateBody(body).id;
    ColliderDesc shape;
    shape.shape = BoxShape{half};
    EXPECT_TRUE(world.CreateCollider(id, shape).Ok());
    return id;
}

TEST(PhysicsBody, FallsAndComesToRestOnTheGround) {
    PhysicsWorld world;
    physics_test::AddFlatGround(world);
    const BodyId box = AddBox(world, {0, 5, 0}, {0.5f, 0.5f, 0.5f});
    Simulate(world, 0.5f);
    // With gravity near 9.81, half a second of free fall covers about 1.2 and reaches about 4.9
    // downwards, so y is near 3.8. The bounds leave room for drag and the integration method.
    EXPECT_LT(world.Position(box).y, 4.0f);
    EXPECT_LT(world.LinearVelocity(box).y, -3.0f);
    // The whole fall to y = 0.5 takes only about a second, so the rest of these four seconds is
    // for settling and falling asleep.
    Simulate(world, 4.0f);
    EXPECT_NEAR(world.Position(box).y, 0.5f, 0.02f);
    EXPECT_LT(glm::length(world.LinearVelocity(box)), 0.01f);
    EXPECT_TRUE(world.IsSleeping(box));
}

// One ground under test. `position` brings its surface to y = 0 whatever the shape's own origin
// is, and every rest height is measured from that plane.
struct GroundKind {
    const char* name;
    ColliderShape shape;
    glm::vec3 position;
};

struct ShapeKind {
    const char* name;
    ColliderShape shape;
    glm::quat rotation;
    float restHeight;  // of the body origin above the ground
};

TEST(PhysicsBody, EveryShapeRestsOnEveryKindOfGround) {
    TriangleMeshShape mesh;
    mesh.vertices = {{-50, 0, -50}, {50, 0, -50}, {50, 0, 50}, {-50, 0, 50}};
    // Both triangles are wound so that their right-hand normals point up: for 0, 2, 1 the edges
    // (100, 0, 100) × (100, 0, 0) give (0, 10000, 0).
    mesh.indices = {0, 2, 1, 0, 3, 2};
    HeightfieldShape flatField = physics_test::MakeHeightfield(16, 4.0f, 0.0f, 0.0f);
    // Samples of 2 and a collider offset of -2 cancel to a surface at 0, so a field that ignored
    // either one would fail. Sixteen samples 4 apart span 60, which from -30 covers the test point
    // at x = z = 1.
    for (float& h : flatField.heights) h = 2.0f;
    const GroundKind grounds[] = {
        {"box", BoxShape{{50, 1, 50}}, {0, -1, 0}},
        {"triangle mesh", mesh, {0, 0, 0}},
        {"heightfield", flatField, {-30, -2, -30}},
    };
    ConvexHullShape cube;
    for (float x : {-0.5f, 0.5f})
        for (float y : {-0.5f, 0.5f})
            for (float z : {-0.5f, 0.5f}) cube.points.push_back({x, y, z});
    CompoundShape dumbbell;
    dumbbell.children.push_back({SphereShape{0.25f}, {-0.5f, 0, 0}, {1, 0, 0, 0}});
    dumbbell.children.push_back({SphereShape{0.25f}, {0.5f, 0, 0}, {1, 0, 0, 0}});
    // A quarter turn about z lays the capsule's long axis along x, so it rests on its radius of
    // 0.3 instead of half its height.
    const glm::quat lying = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
    // Rest height is the distance from the body origin down to the lowest point of the shape in
    // the given rotation. The hull's 0.51 is 0.01 above its half extent, so with the 0.02
    // tolerance it accepts 0.49 to 0.53.
    const ShapeKind shapes[] = {
        {"box", BoxShape{{0.5f, 0.5f, 0.5f}}, {1, 0, 0, 0}, 0.5f},
        {"sphere", SphereShape{0.5f}, {1, 0, 0, 0}, 0.5f},
        {"capsule", CapsuleShape{0.3f, 1.6f}, lying, 0.3f},
        {"convex hull", cube, {1, 0, 0, 0}, 0.51f},
        {"compound", dumbbell, {1, 0, 0, 0}, 0.25f},
    };
    for (const GroundKind& g : grounds) {
        for (const ShapeKind& k : shapes) {
            PhysicsWorld world;
            ColliderDesc ground;
            ground.shape = g.shape;
            ground.position = g.position;
            ground.owner = 1;
            ASSERT_TRUE(world.CreateCollider({}, ground).Ok()) << g.name;
            RigidBodyDesc body;
            // The body drops the last 0.5. At x = z = 1 it lands on the diagonal shared by the
            // mesh's two triangles, and 31 / 4 = 7.75 cells into the heightfield, inside a cell.
            body.position = {1, k.restHeight + 0.5f, 1};
            body.rotation = k.rotation;
            const BodyId id = world.CreateBody(body).id;
            ColliderDesc c;
            c.shape = k.shape;
            c.owner = 2;
            ASSERT_TRUE(world.CreateCollider(id, c).Ok()) << k.name;
            Simulate(world, 3.0f);
            EXPECT_NEAR(world.Position(id).y, k.restHeight, 0.02f) << k.name << " on " << g.name;
            RaycastHit hit;
            // The ray starts above the resting body, so without ignoreBody it would stop on top of
            // the box at y = 1 instead of reaching the ground. Owner 1 then confirms which
            // collider was hit.
            ASSERT_TRUE(world.Raycast({1, 5, 1}, {0, -1, 0}, 10.0f, hit, {.ignoreBody = id})) << g.name;
            EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f) << g.name;
            EXPECT_EQ(hit.owner, 1u);
        }
    }
}

// Capsules on terrain take their own contact path: they must come to rest where the general
// triangle path puts them: upright, leaning and lying, on faces and across a fold.
TEST(PhysicsBody, CapsulesRestOnTerrainAsOnTheSameTriangles) {
    // A valley folded along a grid line: every cell is planar, so both grounds are one surface
    // whichever diagonal splits the cells.
    constexpr int kSize = 24;
    // Heights are 0.25 · |x - 12|: 3 at x = 0, 0 at the fold and 2.75 at x = 23, which is a slope
    // of about 14 degrees on both sides.
    constexpr float kCell = 1.0f, kFold = 12.0f;
    HeightfieldShape field;
    field.columns = field.rows = kSize;
    field.cellSize = kCell;
    TriangleMeshShape mesh;
    // Samples are pushed with z outermost and x innermost, so index z * kSize + x names the same
    // point in the field and in the vertex list. `at` depends on this order.
    for (int z = 0; z < kSize; ++z)
        for (int x = 0; x < kSize; ++x) {
            const float h = 0.25f * std::abs(static_cast<float>(x) - kFold);
            field.heights.push_back(h);
            mesh.vertices.push_back({static_cast<float>(x) * kCell, h, static_cast<float>(z) * kCell});
        }
    for (int z = 0; z + 1 < kSize; ++z)
        for (int x = 0; x + 1 < kSize; ++x) {
            const auto at = [&](int dx, int dz) { return static_cast<uint32_t>((z + dz) * kSize + x + dx); };
            // Two triangles per cell share the diagonal from (1, 0) to (0, 1), and both are wound
            // to face up.
            mesh.indices.insert(mesh.indices.end(), {at(0, 0), at(0, 1), at(1, 0), at(1, 0), at(0, 1), at(1, 1)});
        }
    const glm::quat upright{1, 0, 0, 0};
    const glm::quat acrossFold = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
    const glm::quat leaning = glm::angleAxis(glm::radians(35.0f), glm::vec3(1, 0, 0));
    // Upright and leaning capsules have their rotation frozen, since they could otherwise topple.
    // The lying one stays free, so its final rotation comes from the contacts across the fold.
    const struct {
        const char* name;
        glm::vec3 start;
        glm::quat rotation;
        bool freezeRotation;
    } cases[] = {
        {"upright on a slope", {7.3f, 3.5f, 9.6f}, upright, true},
        {"upright on the fold", {12.0f, 2.5f, 8.2f}, upright, true},
        {"lying across the fold", {12.0f, 1.6f, 10.4f}, acrossFold, false},
        {"leaning on a slope", {5.5f, 3.5f, 6.5f}, leaning, true},
    };
    for (const auto& c : cases) {
        glm::vec3 rest[2];
        glm::quat turned[2];
        // Only the ground differs between the two runs: 0 is the heightfield, 1 the mesh. The
        // results are compared with each other, not with a computed pose.
        for (int ground = 0; ground < 2; ++ground) {
            PhysicsWorld world;
            ColliderDesc g;
            g.shape = ground == 0 ? ColliderShape{field} : ColliderShape{mesh};
            g.owner = 1;
            ASSERT_TRUE(world.CreateCollider({}, g).Ok());
            RigidBodyDesc body;
            body.position = c.start;
            body.rotation = c.rotation;
            body.mass = 70.0f;
            body.freeze.rotationX = body.freeze.rotationY = body.freeze.rotationZ = c.freezeRotation;
            const BodyId id = world.CreateBody(body).id;
            ColliderDesc capsule;
            capsule.shape = CapsuleShape{0.4f, 1.8f};
            capsule.owner = 2;
            ASSERT_TRUE(world.CreateCollider(id, capsule).Ok());
            Simulate(world, 3.0f);
            rest[ground] = world.Position(id);
            turned[ground] = world.Rotation(id);
        }
        EXPECT_LT(glm::distance(rest[0], rest[1]), 0.02f)
            << c.name << ": (" << rest[0].x << ", " << rest[0].y << ", " << rest[0].z << ") on the field, (" << rest[1].x
            << ", " << rest[1].y << ", " << rest[1].z << ") on the triangles";
        // A quaternion and its negation are the same rotation, hence the absolute value. A limit
        // of 0.999 allows about 5 degrees between the two poses.
        EXPECT_GT(std::abs(glm::dot(turned[0], turned[1])), 0.999f) << c.name;
    }
}

TEST(PhysicsBody, SettingVelocityWakesASleepingBody) {
    PhysicsWorld world;
    physics_test::AddFlatGround(world);
    const BodyId box = AddBox(world, {0, 0.5f, 0}, {0.5f, 0.5f, 0.5f});
    Simulate(world, 4.0f);
    // An ASSERT, because the rest of the test means nothing if the box never fell asleep.
    ASSERT_TRUE(world.IsSleeping(box));
    world.SetLinearVelocity(box, {3, 0, 0});
    // Checked before any step, so the setter itself has to wake the body.
    EXPECT_FALSE(world.IsSleeping(box));
    Simulate(world, 0.2f);
    // Without friction the box would travel 3 · 0.2 = 0.6; the lower bound leaves room for the
    // ground slowing it.
    EXPECT_GT(world.Position(box).x, 0.2f);
}

// The torque test reuses this struct, with expectedSpeed then in rad/s for a torque of 4 on the
// sphere.
struct ForceCase {
    ForceMode mode;
    float expectedSpeed;  // after one step of dt with a 10-unit push on a 2 kg body
};

// With a step of 0.02 and 2 kg, the expected speeds are 0.1, 0.2, 5 and 10. Force uses both step
// and mass, Acceleration ignores the mass, Impulse ignores the step, and VelocityChange ignores
// both.
TEST(PhysicsBody, ForceModesScaleByStepAndMassAsDeclared) {
    const ForceCase cases[] = {
        {ForceMode::Force, 10.0f / 2.0f * kDt},
        {ForceMode::Acceleration, 10.0f * kDt},
        {ForceMode::Impulse, 10.0f / 2.0f},
        {ForceMode::VelocityChange, 10.0f},
    };
    for (const ForceCase& c : cases) {
        PhysicsWorld world({.gravity = {0, 0, 0}});
        const BodyId box = AddBox(world, {0, 0, 0}, {0.5f, 0.5f, 0.5f}, 2.0f);
        ASSERT_TRUE(world.AddForce(box, {10, 0, 0}, c.mode));
        world.Step(kDt);
        EXPECT_NEAR(world.LinearVelocity(box).x, c.expectedSpeed, 1e-4f) << static_cast<int>(c.mode);
        // Continuous modes last one step only.
        world.Step(kDt);
        // A Force still applied in the second step would show 0.2 here instead of 0.1.
        EXPECT_NEAR(world.LinearVelocity(box).x, c.expectedSpeed, 1e-4f) << static_cast<int>(c.mode);
    }
}

// The four expected spins are 0.1, 0.08, 5 and 4 rad/s.
TEST(PhysicsBody, TorqueModesUseTheBodysInertia) {
    // Solid sphere: I = 0.4 m r² = 0.4 · 2 · 1 = 0.8 kg·m².
    const ForceCase cases[] = {
        {ForceMode::Force, 4.0f / 0.8f * kDt},
        {ForceMode::Acceleration, 4.0f * kDt},
        {ForceMode::Impulse, 4.0f / 0.8f},
        {ForceMode::VelocityChange, 4.0f},
    };
    for (const ForceCase& c : cases) {
        PhysicsWorld world({.gravity = {0, 0, 0}});
        RigidBodyDesc body;
        body.mass = 2.0f;
        body.angularDrag = 0.0f;
        const BodyId ball = world.CreateBody(body).id;
        ColliderDesc shape;
        shape.shape = SphereShape{1.0f};
        // The sphere must be attached before the torque is added, as its radius of 1 is what gives
        // the inertia used in the table.
        world.CreateCollider(ball, shape);
        world.AddTorque(ball, {0, 4, 0}, c.mode);
        world.Step(kDt);
        EXPECT_NEAR(world.AngularVelocity(ball).y, c.expectedSpeed, 1e-3f) << static_cast<int>(c.mode);
    }
}

TEST(PhysicsBody, LinearDragIsExponentialPerSecond) {
    PhysicsWorld world({.gravity = {0, 0, 0}});
    RigidBodyDesc body;
    body.linearDrag = 1.0f;
    body.linearVelocity = {10, 0, 0};
    const BodyId id = world.CreateBody(body).id;
    Simulate(world, 1.0f);
    // The expected value is 3.68. Multiplying by 1 - 0.02 in each of the 50 steps gives 3.64, so
    // the tolerance accepts that form of decay too.
    EXPECT_NEAR(world.LinearVelocity(id).x, 10.0f * std::exp(-1.0f), 0.05f);
}

TEST(PhysicsBody, CenterOfMassMovesWithoutMovingTheBody) {
    PhysicsWorld world({.gravity = {0, 0, 0}});
    const BodyId plank = AddBox(world, {1, 2, 3}, {2.0f, 0.1f, 0.3f});
    EXPECT_NEAR(glm::length(world.CenterOfMass(plank)), 0.0f, 1e-5f);
    // The new centre is body-local: with the body unrotated at (1, 2, 3) it lies at (2.5, 2, 3) in
    // the world, while the origin must stay put.
    ASSERT_TRUE(world.SetCenterOfMass(plank, {1.5f, 0, 0}));
    EXPECT_NEAR(glm::length(world.Position(plank) - glm::vec3(1, 2, 3)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(world.WorldCenterOfMass(plank) - glm::vec3(2.5f, 2, 3)), 0.0f, 1e-5f);
    // A push through the body origin now turns the body about its shifted centre.
    world.AddForceAtPosition(plank, {0, 0, 100}, world.Position(plank), ForceMode::Impulse);
    world.Step(kDt);
    // From the shifted centre the origin lies at (-1.5, 0, 0), so the impulse of 100 along z has
    // an angular impulse of 150 about y. With the centre still at the origin it would be zero.
    EXPECT_GT(std::fabs(world.AngularVelocity(plank).y), 0.1f);
}

TEST(PhysicsBody, PlankOnAPostTipsTowardsItsCenterOfMass) {
    for (float side : {-1.0f, 1.0f}) {
        PhysicsWorld world;
        physics_test::AddFlatGround(world);
        ColliderDesc post;
        post.shape = BoxShape{{0.1f, 0.5f, 0.5f}};
        post.position = {0, 0.5f, 0};
        world.CreateCollider({}, post);
        // The post's top is at y = 1 and the plank is 0.1 thick either way, so it starts exactly
        // in contact.
        const BodyId plank = AddBox(world, {0, 1.1f, 0}, {2.0f, 0.1f, 0.3f});
        // The post supports only |x| up to 0.1, and the centre of mass is 1 out, so the plank must
        // tip to that side.
        world.SetCenterOfMass(plank, {side * 1.0f, 0, 0});
        Simulate(world, 1.5f);
        // World position of the plank's end on the heavy side, which starts at y = 1.1.
        const glm::vec3 end = world.Position(plank) + world.Rotation(plank) * glm::vec3(side * 2.0f, 0, 0);
        EXPECT_LT(end.y, 0.5f) << "side " << side;
    }
}

TEST(PhysicsBody, AutomaticCenterOfMassFollowsTheColliders) {
    PhysicsWorld world({.gravity = {0, 0, 0}});
    const BodyId id = world.CreateBody({}).id;
    ColliderDesc a;
    a.shape = BoxShape{{0.5f, 0.5f, 0.5f}};
    a.position = {-1, 0, 0};
    world.CreateCollider(id, a);
    a.position = {3, 0, 0};
    const ColliderId b = world.CreateCollider(id, a).id;
    // Two equal cubes at x = -1 and x = 3 balance at (-1 + 3) / 2 = 1. Removing the second must
    // bring the centre back to -1, without moving the body origin.
    EXPECT_NEAR(world.CenterOfMass(id).x, 1.0f, 1e-5f);
    world.DestroyCollider(b);
    EXPECT_NEAR(world.CenterOfMass(id).x, -1.0f, 1e-5f);
    EXPECT_NEAR(glm::length(world.Position(id)), 0.0f, 1e-5f);
}

TEST(PhysicsBody, KinematicBodyPushesDynamicOnesAndIsNotPushed) {
    PhysicsWorld world;
    physics_test::AddFlatGround(world);
    RigidBodyDesc desc;
    desc.type = BodyType::Kinematic;
    desc.position = {-3, 0.5f, 0};
    const BodyId pusher = world.CreateBody(desc).id;
    ColliderDesc shape;
    shape.shape = BoxShape{{0.5f, 0.5f, 0.5f}};
    world.CreateCollider(pusher, shape);
    const BodyId box = AddBox(world, {0, 0.5f, 0}, {0.5f, 0.5f, 0.5f});
    float x = -3.0f;
    // The callback gives a fresh target before each of the 100 steps, 0.04 further on, so the
    // pusher ends at -3 + 4 = 1.
    Simulate(world, 2.0f, [&] {
        x += 2.0f * kDt;
        world.MoveKinematic(pusher, {x, 0.5f, 0}, {1, 0, 0, 0});
    });
    EXPECT_NEAR(world.Position(pusher).x, 1.0f, 1e-3f);
    // The pusher's front face ends at 1.5 and the box is 0.5 deep either way, so its origin should
    // be near 2.
    EXPECT_GT(world.Position(box).x, 1.5f);
}

TEST(PhysicsBody, GravityAndFreezeOptions) {
    PhysicsWorld world;
    RigidBodyDesc desc;
    desc.useGravity = false;
    const BodyId floating = world.CreateBody(desc).id;
    // `desc` is reused, so gravity is switched back on; otherwise the pinned body would hold its
    // height even without the freeze.
    desc.useGravity = true;
    desc.freeze.positionY = true;
    desc.position = {5, 0, 0};
    const BodyId pinned = world.CreateBody(desc).id;
    Simulate(world, 1.0f);
    EXPECT_NEAR(world.Position(floating).y, 0.0f, 1e-5f);
    EXPECT_NEAR(world.Position(pinned).y, 0.0f, 1e-5f);
    world.SetUseGravity(floating, true);
    Simulate(world, 1.0f);
    // One second of fall covers about 4.9 with gravity near 9.81.
    EXPECT_LT(world.Position(floating).y, -4.0f);
}

TEST(PhysicsBody, StaleIdsAreRefusedNotFollowed) {
    PhysicsWorld world;
    const BodyId body = world.CreateBody({}).id;
    ColliderDesc shape;
    const ColliderId collider = world.CreateCollider(body, shape).id;
    const WheelId wheel = world.CreateWheel(body, {}).id;
    // Destroying the body must also invalidate the collider and wheel attached to it.
    ASSERT_TRUE(world.DestroyBody(body));
    EXPECT_FALSE(world.IsValid(body));
    EXPECT_FALSE(world.IsValid(collider));
    EXPECT_FALSE(world.IsValid(wheel));
    EXPECT_FALSE(world.SetLinearVelocity(body, {1, 0, 0}));
    EXPECT_FALSE(world.AddForce(body, {1, 0, 0}));
    EXPECT_FALSE(world.SetTrigger(collider, true));
    EXPECT_FALSE(world.DestroyBody(body));
    // Reading through a stale id yields zero rather than the mass of whatever uses the slot.
    EXPECT_EQ(world.Mass(body), 0.0f);
    // The slot is reused with a new generation; the old id still does not match.
    const BodyId next = world.CreateBody({}).id;
    EXPECT_EQ(next.index, body.index);
    EXPECT_FALSE(world.IsValid(body));
    EXPECT_TRUE(world.IsValid(next));
    EXPECT_FALSE(world.CreateCollider(body, shape).Ok());
    // Only `next` is left: the first body's collider went with it, and the refused one was never
    // added.
    EXPECT_EQ(world.BodyCount(), 1u);
    EXPECT_EQ(world.ColliderCount(), 0u);
}

TEST(PhysicsBody, InvalidDescriptionsSayWhatToChange) {
    PhysicsWorld world;
    RigidBodyDesc body;
    body.mass = 0.0f;
    const auto bad = world.CreateBody(body);
    EXPECT_FALSE(bad.Ok());
    // Only a key word of each message is checked, so the wording may change as long as it still
    // names the field or rule.
    EXPECT_NE(bad.error.find("mass"), std::string::npos);

    ColliderDesc capsule;
    // The height of 1 is less than the capsule's diameter of 2.
    capsule.shape = CapsuleShape{1.0f, 1.0f};
    const auto c = world.CreateCollider({}, capsule);
    EXPECT_NE(c.error.find("height"), std::string::npos);

    const BodyId dynamic = world.CreateBody({}).id;
    ColliderDesc terrain;
    terrain.shape = physics_test::MakeHeightfield(4, 1.0f, 0.0f, 0.0f);
    EXPECT_NE(world.CreateCollider(dynamic, terrain).error.find("static"), std::string::npos);

    HeightfieldShape shortField = physics_test::MakeHeightfield(4, 1.0f, 0.0f, 0.0f);
    // A 4 by 4 field needs 16 heights; this leaves 15.
    shortField.heights.pop_back();
    terrain.shape = shortField;
    EXPECT_NE(world.CreateCollider({}, terrain).error.find("columns * rows"), std::string::npos);
}

}  // namespace
