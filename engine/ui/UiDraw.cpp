// Drawing of the UiSystem: the draw list from the laid-out canvases, and its hand-over to
// the renderer's 2D layer.

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFont.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

// A node's placement on screen: origin (the pivot), turn and signed scale per axis.
struct Placement {
    glm::vec2 origin;
    float angle;
    glm::vec2 scale;
};

// The angle is read from the x column alone, and the x scale is that column's length, so a mirror
// on either axis comes out as a negative y scale. Scale (-1, 1) without a turn gives x = (-1, 0),
// an angle of pi, perp = (0, -1) and a result of (1, -1): a half turn with y flipped, which is the
// same picture. Any skew, the part of y that lies along x, is dropped.
Placement Decompose(const glm::mat3& m) {
    const glm::vec2 x(m[0]), y(m[1]);
    Placement p;
    p.origin = glm::vec2(m[2]);
    p.angle = std::atan2(x.y, x.x);
    const glm::vec2 perp(-std::sin(p.angle), std::cos(p.angle));
    p.scale = {glm::length(x), glm::dot(y, perp)};
    return p;
}

}  // namespace

// Walks the nodes in the order the last Layout left them, parents before children, so later
// commands cover earlier ones. PartsOf fills at most one of image and text, so a node adds one
// graphic at most.
void UiSystem::BuildDrawList() {
    _drawList.Clear();
    for (const Node& n : _nodes) {
        // Objects can be hidden or destroyed after layout, so their state is asked again here.
        if (n.object->IsDestroyed() || !n.object->ActiveInHierarchy()) continue;
        if (n.parts.image && n.parts.image->IsActiveAndEnabled()) AddImage(n, *n.parts.image);
        else if (n.parts.text && n.parts.text->IsActiveAndEnabled()) AddText(n, *n.parts.text);
    }
}

void UiSystem::AddImage(const Node& n, const UiImage& image) {
    glm::vec2 lo = n.rectMin, hi = n.rectMax;
    // An empty or inverted rect draws nothing, and the divisions by its width and height below
    // rely on this exit.
    if (hi.x <= lo.x || hi.y <= lo.y) return;
    const Sprite* sprite = image.sprite.get();
    if (image.preserveAspect && sprite) {
        const glm::vec2 s = sprite->Size();
        if (s.x > 0.0f && s.y > 0.0f) {
            const glm::vec2 size = hi - lo, centre = (lo + hi) * 0.5f;
            const float aspect = s.x / s.y;
            // Keeps the side that limits the picture and derives the other. A 50x50 sprite in a
            // 200x100 rect has aspect 1 against 2, so it becomes 100x100 about the same centre.
            const glm::vec2 fit = size.x / size.y > aspect ? glm::vec2(size.y * aspect, size.y) : glm::vec2(size.x, size.x / aspect);
            lo = centre - fit * 0.5f;
            hi = centre + fit * 0.5f;
        }
    }
    const Placement p = Decompose(n.toScreen);
    // Only an unmirrored image without fill goes out as nine cells; otherwise a Sliced image is
    // drawn below as one stretched quad.
    if (image.imageType == ImageType::Sliced && sprite && sprite->border != glm::vec4(0.0f) &&
        image.fillMethod == FillMethod::None && p.scale.x > 0.0f && p.scale.y > 0.0f) {
        AddSliced(n, image, p.origin, p.angle, p.scale);
        return;
    }
    const glm::vec2 local = hi - lo;
    // The rect is stored relative to the pivot, so lo is normally negative: x from -25 to 75 gives
    // 25 / 100 = 0.25. A value outside 0..1 is valid and means the origin lies beyond the rect.
    glm::vec2 pivot = -lo / local;  // where the origin sits in the drawn rect, as a fraction
    glm::vec4 uv = sprite ? sprite->UvRect() : glm::vec4(0, 0, 1, 1);
    FillOrigin origin = image.fillOrigin;
    // A mirrored axis flips the picture, the pivot and the fill's starting edge.
    if (p.scale.x < 0.0f) {
        std::swap(uv.x, uv.z);
        pivot.x = 1.0f - pivot.x;
        if (origin == FillOrigin::Left) origin = FillOrigin::Right;
        else if (origin == FillOrigin::Right) origin = FillOrigin::Left;
    }
    // Local y from -10 to 30 covers -30 to 10 on screen once mirrored. The pivot of 0.25 therefore
    // becomes 0.75, and 0.75 * 40 puts the lower edge at -30.
    if (p.scale.y < 0.0f) {
        std::swap(uv.y, uv.w);
        pivot.y = 1.0f - pivot.y;
        if (origin == FillOrigin::Bottom) origin = FillOrigin::Top;
        else if (origin == FillOrigin::Top) origin = FillOrigin::Bottom;
    }
    // The signs were spent on the flips above, so only the magnitude goes into the size. A zero
    // scale ends in an empty quad and is dropped.
    const glm::vec2 size = local * glm::abs(p.scale);
    if (size.x <= 0.0f || size.y <= 0.0f) return;

    UiDrawCommand cmd;
    cmd.kind = UiDrawCommand::Kind::Quad;
    cmd.source = n.object;
    cmd.sprite = sprite;
    cmd.spriteId = sprite ? sprite->id : 0;
    Quad2D& q = cmd.quad;
    q.size = size;
    q.pivot = pivot;
    // The quad's corner before the turn, chosen so that position + pivot * size lands on the
    // element's origin.
    q.position = p.origin - pivot * size;
    q.rotationRadians = p.angle;
    q.colour = image.DrawColour();
    q.uvRect = uv;
    q.fill = image.fillMethod;
    q.fillOrigin = origin;
    q.fillAmount = std::clamp(image.fillAmount, 0.0f, 1.0f);
    // One mirrored axis reverses the direction of a sweep, while two amount to a half turn and
    // keep it. The != acts as an exclusive or: a clockwise fill on a mirrored image is sent as
    // counter-clockwise.
    const bool mirrored = (p.scale.x < 0.0f) != (p.scale.y < 0.0f);
    q.clockwise = image.fillClockwise != mirrored;
    _drawList.Add(cmd);
}

