/*
 * Builds the calls that need no graphics API of their own out of the virtual ones. Coverage
 * becomes white RGBA for CreateTexture, and a font's atlas takes that path and has its id stored
 * in the font. Text is laid out into a reused glyph list and drawn as one quad per glyph, so the
 * atlas must be uploaded before.
 */
#include "engine/render/Renderer.h"

namespace engine {

TextureId Renderer::CreateCoverageTexture(std::span<const std::uint8_t> coverage, int width, int height,
                                          TextureFilter filter, TextureWrap wrap) {
    // Multiplied as size_t, so large sides do not overflow int.
    if (width <= 0 || height <= 0 || coverage.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return {};
    std::vector<std::uint8_t> rgba(coverage.size() * 4, 255);
    for (std::size_t i = 0; i < coverage.size(); ++i) rgba[i * 4 + 3] = coverage[i];
    return CreateTexture(rgba, width, height, filter, wrap);
}

TextureId Renderer::UploadFontAtlas(Font& font) {
    if (!font.IsLoaded()) return {};
    // A second upload frees the old atlas first.
    if (IsAlive(font.AtlasTexture())) DestroyTexture(font.AtlasTexture());
    const TextureId id = CreateCoverageTexture(font.AtlasCoverage(), font.AtlasWidth(), font.AtlasHeight(),
                                               TextureFilter::Linear, TextureWrap::Clamp);
    font.SetAtlasTexture(id);
    return id;
}

bool Renderer::UpdateTexture(TextureId, glm::ivec2, std::span<const std::uint8_t>, int, int) { return false; }

void Renderer::DrawText(const Font& font, std::string_view utf8, glm::vec2 origin, const TextStyle& style) {
    if (!font.IsLoaded()) return;
    // Size 24 from a font baked at 48 gives 0.5.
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
