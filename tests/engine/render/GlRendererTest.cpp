// GL smoke tests: need a display (run under xvfb-run with Mesa's software rasteriser);
// without one every test skips.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "engine/render/GlRenderer.h"
#include "engine/render/Image.h"
#include "engine/render/MeshBuilders.h"
#include "engine/render/Quality.h"
#include "engine/render/Window.h"

namespace engine {
namespace {

// Size of the test window, and so of the screenshots that the tests sample by pixel position.
constexpr int Width = 320, Height = 180;

// Creates one window and one renderer for the whole suite and keeps them in State(), while each
// test gets its own plane and box. When there is no renderer, SetUp skips the test and gives the
// stored reason.
class GlRendererTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return;
        WindowDesc desc;
        desc.title = "render test";
        desc.width = Width;
        desc.height = Height;
        desc.vsync = false;
        desc.resizable = false;
        desc.hidden = true;
        // A window that cannot be created only records a reason, so the tests skip. A renderer
        // that fails on an existing window is reported as a failure as well.
        if (RenderStatus s = Window::Create(desc, State().window); !s) {
            State().reason = s.Message();
            return;
        }
        if (RenderStatus s = GlRenderer::Create(*State().window, State().renderer); !s) {
            State().reason = s.Message();
            ADD_FAILURE() << s.Message();  // a display but broken shaders is a real fault
        }
    }
    static void TearDownTestSuite() {
        // The renderer was created on this window, so it is released first, while the window still
        // exists.
        State().renderer.reset();
        State().window.reset();
    }
    // State that outlives the single tests. The reason starts with the no-display text because
    // SetUpTestSuite returns early in that case without setting one.
    struct Shared {
        std::unique_ptr<Window> window;
        std::unique_ptr<GlRenderer> renderer;
        std::string reason = "no display (run under xvfb-run)";
    };
    static Shared& State() {
        static Shared s;
        return s;
    }
    void SetUp() override {
        if (!State().renderer) GTEST_SKIP() << State().reason;
        r = State().renderer.get();
        plane = r->CreateMesh(BuildPlane(40, 40, 8));
        box = r->CreateMesh(BuildBox({1, 1, 1}));
    }
    void TearDown() override {
        // GoogleTest calls TearDown after a skipped SetUp too; `r` is then still null and no
        // meshes were made.
        if (!r) return;
        r->DestroyMesh(plane);
        r->DestroyMesh(box);
    }

    // The eye at (0, 6, 6) looks at the origin, so the centre pixel shows the ground at the
    // world's centre, which is where the tests place their lamps.
    Camera LookingDown() const {
        Camera c = Camera::LookAt({0, 6, 6}, {0, 0, 0});
        // The cast makes this a float division, 320 / 180 = 1.78; with integers it would be 1.
        c.aspect = static_cast<float>(Width) / Height;
        return c;
    }

    // Draws a dim ground with one red point light above its centre and returns the centre pixel.
    std::array<std::uint8_t, 4> LitGroundCentre(float intensity, int quality) {
        FrameSettings fs;
        fs.qualityLevel = quality;
        fs.ambient = glm::vec3(0.1f);
        // The camera is about 8.5 units from the origin, far short of where the fog starts, so fog
        // does not tint the sampled pixel.
        fs.fogStart = 500;
        fs.fogEnd = 600;
        r->BeginFrame(fs);
        r->SetCamera(LookingDown());
        r->SetDirectionalLight({{0, -1, 0}, glm::vec3(1.0f), 0.0f, false});
        r->AddPointLight({{0, 0.8f, 0}, {1, 0.1f, 0.1f}, intensity, 6.0f});
        Material m;
        m.colour = {0.5f, 0.5f, 0.5f, 1};
        r->Submit(plane, m, glm::mat4(1.0f), false);
        r->EndFrame();
        const Image img = Capture("lit.png");
        return Pixel(img, Width / 2, Height / 2);
    }

