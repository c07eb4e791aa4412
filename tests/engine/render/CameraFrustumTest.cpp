/*
 * Checks the camera's projection of world points to screen points, the frustum test that decides
 * which boxes are visible, and the transformation of bounding boxes. The camera tests share one
 * fixed camera and viewport, which keeps the expected numbers easy to work out by hand. The
 * frustum is built from that same camera's view-projection matrix.
 */
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"

namespace engine {
namespace {

// half is half the edge length: a centre z of 60 with half 32 spans z from 28 to 92.
Bounds Box(glm::vec3 centre, float half) {
    Bounds b;
    b.min = centre - glm::vec3(half);
    b.max = centre + glm::vec3(half);
    return b;
}

class CameraAtOrigin : public ::testing::Test {
protected:
    // At (0, 2, 10) looking towards -Z, 16:9.
    Camera cam = [] {
        Camera c = Camera::LookAt({0, 2, 10}, {0, 2, 0});
        c.fovYDegrees = 60.0f;
        c.nearPlane = 0.5f;
        c.farPlane = 200.0f;
        c.aspect = 1280.0f / 720.0f;
        return c;
    }();
    Viewport vp{0, 0, 1280, 720};
};

TEST_F(CameraAtOrigin, PointOnTheViewAxisMapsToTheViewportCentre) {
    // The camera stands at z = 10 and the point at z = -30, so the depth is 40: the distance along
    // the view axis, not from the near plane.
    const ScreenPoint p = cam.WorldToScreen({0, 2, -30}, vp);
    EXPECT_TRUE(p.inFront);
    EXPECT_NEAR(p.position.x, 640.0f, 1e-3f);
    EXPECT_NEAR(p.position.y, 360.0f, 1e-3f);
    EXPECT_NEAR(p.depth, 40.0f, 1e-4f);

    // An offset viewport shifts the result by its corner.
    const ScreenPoint q = cam.WorldToScreen({0, 2, -30}, Viewport{100, 50, 640, 360});
    // The centre of a 640 x 360 viewport is (320, 180), and its corner (100, 50) is added to that.
    EXPECT_NEAR(q.position.x, 100.0f + 320.0f, 1e-3f);
    EXPECT_NEAR(q.position.y, 50.0f + 180.0f, 1e-3f);
}

TEST_F(CameraAtOrigin, RightAndUpInTheWorldAreRightAndUpOnScreen) {
    const ScreenPoint right = cam.WorldToScreen({3, 2, 0}, vp);
    const ScreenPoint up = cam.WorldToScreen({0, 5, 0}, vp);
    EXPECT_GT(right.position.x, 640.0f);
    EXPECT_NEAR(right.position.y, 360.0f, 1e-3f);
    EXPECT_GT(up.position.y, 360.0f) << "screen y grows upwards, like pointer positions";
    // A point on the top edge of the 60-degree field of view lands on the top edge.
    const float d = 10.0f;
    // Half of the 60 degree view is 30 degrees, so at distance 10 the top edge is 10 * tan(30),
    // about 5.77, above the axis. That world point, y = 7.77 at z = 0, must land on y = 720.
    const ScreenPoint edge = cam.WorldToScreen({0, 2 + d * std::tan(glm::radians(30.0f)), 10 - d}, vp);
    EXPECT_NEAR(edge.position.y, 720.0f, 0.05f);
}

TEST_F(CameraAtOrigin, PointsBehindTheCameraAreFlagged) {
    const ScreenPoint behind = cam.WorldToScreen({0, 2, 20}, vp);
    EXPECT_FALSE(behind.inFront);
    EXPECT_LT(behind.depth, 0.0f);
    // The camera's own position counts as not in front.
    EXPECT_FALSE(cam.WorldToScreen(cam.Position(), vp).inFront);
}

TEST_F(CameraAtOrigin, PositionAndForwardComeFromTheViewMatrix) {
    EXPECT_NEAR(glm::distance(cam.Position(), glm::vec3(0, 2, 10)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(cam.Forward(), glm::vec3(0, 0, -1)), 0.0f, 1e-5f);
}

TEST_F(CameraAtOrigin, FrustumKeepsWhatIsAheadAndRejectsTheRest) {
    const Frustum f(cam.ViewProjection());
    struct Case { const char* what; Bounds box; bool visible; };
    // The far plane lies at z = 10 - 200 = -190, while the nearest face of the box at z = -400 is
    // at -390. At z = -22 the view reaches up to about y = 20.5, and the last box starts at 38.
    const Case cases[] = {
        {"ahead", Box({0, 2, -20}, 5), true},
        {"terrain chunk behind the camera", Box({0, 0, 60}, 32), false},
        {"straddling the camera plane", Box({0, 2, 10}, 3), true},
        {"far left, outside the side plane", Box({-200, 2, -20}, 5), false},
        {"past the far plane", Box({0, 2, -400}, 10), false},
        {"huge box around everything", Box({0, 0, 0}, 1000), true},
        {"just above the top plane", Box({0, 40, -20}, 2), false},
    };
    for (const Case& c : cases) EXPECT_EQ(f.Intersects(c.box), c.visible) << c.what;
    EXPECT_FALSE(f.Intersects(Bounds{})) << "an empty box is never drawn";
}

TEST(BoundsTransform, FollowsRotationScaleAndTranslation) {
    Bounds unit = Box({0, 0, 0}, 1);
    // The combined matrix applies the scale first, then the turn, then the move, so the stretch
    // along X happens in the box's own axes.
    const glm::mat4 m = glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(10, 0, 0)), glm::radians(45.0f),
                                    glm::vec3(0, 1, 0));
    const Bounds t = unit.Transformed(glm::scale(m, glm::vec3(2, 1, 1)));
    // A 4 x 2 x 2 box turned 45 degrees about Y spans (4 + 2) / sqrt(2) across X and Z.
    const float half = 3.0f / std::sqrt(2.0f);
    EXPECT_NEAR(t.min.x, 10 - half, 1e-4f);
    EXPECT_NEAR(t.max.x, 10 + half, 1e-4f);
    EXPECT_NEAR(t.max.z, half, 1e-4f);
    EXPECT_NEAR(t.max.y, 1.0f, 1e-5f);
    // An empty box has no corners to turn and must still be empty afterwards.
    EXPECT_TRUE(Bounds{}.Transformed(m).IsEmpty());
}

}  // namespace
}  // namespace engine
