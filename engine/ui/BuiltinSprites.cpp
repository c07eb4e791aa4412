/*
 * Draws small UI pictures on the CPU from signed distance functions. GenerateBuiltinSprite picks a
 * recipe by name. The recipe sets up a Painter and calls Fill or Erase with a lambda giving the
 * distance at a pixel, and Finish turns the result into 8-bit RGBA. Later shapes cover earlier
 * ones, so call order is drawing order. Coordinates are pixels with y up until Finish flips the
 * rows.
 */
#include "engine/ui/BuiltinSprites.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {
namespace {

// Signed distances in pixels: negative inside.
float Circle(glm::vec2 p, glm::vec2 c, float r) { return glm::length(p - c) - r; }
float Ring(glm::vec2 p, glm::vec2 c, float r, float halfWidth) { return std::abs(glm::length(p - c) - r) - halfWidth; }
float RoundRect(glm::vec2 p, glm::vec2 c, glm::vec2 halfSize, float radius) {
    // Shrinks the box by the radius, measures to that inner box and grows back. With half size
    // 31.5 and radius 14, the middle of the right edge gives q = (14, -17.5) and distance 0, while
    // the square corner gives (14, 14) and about 5.8, outside.
    const glm::vec2 q = glm::abs(p - c) - halfSize + radius;
    return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}
// Part of a ring between two angles (radians, anticlockwise from +x), with round ends.
float Arc(glm::vec2 p, glm::vec2 c, float r, float halfWidth, float a0, float a1) {
    const glm::vec2 d = p - c;
    float a = std::atan2(d.y, d.x);
    const float mid = (a0 + a1) * 0.5f, half = (a1 - a0) * 0.5f;
    // Wraps the angle to within half a turn of the arc's middle, so an arc may cross the ±180
    // degree seam of atan2. For the grip from 148 to 212 degrees, a pixel at -170 is -350 from the
    // middle and wraps to 10, inside the half span of 32.
    a = std::remainder(a - mid, glm::two_pi<float>());
    if (std::abs(a) <= half) return std::abs(glm::length(d) - r) - halfWidth;
    const glm::vec2 e0 = c + glm::vec2(std::cos(a0), std::sin(a0)) * r, e1 = c + glm::vec2(std::cos(a1), std::sin(a1)) * r;
    return std::min(glm::length(p - e0), glm::length(p - e1)) - halfWidth;
}
float Capsule(glm::vec2 p, glm::vec2 a, glm::vec2 b, float r) {
    const glm::vec2 pa = p - a, ba = b - a;
    // Position of the nearest point along the segment, clamped to its ends, which makes the caps
    // round. The two ends must differ, or this divides by zero.
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
}

// Paints shapes by coverage (one pixel of anti-aliasing from the distance), composited over
// what is there, premultiplied until the end.
class Painter {
public:
    Painter(int w, int h) : _w(w), _h(h), _rgb(static_cast<std::size_t>(w * h)), _a(static_cast<std::size_t>(w * h)) {}

