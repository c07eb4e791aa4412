#include "engine/render/Renderer.h"

namespace engine {

TextureId Renderer::UploadFontAtlas(Font& font) {
    if (!font.IsLoaded()) return {};
    if (IsAlive(font.AtlasTexture())) DestroyTexture(font.AtlasTexture());
    std::vector<std::uint8_t> rgba;
    font.AtlasRgba(rgba);
    const TextureId id = CreateTexture(rgba, font.AtlasWidth(), font.AtlasHeight(), TextureFilter::Linear,
                                       TextureWrap::Clamp);
    font.SetAtlasTexture(id);
    return id;
}

bool Renderer::UpdateTexture(TextureId, glm::ivec2, std::span<const std::uint8_t>, int, int) { return false; }

void Renderer::DrawText(const Font& font, std::string_view utf8, glm::vec2 origin, const TextStyle& style) {
    if (!font.IsLoaded()) return;
    const float scale = style.sizePixels > 0.0f ? style.sizePixels / font.PixelHeight() : 1.0f;
    _glyphScratch.clear();
    font.Layout(utf8, origin, style.align, scale, _glyphScratch);
    Quad2D q;
    q.colour = style.colour;
    q.texture = font.AtlasTexture();
    for (const GlyphQuad& g : _glyphScratch) {
        q.position = g.min;
        q.size = g.max - g.min;
        q.uvRect = {g.uvMin.x, g.uvMin.y, g.uvMax.x, g.uvMax.y};
        DrawQuad2D(q);
    }
}

}  // namespace engine
