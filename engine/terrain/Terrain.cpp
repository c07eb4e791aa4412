/*
 * Makes a square heightfield from layered noise, flattens it along a road and separate cuts, lifts
 * its rim, and answers questions about height and road. Build fills the shape once, the first time
 * Heights is called, and the height queries go through Heights, so the first of them pays for the
 * whole grid. Road and cut points are local x and z, measured from the corner at the transform's
 * position. World queries subtract that position and apply no rotation or scale.
 */
#include "engine/terrain/Terrain.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/scene/Reflect.h"

namespace engine {

namespace {

// Value noise on a lattice, smoothly interpolated; cheap and the same on every machine.
float Hash(int x, int z, uint32_t seed) {
    // Unsigned arithmetic wraps by definition, so negative lattice points and large products give
    // the same bits on each platform.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(z) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // Keeps 24 bits, as many as a float holds exactly, which gives a value from 0 to 1 with both
    // ends possible.
    return static_cast<float>(h & 0xffffff) / static_cast<float>(0xffffff);
}

// Expects t in 0..1. The slope is 0 at both ends, so neighbouring noise cells meet without a
// crease; for example 0.25 becomes 0.156 and 0.5 stays 0.5.
float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }

float ValueNoise(float x, float z, uint32_t seed) {
    // Floor and not a plain cast, which rounds toward zero: -0.25 must fall in cell -1 with
    // fraction 0.75, not in cell 0 with a negative fraction.
    const int x0 = static_cast<int>(std::floor(x));
    const int z0 = static_cast<int>(std::floor(z));
    const float fx = Smooth(x - static_cast<float>(x0));
    const float fz = Smooth(z - static_cast<float>(z0));
    const float a = Hash(x0, z0, seed), b = Hash(x0 + 1, z0, seed);
    const float c = Hash(x0, z0 + 1, seed), d = Hash(x0 + 1, z0 + 1, seed);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fz;
}

float DistanceToSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // The clamp makes points beyond an end measure to that end. For p (5,3) and a segment from
    // (0,0) to (4,0), t is 1.25, becomes 1, and the distance is about 3.16. A segment of zero
    // length counts as the point a.
    const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

}  // namespace

// Code below leans on some of these limits: interpolation needs at least 2 samples per side, and
// featureSize is a divisor.
void Terrain::Reflect(FieldVisitor& f) {
    f.Field("size", size, {.unit = "m", .min = 1});
    f.Field("resolution", resolution, {.min = 2, .max = 1025});
    f.Field("height", height, {.unit = "m", .min = 0});
    f.Field("seed", seed);
    f.Field("roughness", roughness, {.min = 0, .max = 1});
    f.Field("featureSize", featureSize, {.unit = "m", .min = 1});
    f.Field("baseHeight", baseHeight, {.unit = "m"});
    f.Field("road", road);
    f.Field("roadWidth", roadWidth, {.unit = "m", .min = 0});
    f.Field("roadShoulder", roadShoulder, {.unit = "m", .min = 0});
    f.Field("roadDepth", roadDepth, {.unit = "m"});
    f.Field("cuts", cuts);
    f.Field("cutWidth", cutWidth, {.unit = "m", .min = 0});
    f.Field("rimHeight", rimHeight, {.unit = "m", .min = 0});
    f.Field("rimWidth", rimWidth, {.unit = "m", .min = 0.01});
    f.Field("colorLow", colorLow);
    f.Field("colorHigh", colorHigh);
    f.Field("roadColor", roadColor);
}

// The road's and the cuts' segments that can reach each cell of a coarse grid. A sample farther
// than half a width and a shoulder from every segment has weight 0, so it need only measure the
// segments near its cell: the same minimum, for a fraction of the work on a long road.
class Terrain::SegmentGrid {
public:
    // One cell more than the size needs, so a sample exactly on the far edge has its own: size 96
    // gives 7 cells per side, and x = 96 falls in cell 6.
    explicit SegmentGrid(const Terrain& t) : _cell(kCell), _side(std::max(1, static_cast<int>(std::ceil(t.size / kCell)) + 1)) {
        _road.resize(static_cast<size_t>(_side) * _side);
        _cuts.resize(_road.size());
        const float margin = 0.5f;  // m, for rounding in the distance
        // Road points form one connected line, so each point but the last starts a segment. With a
        // width of 8 and a shoulder of 4, a segment reaches 4 + 4 + 0.5 = 8.5 m.
        for (size_t i = 0; i + 1 < t.road.size(); ++i)
            Add(_road, static_cast<int>(i), t.road[i], t.road[i + 1], t.roadWidth * 0.5f + t.roadShoulder + margin);
        // Cuts are separate pairs, points 0-1, 2-3 and so on, hence the step of 2. An odd last
        // point is ignored.
        for (size_t i = 0; i + 1 < t.cuts.size(); i += 2)
            Add(_cuts, static_cast<int>(i), t.cuts[i], t.cuts[i + 1], t.cutWidth * 0.5f + t.roadShoulder + margin);
    }
    const std::vector<int>& Road(float x, float z) const { return _road[Cell(x, z)]; }
    const std::vector<int>& Cuts(float x, float z) const { return _cuts[Cell(x, z)]; }

private:
    static constexpr float kCell = 16.0f;  // m
    int Clamp(float v) const { return std::clamp(static_cast<int>(std::floor(v / _cell)), 0, _side - 1); }
    size_t Cell(float x, float z) const { return static_cast<size_t>(Clamp(z)) * _side + Clamp(x); }
    // Registers the segment in each cell its padded bounding box touches. A long diagonal also
    // lands in cells it never comes near, which costs extra distance tests but does not change the
    // minimum. The y of a vec2 holds z here.
    void Add(std::vector<std::vector<int>>& cells, int segment, glm::vec2 a, glm::vec2 b, float reach) {
        const glm::vec2 lo = glm::min(a, b) - reach, hi = glm::max(a, b) + reach;
        for (int z = Clamp(lo.y); z <= Clamp(hi.y); ++z)
            for (int x = Clamp(lo.x); x <= Clamp(hi.x); ++x) cells[static_cast<size_t>(z) * _side + x].push_back(segment);
    }
    float _cell;
    int _side;
    std::vector<std::vector<int>> _road, _cuts;  // per cell, the first point of each segment
};

