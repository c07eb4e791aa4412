#pragma once
// One texture for the UI's pictures: sprite images and font atlases are copied into it the
// first time they are drawn, so a frame's 2D layer reaches the renderer as one batch (one
// texture, one draw) rather than a texture switch per widget. A picture that does not fit
// keeps a texture of its own. Each picture sits in a border of its own edge pixels, so
// filtering at its rim never reads a neighbour.

#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Handles.h"

namespace engine {

class Renderer;

class UiAtlas {
public:
    static constexpr int Size = 1024;  // texels per side
    static constexpr int Border = 2;   // edge texels repeated around each picture

    // Where a picture's uv (0..1 over the picture) lands in the atlas: offset + uv * scale.
    struct Region {
        glm::vec2 offset{0.0f};
        glm::vec2 scale{1.0f};
        glm::vec4 Map(const glm::vec4& uvRect) const {
            return {offset.x + uvRect.x * scale.x, offset.y + uvRect.y * scale.y, offset.x + uvRect.z * scale.x,
                    offset.y + uvRect.w * scale.y};
        }
    };

    UiAtlas() = default;
    UiAtlas(const UiAtlas&) = delete;
    UiAtlas& operator=(const UiAtlas&) = delete;

    // Before a frame's first Place. Makes the texture on first use (or on another renderer,
    // forgetting the old one's), and starts the atlas afresh when the last frame had a
    // picture that did not fit while pictures it holds have gone.
    void BeginFrame(Renderer& renderer);
    // The region of `key`'s pixels (rgba8, width x height, first row the top), copied in on
    // first use. `owner` holds the pixels: once it has gone, the key is a new picture. False
    // when the picture does not fit or the renderer cannot update textures.
    bool Place(Renderer& renderer, const void* key, const std::shared_ptr<const void>& owner,
               std::span<const std::uint8_t> rgba, int width, int height, Region& out);
    // The region of a picture already placed, without its pixels at hand.
    bool Find(const void* key, Region& out) const;
    // The uv of a plain white texel, for untextured quads; only valid with a texture.
    glm::vec2 WhiteUv() const;
    TextureId Texture() const { return _texture; }
    // Gives the texture back to the renderer it was made on.
    void Release(Renderer& renderer);

private:
    struct Entry {
        std::weak_ptr<const void> owner;
        bool owned = false;
        Region region;
        bool Stale() const { return owned && owner.expired(); }
    };
    void Reset();
    bool Allocate(int width, int height, glm::ivec2& at);

    std::unordered_map<const void*, Entry> _entries;
    const Renderer* _renderer = nullptr;
    TextureId _texture;
    int _shelfX = 0, _shelfY = 0, _shelfHeight = 0;  // the open shelf, left to right
    bool _missed = false;   // a picture did not fit since the last BeginFrame
    bool _unusable = false; // the renderer cannot update textures: every picture keeps its own
};

}  // namespace engine