    // Reads the finished frame back through a PNG file, so EndFrame has to come first. The file is
    // deleted once loaded, which lets tests use a name again.
    Image Capture(const std::string& name) {
        const auto path = std::filesystem::temp_directory_path() / ("render_gl_test_" + name);
        const RenderStatus s = r->ScreenshotToPng(path.string());
        EXPECT_TRUE(s) << s.Message();
        Image img;
        EXPECT_TRUE(LoadImageFile(path.string(), img));
        std::filesystem::remove(path);
        return img;
    }
    // Rows are stored top to bottom with four bytes per pixel. In an image 320 wide, x = 160 and y
    // = 90 give (90 * 320 + 160) * 4 = 115840. The position must lie inside the image, as nothing
    // checks it here.
    static std::array<std::uint8_t, 4> Pixel(const Image& img, int x, int yFromTop) {
        const std::size_t i = static_cast<std::size_t>((yFromTop * img.width + x) * 4);
        return {img.rgba[i], img.rgba[i + 1], img.rgba[i + 2], img.rgba[i + 3]};
    }

    GlRenderer* r = nullptr;
    MeshId plane, box;
};

// The camera looks level from a height of 2, so the horizon crosses the middle of the picture. Row
// 2 is then sky and row 177 is ground, and a vertically flipped screenshot would fail both colour
// checks.
TEST_F(GlRendererTest, ScreenshotShowsSkyAboveAndGroundBelow) {
    FrameSettings fs;
    fs.skyZenith = {0.1f, 0.3f, 0.9f};
    fs.fogColour = fs.skyHorizon = {0.8f, 0.8f, 0.8f};
    r->BeginFrame(fs);
    Camera c = Camera::LookAt({0, 2, 10}, {0, 2, 0});
    c.aspect = static_cast<float>(Width) / Height;
    r->SetCamera(c);
    r->SetDirectionalLight(DirectionalLight{});
    Material ground;
    ground.colour = {0.2f, 0.6f, 0.2f, 1};
    r->Submit(plane, ground, glm::mat4(1.0f), false);
    r->EndFrame();
    const Image img = Capture("sky.png");
    ASSERT_EQ(img.width, Width);
    ASSERT_EQ(img.height, Height);
    const auto top = Pixel(img, Width / 2, 2), bottom = Pixel(img, Width / 2, Height - 3);
    EXPECT_GT(top[2], top[0] + 40) << "blue sky at the top (PNG rows are top-down)";
    EXPECT_GT(bottom[1], bottom[2] + 30) << "green ground at the bottom";
    EXPECT_EQ(r->LastFrameStats().submitted, 1);
}

TEST_F(GlRendererTest, BrakeLightIntensityFiveIsVisiblyBrighterThanTwo) {
    for (int quality : {2, 4}) {
        const auto dim = LitGroundCentre(2.0f, quality);
        const auto bright = LitGroundCentre(5.0f, quality);
        // A channel ends at 255, so the brighter lamp can exceed the dim one by more than 40 only
        // if the dim one stays at 214 or below. This check gives a clearer message when the dim
        // lamp is close to that end.
        EXPECT_LT(dim[0], 230) << "intensity 2 must not already saturate, quality " << quality;
        EXPECT_GT(bright[0], dim[0] + 40) << "quality " << quality;
    }
    // Quality 0 allows no local lights: the light is dropped, not drawn half-way.
    const auto off = LitGroundCentre(5.0f, 0);
    EXPECT_LT(off[0], 60);
    // The statistics belong to the last frame drawn, which is the quality 0 frame from just above.
    EXPECT_EQ(r->LastFrameStats().localLights, 0);
}

