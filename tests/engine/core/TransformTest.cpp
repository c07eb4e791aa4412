/*
 * Checks the arithmetic of nested transforms and the conversions between angles, directions and
 * rotations. Expected positions come from applying scale, then rotation, then translation of the
 * parent; reading a local position back undoes these in reverse.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"
#include "tests/support/TestApp.h"

namespace {

// The tolerance is absolute and applies to each axis on its own.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace

TEST(Transforms, ChildFollowsParentPoseAndScale) {
    test::TestApp app;
    engine::Scene& scene = app.OpenEmpty();
    auto& parent = scene.CreateObject("P");
    auto& child = scene.CreateObject("C", &parent);
    parent.GetTransform().SetPosition({5, 0, 0});
    parent.GetTransform().SetLocalEulerAngles({0, 90, 0});
    parent.GetTransform().SetLocalScale({2, 2, 2});
    child.GetTransform().SetLocalPosition({0, 0, 1});
    // Yaw 90 turns +Z (forward) to +X (right).
    ExpectNear(child.GetTransform().Position(), {7, 0, 0});
    ExpectNear(child.GetTransform().Forward(), {1, 0, 0});
    ExpectNear(child.GetTransform().Right(), {0, 0, -1});
    ExpectNear(child.GetTransform().LossyScale(), {2, 2, 2});
    ExpectNear(parent.GetTransform().InverseTransformPoint({7, 0, 0}), {0, 0, 1});

    child.GetTransform().SetPosition({5, 1, 0});
    // The offset of 1 along Y is untouched by the yaw and halved by the parent's scale of 2.
    ExpectNear(child.GetTransform().LocalPosition(), {0, 0.5f, 0});
}

TEST(Transforms, EulerAnglesRoundTripAndLookRotation) {
    const glm::vec3 angles[] = {{10, 20, 30}, {0, 270, 0}, {45, 0, 0}, {350, 100, 5}};
    for (const glm::vec3& a : angles) {
        const glm::quat q = engine::EulerDegrees(a);
        const glm::quat back = engine::EulerDegrees(engine::ToEulerDegrees(q));
        // A rotation can have several sets of angles, and q and -q are the same rotation, so the
        // rotations are compared by the absolute value of their dot product.
        EXPECT_NEAR(std::fabs(glm::dot(q, back)), 1.0f, 1e-5f) << a.x << " " << a.y << " " << a.z;
    }
    // The direction is not of unit length; only where it points should matter.
    const glm::quat look = engine::LookRotation({1, 0, 1});
    ExpectNear(look * glm::vec3(0, 0, 1), glm::normalize(glm::vec3(1, 0, 1)));
    ExpectNear(look * glm::vec3(0, 1, 0), {0, 1, 0});
    // Straight up has no horizontal part; still a valid rotation pointing there.
    ExpectNear(engine::LookRotation({0, 1, 0}) * glm::vec3(0, 0, 1), {0, 1, 0});
}
