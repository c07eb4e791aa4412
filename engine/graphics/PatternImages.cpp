/*
 * Computes tileable grey images in memory, one pixel at a time. MakePatternImage turns each pixel
 * centre into (u, v) in 0..1, asks the chosen pattern function for a grey level, and writes it to
 * red, green and blue with full alpha. The pattern functions mix shapes with value noise, and all
 * their randomness comes from Hash with fixed seeds. Nothing is kept between calls, so the same
 * pattern and size give the same bytes.
 */
#include "engine/graphics/PatternImages.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Unsigned arithmetic wraps by definition, so large products are harmless here. The low 24 bits
// fit a float exactly, and dividing by their maximum gives 0..1 with both ends possible.
float Hash(int x, int y, std::uint32_t seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                      seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFFFFu) / static_cast<float>(0xFFFFFF);
}

// Value noise with periodU x periodV lattice cells across the image, wrapped so it tiles.
float TiledNoise(float u, float v, int periodU, int periodV, std::uint32_t seed) {
    // With u = 0.3 and periodU = 4, fx is 1.2: cell 1, 0.2 of the way across, which the smoothing
    // below turns into 0.104.
    const float fx = u * static_cast<float>(periodU), fy = v * static_cast<float>(periodV);
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
    // The curve is flat at 0 and 1, so neighbouring cells join without a visible crease.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    // The double modulo also brings negative coordinates into range. With period 4, corner 4 reads
    // corner 0, which makes the right edge meet the left.
    auto at = [&](int x, int y) {
        return Hash(((x % periodU) + periodU) % periodU, ((y % periodV) + periodV) % periodV, seed);
    };
    const float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

// Octaves from `period` cells upwards, 0..1 around 0.5.
float TiledFbm(float u, float v, int period, int octaves, std::uint32_t seed) {
    float sum = 0.0f, amp = 0.5f, norm = 0.0f;
    // Doubling the period keeps a whole number of cells per image, so every octave still tiles.
    // Three octaves weigh 0.5, 0.25 and 0.125; dividing by their sum, 0.875, restores 0..1. At
    // least one octave is needed, or the sum is zero.
    for (int o = 0; o < octaves; ++o, period *= 2, amp *= 0.5f) {
        sum += TiledNoise(u, v, period, period, seed + static_cast<std::uint32_t>(o) * 17u) * amp;
        norm += amp;
    }
    return sum / norm;
}

// Needs e1 greater than e0, since their difference is the divisor.
float Smoothstep(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// Grey level 0..1 of each pattern at (u, v) in 0..1; px is one pixel in texture units.
float Grain(float u, float v) {
    const float broad = TiledFbm(u, v, 4, 3, 11);
    const float fine = TiledFbm(u, v, 32, 3, 23);
    const float speck = Hash(static_cast<int>(u * 4096), static_cast<int>(v * 4096), 5);
    float g = 0.80f + (broad - 0.5f) * 0.30f + (fine - 0.5f) * 0.22f;
    // About 1.5 % of the hash values lie above the threshold.
    if (speck > 0.985f) g -= 0.12f;  // pebbles
    return g;
}

float Checker(float u, float v) {
    // At (0.7, 0.2) the cell indexes are 1 and 0; the odd sum makes the square dark.
    const bool odd = (static_cast<int>(u * 2.0f) + static_cast<int>(v * 2.0f)) % 2 != 0;
    return (odd ? 0.10f : 0.95f) + (TiledFbm(u, v, 16, 2, 31) - 0.5f) * 0.06f;
}

// Across u: edge lines near both sides and a dashed centre line; v runs along the road.
float Road(float u, float v, float px) {
    float g = 0.52f + (TiledFbm(u, v, 8, 4, 41) - 0.5f) * 0.16f;
    if (Hash(static_cast<int>(u * 2048), static_cast<int>(v * 2048), 43) > 0.97f) g += 0.08f;  // chippings
    const float edge = std::min(std::abs(u - 0.05f), std::abs(u - 0.95f));
    // Fades over one and a half pixels instead of stopping hard. At 256 pixels the paint is full
    // up to 0.012 from the line's middle and gone by about 0.018.
    const float line = 1.0f - Smoothstep(0.012f, 0.012f + px * 1.5f, edge);
    const float dash = (std::fmod(v, 1.0f) < 0.45f) ? 1.0f : 0.0f;
    const float centre = (1.0f - Smoothstep(0.008f, 0.008f + px * 1.5f, std::abs(u - 0.5f))) * dash;
    const float worn = 0.82f + TiledFbm(u, v, 16, 2, 47) * 0.18f;
    return g + (0.97f * worn - g) * std::max(line, centre);
}

// Boards along u, eight across v, with staggered end joints.
float Planks(float u, float v, float px) {
    const int rows = 8;
    const float fv = v * rows;
    const int row = static_cast<int>(fv);
    const float inRow = fv - static_cast<float>(row);
    // One shift per row staggers the joints; the fmod below wraps the boards around the image
    // edge.
    const float shift = Hash(row, 0, 53);
    const float fu = std::fmod(u + shift, 1.0f) * 2.0f;  // two boards per repeat along u
    const int board = static_cast<int>(fu);
    const float tone = 0.78f + Hash(row, board, 59) * 0.2f;
    const float streaks = (TiledNoise(u, v, 4, 12 * rows, 61) - 0.5f) * 0.16f;  // grain runs along the board
    float g = tone + streaks;
    // Both seam distances are scaled back to image units, so they can be compared with each other
    // and with px.
    const float seamV = std::min(inRow, 1.0f - inRow) / rows;
    const float seamU = std::min(fu - static_cast<float>(board), 1.0f - (fu - static_cast<float>(board))) * 0.5f;
    const float seam = 1.0f - Smoothstep(px * 0.5f, px * 2.0f, std::min(seamV, seamU));
    return g * (1.0f - 0.6f * seam);
}

// Concrete blocks, four across and eight up, every other row shifted by half a block.
float Blocks(float u, float v, float px) {
    const int rows = 8, cols = 4;
    const float fv = v * rows;
    const int row = static_cast<int>(fv);
    // The wrap gives a block cut by the right edge the column, and so the tone, of its other half:
    // in an odd row u = 0.95 becomes 4.3, then 0.3, column 0.
    const float fu = std::fmod(u * cols + (row % 2 ? 0.5f : 0.0f), static_cast<float>(cols));
    const int col = static_cast<int>(fu);
    const float du = std::min(fu - static_cast<float>(col), 1.0f - (fu - static_cast<float>(col))) / cols;
    const float dv = std::min(fv - static_cast<float>(row), 1.0f - (fv - static_cast<float>(row))) / rows;
    const float mortar = 1.0f - Smoothstep(px * 1.0f, px * 2.5f, std::min(du, dv));
    const float tone = 0.80f + Hash(row, col, 67) * 0.14f + (TiledFbm(u, v, 16, 3, 71) - 0.5f) * 0.14f;
    return tone * (1.0f - 0.45f * mortar);
}

// Diagonal stripes, four pairs per repeat.
float Hazard(float u, float v, float px) {
    const float s = std::fmod(u + v, 0.25f) / 0.25f;  // 0..1 across one pair
    const float d = std::min(std::abs(s - 0.5f), std::min(s, 1.0f - s));  // distance to an edge
    const float t = Smoothstep(0.0f, px * 4.0f, d * 0.25f);
    const float light = s < 0.5f ? 1.0f : 0.0f;
    // On an edge t is 0 and both sides give the midpoint 0.535, so the stripes blend without a
    // step.
    const float g = 0.12f + (0.95f - 0.12f) * (light * t + (1.0f - t) * 0.5f);
    return g + (TiledFbm(u, v, 16, 2, 79) - 0.5f) * 0.06f;
}

}  // namespace

std::vector<std::uint8_t> MakePatternImage(MeshPattern pattern, int size) {
    if (pattern == MeshPattern::None) return {};
    size = std::clamp(size, 8, 2048);
    std::vector<std::uint8_t> px(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
    const float pixel = 1.0f / static_cast<float>(size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Sampling at centres keeps u and v below 1, so row and column indexes stay within
            // their counts.
            const float u = (static_cast<float>(x) + 0.5f) * pixel, v = (static_cast<float>(y) + 0.5f) * pixel;
            float g = 1.0f;
            switch (pattern) {
                case MeshPattern::Grain: g = Grain(u, v); break;
                case MeshPattern::Checker: g = Checker(u, v); break;
                case MeshPattern::Road: g = Road(u, v, pixel); break;
                case MeshPattern::Planks: g = Planks(u, v, pixel); break;
                case MeshPattern::Blocks: g = Blocks(u, v, pixel); break;
                case MeshPattern::Hazard: g = Hazard(u, v, pixel); break;
                case MeshPattern::None: break;
            }
            // Noise can push a level above 1; without the clamp the byte would wrap and turn
            // bright pixels dark.
            const auto byte = static_cast<std::uint8_t>(std::lround(std::clamp(g, 0.0f, 1.0f) * 255.0f));
            const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)) * 4;
            px[i] = px[i + 1] = px[i + 2] = byte;
            px[i + 3] = 255;
        }
    return px;
}

}  // namespace engine