// A draw's lit program is built for a fixed lamp count (1, 2, 4 or 8) and spare slots are
// black: every lamp that reaches the ground adds its light, and one out of reach adds none.
TEST_F(GlRendererTest, EachLampThatReachesADrawAddsLightWhateverTheCount) {
    // Draws the grey ground under `nearLamps` equal lamps stacked at one spot and returns the red
    // of the centre pixel.
    auto centreRed = [&](int nearLamps, bool farLamp) {
        FrameSettings fs;
        fs.qualityLevel = 4;
        fs.ambient = glm::vec3(0.05f);
        fs.fogStart = 500;
        fs.fogEnd = 600;
        r->BeginFrame(fs);
        r->SetCamera(LookingDown());
        r->SetDirectionalLight({{0, -1, 0}, glm::vec3(1.0f), 0.0f, false});
        // Five lamps of 0.35 add up to 1.75, low enough for each further lamp to still show as a
        // brighter red.
        for (int i = 0; i < nearLamps; ++i) r->AddPointLight({{0, 0.8f, 0}, {1, 0.1f, 0.1f}, 0.35f, 6.0f});
        // Touches the plane's far corner only, so the draw carries it, yet no light reaches the centre.
        if (farLamp) r->AddPointLight({{18, 0.5f, 18}, {1, 1, 1}, 5.0f, 2.0f});
        Material m;
        m.colour = {0.5f, 0.5f, 0.5f, 1};
        r->Submit(plane, m, glm::mat4(1.0f), false);
        r->EndFrame();
        return static_cast<int>(Pixel(Capture("lamps.png"), Width / 2, Height / 2)[0]);
    };
    int previous = centreRed(0, false);
    // The counts from 1 to 5 cover both full and partly filled programs: three lamps leave one of
    // four slots spare, and five leave three of eight. The far lamp raises the count by one, so
    // four near lamps then need the program for eight. The red must stay the same through that
    // change.
    for (int lamps = 1; lamps <= 5; ++lamps) {
        const int red = centreRed(lamps, false);
        EXPECT_GT(red, previous + 4) << lamps << " lamps";
        EXPECT_LT(red, 250) << lamps << " lamps must not saturate";
        EXPECT_NEAR(centreRed(lamps, true), red, 2) << lamps << " lamps and one out of reach";
        previous = red;
    }
}

TEST_F(GlRendererTest, CullsWhatIsBehindTheCameraAndCountsShadowCasters) {
    FrameSettings fs;
    fs.qualityLevel = 2;
    r->BeginFrame(fs);
    r->SetCamera(LookingDown());
    r->SetDirectionalLight(DirectionalLight{});
    r->Submit(box, Material{}, glm::translate(glm::mat4(1.0f), {0, 0.5f, 0}), true);
    // The camera stands at z = 6 and looks towards negative z, so a box at z = 60 is behind it.
    r->Submit(box, Material{}, glm::translate(glm::mat4(1.0f), {0, 0.5f, 60}), true);  // behind
    r->Submit(MeshId{99, 7}, Material{}, glm::mat4(1.0f), true);                       // unknown id
    r->EndFrame();
    const FrameStats& st = r->LastFrameStats();
    // A culled draw still counts as submitted, so both boxes are in this number. The draw with the
    // unknown mesh id counts only as rejected.
    EXPECT_EQ(st.submitted, 2);
    EXPECT_EQ(st.culled, 1);
    EXPECT_EQ(st.rejected, 1);
    // Only a lower bound: the visible box has to cast, while the test leaves open whether the
    // culled one is counted.
    EXPECT_GE(st.shadowCasters, 1);
}