// Cuts rect and sprite at the same four places per axis and adds one quad per cell, so corners
// keep their size while the middle stretches. The border is read as left, bottom, right, top.
// AddImage has already made sure that there is a sprite, that the rect is not empty and that both
// scales are positive.
void UiSystem::AddSliced(const Node& n, const UiImage& image, glm::vec2 origin, float angle, glm::vec2 scale) {
    const Sprite& sprite = *image.sprite;
    const glm::vec2 lo = n.rectMin, hi = n.rectMax, size = hi - lo;
    const glm::vec2 px = sprite.Size();
    const glm::vec4 uv = sprite.UvRect();
    // The floor keeps a zero or negative sliceScale from collapsing the borders or turning them
    // inside out.
    const float k = std::max(image.sliceScale, 1e-3f);
    // Borders in canvas units, shrunk together where the rect is smaller than both.
    glm::vec2 first(sprite.border.x * k, sprite.border.y * k), second(sprite.border.z * k, sprite.border.w * k);
    for (int a = 0; a < 2; ++a) {
        const float both = first[a] + second[a];
        // Both borders shrink by one factor, so they meet without overlapping. Borders of 30 and
        // 10 in a width of 20 are halved to 15 and 5, which leaves no middle.
        if (both > size[a] && both > 0.0f) {
            first[a] *= size[a] / both;
            second[a] *= size[a] / both;
        }
    }
    const float xs[4] = {lo.x, lo.x + first.x, hi.x - second.x, hi.x};
    const float ys[4] = {lo.y, lo.y + first.y, hi.y - second.y, hi.y};
    const float du = uv.z - uv.x, dv = uv.w - uv.y;
    // The picture is cut at the sprite's own border in pixels, not at the scaled or shrunk one, so
    // a shrunk border squeezes its pixels rather than cropping them. A border of 16 on a sprite 64
    // wide cuts a quarter of the way in.
    const float us[4] = {uv.x, uv.x + du * sprite.border.x / px.x, uv.z - du * sprite.border.z / px.x, uv.z};
    // Local y grows up, image rows grow down: the bottom row of cells shows the sprite's bottom.
    const float vs[4] = {uv.w, uv.w - dv * sprite.border.y / px.y, uv.y + dv * sprite.border.w / px.y, uv.y};

    UiDrawCommand cmd;
    cmd.kind = UiDrawCommand::Kind::Quad;
    cmd.source = n.object;
    cmd.sprite = &sprite;
    cmd.spriteId = sprite.id;
    Quad2D& q = cmd.quad;
    q.rotationRadians = angle;
    q.colour = image.DrawColour();
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const glm::vec2 a(xs[col], ys[row]), b(xs[col + 1], ys[row + 1]);
            // Cells without width or height come from absent borders or a used-up middle. Skipping
            // them also protects the division on the next line.
            if (b.x - a.x <= 1e-4f || b.y - a.y <= 1e-4f) continue;
            // A cell from 10 to 30 gets -10 / 20 = -0.5, so at scale 1 its position is 10 to the
            // right of the origin.
            const glm::vec2 pivot = -a / (b - a);  // every cell turns about the element's origin
            q.size = (b - a) * scale;
            q.pivot = pivot;
            q.position = origin - pivot * q.size;
            // The upper edge's v comes first, since vs runs from the sprite's bottom to its top
            // while a uv rect starts at the top.
            q.uvRect = {us[col], vs[row + 1], us[col + 1], vs[row]};
            _drawList.Add(cmd);
        }
}

