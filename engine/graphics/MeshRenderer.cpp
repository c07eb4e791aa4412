/*
 * Describes a mesh renderer to field visitors and names its shapes and patterns. The ranges are
 * only passed along here; KeyFor applies its own limits when the mesh is keyed.
 */
#include "engine/graphics/MeshRenderer.h"

#include <array>

#include "engine/scene/Reflect.h"

namespace engine {

const EnumDesc& DescribeEnum(MeshShape) {
    // Numbers must follow the order of MeshShape, and the array size must grow with it.
    static constexpr std::array<EnumEntry, 5> entries{
        {{0, "Box"}, {1, "Cylinder"}, {2, "Sphere"}, {3, "Capsule"}, {4, "Plane"}}};
    static const EnumDesc desc{"MeshShape", entries};
    return desc;
}

const EnumDesc& DescribeEnum(MeshPattern) {
    static constexpr std::array<EnumEntry, 7> entries{{{0, "None"}, {1, "Grain"}, {2, "Checker"}, {3, "Road"},
                                                       {4, "Planks"}, {5, "Blocks"}, {6, "Hazard"}}};
    static const EnumDesc desc{"MeshPattern", entries};
    return desc;
}

void MeshRenderer::Reflect(FieldVisitor& f) {
    f.Field("shape", shape);
    f.Field("size", size, {.unit = "m"});
    f.Field("offset", offset, {.unit = "m"});
    f.Field("color", color);
    f.Field("emissive", emissive);
    f.Field("unlit", unlit);
    f.Field("castShadows", castShadows);
    // KeyFor clamps to the same 6 to 64.
    f.Field("segments", segments, {.min = 6, .max = 64});
    f.Field("pattern", pattern);
    f.Field("patternScale", patternScale, {.unit = "m", .min = 0.01});
}

}  // namespace engine
