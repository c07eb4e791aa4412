#pragma once
// What the UI draws in one frame, in screen pixels, bottom to top: image quads and text runs
// in canvas and hierarchy order. The UiSystem fills it every frame and then hands it to the
// renderer; tests read it directly.

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Font.h"
#include "engine/render/Quad2D.h"

namespace engine {

class SceneObject;
struct Sprite;

struct UiDrawCommand {
    enum class Kind : std::uint8_t { Quad, Text };
    Kind kind = Kind::Quad;
    const SceneObject* source = nullptr;  // the element drawn

    // Quad: position, size, pivot, rotation, colour, uv and fill in screen pixels. The texture
    // is left empty here; the renderer adapter fills it from the sprite.
    Quad2D quad;
    const Sprite* sprite = nullptr;  // none: plain colour
    std::uint64_t spriteId = 0;

    // Text: the first line's baseline passes through `origin` (placed left of, centred on or
    // right of origin.x per `align`) in unrotated screen pixels, then the whole run is turned
    // by `quad.rotationRadians` about `pivot`. Colour in `quad.colour`.
    std::string_view text;  // the label's own string, valid until the next frame
    const Font* font = nullptr;
    glm::vec2 origin{0.0f};
    glm::vec2 pivot{0.0f};
    float sizePixels = 0.0f;  // em size on screen
    TextAlign align = TextAlign::Left;
};

class UiDrawList {
public:
    void Clear() { _commands.clear(); }
    void Add(const UiDrawCommand& c) { _commands.push_back(c); }
    const std::vector<UiDrawCommand>& Commands() const { return _commands; }

    // First command drawn for `source` (nullptr if none): handy in tests.
    const UiDrawCommand* Find(const SceneObject& source) const {
        for (const UiDrawCommand& c : _commands)
            if (c.source == &source) return &c;
        return nullptr;
    }

private:
    std::vector<UiDrawCommand> _commands;
};

}  // namespace engine
