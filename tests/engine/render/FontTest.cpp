/*
 * Tests font loading, measuring, layout, the on-disk cache of baked fonts, and UTF-8 decoding. The
 * DefaultFont tests share one font that is loaded once at 32 pixels, and they skip when it is not
 * installed. The cache test bakes a font without the cache and uses it as the reference for fonts
 * loaded through the cache, including after its file was cut short. The load failure and decoding
 * tests do not depend on the installed font.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/render/Font.h"

namespace engine {
namespace {

// Loads the font once for the whole suite, since a test only reads it. A missing font file leaves
// the shared font unloaded, and SetUp then skips each test; a file that exists but fails to load
// is reported as a failure.
class DefaultFont : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!std::filesystem::exists(Font::DefaultRegularPath)) return;
        // Loaded into a local first and moved only on success, so a failed load leaves the shared
        // font unloaded.
        Font f;
        const RenderStatus s = Font::Load(Font::DefaultRegularPath, 32.0f, f);
        ASSERT_TRUE(s) << s.Message();
        Loaded() = std::move(f);
    }
    static Font& Loaded() {
        static Font font;
        return font;
    }
    void SetUp() override {
        if (!Loaded().IsLoaded()) GTEST_SKIP() << "DejaVu Sans not installed (fonts-dejavu-core)";
    }
    // Bound when the fixture object is built, even if no font was loaded. SetUp skips before a
    // test body can read it.
    const Font& font = Loaded();
};

// Ascent is measured up from the baseline and descent is negative, so ascent minus descent is the
// full height of a line's glyphs. The atlas holds one coverage byte per texel, and its RGBA form
// takes four.
TEST_F(DefaultFont, MetricsAndAtlasAreSane) {
    EXPECT_GT(font.Ascent(), 20.0f);
    EXPECT_LT(font.Descent(), 0.0f);
    EXPECT_GE(font.LineHeight(), font.Ascent() - font.Descent());
    ASSERT_GT(font.AtlasWidth(), 0);
    EXPECT_EQ(font.AtlasCoverage().size(), static_cast<std::size_t>(font.AtlasWidth() * font.AtlasHeight()));
    int covered = 0;
    for (const std::uint8_t c : font.AtlasCoverage()) covered += c > 0;
    EXPECT_GT(covered, 1000) << "glyphs were rasterised into the atlas";
    std::vector<std::uint8_t> rgba;
    font.AtlasRgba(rgba);
    ASSERT_EQ(rgba.size(), font.AtlasCoverage().size() * 4);
    for (std::size_t i = 0; i < font.AtlasCoverage().size(); ++i)
        ASSERT_TRUE(rgba[i * 4] == 255 && rgba[i * 4 + 1] == 255 && rgba[i * 4 + 2] == 255 &&
                    rgba[i * 4 + 3] == font.AtlasCoverage()[i])
            << "texel " << i << ": white with the coverage in alpha";
}

// A line's width is the sum of its advances, adjusted by kerning and multiplied by the scale. A
// text of several lines is as wide as its widest line and as tall as its line count times the line
// height.
TEST_F(DefaultFont, MeasuresWidthAdditivelyAndLinesByLineHeight) {
    EXPECT_EQ(font.Measure(""), glm::vec2(0.0f));
    const float w = font.MeasureLine("W"), i = font.MeasureLine("i");
    EXPECT_GT(w, i * 2.0f) << "proportional font";
    EXPECT_NEAR(font.MeasureLine("WWWW"), 4.0f * w, 0.01f);
    EXPECT_NEAR(font.MeasureLine("Hello", 2.0f), 2.0f * font.MeasureLine("Hello"), 1e-3f);
    EXPECT_LT(font.MeasureLine("AV"), font.MeasureLine("A") + font.MeasureLine("V")) << "kerning pulls AV together";

    const glm::vec2 two = font.Measure("short\na much longer line");
    EXPECT_FLOAT_EQ(two.x, font.MeasureLine("a much longer line"));
    EXPECT_FLOAT_EQ(two.y, 2.0f * font.LineHeight());
}

// The x given to Layout is the left edge, the middle or the right edge of the line, depending on
// the alignment. With x = 500 and a width of 100, the text would span 500 to 600, 450 to 550 or
// 400 to 500. The y given is the baseline of the first line, and y grows upwards.
TEST_F(DefaultFont, LayoutHonoursAlignmentAndBaseline) {
    struct Case { TextAlign align; float expectedLeft; };
    const float width = font.MeasureLine("Score 120");
    for (const Case c : {Case{TextAlign::Left, 500.0f}, Case{TextAlign::Centre, 500.0f - width / 2},
                         Case{TextAlign::Right, 500.0f - width}}) {
        std::vector<GlyphQuad> quads;
        // "Score 120" has nine characters, one of them a space, so eight quads are expected.
        EXPECT_EQ(font.Layout("Score 120", {500, 300}, c.align, 1.0f, quads), 8u) << "no quad for the space";
        // Starts as an inverted range so that the first quad sets both ends.
        float left = 1e9f, right = -1e9f;
        for (const GlyphQuad& q : quads) {
            left = std::min(left, q.min.x);
            right = std::max(right, q.max.x);
        }
        // Glyph ink sits within a couple of pixels of the advance box.
        EXPECT_NEAR(left, c.expectedLeft, 3.0f);
        EXPECT_NEAR(right, c.expectedLeft + width, 3.0f);
    }
    // 'g' hangs below the baseline and 'H' rises above it; a second line goes down.
    std::vector<GlyphQuad> quads;
    // The quads come in text order: 0 is the first 'H', 1 is 'g', and 2 is the 'H' of the second
    // line, one line height below 100.
    font.Layout("Hg\nH", {0, 100}, TextAlign::Left, 1.0f, quads);
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_GT(quads[0].max.y, 100.0f + 15.0f);
    EXPECT_NEAR(quads[0].min.y, 100.0f, 1.5f);
    EXPECT_LT(quads[1].min.y, 100.0f - 3.0f);
    EXPECT_NEAR(quads[2].min.y, 100.0f - font.LineHeight(), 1.5f);
    EXPECT_LT(quads[0].uvMin.y, quads[0].uvMax.y) << "uv v runs down the atlas";
}

TEST_F(DefaultFont, Latin1DrawsAndUnknownCodePointsFallBack) {
    std::vector<GlyphQuad> quads;
    // Five bytes but three code points, so a layout that worked byte by byte would give the wrong
    // count.
    EXPECT_EQ(font.Layout("\xC3\xA9t\xC3\xA9", {0, 0}, TextAlign::Left, 1.0f, quads), 3u);  // "été"
    // A code point without a glyph is measured as '?', so the widths must match.
    EXPECT_NEAR(font.MeasureLine("\xE2\x82\xAC"), font.MeasureLine("?"), 1e-4f) << "euro sign is outside the atlas";
}

// Everything text drawing reads from a font, as comparable values.
void ExpectSameFont(const Font& a, const Font& b) {
    EXPECT_EQ(a.Name(), b.Name());
    EXPECT_EQ(a.PixelHeight(), b.PixelHeight());
    EXPECT_EQ(a.Ascent(), b.Ascent());
    EXPECT_EQ(a.Descent(), b.Descent());
    EXPECT_EQ(a.LineHeight(), b.LineHeight());
    EXPECT_EQ(a.AtlasWidth(), b.AtlasWidth());
    EXPECT_EQ(a.AtlasHeight(), b.AtlasHeight());
    // The four-iterator form also compares the lengths, so atlases of different sizes are unequal
    // and neither is read past its end.
    EXPECT_TRUE(std::equal(a.AtlasCoverage().begin(), a.AtlasCoverage().end(), b.AtlasCoverage().begin(),
                           b.AtlasCoverage().end()));
    const std::string text = "AVATAR Wave 7\nfuel: 98% \xC3\xA9\xC3\xBF";  // kerned pairs, Latin-1
    std::vector<GlyphQuad> qa, qb;
    a.Layout(text, {10, 20}, TextAlign::Centre, 1.0f, qa);
    b.Layout(text, {10, 20}, TextAlign::Centre, 1.0f, qb);
    // The loop below indexes both lists with one counter, so the sizes have to agree first.
    ASSERT_EQ(qa.size(), qb.size());
    for (std::size_t i = 0; i < qa.size(); ++i) {
        EXPECT_EQ(qa[i].min, qb[i].min) << i;
        EXPECT_EQ(qa[i].max, qb[i].max) << i;
        EXPECT_EQ(qa[i].uvMin, qb[i].uvMin) << i;
        EXPECT_EQ(qa[i].uvMax, qb[i].uvMax) << i;
    }
}

TEST(FontCache, ABakeKeptOnDiskLoadsAsTheFreshOneAndABadFileIsBakedAround) {
    if (!std::filesystem::exists(Font::DefaultRegularPath)) GTEST_SKIP() << "DejaVu Sans not installed";
    namespace fs = std::filesystem;
    // The process id keeps parallel runs apart, and leftovers of an earlier run with the same id
    // are removed, because the test counts the files in this directory.
    const fs::path dir = fs::temp_directory_path() / ("scraprun-font-cache-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    Font fresh;
    ASSERT_TRUE(Font::Load(Font::DefaultRegularPath, 24.0f, fresh));

    Font first, second;
    ASSERT_TRUE(Font::LoadCached(Font::DefaultRegularPath, 24.0f, dir.string(), first));
    // Listed while only the 24-pixel bake exists, so files[0] still means that one after the
    // 16-pixel font is added.
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir)) files.push_back(e.path());
    ASSERT_EQ(files.size(), 1u) << "one file per font and size, nothing left half-written";
    ASSERT_TRUE(Font::LoadCached(Font::DefaultRegularPath, 24.0f, dir.string(), second));
    ExpectSameFont(fresh, first);
    ExpectSameFont(fresh, second);

    Font other;
    ASSERT_TRUE(Font::LoadCached(Font::DefaultRegularPath, 16.0f, dir.string(), other));
    EXPECT_EQ(other.PixelHeight(), 16.0f) << "another size is another bake";

    // The list is built before the loop starts, so the last entry is one byte less than the intact
    // file. The three lengths give an empty file, one cut off near its start and one missing only
    // its last byte. Each must still lead to a font equal to the fresh one.
    for (const std::uintmax_t keep : {std::uintmax_t{0}, std::uintmax_t{20}, fs::file_size(files[0]) - 1}) {
        fs::resize_file(files[0], keep);
        Font again;
        ASSERT_TRUE(Font::LoadCached(Font::DefaultRegularPath, 24.0f, dir.string(), again)) << keep;
        ExpectSameFont(fresh, again);
    }
    // A plain file stands where the cache path needs a directory, so creating the cache fails
    // whatever rights the user has.
    std::ofstream(dir / "file") << "in the way";
    Font uncached;
    EXPECT_TRUE(Font::LoadCached(Font::DefaultRegularPath, 24.0f, (dir / "file" / "cache").string(), uncached))
        << "a cache that cannot be written is not an error";
    ExpectSameFont(fresh, uncached);
    fs::remove_all(dir);
}

// The message must hold the path or the name passed in. Both failed loads must also leave `f`
// unloaded.
TEST(FontLoad, FailuresNameTheFile) {
    Font f;
    RenderStatus s = Font::Load("/nonexistent/Missing.ttf", 20.0f, f);
    EXPECT_FALSE(s);
    EXPECT_NE(s.Message().find("/nonexistent/Missing.ttf"), std::string::npos);
    const std::vector<std::uint8_t> junk(256, 7);
    s = Font::LoadFromMemory(junk, 20.0f, "junk.ttf", f);
    EXPECT_FALSE(s);
    EXPECT_NE(s.Message().find("junk.ttf"), std::string::npos);
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_FALSE(Font::Load(Font::DefaultRegularPath, 1000.0f, f)) << "pixel height out of range";
}

// A valid sequence gives its code point: C3 A9 is (3 << 6) + 0x29 = 0xE9. In the invalid cases
// each bad byte gives its own U+FFFD, so the two-byte overlong form yields two and the three-byte
// surrogate yields three. The literal "\x80" "a" is split because the hex escape would otherwise
// take the 'a' as a further digit.
TEST(Utf8, DecodesValidAndReplacesInvalidSequences) {
    struct Case { std::string text; std::vector<std::uint32_t> expected; };
    const Case cases[] = {
        {"Az", {'A', 'z'}},
        {"\xC3\xA9", {0xE9}},
        {"\xE2\x82\xAC!", {0x20AC, '!'}},
        {"\xF0\x9F\x9A\x97", {0x1F697}},
        {"\xC3", {0xFFFD}},                    // truncated
        {"\xC0\xAF", {0xFFFD, 0xFFFD}},        // overlong '/'
        {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},  // surrogate
        {"\x80" "a", {0xFFFD, 'a'}},           // stray continuation byte
    };
    for (const Case& c : cases) {
        std::vector<std::uint32_t> got;
        // DecodeUtf8 moves `pos` forward itself. The loop ends only because every call consumes at
        // least one byte, even of a bad sequence.
        for (std::size_t pos = 0; pos < c.text.size();) got.push_back(DecodeUtf8(c.text, pos));
        EXPECT_EQ(got, c.expected) << c.text;
    }
}

}  // namespace
}  // namespace engine