    template <class Sdf>
    void Fill(Sdf sdf, glm::vec3 colour, float opacity = 1.0f) {
        Each(sdf, [&](std::size_t i, float cov) {
            const float k = cov * opacity;
            // Colour is stored already multiplied by alpha, so one formula serves empty and
            // painted pixels. Grey 0.15 at opacity 0.45 on an empty pixel stores 0.0675 with alpha
            // 0.45, and Finish divides back to 0.15.
            _rgb[i] = colour * k + _rgb[i] * (1.0f - k);
            _a[i] = k + _a[i] * (1.0f - k);
        });
    }
    template <class Sdf>
    void Erase(Sdf sdf) {
        // Colour and alpha shrink by the same factor, so a half-erased edge keeps its hue.
        Each(sdf, [&](std::size_t i, float cov) {
            _rgb[i] *= 1.0f - cov;
            _a[i] *= 1.0f - cov;
        });
    }
    Image Finish() const {
        Image img;
        img.width = _w;
        img.height = _h;
        img.rgba.resize(static_cast<std::size_t>(_w * _h) * 4);
        for (int row = 0; row < _h; ++row)
            for (int x = 0; x < _w; ++x) {
                // Painted with y up; images store the top row first.
                const std::size_t src = static_cast<std::size_t>((_h - 1 - row) * _w + x);
                const std::size_t dst = static_cast<std::size_t>(row * _w + x) * 4;
                const float a = _a[src];
                // Unpainted pixels have no colour to recover; they become transparent white, which
                // avoids the division by zero and a dark fringe when a filter blends neighbouring
                // texels.
                const glm::vec3 c = a > 1e-6f ? _rgb[src] / a : glm::vec3(1.0f);
                auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
                img.rgba[dst + 0] = byte(c.r);
                img.rgba[dst + 1] = byte(c.g);
                img.rgba[dst + 2] = byte(c.b);
                img.rgba[dst + 3] = byte(a);
            }
        return img;
    }
    glm::vec2 Centre() const { return {_w * 0.5f, _h * 0.5f}; }

private:
    template <class Sdf, class Op>
    void Each(Sdf sdf, Op op) {
        for (int y = 0; y < _h; ++y)
            for (int x = 0; x < _w; ++x) {
                // Samples at the pixel's centre. Distance -0.5 or less counts as fully covered, 0
                // as half and 0.5 or more as nothing, so edges fade over one pixel.
                const float cov = std::clamp(0.5f - sdf(glm::vec2(x + 0.5f, y + 0.5f)), 0.0f, 1.0f);
                if (cov > 0.0f) op(static_cast<std::size_t>(y * _w + x), cov);
            }
    }
    int _w, _h;
    std::vector<glm::vec3> _rgb;
    std::vector<float> _a;
};

constexpr glm::vec3 White{1.0f};

Image Wheel() {
    constexpr float S = 256.0f;
    Painter p(256, 256);
    const glm::vec2 c = p.Centre();
    const float rimR = S * 0.40f, rimHalf = S * 0.055f;
    const glm::vec3 rim{0.93f}, grip{0.72f}, spoke{0.80f}, hub{0.97f}, dark{0.55f};
    // Spokes first so the rim and hub sit over their ends.
    auto spokeTo = [&](float degrees) {
        const float a = glm::radians(degrees);
        // Spokes stop at the middle of the rim. The round cap reaches 102.4 + 9.7 = 112.1 px,
        // short of the rim's outer edge at 116.5, so the rim hides it.
        const glm::vec2 end = c + glm::vec2(std::cos(a), std::sin(a)) * rimR;
        p.Fill([&](glm::vec2 q) { return Capsule(q, c, end, S * 0.038f); }, spoke);
    };
    spokeTo(0.0f);
    spokeTo(180.0f);
    spokeTo(270.0f);
    p.Fill([&](glm::vec2 q) { return Ring(q, c, rimR, rimHalf); }, rim);
    // Grips where the hands hold it: thicker, darker arcs on both sides.
    for (float mid : {0.0f, 180.0f}) {
        const float a0 = glm::radians(mid - 32.0f), a1 = glm::radians(mid + 32.0f);
        p.Fill([&](glm::vec2 q) { return Arc(q, c, rimR, rimHalf * 1.15f, a0, a1); }, grip);
    }
    p.Fill([&](glm::vec2 q) { return Circle(q, c, S * 0.13f); }, hub);
    p.Fill([&](glm::vec2 q) { return Ring(q, c, S * 0.085f, S * 0.008f); }, dark);
    // Top marker, so a turned wheel reads at a glance.
    p.Fill([&](glm::vec2 q) { return RoundRect(q, c + glm::vec2(0.0f, rimR), {S * 0.022f, rimHalf * 0.95f}, S * 0.01f); },
           glm::vec3(1.0f, 0.45f, 0.1f));
    return p.Finish();
}

// The direction must have unit length, because it scales the chevron's reach. With y up, (0, 1)
// points to the top of the finished image.
Image Arrow(glm::vec2 direction) {
    constexpr float S = 128.0f;
    Painter p(128, 128);
    const glm::vec2 c = p.Centre();
    p.Fill([&](glm::vec2 q) { return Circle(q, c, S * 0.47f); }, glm::vec3(0.15f), 0.45f);
    p.Fill([&](glm::vec2 q) { return Ring(q, c, S * 0.45f, S * 0.018f); }, White, 0.9f);
    const glm::vec2 side(-direction.y, direction.x);
    const glm::vec2 tip = c + direction * (S * 0.16f);
    const glm::vec2 back = c - direction * (S * 0.10f);
    const float thick = S * 0.055f;
    p.Fill([&](glm::vec2 q) {
        // The smaller distance joins both strokes into one shape, so they are painted in a single
        // pass and the tip is not blended twice.
        return std::min(Capsule(q, tip, back + side * (S * 0.22f), thick), Capsule(q, tip, back - side * (S * 0.22f), thick));
    }, White);
    return p.Finish();
}

Image Pedal() {
    constexpr float W = 96.0f, H = 144.0f;
    Painter p(96, 144);
    const glm::vec2 c = p.Centre();
    p.Fill([&](glm::vec2 q) { return RoundRect(q, c, {W * 0.44f, H * 0.46f}, W * 0.16f); }, glm::vec3(0.92f));
    // Five grooves 21.6 px apart, the outer ones 43.2 px from the centre and well inside the 66.2
    // px half height. They are cut through to transparency, so whatever lies behind shows.
    for (int i = -2; i <= 2; ++i) {
        const glm::vec2 at = c + glm::vec2(0.0f, static_cast<float>(i) * H * 0.15f);
        p.Erase([&](glm::vec2 q) { return RoundRect(q, at, {W * 0.30f, H * 0.022f}, H * 0.022f); });
    }
    return p.Finish();
}

}  // namespace

