/*
 * Checks how the UI atlas packs pictures into one texture and how drawing makes use of it. A
 * renderer that keeps its textures in memory lets the tests compare atlas texels with source
 * pixels, count uploads and inspect quads. The first three tests drive UiAtlas directly:
 * BeginFrame, then Place for a picture, whose Region maps picture uv to atlas uv. The last two
 * draw a canvas through the fixture, clearing the recorded quads before each frame and dropping
 * the scene while the renderer still exists.
 */
#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>

#include "UiFixture.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAtlas.h"
#include "tests/support/StubRenderer.h"

namespace uitest {
namespace {

using engine::TextureId;
using engine::UiAtlas;
using Pixel = std::array<std::uint8_t, 4>;

// Keeps every texture's pixels on the CPU and every 2D quad drawn, so what the atlas holds
// and what the UI hands over can be read back.
class PixelRenderer final : public test::StubRenderer {
public:
    struct Tex {
        int w = 0, h = 0;
        std::vector<std::uint8_t> rgba;
        // Rows follow one another at four bytes a pixel: in a texture 3 wide, (1, 1) starts at
        // byte (1 * 3 + 1) * 4 = 16. Callers keep x and y inside the texture.
        Pixel At(int x, int y) const {
            const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
            return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
        }
        // The texel under uv (image terms, v down).
        Pixel Sample(glm::vec2 uv) const {
            // Floor picks the one texel that contains the point, without filtering. Both
            // coordinates must stay below 1, since exactly 1 would give column w, one past the
            // row's end.
            return At(static_cast<int>(std::floor(uv.x * static_cast<float>(w))),
                      static_cast<int>(std::floor(uv.y * static_cast<float>(h))));
        }
    };

    using test::StubRenderer::IsAlive;
    // Filter and wrap are ignored because Sample reads single texels. Indices start at 1.
    TextureId CreateTexture(std::span<const std::uint8_t> rgba8, int width, int height, engine::TextureFilter,
                            engine::TextureWrap) override {
        const TextureId id{static_cast<std::uint32_t>(textures.size() + 1), 1};
        textures[id.index] = Tex{width, height, {rgba8.begin(), rgba8.end()}};
        return id;
    }
    void DestroyTexture(TextureId id) override { textures.erase(id.index); }
    bool IsAlive(TextureId id) const override { return textures.count(id.index) != 0; }
    bool UpdateTexture(TextureId id, glm::ivec2 at, std::span<const std::uint8_t> rgba8, int width,
                       int height) override {
        auto it = textures.find(id.index);
        // A texture that is gone, or a rectangle running past the right or bottom edge, is refused
        // and does not count as an update.
        if (it == textures.end() || at.x + width > it->second.w || at.y + height > it->second.h) return false;
        // Source rows are packed tightly while the texture's rows are its full width apart, so
        // each row is copied separately.
        for (int y = 0; y < height; ++y)
            std::copy_n(rgba8.begin() + static_cast<std::ptrdiff_t>(y) * width * 4, width * 4,
                        it->second.rgba.begin() + (static_cast<std::ptrdiff_t>(at.y + y) * it->second.w + at.x) * 4);
        ++updates;
        return true;
    }
    // Starting the list again makes the quad counts those of a single frame.
    void BeginFrame(const engine::FrameSettings&) override { quads.clear(); }
    void DrawQuad2D(const engine::Quad2D& q) override { quads.push_back(q); }

    // Map nodes stay where they are, so a reference to one Tex remains good while other textures
    // are added or removed.
    std::map<std::uint32_t, Tex> textures;
    std::vector<engine::Quad2D> quads;
    int updates = 0;
};

// A picture whose every pixel differs from the others.
std::shared_ptr<engine::Image> Picture(int w, int h, std::uint8_t seed) {
    auto img = std::make_shared<engine::Image>();
    img->width = w;
    img->height = h;
    // Pixel (2, 1) with seed 7 is {40, 20, 7, 252}. The bytes wrap in larger pictures (x = 13
    // gives 260, stored as 4); the tests that compare pixels stay at 5 by 4 or less. The seed
    // tells pictures apart.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img->rgba.insert(img->rgba.end(), {static_cast<std::uint8_t>(x * 20), static_cast<std::uint8_t>(y * 20), seed,
                                               static_cast<std::uint8_t>(255 - x - y)});
    return img;
}

Pixel PixelOf(const engine::Image& img, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(img.width) + static_cast<std::size_t>(x)) * 4;
    return {img.rgba[i], img.rgba[i + 1], img.rgba[i + 2], img.rgba[i + 3]};
}