float Terrain::RoadWeight(float x, float z) const { return RoadWeight(x, z, nullptr); }

// With a grid only the segments listed for the sample's cell are measured, without one all of
// them. If none is near, d stays huge and the weight comes out as 0.
float Terrain::RoadWeight(float x, float z, const SegmentGrid* grid) const {
    // 1 on the flat part, easing to 0 across the shoulder.
    auto weight = [this](float d, float half) {
        // With half = 4 and a shoulder of 4, a distance of 6 is halfway across and weighs 0.5. The
        // test for no shoulder avoids a division by zero.
        if (d <= half) return 1.0f;
        if (roadShoulder <= 0.0f) return 0.0f;
        return 1.0f - Smooth(std::clamp((d - half) / roadShoulder, 0.0f, 1.0f));
    };
    const glm::vec2 p(x, z);
    float w = 0.0f;
    if (road.size() >= 2) {
        float d = 1e9f;
        if (grid)
            for (int i : grid->Road(x, z)) d = std::min(d, DistanceToSegment(p, road[i], road[i + 1]));
        else
            for (size_t i = 0; i + 1 < road.size(); ++i) d = std::min(d, DistanceToSegment(p, road[i], road[i + 1]));
        w = weight(d, roadWidth * 0.5f);
    }
    if (w < 1.0f && cuts.size() >= 2) {
        float d = 1e9f;
        if (grid)
            for (int i : grid->Cuts(x, z)) d = std::min(d, DistanceToSegment(p, cuts[i], cuts[i + 1]));
        else
            for (size_t i = 0; i + 1 < cuts.size(); i += 2) d = std::min(d, DistanceToSegment(p, cuts[i], cuts[i + 1]));
        // The larger weight wins and the two are not added, so where a cut meets the road the
        // result stays within 0..1.
        w = std::max(w, weight(d, cutWidth * 0.5f));
    }
    return w;
}

float Terrain::RimLift(float x, float z) const {
    if (rimHeight <= 0.0f || rimWidth <= 0.0f) return 0.0f;
    const float edge = std::min({x, z, size - x, size - z});
    const float t = std::clamp(1.0f - edge / rimWidth, 0.0f, 1.0f);  // 0 inside, 1 at the edge
    // The outer fifth is the cliff, as steep as the grid can draw it; inside it a low berm
    // warns of it.
    constexpr float kCliffFrom = 0.8f;
    const float berm = 0.08f * rimHeight;
    // With rimHeight 10 and rimWidth 20 the berm is 0.8 m. At 4 m from the edge t is 0.8 and both
    // formulas give 0.8 m, so they join without a step; at 2 m the lift is 5.4 m.
    if (t < kCliffFrom) return berm * Smooth(t / kCliffFrom);
    return berm + (rimHeight - berm) * Smooth((t - kCliffFrom) / (1.0f - kCliffFrom));
}

bool Terrain::Covers(const glm::vec3& world) const {
    const glm::vec3 local = world - GetTransform().Position();
    return local.x >= 0.0f && local.z >= 0.0f && local.x <= size && local.z <= size;
}

