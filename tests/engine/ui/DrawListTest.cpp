/*
 * Checks what Frame() puts in the UI draw list, and what triangles or quads come of it. Tests
 * build elements on one canvas, run Frame() to lay them out, then pick commands by source object
 * or by position in the list. Shape tests pass a command's quad through AppendQuad2D and measure
 * the vertices; others read the command's own fields, and the last one counts quads in a
 * NullRenderer. After changing a component, a test runs Frame() and fetches the command again.
 * Positions are screen pixels with y upwards.
 */
#include <cmath>
#include <filesystem>

#include <glm/gtc/constants.hpp>

#include "UiFixture.h"
#include "engine/render/NullRenderer.h"
#include "engine/ui/Text.h"

namespace uitest {
namespace {

using engine::FillMethod;
using engine::FillOrigin;
using engine::UiDrawCommand;

// Starts inside out, so the first vertex sets both corners. With no vertices it stays at lo 1e9
// and hi -1e9, and a position check then fails clearly.
struct Bounds {
    glm::vec2 lo{1e9f}, hi{-1e9f};
};

// Triangles the renderer would draw for a quad, and their extent.
Bounds Triangulated(const engine::Quad2D& q, std::vector<engine::Vertex2D>* out = nullptr) {
    std::vector<engine::Vertex2D> v;
    engine::AppendQuad2D(q, v);
    Bounds b;
    for (const auto& x : v) {
        b.lo = glm::min(b.lo, x.position);
        b.hi = glm::max(b.hi, x.position);
    }
    // Replaces whatever the caller's vector held, so vertices from an earlier call don't pile up.
    if (out) *out = v;
    return b;
}

class DrawListTest : public UiFixture {
protected:
    // Returns the component in the scene, not a copy, so a test can still set a sprite or change
    // the fill before the next Frame(). Bars share one centre and overlap, so tests tell them
    // apart by name or object.
    engine::UiImage& Bar(const std::string& name, FillMethod method, FillOrigin origin, float amount) {
        // 200 x 100 at the screen centre: x 540..740, y 310..410.
        engine::SceneObject& o = MakeElement(*_canvas, name, {.size = {200, 100}});
        auto& image = *o.GetComponent<engine::UiImage>();
        image.fillMethod = method;
        image.fillOrigin = origin;
        image.fillAmount = amount;
        return image;
    }
    void SetUp() override { _canvas = &MakeCanvas(); }
    // Set in SetUp(), which runs before each test body, so Bar() can dereference it without a
    // check.
    engine::SceneObject* _canvas = nullptr;
};

TEST_F(DrawListTest, FillBarsShowTheirFractionFromTheirOrigin) {
    // lo and hi bound the visible part. "From right" at 0.25 keeps 50 of the 200 pixels, x 690 to
    // 740; "from top" at 0.2 keeps 20 of the 100, y 390 to 410.
    struct Case { const char* name; FillMethod method; FillOrigin origin; float amount; glm::vec2 lo, hi; };
    const Case cases[] = {
        {"horizontal from left", FillMethod::Horizontal, FillOrigin::Left, 0.3f, {540, 310}, {600, 410}},
        {"horizontal from right", FillMethod::Horizontal, FillOrigin::Right, 0.25f, {690, 310}, {740, 410}},
        {"vertical from bottom", FillMethod::Vertical, FillOrigin::Bottom, 0.5f, {540, 310}, {740, 360}},
        {"vertical from top", FillMethod::Vertical, FillOrigin::Top, 0.2f, {540, 390}, {740, 410}},
        {"none ignores the amount", FillMethod::None, FillOrigin::Left, 0.1f, {540, 310}, {740, 410}},
    };
    // The case name doubles as the object's name in the path looked up below, so names must
    // differ.
    for (const Case& c : cases) Bar(c.name, c.method, c.origin, c.amount);
    Frame();
    for (const Case& c : cases) {
        const UiDrawCommand* cmd = ui->DrawList().Find(*scene->Find(std::string("Canvas/") + c.name));
        ASSERT_NE(cmd, nullptr) << c.name;
        // The command carries the fill method along; the cut to a fraction shows in the vertices
        // that AppendQuad2D makes.
        EXPECT_EQ(cmd->quad.fill, c.method) << c.name;
        const Bounds b = Triangulated(cmd->quad);
        EXPECT_NEAR(b.lo.x, c.lo.x, 1e-3f) << c.name;
        EXPECT_NEAR(b.lo.y, c.lo.y, 1e-3f) << c.name;
        EXPECT_NEAR(b.hi.x, c.hi.x, 1e-3f) << c.name;
        EXPECT_NEAR(b.hi.y, c.hi.y, 1e-3f) << c.name;
    }
}

TEST_F(DrawListTest, RadialFillSweepsFromItsOrigin) {
    auto& quarter = Bar("Quarter", FillMethod::Radial360, FillOrigin::Top, 0.25f);
    auto& empty = Bar("Empty", FillMethod::Radial360, FillOrigin::Top, 0.0f);
    Frame();
    std::vector<engine::Vertex2D> v;
    const Bounds b = Triangulated(ui->DrawList().Find(quarter.Object())->quad, &v);
    // A clockwise quarter from the top is the top-right quarter of the rect.
    EXPECT_NEAR(b.lo.x, 640.0f, 1e-3f);
    // The sweep turns about the rect's centre, (640, 360), so that point is the quarter's lower
    // left and (740, 410) its upper right.
    EXPECT_NEAR(b.lo.y, 360.0f, 1e-3f);
    EXPECT_NEAR(b.hi.x, 740.0f, 1e-3f);
    EXPECT_NEAR(b.hi.y, 410.0f, 1e-3f);
    quarter.fillClockwise = false;
    Frame();
    const Bounds ccw = Triangulated(ui->DrawList().Find(quarter.Object())->quad);
    EXPECT_NEAR(ccw.hi.x, 640.0f, 1e-3f);  // now the top-left quarter
    EXPECT_NEAR(ccw.lo.x, 540.0f, 1e-3f);
    // Nothing to draw at 0, but the command is there for the record.
    std::vector<engine::Vertex2D> none;
    // Find() must still return a command here, as its quad is dereferenced; the zero comes from
    // AppendQuad2D adding nothing.
    EXPECT_EQ(engine::AppendQuad2D(ui->DrawList().Find(empty.Object())->quad, none), 0);
}

TEST_F(DrawListTest, TurnedWheelAndDrawOrder) {
    // Anchored to the canvas's bottom-left with a centred pivot: the centre is at (200, 200) and
    // the 160-unit square spans 120 to 280.
    engine::SceneObject& wheel = MakeElement(*_canvas, "Wheel", {{0, 0}, {0, 0}, {0.5f, 0.5f}, {200, 200}, {160, 160}});
    std::string error;
    wheel.GetComponent<engine::UiImage>()->sprite = assets.Get<engine::Sprite>("builtin:wheel", error);
    ASSERT_TRUE(wheel.GetComponent<engine::UiImage>()->sprite) << error;
    // Hangs by its own top from the middle of the wheel's top edge. Its pivot, which
    // ScreenPosition() reports, is thus 80 pixels above the wheel's centre before the turn.
    engine::SceneObject& marker = MakeElement(wheel, "Marker", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, {10, 20}});
    MakeElement(*_canvas, "Above", {.size = {10, 10}});
    wheel.GetTransform().SetLocalEulerAngles({0, 0, -30});  // 30 degrees clockwise, as steering does
    Frame();

