#pragma once
// Plain data handed to the renderer each frame: settings, materials, lights, particles.
// Colours are RGB(A) 0..1 as displayed (no gamma conversion is done anywhere).

#include <cstdint>
#include <span>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Handles.h"

namespace engine {

struct FrameSettings {
    glm::vec3 clearColour{0.0f};                 // behind everything, only seen if the sky is off
    bool drawSky = true;
    glm::vec3 skyZenith{0.25f, 0.45f, 0.80f};    // top of the gradient sky
    glm::vec3 skyHorizon{0.75f, 0.85f, 0.95f};   // at and below the horizon
    glm::vec3 fogColour{0.75f, 0.85f, 0.95f};
    float fogStart = 60.0f;                      // metres from the camera, >= 0
    float fogEnd = 300.0f;                       // metres, > fogStart; fog is full past it
    glm::vec3 ambient{0.35f, 0.38f, 0.45f};      // added to every lit surface
    int qualityLevel = 2;                        // 0..4, see Quality.h; changes apply at once
};

struct Material {
    glm::vec4 colour{1.0f};      // multiplied with vertex colour and texture; alpha < 1 blends
    TextureId texture;           // none: white
    glm::vec3 emissive{0.0f};    // RGB >= 0, added after lighting (glows in shadow; fog still applies)
    bool unlit = false;          // colour only: no lights, no shadows (still fogged)
};

struct DirectionalLight {
    glm::vec3 direction{-0.4f, -1.0f, -0.3f};  // the way the light travels; normalised on use
    glm::vec3 colour{1.0f, 0.96f, 0.88f};
    float intensity = 1.0f;                    // 0..8
    bool castShadows = true;                   // also needs quality >= 2
};

// Falloff: intensity * (1 - (d / range)^2)^2 / (1 + d^2), so the light reaches exactly zero
// at `range` and scales linearly with intensity (2 -> 5 is 2.5x brighter, unclipped on
// dark surfaces).
struct PointLight {
    glm::vec3 position{0.0f};  // metres, world
    glm::vec3 colour{1.0f};
    float intensity = 1.0f;    // 0..16
    float range = 10.0f;       // metres, > 0
};

struct SpotLight {
    glm::vec3 position{0.0f};
    glm::vec3 direction{0.0f, 0.0f, -1.0f};  // the way the cone points; normalised on use
    glm::vec3 colour{1.0f};
    float intensity = 1.0f;      // 0..16
    float range = 20.0f;         // metres, > 0
    float spotAngleDegrees = 45.0f;  // full cone angle, 1..179; edge softens over the outer 20%
};

enum class BillboardBlend : std::uint8_t { Alpha, Additive };

// Camera-facing particles of one blend mode. sizes and colours hold either one value for
// all or one per position; empty sizes mean 1 m, empty colours mean white.
struct BillboardBatch {
    std::span<const glm::vec3> positions;  // metres, world (centre of each quad)
    std::span<const float> sizes;          // metres, full width
    std::span<const glm::vec4> colours;
    BillboardBlend blend = BillboardBlend::Alpha;
    TextureId texture;                     // none: a soft round dot
};

// What the last EndFrame did, for benchmarks and the debug overlay.
struct FrameStats {
    int submitted = 0;       // 3D submissions accepted
    int culled = 0;          // of those, rejected by the frustum or draw distance
    int drawCalls = 0;       // all passes
    std::int64_t triangles = 0;  // 3D triangles drawn in the main pass
    int shadowCasters = 0;   // in the shadow map the frame used (a preset may keep one a frame)
    int localLights = 0;     // point + spot lights used after the quality cap
    int billboards = 0;
    int quads2D = 0;
    int rejected = 0;        // submissions with a stale or unknown id, skipped
};

}  // namespace engine
