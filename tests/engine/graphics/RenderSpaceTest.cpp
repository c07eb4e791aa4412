// The left-handed world mirrored into the renderer's right-handed space: meshes keep their
// winding and normals, model matrices move mirrored meshes to mirrored places, and what
// the player sees on the right stays on the right.

#include <cmath>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

#include "engine/core/Transform.h"  // the game's rotation conventions
#include "engine/graphics/MeshCache.h"
#include "engine/graphics/RenderSpace.h"
#include "engine/graphics/TerrainMeshes.h"
#include "engine/terrain/Terrain.h"

namespace {

using engine::MeshShape;

// Every triangle's winding (counter-clockwise seen from the front, right-handed) must agree
// with its vertex normals, else back-face culling removes the visible side.
void ExpectWindingMatchesNormals(const engine::MeshData& m, const char* what) {
    int wrong = 0, counted = 0;
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const engine::Vertex& a = m.vertices[m.indices[i]];
        const engine::Vertex& b = m.vertices[m.indices[i + 1]];
        const engine::Vertex& c = m.vertices[m.indices[i + 2]];
        const glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::length(n) < 1e-7f) continue;  // collapsed at a pole
        ++counted;
        // Against the normals; skirts hanging below terrain edges are edge-on (about 0) and pass.
        if (glm::dot(glm::normalize(n), glm::normalize(a.normal + b.normal + c.normal)) < -0.05f) ++wrong;
    }
    EXPECT_GT(counted, 0) << what;
    EXPECT_EQ(wrong, 0) << what << ": triangles wound against their normals";
}

TEST(RenderSpace, MirroredMeshesKeepWindingAndNormalsForEveryShape) {
    struct Case {
        const char* name;
        MeshShape shape;
        glm::vec3 size;
    };
    const Case cases[] = {{"box", MeshShape::Box, {1.8f, 0.6f, 4.5f}},
                          {"cylinder", MeshShape::Cylinder, {0.7f, 0.3f, 0.7f}},
                          {"sphere", MeshShape::Sphere, {2, 2, 2}},
                          {"capsule", MeshShape::Capsule, {0.5f, 2, 0.5f}},
                          {"plane", MeshShape::Plane, {10, 1, 260}}};
    for (const Case& c : cases) {
        engine::MeshRenderer r;
        r.shape = c.shape;
        r.size = c.size;
        r.segments = 12;
        const engine::MeshData m = engine::BuildRenderMesh(engine::KeyFor(r));
        ExpectWindingMatchesNormals(m, c.name);
        for (const engine::Vertex& v : m.vertices) ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-4f) << c.name;
        EXPECT_FALSE(m.bounds.IsEmpty()) << c.name;
    }
}

TEST(RenderSpace, MirroringNegatesZAndIsItsOwnInverse) {
    // An asymmetric mesh, so a missed mirror would show: one triangle facing +Z in our world.
    engine::MeshData m;
    m.vertices = {{{0, 0, 2}, {0, 0, 1}}, {{1, 0, 2}, {0, 0, 1}}, {{0, 1, 2}, {0, 0, 1}}};
    m.indices = {0, 1, 2};
    m.RecomputeBounds();
    engine::MeshData mirrored = m;
    engine::MirrorMeshZ(mirrored);
    EXPECT_FLOAT_EQ(mirrored.vertices[1].position.z, -2.0f);
    EXPECT_FLOAT_EQ(mirrored.vertices[1].normal.z, -1.0f);
    EXPECT_FLOAT_EQ(mirrored.bounds.min.z, -2.0f);
    EXPECT_FLOAT_EQ(mirrored.bounds.max.z, -2.0f);
    ExpectWindingMatchesNormals(m, "original");
    ExpectWindingMatchesNormals(mirrored, "mirrored");
    engine::MirrorMeshZ(mirrored);
    EXPECT_EQ(mirrored.indices, m.indices);
    EXPECT_EQ(mirrored.vertices[1].position, m.vertices[1].position);
}

TEST(RenderSpace, ModelMatrixPutsMirroredMeshPointsAtMirroredWorldPoints) {
    const glm::mat4 world = glm::scale(
        glm::translate(glm::mat4(1.0f), {3, 1, 7}) * glm::mat4_cast(engine::EulerDegrees({20, 35, -10})),
        {1, 2, 0.5f});
    const glm::mat4 model = engine::MirrorZ(world);
    EXPECT_NEAR(glm::determinant(model), glm::determinant(world), 1e-4f) << "handedness (and culling) kept";
    EXPECT_GT(glm::determinant(model), 0.0f);
    for (const glm::vec3 local : {glm::vec3(0.0f), glm::vec3(1, 2, 3), glm::vec3(-0.5f, 0.25f, -4)}) {
        const glm::vec3 expected = engine::MirrorZ(glm::vec3(world * glm::vec4(local, 1)));
        const glm::vec3 got(model * glm::vec4(engine::MirrorZ(local), 1));
        EXPECT_NEAR(glm::distance(got, expected), 0.0f, 1e-4f);
    }
    // Normals: the mirrored normal through the model's normal matrix is the mirrored world normal.
    const glm::vec3 n = glm::normalize(glm::vec3(0.3f, 0.5f, 0.8f));
    const glm::vec3 worldN = glm::normalize(glm::transpose(glm::inverse(glm::mat3(world))) * n);
    const glm::vec3 renderN = glm::normalize(glm::transpose(glm::inverse(glm::mat3(model))) * engine::MirrorZ(n));
    EXPECT_NEAR(glm::distance(renderN, engine::MirrorZ(worldN)), 0.0f, 1e-5f);
}