// The label's own font wins over the bold setting, and that over the regular one. The result is
// kept on the label under path and bake size, so a label that resizes within one bake step does no
// lookup in the library.
const Font* UiSystem::ResolveFont(Text& text, float sizePixels) {
    const std::string& path = !text.font.empty() ? text.font : text.bold ? _settings.boldFont : _settings.regularFont;
    const int bake = UiFontBakeSize(sizePixels);
    Text::FontCache& cache = text.Cache();
    // A null font under a matching key is a remembered failure. The key is stored before loading,
    // so a missing font is logged once per path and size rather than every frame.
    if (cache.bakeSize == bake && cache.path == path) return cache.font ? &cache.font->font : nullptr;
    cache.path = path;
    cache.bakeSize = bake;
    cache.font.reset();
    AssetLibrary* assets = _scene.GetApp().assets;
    if (!assets) {
        Log("text \"" + text.Object().Path() + "\": no asset library to load fonts from; not drawn");
        return nullptr;
    }
    std::string error;
    cache.font = assets->Get<UiFont>(UiFontAssetName(path, bake), error);
    if (!cache.font) {
        Log("text \"" + text.Object().Path() + "\": " + error + "; not drawn");
        return nullptr;
    }
    TextureEntry& entry = _textures[&cache.font->font];
    if (!entry.hasOwner || entry.owner.expired()) {
        entry.owner = cache.font;
        entry.hasOwner = true;
    }
    return &cache.font->font;
}

