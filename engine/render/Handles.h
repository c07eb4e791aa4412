#pragma once
// Typed handles to renderer resources: a slot index plus a generation, so a destroyed or
// foreign id is detected instead of reaching a freed GL object. Generation 0 is "none".

#include <cstdint>

namespace engine {

template <typename Tag>
struct RenderHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    bool IsNone() const { return generation == 0; }
    explicit operator bool() const { return generation != 0; }
    friend bool operator==(RenderHandle, RenderHandle) = default;
};

struct MeshTag;
struct TextureTag;
using MeshId = RenderHandle<MeshTag>;
using TextureId = RenderHandle<TextureTag>;

}  // namespace engine
