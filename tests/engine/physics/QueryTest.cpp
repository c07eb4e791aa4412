/*
 * Checks the world's spatial queries: sphere overlaps, raycasts and sphere casts, with their
 * filters for static colliders, triggers, layers and an ignored body. A shared fixture holds the
 * overlap scene, with shapes placed just inside or outside the query radius, while the other tests
 * build their own small worlds. Results are recognised by collider owner number. Most queries run
 * without a single step, so they also rely on new colliders being found at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/physics/PhysicsTestWorld.h"

namespace {

using namespace engine;

// Looks for the owner number rather than a position in the list, so the tests do not depend on the
// order of hits.
bool Has(const std::vector<OverlapHit>& hits, uint64_t owner) {
    return std::any_of(hits.begin(), hits.end(), [owner](const OverlapHit& h) { return h.owner == owner; });
}

// The gun's situation: a terrain, enemies of several shapes near and far, pickups.
class OverlapScene : public ::testing::Test {
protected:
    // Sets the terrain corner at -32 so that the field surrounds the origin. Its heights stay
    // within 0.55 m of zero, so a 10 m sphere centred at y = 3 reaches it.
    void SetUp() override {
        ColliderDesc terrain;
        terrain.shape = physics_test::MakeHeightfield(64, 1.0f, 0.5f, 0.05f);
        terrain.position = {-32, 0, -32};
        terrain.owner = kTerrain;
        ASSERT_TRUE(world.CreateCollider({}, terrain).Ok());

        AddBody(kNearCapsule, {0, 3, 5}, CapsuleShape{0.4f, 1.8f});
        AddBody(kFarSphere, {0, 3, 14}, SphereShape{0.5f});  // surface 13.5 m away
        // Centre 12 m away, surface 2 m from the query centre.
        AddBody(kBigBox, {12, 3, 0}, BoxShape{{10, 1, 10}}, {0, 0, 0, 1});
        // Unturned its face would be 9.5 m away; turned, its long side runs along x and the
        // nearest face is 12 m away.
        AddBody(kRotatedBox, {0, 3, -12.5f}, BoxShape{{0.5f, 0.5f, 3}},
                glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
        ColliderDesc pickup;
        pickup.shape = SphereShape{0.5f};
        pickup.position = {-3, 3, 0};
        pickup.isTrigger = true;
        pickup.owner = kPickup;
        world.CreateCollider({}, pickup);
    }

    // Kinematic bodies are not static to the filters, so these shapes stay in the results when
    // static colliders are excluded.
    void AddBody(uint64_t owner, const glm::vec3& p, const PrimitiveShape& shape, glm::quat rotation = {1, 0, 0, 0}) {
        RigidBodyDesc body;
        body.type = BodyType::Kinematic;
        body.position = p;
        body.rotation = rotation;
        const BodyId id = world.CreateBody(body).id;
        ColliderDesc c;
        // Unpacks whichever primitive is held and assigns it to the collider's shape, which also
        // accepts heightfields and compounds.
        std::visit([&c](const auto& s) { c.shape = s; }, shape);
        c.owner = owner;
        ASSERT_TRUE(world.CreateCollider(id, c).Ok());
    }

    static constexpr uint64_t kTerrain = 1, kNearCapsule = 2, kFarSphere = 3, kBigBox = 4, kRotatedBox = 5,
                              kPickup = 6;
    PhysicsWorld world;
};

TEST_F(OverlapScene, FindsEveryColliderWhoseSurfaceIsWithinTheRadius) {
    std::vector<OverlapHit> hits;
    world.OverlapSphere({0, 3, 0}, 10.0f, hits, {.includeStatic = false});
    EXPECT_TRUE(Has(hits, kNearCapsule));
    EXPECT_TRUE(Has(hits, kBigBox));      // centre outside, surface inside
    EXPECT_FALSE(Has(hits, kRotatedBox));
    EXPECT_FALSE(Has(hits, kFarSphere));
    EXPECT_FALSE(Has(hits, kTerrain));
    EXPECT_FALSE(Has(hits, kPickup));     // static, filtered with the terrain
    EXPECT_EQ(hits.size(), 2u);
}

// The four hits are the capsule, the big box, the terrain and the pickup. The rotated box and the
// far sphere stay out of range whatever the filter.
TEST_F(OverlapScene, StaticAndTriggerFiltersAndAppending) {
    std::vector<OverlapHit> hits;
    world.OverlapSphere({0, 3, 0}, 10.0f, hits);
    EXPECT_TRUE(Has(hits, kTerrain));
    EXPECT_TRUE(Has(hits, kPickup));
    const size_t all = hits.size();
    EXPECT_EQ(all, 4u);
    // Appends, and a tight sphere high above the terrain does not reach it.
    EXPECT_EQ(world.OverlapSphere({0, 20, 0}, 1.0f, hits), 0u);
    EXPECT_EQ(hits.size(), all);
    // Queries add to the list, so the pickup found earlier would still be in it and fail the next
    // check.
    hits.clear();
    world.OverlapSphere({0, 3, 0}, 10.0f, hits, {.includeTriggers = false});
    EXPECT_FALSE(Has(hits, kPickup));
    EXPECT_TRUE(Has(hits, kTerrain));
}

// One second at 10 m/s moves the body to x = 10. The trigger sits 1 m above it with a radius of
// 0.5, so its surface is 0.5 m from the query centre. Nothing may be left behind at the origin.
TEST(PhysicsQuery, OverlapSeesCollidersAfterTheirBodiesMoved) {
    PhysicsWorld world({.gravity = {0, 0, 0}});
    const BodyId id = world.CreateBody({}).id;
    ColliderDesc c;
    c.shape = SphereShape{0.5f};
    c.owner = 5;
    world.CreateCollider(id, c);
    c.isTrigger = true;
    c.owner = 6;
    c.position = {0, 1, 0};
    world.CreateCollider(id, c);
    world.SetLinearVelocity(id, {10, 0, 0});
    physics_test::Simulate(world, 1.0f);
    std::vector<OverlapHit> hits;
    world.OverlapSphere({10, 0, 0}, 1.0f, hits);
    EXPECT_TRUE(Has(hits, 5));
    EXPECT_TRUE(Has(hits, 6));
    hits.clear();
    world.OverlapSphere({0, 0, 0}, 1.0f, hits);
    EXPECT_TRUE(hits.empty());
}

// Looking down from y = 10, the ray meets the trigger's top at 4.1, the box's top at 2.5 and the
// ground at 0. Each filter removes the nearest remaining target, so the hit moves on to the next
// one.
TEST(PhysicsQuery, RaycastTakesTheClosestHitThatPassesTheFilter) {
    PhysicsWorld world({.gravity = {0, 0, 0}});
    physics_test::AddFlatGround(world, 0.0f, 1);
    RigidBodyDesc body;
    body.position = {0, 2, 0};
    body.owner = 50;
    const BodyId box = world.CreateBody(body).id;
    ColliderDesc c;
    c.shape = BoxShape{{0.5f, 0.5f, 0.5f}};
    c.owner = 5;
    c.layer = 3;
    world.CreateCollider(box, c);
    ColliderDesc trigger;
    trigger.shape = BoxShape{{1, 0.1f, 1}};
    trigger.position = {0, 4, 0};
    trigger.isTrigger = true;
    trigger.owner = 6;
    world.CreateCollider({}, trigger);

    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({0, 10, 0}, {0, -1, 0}, 20.0f, hit));
    EXPECT_EQ(hit.owner, 6u);
    ASSERT_TRUE(world.Raycast({0, 10, 0}, {0, -1, 0}, 20.0f, hit, {.includeTriggers = false}));
    EXPECT_EQ(hit.owner, 5u);
    EXPECT_EQ(hit.bodyOwner, 50u);
    EXPECT_EQ(hit.body, box);
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    // With the box's body ignored, the ray carries on to the ground.
    ASSERT_TRUE(world.Raycast({0, 10, 0}, {0, -1, 0}, 20.0f, hit, {.includeTriggers = false, .ignoreBody = box}));
    EXPECT_EQ(hit.owner, 1u);
    // The mask has one bit per layer. Clearing bit 3 hides the box, which is on layer 3, and
    // leaves the ground visible.
    ASSERT_TRUE(world.Raycast({0, 10, 0}, {0, -1, 0}, 20.0f, hit, {.layerMask = ~(1u << 3), .includeTriggers = false}));
    EXPECT_EQ(hit.owner, 1u);
    // A 5 m ray ends at y = 5, above everything in the scene.
    EXPECT_FALSE(world.Raycast({0, 10, 0}, {0, -1, 0}, 5.0f, hit, {.includeTriggers = false}));
    EXPECT_FALSE(world.Raycast({0, 10, 0}, {0, -1, 0}, 20.0f, hit, {.includeStatic = false, .ignoreBody = box}));

    ASSERT_TRUE(world.SphereCast({0, 10, 0}, 0.5f, {0, -1, 0}, 20.0f, hit, {.includeTriggers = false}));
    EXPECT_EQ(hit.owner, 5u);
    // The distance is how far the sphere's centre travels: it stops at y = 3, half a metre above
    // the box's top, after 7 m.
    EXPECT_NEAR(hit.distance, 7.0f, 0.05f);
}

TEST(PhysicsQuery, RaycastHitsTerrainAtItsHeight) {
    PhysicsWorld world;
    ColliderDesc terrain;
    HeightfieldShape field = physics_test::MakeHeightfield(32, 2.0f, 0.0f, 0.0f);
    for (float& h : field.heights) h = 3.0f;
    // Samples are stored row by row along z, so the index is row 5 times 32 columns plus column 4.
    // With 2 m cells that is x = 8, z = 10.
    field.heights[5 * 32 + 4] = 5.0f;  // one raised sample at x = 8, z = 10 (local)
    terrain.shape = field;
    terrain.position = {100, -1, 200};
    world.CreateCollider({}, terrain);
    RaycastHit hit;
    // Local x = 20, z = 20 is on the flat part: height 3 plus the terrain's offset of -1 gives 2.
    ASSERT_TRUE(world.Raycast({120, 50, 220}, {0, -1, 0}, 100.0f, hit));
    EXPECT_NEAR(hit.point.y, 2.0f, 1e-3f);
    // Straight above the raised sample, so the hit is at 5 - 1 = 4. Swapped rows and columns would
    // give 2 here.
    ASSERT_TRUE(world.Raycast({108, 50, 210}, {0, -1, 0}, 100.0f, hit));
    EXPECT_NEAR(hit.point.y, 4.0f, 1e-3f);
}

}  // namespace