// Works out the size on screen, the baseline of the first line and the point to turn about; the
// glyphs themselves are laid out in Submit.
void UiSystem::AddText(const Node& n, Text& text) {
    if (text.text.empty()) return;
    const Placement p = Decompose(n.toScreen);
    // Only the y scale sets the letter size. The x scale changes the rectangle the text is aligned
    // in, never the width of its letters.
    const float sizePixels = text.fontSize * std::abs(p.scale.y);
    if (sizePixels <= 0.0f) return;
    const Font* font = ResolveFont(text, sizePixels);
    if (!font || !font->IsLoaded()) return;

    // The rectangle on screen before the turn, about the origin.
    const glm::vec2 a = p.origin + n.rectMin * p.scale, b = p.origin + n.rectMax * p.scale;
    // A negative y scale swaps the corners, so they are sorted again before top and bottom are
    // used for alignment.
    const glm::vec2 lo = glm::min(a, b), hi = glm::max(a, b);
    // The font's metrics are in baked pixels. Text of 30 pixels on a font with a PixelHeight() of
    // 32 scales them by 0.9375.
    const float k = sizePixels / font->PixelHeight();
    const float ascent = font->Ascent() * k, descent = font->Descent() * k, line = font->LineHeight() * k;
    const float extraLines = static_cast<float>(std::count(text.text.begin(), text.text.end(), '\n')) * line;

    UiDrawCommand cmd;
    cmd.kind = UiDrawCommand::Kind::Text;
    cmd.source = n.object;
    cmd.text = text.text;
    cmd.font = font;
    cmd.sizePixels = sizePixels;
    cmd.align = text.alignment;
    cmd.pivot = p.origin;
    cmd.quad.rotationRadians = p.angle;
    cmd.quad.colour = text.DrawColour();
    switch (text.alignment) {
        case TextAlign::Left: cmd.origin.x = lo.x; break;
        case TextAlign::Centre: cmd.origin.x = (lo.x + hi.x) * 0.5f; break;
        case TextAlign::Right: cmd.origin.x = hi.x; break;
    }
    // y grows upward and descent counts as negative. With ascent 24, descent -8, line height 32
    // and two lines in a rect from 0 to 100, the first baseline is at 76 for Top, 40 for Bottom
    // and 58 for Middle, where the block then spans 82 down to 18.
    switch (text.verticalAlignment) {
        case VerticalAlign::Top: cmd.origin.y = hi.y - ascent; break;
        case VerticalAlign::Bottom: cmd.origin.y = lo.y - descent + extraLines; break;
        case VerticalAlign::Middle:
            cmd.origin.y = (lo.y + hi.y) * 0.5f + (ascent - descent + extraLines) * 0.5f - ascent;
            break;
    }
    _drawList.Add(cmd);
}

// Keeps one texture per key address and remakes it when its owner has expired or the renderer no
// longer holds it. A null owner leaves the entry's owner as it is.
TextureId UiSystem::TextureFor(Renderer& renderer, const void* key, const std::shared_ptr<const void>* owner,
                               const std::uint8_t* pixels, std::size_t bytes, int width, int height, bool coverage) {
    TextureEntry& e = _textures[key];
    // Same address but different pixels (the old owner died and memory was reused): remake.
    const bool stale = e.hasOwner && e.owner.expired();
    if (e.id && !stale && renderer.IsAlive(e.id)) return e.id;
    if (e.id) renderer.DestroyTexture(e.id);
    if (owner) {
        e.owner = *owner;
        e.hasOwner = true;
    }
    const std::span<const std::uint8_t> span(pixels, bytes);
    e.id = coverage ? renderer.CreateCoverageTexture(span, width, height, TextureFilter::Linear, TextureWrap::Clamp)
                    : renderer.CreateTexture(span, width, height, TextureFilter::Linear, TextureWrap::Clamp);
    return e.id;
}

