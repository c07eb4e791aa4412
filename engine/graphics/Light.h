#pragma once
// A light on a scene object. The render system draws with it; game code reads its kind and
// sets its intensity (brake lights).

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"

namespace engine {

enum class LightType { Directional, Point, Spot };
const EnumDesc& DescribeEnum(LightType);

class Light final : public Component {
public:
    static constexpr std::string_view StaticTypeName = "Light";
    std::string_view TypeName() const override { return StaticTypeName; }
    void Reflect(FieldVisitor& f) override;

    LightType Type() const { return type; }
    float Intensity() const { return intensity; }
    void SetIntensity(float value) { intensity = value; }

    LightType type = LightType::Point;
    glm::vec3 color{1.0f};    // linear 0..1
    float intensity = 1.0f;   // [0, 16]
    float range = 10.0f;      // m, point and spot
    float spotAngle = 45.0f;  // degrees, full cone, spot
    bool shadows = false;     // directional only
    // m, width of a soft glow sprite drawn at a point or spot light (lamps, brake lights),
    // brighter and larger with intensity; 0 draws none [>= 0]
    float glowSize = 0.0f;
};

}  // namespace engine