std::optional<Image> GenerateBuiltinSprite(std::string_view name) {
    if (name == "white") {
        Image img;
        img.width = img.height = 4;
        img.rgba.assign(4 * 4 * 4, 255);
        return img;
    }
    if (name == "circle") {
        Painter p(128, 128);
        p.Fill([&](glm::vec2 q) { return Circle(q, p.Centre(), 63.0f); }, White);
        return p.Finish();
    }
    if (name == "ring") {
        Painter p(128, 128);
        p.Fill([&](glm::vec2 q) { return Ring(q, p.Centre(), 56.0f, 6.0f); }, White);
        return p.Finish();
    }
    if (name == "roundrect") {
        Painter p(64, 64);
        // Half a pixel short of the 32 px half width, which leaves the edge's fade room inside the
        // image.
        p.Fill([&](glm::vec2 q) { return RoundRect(q, p.Centre(), {31.5f, 31.5f}, 14.0f); }, White);
        return p.Finish();
    }
    if (name == "bar") {
        Painter p(128, 32);
        p.Fill([&](glm::vec2 q) { return RoundRect(q, p.Centre(), {63.5f, 15.5f}, 15.5f); }, White);
        return p.Finish();
    }
    if (name == "wheel") return Wheel();
    if (name == "pedal") return Pedal();
    if (name == "arrow-left") return Arrow({-1.0f, 0.0f});
    if (name == "arrow-right") return Arrow({1.0f, 0.0f});
    if (name == "arrow-up") return Arrow({0.0f, 1.0f});
    if (name == "arrow-down") return Arrow({0.0f, -1.0f});
    return std::nullopt;
}

glm::vec4 BuiltinSpriteBorder(std::string_view name) {
    // The 14 px corner and its half-pixel margin fit within 16, so stretching the middle does not
    // bend the curve.
    if (name == "roundrect") return glm::vec4(16.0f);
    // Each round end takes 16 of the 128 px, leaving 96 to stretch. No border is set vertically,
    // as the ends span the full height.
    if (name == "bar") return {16.0f, 0.0f, 16.0f, 0.0f};
    return glm::vec4(0.0f);
}

}  // namespace engine
