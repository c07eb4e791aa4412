#pragma once
// A TrueType font baked at one pixel size into a glyph atlas (coverage, one byte a texel;
// drawn as white with the coverage in alpha), with string measuring and glyph-quad layout.
// CPU only: upload the atlas with Renderer::UploadFontAtlas before drawing text with it.
//
// Covers U+0020..U+00FF (Basic Latin and Latin-1); other code points and bad UTF-8 draw as
// '?'. '\n' starts a new line.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/Handles.h"
#include "engine/render/Status.h"

namespace engine {

enum class TextAlign : std::uint8_t { Left, Centre, Right };

struct GlyphQuad {
    glm::vec2 min{0.0f};    // pixels, bottom-left corner, y up
    glm::vec2 max{0.0f};    // pixels, top-right corner
    glm::vec2 uvMin{0.0f};  // atlas, image terms (v down): top-left of the glyph
    glm::vec2 uvMax{0.0f};  // bottom-right
};

class Font {
public:
    static constexpr const char* DefaultRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* DefaultBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    // pixelHeight: em size in pixels, 4..256. Fails with the path in the message when the
    // file is missing, is not a font, or the atlas would exceed 4096 x 4096.
    static RenderStatus Load(const std::string& path, float pixelHeight, Font& out);
    static RenderStatus LoadFromMemory(std::span<const std::uint8_t> ttf, float pixelHeight,
                                       const std::string& name, Font& out);
    // As Load, but keeps the baked result in `cacheDir` and takes it from there on later
    // runs (keyed on the file's bytes and the size), so a start does not rasterise glyphs.
    // A cache that cannot be read or written is baked around, never an error.
    static RenderStatus LoadCached(const std::string& path, float pixelHeight, const std::string& cacheDir, Font& out);

    bool IsLoaded() const { return !_atlas.empty(); }
    const std::string& Name() const { return _name; }
    float PixelHeight() const { return _pixelHeight; }
    float Ascent() const { return _ascent; }     // pixels above the baseline, > 0
    float Descent() const { return _descent; }   // pixels below the baseline, <= 0
    float LineHeight() const { return _lineHeight; }  // baseline to baseline

    // Width of the widest line and height of all lines (lines * LineHeight), at `scale`.
    glm::vec2 Measure(std::string_view utf8, float scale = 1.0f) const;
    float MeasureLine(std::string_view utf8Line, float scale = 1.0f) const;

    // Appends one quad per visible glyph; the first line's baseline passes through
    // `origin`, and each line is placed left of, centred on or right of origin.x per
    // `align`. Further lines go down by LineHeight * scale. Returns quads appended.
    std::size_t Layout(std::string_view utf8, glm::vec2 origin, TextAlign align, float scale,
                       std::vector<GlyphQuad>& out) const;

    int AtlasWidth() const { return _atlasWidth; }
    int AtlasHeight() const { return _atlasHeight; }
    // Coverage, AtlasWidth() x AtlasHeight(), first row the top.
    std::span<const std::uint8_t> AtlasCoverage() const { return _atlas; }
    // The atlas as the RGBA a texture takes (white, coverage in alpha), into `out`: made
    // only for an upload, as it is four times the size the font keeps.
    void AtlasRgba(std::vector<std::uint8_t>& out) const;

    TextureId AtlasTexture() const { return _texture; }
    void SetAtlasTexture(TextureId id) { _texture = id; }

private:
    static constexpr int FirstCode = 0x20;
    static constexpr int LastCode = 0xFF;
    static constexpr int GlyphCount = LastCode - FirstCode + 1;
    static constexpr int KernFirst = 0x20, KernLast = 0x7E;  // kerning kept for ASCII pairs only
    static constexpr int KernCount = KernLast - KernFirst + 1;

    struct Glyph {
        glm::vec2 offsetMin{0.0f}, offsetMax{0.0f};  // from the pen, pixels, y up
        glm::vec2 uvMin{0.0f}, uvMax{0.0f};
        float advance = 0.0f;
        bool present = false;
    };

    bool WriteBaked(const std::string& file, std::uint64_t key) const;
    bool ReadBaked(const std::string& file, std::uint64_t key);
    int GlyphIndex(std::uint32_t codepoint) const;
    float Kern(int prevIndex, int index) const;

    std::string _name;
    float _pixelHeight = 0.0f;
    float _ascent = 0.0f, _descent = 0.0f, _lineHeight = 0.0f;
    std::array<Glyph, GlyphCount> _glyphs{};
    std::vector<float> _kern;  // KernCount * KernCount, pixels
    int _atlasWidth = 0, _atlasHeight = 0;
    std::vector<std::uint8_t> _atlas;  // coverage
    TextureId _texture;
};

// Decodes one code point from `text` at `pos` and advances `pos`; invalid sequences give
// U+FFFD and skip one byte.
std::uint32_t DecodeUtf8(std::string_view text, std::size_t& pos);

}  // namespace engine