// Quality 2 keeps its shadow map for a second frame. The kept map must shadow just as the
// fresh one did, and a camera that jumped away gets a fresh map at once.
TEST_F(GlRendererTest, AKeptShadowMapShadowsAsTheFreshOneAndAJumpRedrawsIt) {
    // Draws the box on the plane from `eye`, always in the same direction, so moving the eye
    // shifts the view without turning it. The statistics are returned as a copy and so keep their
    // values when later frames are drawn.
    auto frame = [&](glm::vec3 eye, bool sunShadows) {
        FrameSettings fs;
        fs.qualityLevel = 2;
        r->BeginFrame(fs);
        Camera c = Camera::LookAt(eye, eye + glm::vec3(0, -6, -6));
        c.aspect = static_cast<float>(Width) / Height;
        r->SetCamera(c);
        DirectionalLight sun;
        sun.castShadows = sunShadows;
        r->SetDirectionalLight(sun);
        r->Submit(plane, Material{}, glm::mat4(1.0f), false);
        r->Submit(box, Material{}, glm::translate(glm::mat4(1.0f), {0, 0.5f, 0}), true);
        r->EndFrame();
        return r->LastFrameStats();
    };
    const glm::vec3 eye(0, 6, 6);
    // Drawn without sun shadows to serve as a reference. If it matched the shadowed picture, the
    // later comparison of the fresh and the kept map would prove nothing.
    frame(eye, false);
    const Image unshadowed = Capture("unshadowed.png");
    const FrameStats fresh = frame(eye, true);
    const Image freshImage = Capture("shadow_fresh.png");
    const FrameStats kept = frame(eye, true);
    const Image keptImage = Capture("shadow_kept.png");
    ASSERT_NE(freshImage.rgba, unshadowed.rgba) << "the box throws a shadow";
    EXPECT_LT(kept.drawCalls, fresh.drawCalls) << "the second frame draws no shadow map";
    // The casters are counted even when the map is kept and they are not drawn into it again.
    EXPECT_EQ(kept.shadowCasters, fresh.shadowCasters);
    // Every byte has to match, since the view, the scene and the map are the same in both frames.
    EXPECT_EQ(keptImage.rgba, freshImage.rgba);

    const glm::vec3 away = eye + glm::vec3(0, 0, 30);
    // Both frames have the same view and scene, so the extra draw calls of the first can only come
    // from redrawing the shadow map.
    const FrameStats jumped = frame(away, true);
    const FrameStats after = frame(away, true);
    EXPECT_GT(jumped.drawCalls, after.drawCalls) << "the jump drew a fresh map, the next frame kept it";
}

// Each level draws a frame with a spot light, an opaque and a translucent mesh, billboards, a
// partly filled 2D quad and, if the font is there, text. Errors are checked after each frame, so a
// message names the level that caused it.
TEST_F(GlRendererTest, EveryQualityLevelDrawsTheFullPipeline) {
    Font font;
    // Load runs only if the file exists. Without the font the text is left out and the rest of the
    // test still runs.
    const bool haveFont = std::filesystem::exists(Font::DefaultRegularPath) &&
                          Font::Load(Font::DefaultRegularPath, 16.0f, font).IsOk();
    if (haveFont) r->UploadFontAtlas(font);
    const glm::vec3 pos[2] = {{0, 1, 0}, {1, 1, 0}};
    for (int q = MinQualityLevel; q <= MaxQualityLevel; ++q) {
        FrameSettings fs;
        fs.qualityLevel = q;
        r->BeginFrame(fs);
        r->SetCamera(LookingDown());
        r->SetDirectionalLight(DirectionalLight{});
        r->AddSpotLight({{0, 3, 0}, {0, -1, 0}, glm::vec3(1), 3.0f, 10.0f, 40.0f});
        r->Submit(plane, Material{}, glm::mat4(1.0f), false);
        Material glass;
        glass.colour = {0.3f, 0.5f, 1.0f, 0.5f};
        r->Submit(box, glass, glm::mat4(1.0f), true);
        r->SubmitBillboards({pos, {}, {}, BillboardBlend::Additive, {}});
        Quad2D q2;
        q2.position = {10, 10};
        q2.size = {50, 50};
        q2.fill = FillMethod::Radial360;
        q2.fillAmount = 0.3f;
        r->DrawQuad2D(q2);
        if (haveFont) r->DrawText(font, "Hi", {100, 20});
        r->EndFrame();
        const RenderStatus gl = r->CheckGlErrors();
        EXPECT_TRUE(gl) << gl.Message() << ", quality " << q;
        const FrameStats& st = r->LastFrameStats();
        EXPECT_EQ(st.billboards, 2);
        // With a font the count is the radial quad plus the two glyphs of "Hi"; without one it is
        // the quad alone.
        EXPECT_EQ(st.quads2D, haveFont ? 3 : 1) << "one image and a glyph per letter";
        // Shadows start at quality 2, so levels below it must report no casters and the others at
        // least one.
        EXPECT_EQ(st.shadowCasters > 0, q >= 2) << "quality " << q;
    }
    // The renderer outlives this test while the font is local to it, so the atlas texture has to
    // be released here.
    if (haveFont) r->DestroyTexture(font.AtlasTexture());
}

