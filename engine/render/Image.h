#pragma once
// RGBA8 images for textures and sprites: PNG (and the other stb formats) in, PNG out.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/render/Status.h"

namespace engine {

struct Image {
    int width = 0;   // pixels
    int height = 0;  // pixels
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, first row is the top
};

// Any file type stb_image reads (PNG, JPEG, TGA, BMP); always converted to RGBA8.
RenderStatus LoadImageFile(const std::string& path, Image& out);
// `name` only labels error messages.
RenderStatus DecodeImage(std::span<const std::uint8_t> encoded, const std::string& name, Image& out);
RenderStatus WritePng(const std::string& path, const Image& image);

}  // namespace engine