// Uses the picture's address as the key and the shared pointer as the owner whose lifetime the
// atlas follows.
bool Place(UiAtlas& atlas, PixelRenderer& r, const std::shared_ptr<engine::Image>& img, UiAtlas::Region& out) {
    return atlas.Place(r, img.get(), img, img->rgba, img->width, img->height, out);
}

TEST(UiAtlasTest, EachPixelAndItsBorderLandWhereTheMappedUvPoints) {
    PixelRenderer r;
    UiAtlas atlas;
    atlas.BeginFrame(r);
    ASSERT_TRUE(r.IsAlive(atlas.Texture()));
    // The reference sees later uploads too, as UpdateTexture writes into this same Tex.
    const PixelRenderer::Tex& tex = r.textures.at(atlas.Texture().index);
    EXPECT_EQ(tex.Sample(atlas.WhiteUv()), (Pixel{255, 255, 255, 255}));

    const auto a = Picture(3, 2, 7), b = Picture(5, 4, 9);
    UiAtlas::Region ra, rb;
    ASSERT_TRUE(Place(atlas, r, a, ra));
    ASSERT_TRUE(Place(atlas, r, b, rb));
    // Runs after both placements, so it would also show the second picture overwriting the first.
    for (const auto& [img, region] : {std::pair{a, ra}, std::pair{b, rb}}) {
        const glm::vec2 px(static_cast<float>(img->width), static_cast<float>(img->height));
        for (int y = 0; y < img->height; ++y)
            for (int x = 0; x < img->width; ++x) {
                // Adding 0.5 aims at the pixel's centre, away from rounding at its edges: in the 3
                // by 2 picture, pixel (1, 0) is uv (0.5, 0.25).
                const glm::vec4 uv = region.Map({(x + 0.5f) / px.x, (y + 0.5f) / px.y, 0.0f, 0.0f});
                EXPECT_EQ(tex.Sample({uv.x, uv.y}), PixelOf(*img, x, y)) << x << "," << y;
            }
        // Just outside each corner: the corner pixel again, so filtering at the rim stays inside.
        const float t = 1.0f / static_cast<float>(UiAtlas::Size);
        const glm::vec4 lo = region.Map({0, 0, 1, 1});
        EXPECT_EQ(tex.Sample({lo.x - t * 0.5f, lo.y - t * 0.5f}), PixelOf(*img, 0, 0));
        EXPECT_EQ(tex.Sample({lo.z + t * 0.5f, lo.w + t * 0.5f}), PixelOf(*img, img->width - 1, img->height - 1));
    }
}

TEST(UiAtlasTest, APictureIsCopiedOnceUntilItsOwnerGoes) {
    PixelRenderer r;
    UiAtlas atlas;
    atlas.BeginFrame(r);
    auto img = Picture(4, 4, 1);
    UiAtlas::Region first, again;
    ASSERT_TRUE(Place(atlas, r, img, first));
    ASSERT_TRUE(Place(atlas, r, img, again));
    EXPECT_EQ(r.updates, 1);
    EXPECT_EQ(again.offset, first.offset);

    // Same address, other pixels: the old owner is gone, so the key is a new picture.
    const engine::Image* address = img.get();
    std::weak_ptr<engine::Image> old = img;
    img.reset();
    // Holds only if the atlas does not itself keep the owner alive.
    ASSERT_TRUE(old.expired());
    auto other = Picture(4, 4, 200);
    UiAtlas::Region fresh;
    // Passing the old address by hand imitates an allocator reusing it; the address serves as a
    // key and is not read through here.
    ASSERT_TRUE(atlas.Place(r, address, other, other->rgba, 4, 4, fresh));
    EXPECT_EQ(r.updates, 2);
    // 0.1 of 4 pixels is 0.4, still inside pixel (0, 0).
    const glm::vec4 uv = fresh.Map({0.1f, 0.1f, 0, 0});
    EXPECT_EQ(r.textures.at(atlas.Texture().index).Sample({uv.x, uv.y}), PixelOf(*other, 0, 0));
}

