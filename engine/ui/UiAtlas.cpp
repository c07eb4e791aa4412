/*
 * Packs pictures into one shared texture, in rows called shelves, and returns the UV region of
 * each. BeginFrame has to run first, as it creates the texture that Place copies into; Find only
 * looks up what Place has stored. When Place runs out of room it sets _missed, and the next
 * BeginFrame empties the atlas if some entry is stale.
 */
#include "engine/ui/UiAtlas.h"

#include <algorithm>
#include <cstring>

#include "engine/render/Renderer.h"

namespace engine {
namespace {

constexpr int WhiteSize = 4;  // the white patch in the top-left corner

}  // namespace

void UiAtlas::BeginFrame(Renderer& renderer) {
    // The texture handle belongs to the previous renderer, so it is dropped here, not destroyed
    // through the new one.
    if (_renderer != &renderer) {
        _entries.clear();
        _texture = {};
        _renderer = &renderer;
        _unusable = false;
    }
    if (!_texture && !_unusable) {
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(Size) * Size * 4, 0);
        for (int y = 0; y < WhiteSize; ++y)
            std::fill_n(pixels.begin() + static_cast<std::ptrdiff_t>(y) * Size * 4, WhiteSize * 4, std::uint8_t{255});
        // Drawn near its own size, so no mipmaps: those would also bleed between pictures.
        _texture = renderer.CreateTexture(pixels, Size, Size, TextureFilter::Bilinear, TextureWrap::Clamp);
        // A failed creation is not tried again each frame, only once another renderer comes.
        _unusable = !_texture;
        Reset();
    }
    // Packing restarts only here, so regions handed out since the last call keep their pixels
    // until now. With no stale entry, the same pictures would just fill the atlas again.
    if (_missed) {
        _missed = false;
        if (std::any_of(_entries.begin(), _entries.end(), [](const auto& e) { return e.second.Stale(); }))
            Reset();
    }
}

// The first shelf begins to the right of the white patch and is at least as high, so no picture
// overwrites it.
void UiAtlas::Reset() {
    _entries.clear();
    _shelfX = WhiteSize;
    _shelfY = 0;
    _shelfHeight = WhiteSize;
}

bool UiAtlas::Allocate(int width, int height, glm::ivec2& at) {
    if (width > Size || height > Size) return false;
    // A full shelf is closed and the next starts below its tallest picture: after heights 20 and
    // 30, 30 pixels further down.
    if (_shelfX + width > Size) {
        _shelfY += _shelfHeight;
        _shelfX = 0;
        _shelfHeight = 0;
    }
    if (_shelfY + height > Size) return false;
    at = {_shelfX, _shelfY};
    _shelfX += width;
    _shelfHeight = std::max(_shelfHeight, height);
    return true;
}

bool UiAtlas::Place(Renderer& renderer, const void* key, const std::shared_ptr<const void>& owner,
                    std::span<const std::uint8_t> rgba, int width, int height, Region& out) {
    if (!_texture || _unusable || &renderer != _renderer || width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        return false;
    if (auto it = _entries.find(key); it != _entries.end()) {
        if (!it->second.Stale()) {
            out = it->second.region;
            return true;
        }
        _entries.erase(it);  // the address now holds other pixels
    }
    const int w = width + 2 * Border, h = height + 2 * Border;
    glm::ivec2 at;
    if (!Allocate(w, h, at)) {
        if (w <= Size && h <= Size) _missed = true;  // an atlas started afresh might take it
        return false;
    }
    // The picture with its edge rows and columns repeated outwards: scratch for this copy
    // only, as a kept buffer would hold the largest picture ever placed.
    std::vector<std::uint8_t> padded(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    for (int y = 0; y < h; ++y) {
        // Rows outside the picture read its nearest edge row: with a Border of 1 and height 3,
        // rows 0..4 copy 0, 0, 1, 2, 2. Bilinear sampling at an edge then blends with the
        // picture's own colour, not a neighbour's.
        const int sy = std::clamp(y - Border, 0, height - 1);
        const std::uint8_t* src = rgba.data() + static_cast<std::size_t>(sy) * static_cast<std::size_t>(width) * 4;
        std::uint8_t* dst = padded.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 4;
        for (int x = 0; x < Border; ++x) {
            std::memcpy(dst + x * 4, src, 4);
            std::memcpy(dst + (Border + width + x) * 4, src + (width - 1) * 4, 4);
        }
        std::memcpy(dst + Border * 4, src, static_cast<std::size_t>(width) * 4);
    }
    if (!renderer.UpdateTexture(_texture, at, padded, w, h)) {
        _unusable = true;  // pictures keep their own textures; plain quads still use the white patch
        return false;
    }
    const float texel = 1.0f / static_cast<float>(Size);
    Region r;
    // The region leaves out the border, so it spans just the picture's own pixels.
    r.offset = glm::vec2(at + Border) * texel;
    r.scale = glm::vec2(static_cast<float>(width), static_cast<float>(height)) * texel;
    _entries[key] = Entry{owner, static_cast<bool>(owner), r};
    out = r;
    return true;
}

bool UiAtlas::Find(const void* key, Region& out) const {
    const auto it = _entries.find(key);
    if (it == _entries.end() || it->second.Stale()) return false;
    out = it->second.region;
    return true;
}

glm::vec2 UiAtlas::WhiteUv() const {
    // The patch's centre, 2 texels in from the corner, where bilinear filtering reads nothing but
    // white.
    return glm::vec2(static_cast<float>(WhiteSize) * 0.5f / static_cast<float>(Size));
}

void UiAtlas::Release(Renderer& renderer) {
    if (_texture && &renderer == _renderer) renderer.DestroyTexture(_texture);
    _texture = {};
    _entries.clear();
}

}  // namespace engine
