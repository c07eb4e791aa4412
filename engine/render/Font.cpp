/*
 * Turns a TrueType or OpenType file into a one-channel glyph atlas with metrics and kerning, and
 * lays out UTF-8 text as textured quads from it. Loading either bakes through stb_truetype or
 * reads an earlier bake from a cache file whose name and key come from the font bytes, the size
 * and the bake version. Measuring and layout then use just the baked tables: text is decoded to
 * code points, mapped to glyph indices, and advanced with kerning. Metrics are in pixels at the
 * baked height, and callers pass a scale on top.
 */
#include "engine/render/Font.h"

#include "engine/core/CacheFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

// The one place stb_truetype is compiled; static so nothing clashes with another user.
#define STB_RECT_PACK_IMPLEMENTATION
#define STBRP_STATIC
#include <stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

namespace engine {

using cachefile::Put;
using cachefile::ReadWholeFile;
using cachefile::Reader;

// Needs pos < s.size() and moves pos forward by at least one byte, so loops over a string end. Bad
// input gives U+FFFD and skips a single byte, which lets decoding pick up again at the next valid
// start. For example C3 A9 takes 3 from the first byte and 0x29 from the second: 3 * 64 + 41 =
// 0xE9.
std::uint32_t DecodeUtf8(std::string_view s, std::size_t& pos) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(s[i]); };
    const std::uint8_t b0 = byte(pos);
    int len = 0;
    std::uint32_t cp = 0;
    if (b0 < 0x80) { ++pos; return b0; }
    if ((b0 & 0xE0) == 0xC0) { len = 2; cp = b0 & 0x1Fu; }
    else if ((b0 & 0xF0) == 0xE0) { len = 3; cp = b0 & 0x0Fu; }
    else if ((b0 & 0xF8) == 0xF0) { len = 4; cp = b0 & 0x07u; }
    else { ++pos; return 0xFFFD; }
    if (pos + static_cast<std::size_t>(len) > s.size()) { ++pos; return 0xFFFD; }
    for (int i = 1; i < len; ++i) {
        const std::uint8_t b = byte(pos + static_cast<std::size_t>(i));
        if ((b & 0xC0) != 0x80) { ++pos; return 0xFFFD; }
        cp = (cp << 6) | (b & 0x3Fu);
    }
    // Overlong forms and surrogates are not text.
    static constexpr std::uint32_t MinForLen[5] = {0, 0, 0x80, 0x800, 0x10000};
    // C0 80 decodes to 0, below the 0x80 minimum for two bytes, and is refused as overlong.
    if (cp < MinForLen[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) { ++pos; return 0xFFFD; }
    pos += static_cast<std::size_t>(len);
    return cp;
}

RenderStatus Font::Load(const std::string& path, float pixelHeight, Font& out) {
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(path, bytes)) return RenderStatus::Error("font '" + path + "': cannot open file");
    return LoadFromMemory(bytes, pixelHeight, path, out);
}

namespace {

// Bumped whenever the baked layout or the baking changes, so old cache files are not read.
constexpr std::uint32_t BakedVersion = 2;
constexpr char BakedMagic[8] = {'S', 'R', 'F', 'O', 'N', 'T', '\n', '\0'};

// The h parameter lets one hash continue from another, so separate buffers can be chained into one
// key.
std::uint64_t Fnv1a(std::span<const std::uint8_t> bytes, std::uint64_t h = 14695981039346656037ull) {
    for (const std::uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
    return h;
}

}  // namespace

RenderStatus Font::LoadCached(const std::string& path, float pixelHeight, const std::string& cacheDir, Font& out) {
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(path, bytes)) return RenderStatus::Error("font '" + path + "': cannot open file");
    if (cacheDir.empty()) return LoadFromMemory(bytes, pixelHeight, path, out);
    std::uint8_t sizeBytes[sizeof(float) + sizeof(BakedVersion)];
    std::memcpy(sizeBytes, &pixelHeight, sizeof(float));
    std::memcpy(sizeBytes + sizeof(float), &BakedVersion, sizeof(BakedVersion));
    // Font bytes, size and version all feed the key, so changing one of them leads to another file
    // name instead of a stale bake.
    const std::uint64_t key = Fnv1a(sizeBytes, Fnv1a(bytes));
    char leaf[64];
    std::snprintf(leaf, sizeof leaf, "font-%016llx.bin", static_cast<unsigned long long>(key));
    const std::string file = cacheDir + "/" + leaf;
    // Read into a local font, because ReadBaked fills fields before it has checked the whole file;
    // a refused cache leaves out untouched.
    Font cached;
    if (cached.ReadBaked(file, key)) {
        cached._name = path;
        out = std::move(cached);
        return RenderStatus::Ok();
    }
    // The result of writing the cache is ignored on purpose: the font is already usable, and a
    // later load can bake it again.
    if (RenderStatus s = LoadFromMemory(bytes, pixelHeight, path, out); !s) return s;
    (void)out.WriteBaked(file, key);
    return RenderStatus::Ok();
}