// Leaves both outputs untouched when it returns false. The direction is level, has length 1 and
// points from the earlier road point to the later one. Not const, because asking for the height
// may build the grid.
bool Terrain::NearestRoadPoint(const glm::vec3& world, glm::vec3& point, glm::vec3& direction) {
    if (road.size() < 2) return false;
    const glm::vec3 corner = GetTransform().Position();
    const glm::vec2 p(world.x - corner.x, world.z - corner.z);
    float best = 1e30f;
    glm::vec2 at(0.0f), dir(0.0f, 1.0f);
    for (size_t i = 0; i + 1 < road.size(); ++i) {
        const glm::vec2 a = road[i], ab = road[i + 1] - a;
        const float len2 = glm::dot(ab, ab);
        // Two equal points have no direction, and dividing by their length would give NaN.
        if (len2 <= 0.0f) continue;
        const float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
        const glm::vec2 q = a + ab * t;
        const float d = glm::dot(p - q, p - q);
        // Squared distances are enough to compare. On a tie, as at a shared bend, the earlier
        // segment is kept.
        if (d < best) {
            best = d;
            at = q;
            dir = ab / std::sqrt(len2);
        }
    }
    point = {corner.x + at.x, corner.y + HeightAtLocal(at.x, at.y), corner.z + at.y};
    direction = {dir.x, 0.0f, dir.y};
    return true;
}

// The height, relative to the transform, that Build gives a sample of full road weight before any
// rim lift.
float Terrain::RoadLevelAt(float x, float z) const {
    // The same product as the first octave in Build, so the two agree to the last bit.
    const float frequency = 1.0f / featureSize;
    const float broad = ValueNoise(x * frequency, z * frequency, static_cast<uint32_t>(seed));
    return baseHeight + broad * height - roadDepth;
}

void Terrain::Build() {
    const int n = resolution;
    const float cell = CellSize();
    _shape.columns = n;
    _shape.rows = n;
    _shape.cellSize = cell;
    _shape.heights.assign(static_cast<size_t>(n) * n, 0.0f);
    const auto s = static_cast<uint32_t>(seed);
    // Roughness sets how strongly fine detail counts and how many layers there are: 0 gives 0.35
    // and 3 octaves, 1 gives 0.65 and 6.
    const float persistence = 0.35f + 0.3f * roughness;
    const int octaves = 3 + static_cast<int>(std::round(roughness * 3.0f));
    const SegmentGrid near(*this);
    // The road's height follows the smooth, large-scale hills so it climbs and dips gently.
    for (int zi = 0; zi < n; ++zi) {
        for (int xi = 0; xi < n; ++xi) {
            const float x = static_cast<float>(xi) * cell;
            const float z = static_cast<float>(zi) * cell;
            float amplitude = 1.0f, frequency = 1.0f / featureSize, sum = 0.0f, norm = 0.0f, broad = 0.0f;
            for (int o = 0; o < octaves; ++o) {
                // Each octave has its own seed, so the layers do not repeat one another's lattice
                // values. The frequency doubles each time: a featureSize of 80 m is followed by 40
                // m and 20 m.
                const float v = ValueNoise(x * frequency, z * frequency, s + static_cast<uint32_t>(o) * 101u);
                sum += v * amplitude;
                norm += amplitude;
                if (o == 0) broad = v;
                amplitude *= persistence;
                frequency *= 2.0f;
            }
            // Dividing by the summed amplitudes keeps the hills within 0..height for any number of
            // octaves.
            const float hills = sum / norm * height;
            const float roadLevel = broad * height - roadDepth;
            const float w = RoadWeight(x, z, &near);
            // Weight 0 leaves the hills and weight 1 gives the road level. The rim is added after
            // the blend, so it rises across the road as well. Samples are stored row by row along
            // z.
            _shape.heights[static_cast<size_t>(zi) * n + xi] = baseHeight + hills + (roadLevel - hills) * w + RimLift(x, z);
        }
    }
    _built = true;
}

const HeightfieldShape& Terrain::Heights() {
    if (!_built) Build();
    return _shape;
}

float Terrain::HeightAtLocal(float x, float z) {
    const HeightfieldShape& h = Heights();
    const float cell = h.cellSize;
    // Points outside the terrain take the height of the nearest edge.
    const float fx = std::clamp(x / cell, 0.0f, static_cast<float>(h.columns - 1));
    const float fz = std::clamp(z / cell, 0.0f, static_cast<float>(h.rows - 1));
    // The last sample has no right neighbour, so it is read as the end of the cell before it: with
    // 5 columns, fx = 4 gives x0 = 3 and tx = 1.
    const int x0 = std::min(static_cast<int>(fx), h.columns - 2);
    const int z0 = std::min(static_cast<int>(fz), h.rows - 2);
    const float tx = fx - static_cast<float>(x0), tz = fz - static_cast<float>(z0);
    auto at = [&](int xi, int zi) { return h.heights[static_cast<size_t>(zi) * h.columns + xi]; };
    // Blends along x on the two neighbouring rows, then along z between the results.
    const float a = at(x0, z0) + (at(x0 + 1, z0) - at(x0, z0)) * tx;
    const float b = at(x0, z0 + 1) + (at(x0 + 1, z0 + 1) - at(x0, z0 + 1)) * tx;
    return a + (b - a) * tz;
}

float Terrain::HeightAt(const glm::vec3& world) {
    const glm::vec3 local = world - GetTransform().Position();
    // The stored heights are relative to the transform, so its y is added back.
    return GetTransform().Position().y + HeightAtLocal(local.x, local.z);
}

}  // namespace engine
