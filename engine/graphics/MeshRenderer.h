#pragma once
// A visible shape on a scene object: a primitive mesh (box, cylinder, sphere, capsule, plane)
// with a colour. The render system builds the mesh once and draws it at the object's pose.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"

namespace engine {

enum class MeshShape { Box, Cylinder, Sphere, Capsule, Plane };
const EnumDesc& DescribeEnum(MeshShape);

// A surface pattern made in code, multiplied with the colour. Mapped by projecting along the
// axis each face is turned to, so it keeps its size in metres on every face.
enum class MeshPattern { None, Grain, Checker, Road, Planks, Blocks, Hazard };
const EnumDesc& DescribeEnum(MeshPattern);

class MeshRenderer final : public Component {
public:
    static constexpr std::string_view StaticTypeName = "MeshRenderer";
    std::string_view TypeName() const override { return StaticTypeName; }
    void Reflect(FieldVisitor& f) override;

    MeshShape shape = MeshShape::Box;
    // m. Box: full extents. Cylinder and capsule: x diameter, y length along local Y.
    // Sphere: x diameter. Plane: x by z.
    glm::vec3 size{1.0f};
    glm::vec3 offset{0.0f};       // m, in the object's frame
    glm::vec4 color{0.8f, 0.8f, 0.8f, 1.0f};
    glm::vec3 emissive{0.0f};     // glow added after lighting
    bool unlit = false;
    bool castShadows = true;
    int segments = 20;            // round shapes [6, 64]
    MeshPattern pattern = MeshPattern::None;
    float patternScale = 4.0f;    // m covered by one repeat of the pattern [> 0]
};

}  // namespace engine