// The field order here is the file format and has to match ReadBaked step by step; a change to
// either needs a new BakedVersion. The name is not stored, since LoadCached sets it from the path.
// The atlas goes last without a length, because width times height gives it.
bool Font::WriteBaked(const std::string& file, std::uint64_t key) const {
    std::vector<std::uint8_t> b;
    b.reserve(64 * 1024);
    b.insert(b.end(), std::begin(BakedMagic), std::end(BakedMagic));
    Put(b, key);
    Put(b, _pixelHeight);
    Put(b, _ascent);
    Put(b, _descent);
    Put(b, _lineHeight);
    for (const Glyph& g : _glyphs) {
        Put(b, g.offsetMin);
        Put(b, g.offsetMax);
        Put(b, g.uvMin);
        Put(b, g.uvMax);
        Put(b, g.advance);
        Put(b, static_cast<std::uint8_t>(g.present));
    }
    Put(b, static_cast<std::uint32_t>(_kern.size()));
    for (const float k : _kern) Put(b, k);
    Put(b, _atlasWidth);
    Put(b, _atlasHeight);
    return cachefile::WriteAside(file, {b, _atlas});
}

bool Font::ReadBaked(const std::string& file, std::uint64_t key) {
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(file, bytes)) return false;
    Reader r{bytes};
    char magic[8];
    std::uint64_t storedKey = 0;
    // The key is checked inside the file as well as in its name, so a renamed or foreign file is
    // refused.
    if (!r.Get(magic) || std::memcmp(magic, BakedMagic, sizeof magic) != 0 || !r.Get(storedKey) || storedKey != key)
        return false;
    r.Get(_pixelHeight);
    r.Get(_ascent);
    r.Get(_descent);
    r.Get(_lineHeight);
    for (Glyph& g : _glyphs) {
        std::uint8_t present = 0;
        r.Get(g.offsetMin);
        r.Get(g.offsetMax);
        r.Get(g.uvMin);
        r.Get(g.uvMax);
        r.Get(g.advance);
        r.Get(present);
        g.present = present != 0;
    }
    std::uint32_t kernCount = 0;
    // Kern indexes the table with KernCount as the row length, so another size would read the
    // wrong pairs.
    if (!r.Get(kernCount) || kernCount != static_cast<std::uint32_t>(KernCount * KernCount)) return false;
    _kern.resize(kernCount);
    for (float& k : _kern) r.Get(k);
    // The bounds match the largest atlas the baker makes and keep the product below at 16,777,216
    // or less.
    if (!r.Get(_atlasWidth) || !r.Get(_atlasHeight) || _atlasWidth <= 0 || _atlasHeight <= 0 || _atlasWidth > 4096 ||
        _atlasHeight > 4096)
        return false;
    const std::size_t pixels = static_cast<std::size_t>(_atlasWidth) * static_cast<std::size_t>(_atlasHeight);
    // The remainder must be exactly the pixels: a 512 x 256 atlas needs 131,072 bytes, and a cut
    // or padded file is refused.
    if (bytes.size() - r.pos != pixels) return false;
    _atlas.assign(bytes.begin() + static_cast<std::ptrdiff_t>(r.pos), bytes.end());
    return true;
}

