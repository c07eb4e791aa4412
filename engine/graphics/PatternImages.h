#pragma once
// The surface patterns of MeshRenderer, drawn in code: tileable RGBA images, mostly light
// greys, so the mesh colour decides the hue.

#include <cstdint>
#include <vector>

#include "engine/graphics/MeshRenderer.h"

namespace engine {

inline constexpr int PatternImageSize = 256;  // pixels per side

// size x size x 4 bytes, first row the top; empty for MeshPattern::None. size: 8..2048,
// a power of two keeps the tiling exact.
std::vector<std::uint8_t> MakePatternImage(MeshPattern pattern, int size = PatternImageSize);

}  // namespace engine
