#pragma once
// The static world a navigation mesh is built on: triangles in world space plus the solid
// boxes among them (walls, ramps), whose insides must never count as floor. Plain data, so a
// build can run on any thread once it is collected.

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

struct HeightfieldShape;

struct NavSolidBox {
    glm::vec3 center{0.0f};          // m, world
    glm::quat rotation{1, 0, 0, 0};  // world
    glm::vec3 halfExtents{0.5f};     // m [> 0 each]
    bool operator==(const NavSolidBox&) const = default;
};

class NavGeometry {
public:
    std::vector<glm::vec3> vertices;  // m, world
    std::vector<int> indices;         // three per triangle, counter-clockwise seen from outside
    std::vector<NavSolidBox> boxes;

    bool operator==(const NavGeometry&) const = default;

    size_t TriangleCount() const { return indices.size() / 3; }
    bool Empty() const { return indices.empty(); }
    void Clear();

    // Ground: every triangle faces up, whatever order the samples come in.
    void AddHeightfield(const HeightfieldShape& field, const glm::vec3& origin, const glm::quat& rotation);
    // A solid box: its twelve triangles face outwards and its volume is remembered.
    void AddBox(const glm::vec3& center, const glm::quat& rotation, const glm::vec3& halfExtents);
    void AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c);

    // False when empty.
    bool Bounds(glm::vec3& min, glm::vec3& max) const;
};

}  // namespace engine
