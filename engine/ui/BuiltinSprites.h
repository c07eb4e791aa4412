#pragma once
// Pictures generated in code, so scenes look finished before an artist draws any. White on
// transparent with anti-aliased edges: the Image colour tints them.
//
//   builtin:white        plain white square
//   builtin:circle       filled disc
//   builtin:ring         circle outline
//   builtin:roundrect    rounded rectangle (panels, buttons); slices with 16 px corners
//   builtin:wheel        steering wheel: rim with grips, three spokes, hub, a top marker
//   builtin:arrow-left, builtin:arrow-right, builtin:arrow-up, builtin:arrow-down
//                        rounded chevron arrows on a disc
//   builtin:pedal        a foot pedal with grooves
//   builtin:bar          a capsule, for fill bars and slider tracks; slices at its round ends

#include <optional>
#include <string_view>

#include <glm/vec4.hpp>

#include "engine/render/Image.h"

namespace engine {

// The picture for a name without the "builtin:" prefix; nullopt for an unknown name.
std::optional<Image> GenerateBuiltinSprite(std::string_view name);
// Its slicing border in pixels (left, bottom, right, top): zero for pictures that do not slice.
glm::vec4 BuiltinSpriteBorder(std::string_view name);

}  // namespace engine