// Turns the commands into textured quads in list order, which is what keeps the overlap right.
// Commands hold raw pointers and string views, so sprites, fonts and label strings must stay
// unchanged between BuildDrawList and this call.
void UiSystem::Submit(Renderer& renderer) {
    if (_textureRenderer != &renderer) {
        _textures.clear();  // ids of another renderer mean nothing here
        _textureRenderer = &renderer;
    }
    // Every picture from the one atlas where it fits, plain quads from its white patch: the
    // renderer then gets a single run of one texture.
    _atlas.BeginFrame(renderer);
    // Read after BeginFrame, which may have just made the texture.
    const TextureId atlas = _atlas.Texture();
    const glm::vec2 white = _atlas.WhiteUv();
    UiAtlas::Region region;
    for (const UiDrawCommand& c : _drawList.Commands()) {
        if (c.kind == UiDrawCommand::Kind::Quad) {
            Quad2D q = c.quad;
            if (c.sprite && c.sprite->image) {
                const Image& img = *c.sprite->image;
                // The key is the image's address, not the sprite's, so sprites cut from one image
                // share a single copy in the atlas.
                const std::shared_ptr<const void> owner = c.sprite->image;
                if (_atlas.Place(renderer, &img, owner, img.rgba, img.width, img.height, region)) {
                    q.texture = atlas;
                    // The sprite's uv is relative to its image. With offset 0.25 and scale 0.125,
                    // a uv of 0.5 becomes 0.3125.
                    q.uvRect = region.Map(q.uvRect);
                } else {
                    q.texture = TextureFor(renderer, &img, &owner, img.rgba.data(), img.rgba.size(), img.width, img.height);
                }
            } else if (atlas) {
                q.texture = atlas;
                // With both corners on one point, the whole quad samples the same white texel and
                // shows its plain colour.
                q.uvRect = {white.x, white.y, white.x, white.y};
            }
            renderer.DrawQuad2D(q);
            continue;
        }
        const Font& font = *c.font;
        TextureId tex = atlas;
        // Back to the identity, so glyph uvs pass unchanged when the font uses its own texture;
        // otherwise the previous command's region would still apply.
        region = {};
        const auto known = _textures.find(&font);
        const bool ownTexture = known != _textures.end() && known->second.id && renderer.IsAlive(known->second.id);
        if (_atlas.Find(&font, region)) {
            // placed on an earlier frame
        } else if (ownTexture) {
            tex = known->second.id;
        } else {
            // Fonts keep coverage only; the RGBA lives just for the copy into the shared atlas,
            // and one too big for it gets a texture of coverage alone.
            const std::shared_ptr<const void> owner = known != _textures.end() ? known->second.owner.lock() : nullptr;
            bool placed = false;
            // Tested before the pixels are expanded: a side of 1020 just fits with its borders,
            // 1021 does not. Place can still refuse a bake that passes.
            if (font.AtlasWidth() + 2 * UiAtlas::Border <= UiAtlas::Size &&
                font.AtlasHeight() + 2 * UiAtlas::Border <= UiAtlas::Size) {
                std::vector<std::uint8_t> pixels;
                font.AtlasRgba(pixels);
                placed = _atlas.Place(renderer, &font, owner, pixels, font.AtlasWidth(), font.AtlasHeight(), region);
            }
            if (!placed) {
                const std::span<const std::uint8_t> coverage = font.AtlasCoverage();
                tex = TextureFor(renderer, &font, nullptr, coverage.data(), coverage.size(), font.AtlasWidth(),
                                 font.AtlasHeight(), true);
            }
        }
        const float scale = c.sizePixels / font.PixelHeight();
        // Glyphs are laid out again only when one of the compared values changes. Colour and
        // rotation are left out of the test because they are applied to each quad below.
        LaidText& laid = _laidText[c.source];
        if (laid.font != &font || laid.text != c.text || laid.origin != c.origin || laid.scale != scale ||
            laid.align != c.align) {
            laid.text.assign(c.text);  // in the string's own capacity once it has held a longer one
            laid.font = &font;
            laid.origin = c.origin;
            laid.scale = scale;
            laid.align = c.align;
            laid.glyphs.clear();
            font.Layout(c.text, c.origin, c.align, scale, laid.glyphs);
        }
        Quad2D q;
        q.colour = c.quad.colour;
        q.texture = tex;
        q.rotationRadians = c.quad.rotationRadians;
        for (const GlyphQuad& g : laid.glyphs) {
            q.position = g.min;
            q.size = g.max - g.min;
            // Glyphs without an area have nothing to draw and would divide by zero in the pivot.
            if (q.size.x <= 0.0f || q.size.y <= 0.0f) continue;
            q.pivot = (c.pivot - g.min) / q.size;  // every glyph turns about the label's origin
            q.uvRect = region.Map({g.uvMin.x, g.uvMin.y, g.uvMax.x, g.uvMax.y});
            renderer.DrawQuad2D(q);
        }
    }
}

}  // namespace engine