RenderStatus Font::LoadFromMemory(std::span<const std::uint8_t> ttf, float pixelHeight, const std::string& name,
                                  Font& out) {
    if (pixelHeight < 4.0f || pixelHeight > 256.0f)
        return RenderStatus::Error("font '" + name + "': pixel height " + std::to_string(pixelHeight) +
                                   " outside 4..256");
    stbtt_fontinfo info;
    const int offset = ttf.empty() ? -1 : stbtt_GetFontOffsetForIndex(ttf.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&info, ttf.data(), offset))
        return RenderStatus::Error("font '" + name + "': not a TrueType/OpenType font");

    // Built in a local and moved to out at the end, so a failed load leaves the caller's font as
    // it was.
    Font font;
    font._name = name;
    font._pixelHeight = pixelHeight;
    const float scale = stbtt_ScaleForMappingEmToPixels(&info, pixelHeight);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    font._ascent = static_cast<float>(ascent) * scale;
    font._descent = static_cast<float>(descent) * scale;
    // Descent is normally negative, so subtracting it adds height. With 2048 units per em at 32
    // pixels the scale is 1/64: ascent 1920, descent -512 and gap 0 give 30, -8 and a line height
    // of 38.
    font._lineHeight = static_cast<float>(ascent - descent + gap) * scale;

    // 2x horizontal oversampling keeps small UI text crisp at fractional pen positions; on
    // a glyph of 40 pixels and more half a pixel does not show, and it would double the atlas.
    const int OversampleX = pixelHeight < 40.0f ? 2 : 1, OversampleY = 1;
    std::vector<stbtt_packedchar> packed(GlyphCount);
    std::vector<std::uint8_t> alpha;
    // Power-of-two sides, twice as wide as high before square, whichever fits first.
    int width = 128, height = 64;
    bool ok = false;
    // Tries 128 x 64, 128 x 128, 256 x 128 and so on up to 4096 x 4096; the next step makes the
    // width 8192 and ends the loop with ok still false.
    for (; width <= 4096; height == width ? width *= 2 : height *= 2) {
        // Cleared on every try, since a failed one may have drawn some glyphs already.
        alpha.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
        stbtt_pack_context pc;
        // Stride 0 means tightly packed rows; the one pixel of padding keeps neighbours from
        // bleeding in when the atlas is filtered.
        if (!stbtt_PackBegin(&pc, alpha.data(), width, height, 0, 1, nullptr)) break;
        stbtt_PackSetOversampling(&pc, OversampleX, OversampleY);
        stbtt_pack_range range{};
        range.font_size = STBTT_POINT_SIZE(pixelHeight);  // em-based, matching the metrics above
        range.first_unicode_codepoint_in_range = FirstCode;
        range.num_chars = GlyphCount;
        range.chardata_for_range = packed.data();
        ok = stbtt_PackFontRanges(&pc, ttf.data(), 0, &range, 1) != 0;
        stbtt_PackEnd(&pc);
        if (ok) break;
    }
    if (!ok) return RenderStatus::Error("font '" + name + "': glyphs do not fit a 4096 x 4096 atlas");

    font._atlasWidth = width;
    font._atlasHeight = height;
    font._atlas = std::move(alpha);

    for (int i = 0; i < GlyphCount; ++i) {
        Glyph& g = font._glyphs[static_cast<std::size_t>(i)];
        // Glyph 0 is the font's missing-glyph box. Marking such codes absent makes GlyphIndex
        // choose the question mark; a space stays present because its advance is still needed.
        g.present = stbtt_FindGlyphIndex(&info, FirstCode + i) != 0 || FirstCode + i == ' ';
        float x = 0.0f, y = 0.0f;
        stbtt_aligned_quad q;
        stbtt_GetPackedQuad(packed.data(), width, height, i, &x, &y, &q, 0);
        // stb's quads are y down from the baseline; ours are y up.
        g.offsetMin = {q.x0, -q.y1};
        // Only the offsets are flipped: y0 = -20 and y1 = 3 become offsetMin.y = -3 and
        // offsetMax.y = 20. The texture coordinates are not, so uvMin.y belongs to the top edge,
        // at offsetMax.y.
        g.offsetMax = {q.x1, -q.y0};
        g.uvMin = {q.s0, q.t0};
        g.uvMax = {q.s1, q.t1};
        g.advance = packed[static_cast<std::size_t>(i)].xadvance;
    }

    // Rows are the previous character, columns the next. The pairs are looked up now because info
    // points into the ttf bytes, which the font does not keep; without kerning data the table
    // stays zero.
    font._kern.assign(static_cast<std::size_t>(KernCount * KernCount), 0.0f);
    if (info.kern || info.gpos) {
        for (int a = 0; a < KernCount; ++a)
            for (int b = 0; b < KernCount; ++b)
                font._kern[static_cast<std::size_t>(a * KernCount + b)] =
                    static_cast<float>(stbtt_GetCodepointKernAdvance(&info, KernFirst + a, KernFirst + b)) * scale;
    }
    out = std::move(font);
    return RenderStatus::Ok();
}

