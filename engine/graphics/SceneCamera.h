#pragma once
// The camera the scene is drawn from, at its object's pose (looking along +Z).

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {

class SceneCamera final : public Component {
public:
    static constexpr std::string_view StaticTypeName = "SceneCamera";
    std::string_view TypeName() const override { return StaticTypeName; }
    void Reflect(FieldVisitor& f) override;

    float fieldOfView = 60.0f;  // degrees, vertical [1, 179]
    float nearPlane = 0.1f;     // m [> 0]
    float farPlane = 800.0f;    // m [> nearPlane]; the quality level may draw less
};

}  // namespace engine
