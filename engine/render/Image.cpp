/*
 * Moves images between encoded bytes or files and RGBA8 memory through stb. LoadImageFile reads
 * the whole file and hands it to DecodeImage, so both share the same checks and error messages.
 */
#include "engine/render/Image.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

// The one place stb_image and stb_image_write are compiled; static so nothing clashes.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_FAILURE_USERMSG
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

namespace engine {

RenderStatus DecodeImage(std::span<const std::uint8_t> encoded, const std::string& name, Image& out) {
    if (encoded.empty()) return RenderStatus::Error("image '" + name + "': no data");
    // stb takes the length as an int, so a larger size would not survive the cast below.
    if (encoded.size() > static_cast<std::size_t>(INT32_MAX))
        return RenderStatus::Error("image '" + name + "': too large");
    int w = 0, h = 0, channels = 0;
    // The 4 asks stb for RGBA whatever the file holds; `channels` only receives the file's own
    // count. The unique_ptr frees the pixels on every return path.
    const std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_memory(encoded.data(), static_cast<int>(encoded.size()), &w, &h, &channels, 4), stbi_image_free);
    if (!pixels) return RenderStatus::Error("image '" + name + "': " + stbi_failure_reason());
    // `out` is written only after a successful decode, so a failure leaves it unchanged.
    out.width = w;
    out.height = h;
    out.rgba.assign(pixels.get(), pixels.get() + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    return RenderStatus::Ok();
}

RenderStatus LoadImageFile(const std::string& path, Image& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return RenderStatus::Error("image '" + path + "': cannot open file");
    // An empty file gets past the open check and is reported by DecodeImage as having no data.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return DecodeImage(bytes, path, out);
}

RenderStatus WritePng(const std::string& path, const Image& image) {
    const std::size_t expected = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
    // stb trusts the dimensions it is given, so a short buffer would be read past its end.
    if (image.width <= 0 || image.height <= 0 || image.rgba.size() != expected)
        return RenderStatus::Error("png '" + path + "': image is empty or its pixel buffer has the wrong size");
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4))
        return RenderStatus::Error("png '" + path + "': cannot write file");
    return RenderStatus::Ok();
}

}  // namespace engine