TEST(UiAtlasTest, AFullAtlasStartsAfreshOnceAPictureItHoldsHasGone) {
    PixelRenderer r;
    UiAtlas atlas;
    atlas.BeginFrame(r);
    UiAtlas::Region region;
    EXPECT_FALSE(Place(atlas, r, Picture(UiAtlas::Size, 8, 0), region)) << "wider than the atlas with its border";

    // With a texel of border on each side, two of these need Size + 4 texels across or down, so
    // the atlas holds one at a time.
    const int half = UiAtlas::Size / 2;  // with the borders, two of these fill a shelf's height
    auto big = Picture(half, half, 1), big2 = Picture(half, half, 2), big3 = Picture(half, half, 3);
    ASSERT_TRUE(Place(atlas, r, big, region));
    EXPECT_FALSE(Place(atlas, r, big2, region));
    atlas.BeginFrame(r);  // nothing has gone: the atlas keeps what it has
    ASSERT_TRUE(Place(atlas, r, big, region));
    // Still the first copy of big: neither the refused pictures nor the repeated placement
    // uploaded anything.
    EXPECT_EQ(r.updates, 1);

    big.reset();
    EXPECT_FALSE(Place(atlas, r, big2, region)) << "only a new frame starts afresh";
    atlas.BeginFrame(r);
    EXPECT_TRUE(Place(atlas, r, big2, region));
    // big2 now takes the room and is still owned, so big3 finds none.
    EXPECT_FALSE(Place(atlas, r, big3, region));
}

class UiAtlasDrawTest : public UiFixture {};

TEST_F(UiAtlasDrawTest, PlainQuadsPicturesAndTextReachTheRendererOnOneTexture) {
    if (!std::filesystem::exists(engine::Font::DefaultRegularPath)) GTEST_SKIP() << "DejaVu Sans is not installed";
    PixelRenderer renderer;
    app.renderer = &renderer;
    engine::SceneObject& canvas = MakeCanvas();
    std::string error;
    MakeElement(canvas, "Plain", {.position = {-300, 0}});
    auto& picture = *MakeElement(canvas, "Picture", {}).GetComponent<engine::UiImage>();
    picture.sprite = assets.Get<engine::Sprite>("builtin:ring", error);
    ASSERT_TRUE(picture.sprite) << error;
    auto& label = MakeElement(canvas, "Label", {.position = {300, 0}}, false).AddComponent<engine::Text>();
    label.text = "Lap 2";
    for (int frame = 0; frame < 2; ++frame) {
        renderer.BeginFrame({});
        Frame();
        // One quad for each of the two images and one for each visible character of "Lap 2"; the
        // space draws nothing.
        ASSERT_GE(renderer.quads.size(), 2u + 4u);
        for (const engine::Quad2D& q : renderer.quads) EXPECT_EQ(q.texture, renderer.quads.front().texture);
    }
    EXPECT_EQ(renderer.textures.size(), 1u) << "the atlas alone";
    EXPECT_EQ(renderer.updates, 2) << "the ring and the font, once each";
    // Must come before the local renderer is destroyed, because the scene hands its texture back
    // through it.
    scene.reset();
    EXPECT_TRUE(renderer.textures.empty()) << "the scene gives its atlas back";
    app.renderer = nullptr;
}

TEST_F(UiAtlasDrawTest, ALabelDrawsItsNewTextAndPlaceInTheFrameTheyChange) {
    if (!std::filesystem::exists(engine::Font::DefaultRegularPath)) GTEST_SKIP() << "DejaVu Sans is not installed";
    PixelRenderer renderer;
    app.renderer = &renderer;
    engine::SceneObject& canvas = MakeCanvas();
    engine::SceneObject& o = MakeElement(canvas, "Speed", {.size = {400, 100}}, false);
    auto& label = o.AddComponent<engine::Text>();
    // Returns a copy of the quads, so an earlier frame's result survives the next BeginFrame.
    auto frame = [&] {
        renderer.BeginFrame({});
        Frame();
        return renderer.quads;
    };
    label.text = "88";
    const auto first = frame();
    ASSERT_EQ(first.size(), 2u);
    // Unchanged text must still be submitted again each frame.
    EXPECT_EQ(frame().size(), 2u);
    label.text = "88 88 88";
    // Six digits; the spaces add no quads.
    EXPECT_EQ(frame().size(), 6u);
    label.text = "88";
    const auto back = frame();
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].position, first[0].position);
    o.GetComponent<engine::RectTransform>()->anchoredPosition += glm::vec2(50, 20);
    const auto moved = frame();
    ASSERT_EQ(moved.size(), 2u);
    EXPECT_NEAR(moved[0].position.x - first[0].position.x, 50.0f, 1e-3f);
    EXPECT_NEAR(moved[0].position.y - first[0].position.y, 20.0f, 1e-3f);
    scene.reset();
    // The app outlives this local renderer, so the pointer is cleared before it would dangle.
    app.renderer = nullptr;
}

}  // namespace
}  // namespace uitest
