/*
 * Runs one set of geometry checks over each basic shape, then pins exact vertex and triangle
 * counts for some of them. The parameterised test calls the build function held in its case and
 * checks indices, normals, size, centring and winding. Index checks come first and abort on
 * failure, because the winding loop uses the indices without checking them again.
 */
#include <cmath>
#include <functional>
#include <string>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/render/MeshBuilders.h"

namespace engine {
namespace {

struct BuilderCase {
    std::string name;
    // Held as a function so the mesh is built inside the running test, not while the cases are
    // being registered.
    std::function<MeshData()> build;
    glm::vec3 expectedSize;  // full extent of the bounds
};

class MeshBuilders : public ::testing::TestWithParam<BuilderCase> {};

TEST_P(MeshBuilders, ProducesValidClosedOrFlatGeometry) {
    const MeshData mesh = GetParam().build();
    ASSERT_FALSE(mesh.vertices.empty());
    // Must abort on failure, as the winding loop reads indices three at a time.
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    for (std::uint32_t i : mesh.indices) ASSERT_LT(i, mesh.vertices.size());
    for (const Vertex& v : mesh.vertices) ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);

    const glm::vec3 size = mesh.bounds.max - mesh.bounds.min;
    EXPECT_NEAR(size.x, GetParam().expectedSize.x, 1e-3f);
    EXPECT_NEAR(size.y, GetParam().expectedSize.y, 1e-3f);
    EXPECT_NEAR(size.z, GetParam().expectedSize.z, 1e-3f);
    EXPECT_NEAR(glm::length(mesh.bounds.Centre()), 0.0f, 1e-4f) << "builders centre on the origin";

    // Front faces must be counter-clockwise: the face normal from the winding agrees with the
    // vertex normals. A flipped triangle would be culled and leave a hole.
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
        const Vertex& a = mesh.vertices[mesh.indices[t]];
        const Vertex& b = mesh.vertices[mesh.indices[t + 1]];
        const Vertex& c = mesh.vertices[mesh.indices[t + 2]];
        const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        // Rings of a sphere or capsule shrink to a point at the poles, and a triangle without area
        // has no direction to compare.
        if (glm::length(face) < 1e-8f) continue;  // degenerate at a pole
        // Summing the three normals gives the average outward direction, which suits curved sides
        // as well as flat faces.
        EXPECT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0.0f) << "triangle " << t / 3;
    }
}

// CapsuleAllCaps asks for a height of 0.2 with radius 0.5. Two half spheres already need 1.0, so
// the expected height is 1 and not 0.2. The plane has no thickness, hence its zero height.
INSTANTIATE_TEST_SUITE_P(
    AllShapes, MeshBuilders,
    ::testing::Values(
        BuilderCase{"Box", [] { return BuildBox({2, 1, 4}); }, {2, 1, 4}},
        BuilderCase{"Cylinder", [] { return BuildCylinder(0.5f, 2.0f, 16); }, {1, 2, 1}},
        BuilderCase{"Sphere", [] { return BuildSphere(1.5f, 20, 12); }, {3, 3, 3}},
        BuilderCase{"Capsule", [] { return BuildCapsule(0.5f, 3.0f, 16, 6); }, {1, 3, 1}},
        BuilderCase{"CapsuleAllCaps", [] { return BuildCapsule(0.5f, 0.2f, 12, 4); }, {1, 1, 1}},
        BuilderCase{"Plane", [] { return BuildPlane(10, 6, 4); }, {10, 0, 6}}),
    [](const ::testing::TestParamInfo<BuilderCase>& c) { return c.param.name; });

TEST(MeshBuildersCounts, MatchTheirConstruction) {
    const MeshData box = BuildBox({1, 1, 1});
    EXPECT_EQ(box.vertices.size(), 24u);  // flat faces need their own vertices
    EXPECT_EQ(box.TriangleCount(), 12u);

    const MeshData plane = BuildPlane(1, 1, 8);
    // 8 divisions give 9 x 9 vertices and 8 x 8 cells of two triangles.
    EXPECT_EQ(plane.vertices.size(), 81u);
    EXPECT_EQ(plane.TriangleCount(), 128u);

    // 16 segments: two rings of 17 on the side, caps of centre + 17 each, 2*16 side
    // triangles and 16 per cap.
    const MeshData cyl = BuildCylinder(1, 1, 16);
    EXPECT_EQ(cyl.vertices.size(), 2u * 17u + 2u * 18u);
    EXPECT_EQ(cyl.TriangleCount(), 64u);

    EXPECT_EQ(BuildCylinder(1, 1, 1).vertices.size(), BuildCylinder(1, 1, 3).vertices.size()) << "segments clamp to 3";
}

TEST(MeshBuildersCounts, SphereNormalsPointAwayFromCentre) {
    const MeshData s = BuildSphere(2.0f, 12, 8);
    for (const Vertex& v : s.vertices) {
        // Position and normal are checked apart, since a sphere of the right radius could still
        // carry wrong normals.
        EXPECT_NEAR(glm::length(v.position), 2.0f, 1e-4f);
        EXPECT_GT(glm::dot(v.normal, glm::normalize(v.position)), 0.999f);
    }
}

}  // namespace
}  // namespace engine