// Where a point lands on screen for a left-handed camera, computed directly: view axes are
// right = up x forward as the game defines them (Transform::Right).
glm::vec2 LeftHandedScreen(const glm::vec3& p, const glm::vec3& eye, const glm::quat& rot, float fovY, glm::vec2 size) {
    const glm::vec3 right = rot * glm::vec3(1, 0, 0), up = rot * glm::vec3(0, 1, 0), fwd = rot * glm::vec3(0, 0, 1);
    const glm::vec3 d = p - eye;
    const float z = glm::dot(d, fwd);
    const float t = std::tan(glm::radians(fovY) * 0.5f);
    const float aspect = size.x / size.y;
    return {(glm::dot(d, right) / (z * t * aspect) * 0.5f + 0.5f) * size.x,
            (glm::dot(d, up) / (z * t) * 0.5f + 0.5f) * size.y};
}

TEST(RenderSpace, ABoxToTheRightOfTheCameraIsOnTheRightOfTheScreen) {
    engine::Camera cam = engine::MirroredLookAlong({0, 1, 0}, {0, 0, 1}, {0, 1, 0});
    const engine::Viewport vp{0, 0, 1280, 720};
    const engine::ScreenPoint right = cam.WorldToScreen(engine::MirrorZ(glm::vec3(3, 1, 10)), vp);
    const engine::ScreenPoint left = cam.WorldToScreen(engine::MirrorZ(glm::vec3(-3, 1, 10)), vp);
    const engine::ScreenPoint above = cam.WorldToScreen(engine::MirrorZ(glm::vec3(0, 4, 10)), vp);
    const engine::ScreenPoint behind = cam.WorldToScreen(engine::MirrorZ(glm::vec3(0, 1, -10)), vp);
    ASSERT_TRUE(right.inFront && left.inFront && above.inFront);
    EXPECT_GT(right.position.x, 640.0f);
    EXPECT_LT(left.position.x, 640.0f);
    EXPECT_GT(above.position.y, 360.0f);
    EXPECT_NEAR(right.depth, 10.0f, 1e-4f);
    EXPECT_FALSE(behind.inFront);
}

TEST(RenderSpace, ProjectionMatchesTheGamesViewFromBehindACar) {
    // A car turned 30 degrees right, the chase camera 6.5 m behind and 2.5 m up, aimed at it.
    const glm::quat carRotation = engine::EulerDegrees({0, 30, 0});
    const glm::vec3 carPosition(10, 0.5f, 20);
    auto onCar = [&](glm::vec3 local) { return carPosition + carRotation * local; };
    const glm::vec3 eye = onCar({0, 2.5f, -6.5f});
    const glm::quat look = engine::LookRotation(onCar({0, 1, 2}) - eye);
    engine::Camera cam = engine::MirroredLookAlong(eye, look * glm::vec3(0, 0, 1), look * glm::vec3(0, 1, 0));
    cam.fovYDegrees = 60.0f;
    cam.aspect = 1280.0f / 720.0f;
    const engine::Viewport vp{0, 0, 1280, 720};
    const glm::vec3 rightDoor = onCar({0.9f, 0.3f, 0});
    const glm::vec3 leftDoor = onCar({-0.9f, 0.3f, 0});
    for (const glm::vec3 p : {rightDoor, leftDoor, onCar({0, 0, 2.2f}), glm::vec3(30, 0, 60)}) {
        const engine::ScreenPoint s = cam.WorldToScreen(engine::MirrorZ(p), vp);
        ASSERT_TRUE(s.inFront);
        const glm::vec2 expected = LeftHandedScreen(p, eye, look, 60.0f, {1280, 720});
        EXPECT_NEAR(s.position.x, expected.x, 0.05f);
        EXPECT_NEAR(s.position.y, expected.y, 0.05f);
    }
    EXPECT_GT(cam.WorldToScreen(engine::MirrorZ(rightDoor), vp).position.x,
              cam.WorldToScreen(engine::MirrorZ(leftDoor), vp).position.x);
}

}  // namespace

namespace {

TEST(RenderSpace, TerrainChunksAreMirroredWithTheirWindingAndColours) {
    engine::Terrain t;
    t.size = 64.0f;
    t.resolution = 65;
    t.height = 6.0f;
    t.road = {{0, 32}, {64, 32}};
    t.roadWidth = 6.0f;
    t.roadColor = {1, 0, 1};  // unmistakable
    const auto chunks = engine::BuildTerrainChunks(t, {.chunkCells = 16, .lodLevels = 2});
    ASSERT_EQ(chunks.size(), 16u);
    // The ground faces up at every detail level (the skirts hanging below edges stand upright).
    auto facingDown = [](const engine::MeshData& m) {
        int down = 0;
        for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            const glm::vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                            c = m.vertices[m.indices[i + 2]].position;
            const glm::vec3 n = glm::cross(b - a, c - a);
            if (glm::length(n) > 1e-7f && glm::normalize(n).y < -0.5f) ++down;
        }
        return down;
    };
    int onRoad = 0;
    for (const auto& c : chunks) {
        EXPECT_EQ(facingDown(c.mesh), 0);
        ASSERT_EQ(c.coarser.size(), 1u);
        EXPECT_EQ(facingDown(c.coarser[0]), 0);
        
        EXPECT_LE(c.bounds.max.z, 0.0f) << "terrain spans +Z in the world, -Z for the renderer";
        for (const engine::Vertex& v : c.mesh.vertices) {
            EXPECT_LE(v.position.z, 1e-4f);
            EXPECT_GT(v.normal.y, 0.0f);
            if (std::abs(-v.position.z - 32.0f) < 2.0f) {
                ++onRoad;
                EXPECT_GT(v.colour.b, 0.8f * v.colour.r) << "road colour along the road";
            }
        }
    }
    EXPECT_GT(onRoad, 0);
}

}  // namespace
