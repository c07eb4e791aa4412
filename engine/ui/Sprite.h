#pragma once
// A picture for UI images: RGBA8 pixels, optionally a sub-rectangle of a shared sheet.
//
// Asset names (kind "sprite", see RegisterUiAssets):
//   "icons/jump"              assets/sprites/icons/jump.png
//   "icons/sheet#0,0,64,64"   a 64 x 64 piece of assets/sprites/icons/sheet.png, at x 0, y 0
//                             from the top-left (sprites cut from one file share its pixels)
//   "builtin:circle"          a generated picture (BuiltinSprites.h lists them)

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Image.h"

namespace engine {

struct Sprite {
    std::string name;
    std::shared_ptr<const Image> image;  // never null in a loaded sprite
    // Pixels of `image` shown: x, y of the top-left corner, width, height. Whole image when
    // width or height is 0.
    glm::ivec4 rect{0};
    // Pixels at each edge that keep their size when a Sliced image stretches: left, bottom,
    // right, top. The built-in panels and bars have them; files have none.
    glm::vec4 border{0.0f};
    // Stable across runs (a hash of the name): what draw lists and tests key on. The renderer
    // keys its textures on `image`, so sprites of one sheet share one texture.
    std::uint64_t id = 0;

    glm::vec2 Size() const;    // pixels shown
    glm::vec4 UvRect() const;  // u0, v0 (top-left), u1, v1 (bottom-right), as Quad2D::uvRect
};

std::uint64_t SpriteIdOf(const std::string& name);

// A sprite made in code (the whole image); the name labels it and gives it its id.
std::shared_ptr<const Sprite> MakeSprite(std::string name, Image image);

// Loads sprites by the names above, files from <assetsRoot>/sprites/. RegisterUiAssets
// (UiModule.h) puts it on the asset library as kind "sprite".
std::function<std::shared_ptr<const Sprite>(const std::string& name, std::string& error)> MakeSpriteLoader(
    std::string assetsRoot);

}  // namespace engine
