#pragma once
// The scene's sky, fog and ambient light, on any object (one per scene; the first active one
// wins). The render system turns it into the renderer's frame settings.

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/render/FrameTypes.h"

namespace engine {

class SceneLook final : public Component {
public:
    static constexpr std::string_view StaticTypeName = "SceneLook";
    std::string_view TypeName() const override { return StaticTypeName; }
    void Reflect(FieldVisitor& f) override;

    // Writes the look into `settings`, leaving the quality level as it is.
    void Apply(FrameSettings& settings) const;

    glm::vec3 skyZenith{0.25f, 0.45f, 0.80f};   // RGB 0..1, straight up
    glm::vec3 skyHorizon{0.75f, 0.85f, 0.95f};  // RGB 0..1, at and below the horizon
    glm::vec3 fogColor{0.75f, 0.85f, 0.95f};    // RGB 0..1; matching the horizon hides the far edge
    float fogStart = 60.0f;                     // m from the camera where fog begins [>= 0]
    float fogEnd = 300.0f;                      // m where fog is full [> fogStart]
    glm::vec3 ambient{0.35f, 0.38f, 0.45f};     // RGB 0..1, added to every lit surface
};

}  // namespace engine