TEST_F(GlRendererTest, StaleIdsAreRejectedAndTexturesValidated) {
    const MeshId temp = r->CreateMesh(BuildSphere(1));
    // An id must stop being valid once its mesh is destroyed.
    r->DestroyMesh(temp);
    EXPECT_FALSE(r->IsAlive(temp));
    const std::vector<std::uint8_t> px(4 * 4 * 4, 200);
    const TextureId t = r->CreateTexture(px, 4, 4, TextureFilter::Nearest, TextureWrap::Clamp);
    EXPECT_TRUE(r->IsAlive(t));
    // The 64 bytes fit 4 x 4 texels of four bytes each. A 5 x 4 texture would need 80, so creation
    // must fail and return an id that tests false.
    EXPECT_FALSE(r->CreateTexture(px, 5, 4, TextureFilter::Linear, TextureWrap::Repeat));
    r->DestroyTexture(t);
    EXPECT_FALSE(r->IsAlive(t));
}

// A coverage texture (a font's atlas, kept in one channel) must draw as the white-with-alpha
// RGBA it stands for: tinted where covered, the blue under it showing where not.
TEST_F(GlRendererTest, ACoverageTextureDrawsAsItsRgbaExpansion) {
    const std::vector<std::uint8_t> coverage{255, 0, 255, 0};  // 2 x 2: left column covered
    std::vector<std::uint8_t> rgba;
    // Each coverage byte becomes one white texel with that byte as its alpha, so the 4 bytes grow
    // to 16.
    for (const std::uint8_t c : coverage) rgba.insert(rgba.end(), {255, 255, 255, c});
    const TextureId one = r->CreateCoverageTexture(coverage, 2, 2, TextureFilter::Linear, TextureWrap::Clamp);
    const TextureId four = r->CreateTexture(rgba, 2, 2, TextureFilter::Linear, TextureWrap::Clamp);
    ASSERT_TRUE(r->IsAlive(one));
    EXPECT_FALSE(r->CreateCoverageTexture(coverage, 3, 2, TextureFilter::Linear, TextureWrap::Clamp)) << "size checked against the bytes";
    EXPECT_FALSE(r->UpdateTexture(one, {0, 0}, rgba, 1, 1)) << "RGBA cannot go into one channel";
    r->BeginFrame(FrameSettings{});
    r->SetCamera(LookingDown());
    // A blue quad over the whole frame is drawn first, so wherever the textured quads are
    // transparent, blue shows through.
    Quad2D under;
    under.size = {static_cast<float>(Width), static_cast<float>(Height)};
    under.colour = {0.0f, 0.0f, 1.0f, 1.0f};
    r->DrawQuad2D(under);
    // The coverage texture fills the left half of the frame and its RGBA form the right half, both
    // tinted red.
    for (const auto& [texture, x] : {std::pair{one, 0.0f}, std::pair{four, Width / 2.0f}}) {
        Quad2D q;
        q.position = {x, 0.0f};
        q.size = {Width / 2.0f, static_cast<float>(Height)};
        q.colour = {1.0f, 0.0f, 0.0f, 1.0f};
        q.texture = texture;
        r->DrawQuad2D(q);
    }
    r->EndFrame();
    EXPECT_TRUE(r->CheckGlErrors());
    const Image img = Capture("coverage.png");
    for (const int half : {0, 1}) {
        const int x0 = half * Width / 2;
        // Each half is 160 pixels wide and each of its two texel columns 80. The samples at 40 and
        // 120 pixels into the half hit the column centres, where linear filtering does not mix in
        // the neighbouring column. Over the whole frame these are x = 40 and 120, then 200 and
        // 280.
        const auto covered = Pixel(img, x0 + Width / 8, Height / 2), clear = Pixel(img, x0 + 3 * Width / 8, Height / 2);
        EXPECT_GT(covered[0], 200) << "half " << half;
        EXPECT_LT(covered[2], 50) << "half " << half;
        EXPECT_LT(clear[0], 50) << "half " << half;
        EXPECT_GT(clear[2], 150) << "half " << half;
    }
    r->DestroyTexture(one);
    r->DestroyTexture(four);
}

