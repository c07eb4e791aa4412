/*
 * Describes a light to field visitors, with names, units and ranges, and names the light kinds.
 */
#include "engine/graphics/Light.h"

#include <array>

#include "engine/scene/Reflect.h"

namespace engine {

const EnumDesc& DescribeEnum(LightType) {
    // The numbers must follow the order of LightType.
    static constexpr std::array<EnumEntry, 3> entries{{{0, "Directional"}, {1, "Point"}, {2, "Spot"}}};
    static const EnumDesc desc{"LightType", entries};
    return desc;
}

void Light::Reflect(FieldVisitor& f) {
    // Visitors know this field as kind, while the member is type.
    f.Field("kind", type);
    f.Field("color", color);
    f.Field("intensity", intensity, {.min = 0, .max = 16});
    f.Field("range", range, {.unit = "m", .min = 0.01});
    f.Field("spotAngle", spotAngle, {.unit = "degrees", .min = 1, .max = 179});
    f.Field("shadows", shadows);
    f.Field("glowSize", glowSize, {.unit = "m", .min = 0});
}

}  // namespace engine