    const auto& cmds = ui->DrawList().Commands();
    // The canvas adds no command of its own, so three elements give three. This is asserted
    // because the indexing below relies on it.
    ASSERT_EQ(cmds.size(), 3u);
    EXPECT_EQ(cmds[0].source, &wheel);  // parent, then child, then the later sibling
    EXPECT_EQ(cmds[1].source, &marker);
    EXPECT_EQ(cmds[2].source, scene->Find("Canvas/Above"));
    const engine::Quad2D& q = cmds[0].quad;
    EXPECT_NEAR(q.rotationRadians, -glm::radians(30.0f), 1e-5f);
    // The pivot is a fraction of the quad's size, so 0.5 is its middle.
    EXPECT_EQ(q.pivot, glm::vec2(0.5f));
    EXPECT_EQ(q.position, glm::vec2(120, 120));  // unrotated bottom-left about the centre (200, 200)
    EXPECT_EQ(cmds[0].spriteId, engine::SpriteIdOf("builtin:wheel"));
    // The child turns with it about the wheel's centre: its top end moves right.
    EXPECT_NEAR(cmds[1].quad.rotationRadians, -glm::radians(30.0f), 1e-5f);
    const glm::vec2 markerTop = marker.GetComponent<engine::RectTransform>()->ScreenPosition();
    // Turning the offset (0, 80) clockwise by 30 degrees gives about (40, 69.3), so the marker's
    // top lands near (240, 269.3).
    EXPECT_NEAR(markerTop.x, 200.0f + 80.0f * std::sin(glm::radians(30.0f)), 1e-3f);
    EXPECT_NEAR(markerTop.y, 200.0f + 80.0f * std::cos(glm::radians(30.0f)), 1e-3f);
}

TEST_F(DrawListTest, PreserveAspectFitsTheSpriteInsideTheRect) {
    auto& image = Bar("Icon", FillMethod::None, FillOrigin::Left, 1.0f);
    std::string error;
    image.sprite = assets.Get<engine::Sprite>("builtin:circle", error);  // square
    image.preserveAspect = true;
    Frame();
    // A square sprite is limited by the shorter side: 100 x 100 centred in 200 x 100, which leaves
    // 50 pixels free at the left and right.
    const Bounds b = Triangulated(ui->DrawList().Find(image.Object())->quad);
    EXPECT_NEAR(b.lo.x, 590.0f, 1e-3f);
    EXPECT_NEAR(b.hi.x, 690.0f, 1e-3f);
    EXPECT_NEAR(b.hi.y - b.lo.y, 100.0f, 1e-3f);
}

TEST_F(DrawListTest, SlicedPanelsKeepTheirCornersAtAnySize) {
    std::string error;
    auto& panel = Bar("Panel", FillMethod::None, FillOrigin::Left, 1.0f);  // 200 x 100 units
    panel.sprite = assets.Get<engine::Sprite>("builtin:roundrect", error);  // 64 px, 16 px border
    panel.imageType = engine::ImageType::Sliced;
    auto& tiny = *MakeElement(*_canvas, "Tiny", {.position = {400, 0}, .size = {20, 10}}).GetComponent<engine::UiImage>();
    tiny.sprite = panel.sprite;
    tiny.imageType = engine::ImageType::Sliced;
    // Doubles the canvas scale, so the borders have to grow with it.
    SetScreen(2560, 1440);
    Frame();
    // These point into the draw list, so they are used before any further Frame().
    std::vector<const UiDrawCommand*> cells, tinyCells;
    for (const UiDrawCommand& c : ui->DrawList().Commands()) {
        if (c.source == &panel.Object()) cells.push_back(&c);
        if (c.source == &tiny.Object()) tinyCells.push_back(&c);
    }
    ASSERT_EQ(cells.size(), 9u);
    // Bottom-left corner: 16 units at two pixels each, showing the sprite's bottom-left quarter.
    EXPECT_EQ(cells[0]->quad.size, glm::vec2(32, 32));
    // The panel is 400 x 200 pixels about (1280, 720), which puts its corner at 1280 - 200 and 720
    // - 100.
    EXPECT_EQ(cells[0]->quad.position, glm::vec2(1080, 620));
    // The v coordinate runs down from the sprite's top, so the bottom border is 0.75 to 1; 16 of
    // 64 px is a quarter.
    EXPECT_EQ(cells[0]->quad.uvRect, glm::vec4(0, 0.75f, 0.25f, 1));
    EXPECT_EQ(cells[4]->quad.size, glm::vec2(400 - 64, 200 - 64));  // the middle takes the stretch
    // The last cell is the top-right corner, so its v range starts at 0.
    EXPECT_EQ(cells[8]->quad.uvRect, glm::vec4(0.75f, 0, 1, 0.25f));
    // Too small for its borders: they shrink to meet and the middle rows vanish.
    ASSERT_EQ(tinyCells.size(), 4u);
    // The rect is 40 x 20 pixels, but the borders want 32 + 32 each way. Each is cut to half the
    // rect, 20 and 10, which leaves just the four corners.
    EXPECT_EQ(tinyCells[0]->quad.size, glm::vec2(20, 10));
}

TEST_F(DrawListTest, TextRunsAlignInTheirRectAndScaleWithTheCanvas) {
    if (!std::filesystem::exists(engine::Font::DefaultRegularPath)) GTEST_SKIP() << "DejaVu Sans is not installed";
    // The false leaves the image out, so the command found for this object is the text run.
    engine::SceneObject& o = MakeElement(*_canvas, "Speed", {.size = {300, 100}}, false);
    auto& text = o.AddComponent<engine::Text>();
    text.text = "128";
    text.fontSize = 40;
    text.alignment = engine::TextAlign::Centre;
    text.color = {1, 0.5f, 0, 1};
    SetScreen(2560, 1440);
    Frame();
    const UiDrawCommand* cmd = ui->DrawList().Find(o);
    ASSERT_NE(cmd, nullptr) << log.str();
    EXPECT_EQ(cmd->kind, UiDrawCommand::Kind::Text);
    EXPECT_EQ(cmd->text, "128");
    // 40 units at two pixels each: the command's size is in screen pixels, not canvas units.
    EXPECT_FLOAT_EQ(cmd->sizePixels, 80.0f);
    EXPECT_EQ(cmd->align, engine::TextAlign::Centre);
    EXPECT_FLOAT_EQ(cmd->origin.x, 1280.0f);
    // Middle: the glyph block (ascent to descent) is centred on the rect's middle.
    const float k = 80.0f / cmd->font->PixelHeight();
    // The metrics belong to the font's own pixel height, and k brings them to the drawn 80.
    // Descent is added as a signed offset from the baseline at origin.y.
    const float top = cmd->origin.y + cmd->font->Ascent() * k, bottom = cmd->origin.y + cmd->font->Descent() * k;
    EXPECT_NEAR((top + bottom) * 0.5f, 720.0f, 1e-3f);
    EXPECT_EQ(cmd->quad.colour, text.color);

    text.verticalAlignment = engine::VerticalAlign::Top;
    text.alignment = engine::TextAlign::Left;
    text.bold = true;
    Frame();
    cmd = ui->DrawList().Find(o);
    EXPECT_NEAR(cmd->origin.y + cmd->font->Ascent() * k, 720.0f + 100.0f, 1e-2f);  // rect top, in pixels
    // Left alignment moves the origin to the rect's left edge: half of 300 units is 150, or 300
    // pixels.
    EXPECT_FLOAT_EQ(cmd->origin.x, 1280.0f - 300.0f);
}

TEST_F(DrawListTest, RendererGetsOneQuadPerImageAndGlyph) {
    if (!std::filesystem::exists(engine::Font::DefaultRegularPath)) GTEST_SKIP() << "DejaVu Sans is not installed";
    engine::NullRenderer renderer({1280, 720});
    // The app now points at a local, so the pointer has to be cleared before the test returns.
    app.renderer = &renderer;
    std::string error;
    auto& bar = Bar("Fuel", FillMethod::Horizontal, FillOrigin::Left, 0.5f);
    bar.sprite = assets.Get<engine::Sprite>("builtin:bar", error);
    auto& label = MakeElement(*_canvas, "Label", {}, false).AddComponent<engine::Text>();
    label.text = "Go Go";  // the space has no glyph
    // The second pass shows that the counts are per frame: if they carried over, it would see 10
    // quads.
    for (int frame = 0; frame < 2; ++frame) {
        // Frame() draws through app.renderer, so it runs between BeginFrame() and EndFrame(), and
        // the stats are read once the frame is closed.
        renderer.BeginFrame({});
        Frame();
        renderer.EndFrame();
        // The half-filled bar is still one quad; the letters of "Go Go" make the other four.
        EXPECT_EQ(renderer.LastFrameStats().quads2D, 1 + 4);
        EXPECT_EQ(renderer.LastFrameStats().rejected, 0);
    }
    scene.reset();  // gives its textures back while the renderer is still here
    app.renderer = nullptr;
}

}  // namespace
}  // namespace uitest