// The same shaders must build under the ES 3.0 preamble (phones); Mesa offers ES contexts
// on the same display, so the desktop machine checks that path too.
TEST(GlRendererEs, ShadersBuildAndAFrameDrawsOnAnEsContext) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
    WindowDesc desc;
    desc.width = 64;
    desc.height = 64;
    desc.vsync = false;
    desc.hidden = true;
    desc.gles = true;
    std::unique_ptr<Window> window;
    // A machine that offers no ES window skips the test. Once the window exists, a renderer that
    // cannot be created is a failure.
    if (RenderStatus s = Window::Create(desc, window); !s) GTEST_SKIP() << s.Message();
    std::unique_ptr<GlRenderer> renderer;
    const RenderStatus s = GlRenderer::Create(*window, renderer);
    ASSERT_TRUE(s) << s.Message();
    const MeshId box = renderer->CreateMesh(BuildBox({1, 1, 1}));
    // Every level, with a lamp, an unlit draw and particles: each program variant a level
    // uses is built the first time a frame needs it, so each must be reached here.
    const glm::vec3 sparks[1] = {{0, 1, 0}};
    for (int q = MinQualityLevel; q <= MaxQualityLevel; ++q) {
        FrameSettings fs;
        fs.qualityLevel = q;
        renderer->BeginFrame(fs);
        Camera c = Camera::LookAt({2, 2, 2}, {0, 0, 0});
        c.aspect = 1.0f;
        renderer->SetCamera(c);
        renderer->SetDirectionalLight(DirectionalLight{});
        renderer->AddPointLight({{0, 2, 0}, glm::vec3(1), 2.0f, 5.0f});
        // The first box is lit and the second is unlit, so a single frame needs both kinds of mesh
        // program.
        renderer->Submit(box, Material{}, glm::mat4(1.0f), true);
        Material glow;
        glow.unlit = true;
        renderer->Submit(box, glow, glm::translate(glm::mat4(1.0f), {0, 0, -2}), false);
        renderer->SubmitBillboards({sparks, {}, {}, BillboardBlend::Alpha, {}});
        renderer->EndFrame();
        const RenderStatus gl = renderer->CheckGlErrors();
        EXPECT_TRUE(gl) << gl.Message() << ", quality " << q;
    }
    // Counts the last frame only, which submitted the lit and the unlit box.
    EXPECT_EQ(renderer->LastFrameStats().submitted, 2);
    // Font atlases are single-channel textures with a swizzle, which ES 3.0 has too.
    const std::vector<std::uint8_t> coverage(16 * 16, 128);
    const TextureId atlas = renderer->CreateCoverageTexture(coverage, 16, 16, TextureFilter::Linear, TextureWrap::Clamp);
    EXPECT_TRUE(renderer->IsAlive(atlas));
    EXPECT_TRUE(renderer->CheckGlErrors());
}

}  // namespace
}  // namespace engine
