#pragma once
// The 2D layer drawn over the scene (the UI toolkit draws through it). Pixels, origin at the
// bottom-left of the drawable, y up. Quads are drawn in submission order, no depth.

#include <array>
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Handles.h"

namespace engine {

enum class FillMethod : std::uint8_t { None, Horizontal, Vertical, Radial360 };

// Where the filled part starts. Horizontal uses Left/Right, Vertical Bottom/Top, and
// Radial360 any of the four (the edge midpoint the sweep starts from).
enum class FillOrigin : std::uint8_t { Left, Right, Bottom, Top };

struct Quad2D {
    glm::vec2 position{0.0f};      // pixels, bottom-left corner of the unrotated rect
    glm::vec2 size{0.0f};          // pixels
    glm::vec2 pivot{0.5f, 0.5f};   // rotation centre as a fraction of size, 0..1
    float rotationRadians = 0.0f;  // counter-clockwise on screen
    glm::vec4 colour{1.0f};        // multiplies the texture
    TextureId texture;             // none: plain colour
    // Texture region in image terms: (u0, v0) at the image's top-left, (u1, v1) at its
    // bottom-right, with v growing down the rows, as sprite sheets and atlases count pixels.
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};
    FillMethod fill = FillMethod::None;
    FillOrigin fillOrigin = FillOrigin::Left;
    float fillAmount = 1.0f;       // 0..1, fraction shown
    bool clockwise = true;         // radial sweep direction
};

struct Vertex2D {
    glm::vec2 position{0.0f};  // pixels
    glm::vec2 uv{0.0f};
    std::array<std::uint8_t, 4> colour{255, 255, 255, 255};  // RGBA8
};

// Appends the quad as a triangle list (3 vertices per triangle): 2 triangles for a plain
// quad, or a fan of up to 5 for a partial radial fill. Nothing is appended when
// the quad is empty or its fill amount is 0. Returns the triangle count appended.
int AppendQuad2D(const Quad2D& quad, std::vector<Vertex2D>& out);

std::array<std::uint8_t, 4> PackColour(const glm::vec4& colour);

}  // namespace engine