void Font::AtlasRgba(std::vector<std::uint8_t>& out) const {
    out.resize(_atlas.size() * 4);
    for (std::size_t i = 0; i < _atlas.size(); ++i) {
        // White with coverage in alpha, so multiplying by a text colour tints the glyph without
        // darkening its edges.
        out[i * 4 + 0] = out[i * 4 + 1] = out[i * 4 + 2] = 255;
        out[i * 4 + 3] = _atlas[i];
    }
}

int Font::GlyphIndex(std::uint32_t cp) const {
    if (cp >= FirstCode && cp <= LastCode && _glyphs[cp - FirstCode].present) return static_cast<int>(cp) - FirstCode;
    return '?' - FirstCode;
}

float Font::Kern(int prev, int index) const {
    const int a = prev + FirstCode - KernFirst, b = index + FirstCode - KernFirst;
    // A prev of -1 marks the start of a line and is tested by itself, since adding the offset
    // could turn it into a valid row.
    if (prev < 0 || a < 0 || b < 0 || a >= KernCount || b >= KernCount) return 0.0f;
    return _kern[static_cast<std::size_t>(a * KernCount + b)];
}

float Font::MeasureLine(std::string_view line, float scale) const {
    float width = 0.0f;
    int prev = -1;
    for (std::size_t pos = 0; pos < line.size();) {
        const std::uint32_t cp = DecodeUtf8(line, pos);
        if (cp == '\n') break;
        const int gi = GlyphIndex(cp);
        // Has to add up the same kerning and advances as Layout, or centred and right-aligned
        // lines would be placed off their anchor.
        width += (Kern(prev, gi) + _glyphs[static_cast<std::size_t>(gi)].advance) * scale;
        prev = gi;
    }
    return width;
}

glm::vec2 Font::Measure(std::string_view text, float scale) const {
    float widest = 0.0f;
    int lines = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        // A trailing newline counts as one more, empty line: "a\n" measures two lines high.
        widest = std::max(widest, MeasureLine(text.substr(start, end == std::string_view::npos ? text.npos : end - start), scale));
        ++lines;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    if (text.empty()) lines = 0;
    return {widest, static_cast<float>(lines) * _lineHeight * scale};
}

std::size_t Font::Layout(std::string_view text, glm::vec2 origin, TextAlign align, float scale,
                         std::vector<GlyphQuad>& out) const {
    if (!IsLoaded()) return 0;
    const std::size_t before = out.size();
    glm::vec2 baseline = origin;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        float pen = origin.x;
        if (align != TextAlign::Left) {
            const float w = MeasureLine(line, scale);
            pen -= align == TextAlign::Centre ? w * 0.5f : w;
        }
        int prev = -1;
        for (std::size_t pos = 0; pos < line.size();) {
            const int gi = GlyphIndex(DecodeUtf8(line, pos));
            const Glyph& g = _glyphs[static_cast<std::size_t>(gi)];
            pen += Kern(prev, gi) * scale;
            // A glyph with an empty box, such as a space, adds no quad but still moves the pen.
            if (g.offsetMax.x > g.offsetMin.x && g.offsetMax.y > g.offsetMin.y) {
                out.push_back(GlyphQuad{{pen + g.offsetMin.x * scale, baseline.y + g.offsetMin.y * scale},
                                        {pen + g.offsetMax.x * scale, baseline.y + g.offsetMax.y * scale},
                                        g.uvMin, g.uvMax});
            }
            pen += g.advance * scale;
            prev = gi;
        }
        baseline.y -= _lineHeight * scale;
        // On the last line end is text.size(), so start passes it and the loop stops.
        start = end + 1;
    }
    return out.size() - before;
}

}  // namespace engine
