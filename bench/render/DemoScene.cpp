/*
 * Builds a desert road scene from formulas and hashed noise, then draws it for whatever time the
 * caller passes in. The constructor creates the meshes and terrain before the props, because the
 * props copy mesh ids and ask the finished heightfield for their ground height. On each frame
 * Submit places the car on the road, derives the camera from it, and sends terrain, props, car,
 * particles and HUD to the renderer. RoadX is the one definition of the road's course, shared by
 * carving, painting, prop placement and driving. Motion depends on the time argument rather than
 * on stored state, so equal times give equal poses.
 */
#include "bench/render/DemoScene.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/MeshBuilders.h"

namespace demo {
namespace {

using engine::Material;
using glm::mat4;
using glm::vec3;
using glm::vec4;

constexpr int Samples = 257;      // 256 x 256 cells: 131k triangles, as in the game's levels
constexpr float Cell = 2.0f;      // metres
// (257 - 1) * 2 * 0.5 = 256, so the terrain runs from -256 to 256 metres on both axes, centred on
// the origin.
constexpr float Half = (Samples - 1) * Cell * 0.5f;

// Repeatable pseudo-random value from 0 to 1 inclusive. The arithmetic is unsigned, so overflow
// and negative coordinates wrap in a defined way. Only 24 bits are kept because a float holds
// those exactly.
float Hash(int x, int z, int seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(z) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFFFFu) / static_cast<float>(0xFFFFFF);
}

// Blends the hashes of the four surrounding lattice corners. Floor, unlike a plain cast, keeps the
// fraction within 0..1 for negative input: x = -0.25 gives cell -1 and tx = 0.75. The cubic weight
// (0.84 for that tx) has zero slope at the corners, which avoids visible creases between cells.
float ValueNoise(float x, float z, int seed) {
    const int xi = static_cast<int>(std::floor(x)), zi = static_cast<int>(std::floor(z));
    const float tx = x - static_cast<float>(xi), tz = z - static_cast<float>(zi);
    const float sx = tx * tx * (3 - 2 * tx), sz = tz * tz * (3 - 2 * tz);
    const float a = Hash(xi, zi, seed), b = Hash(xi + 1, zi, seed);
    const float c = Hash(xi, zi + 1, seed), d = Hash(xi + 1, zi + 1, seed);
    return glm::mix(glm::mix(a, b, sx), glm::mix(c, d, sx), sz);
}

// Sums five octaves, the first with 90 m cells, using the octave number as seed so the layers
// differ. Subtracting 0.5 centres each layer on zero; the amplitudes add up to 1.9375, so the
// result stays within about -0.97 to 0.97.
float Fbm(float x, float z) {
    float sum = 0.0f, amp = 1.0f, freq = 1.0f / 90.0f;
    for (int o = 0; o < 5; ++o) {
        sum += (ValueNoise(x * freq, z * freq, o) - 0.5f) * amp;
        amp *= 0.5f;
        freq *= 2.1f;
    }
    return sum;
}

// Centre line of the road as one x for each z, so the road can't double back. The two sines add up
// to 50 m at most, well inside the terrain's 256 m half width.
float RoadX(float z) { return 38.0f * std::sin(z / 75.0f) + 12.0f * std::sin(z / 29.0f + 1.3f); }

// A vertex is scaled first, then turned about Y, then moved, so the scale applies along the mesh's
// own axes whatever the yaw.
mat4 Trs(vec3 pos, float yawRadians, vec3 scale = vec3(1.0f)) {
    return glm::scale(glm::rotate(glm::translate(mat4(1.0f), pos), yawRadians, vec3(0, 1, 0)), scale);
}

Material Paint(vec3 colour, vec3 emissive = vec3(0.0f)) {
    Material m;
    m.colour = vec4(colour, 1.0f);
    m.emissive = emissive;
    return m;
}

// White RGBA pixels with the ring's shape held only in alpha, which lets the HUD draw the same
// image once dark and once amber. Radii are relative to half the image width.
std::vector<std::uint8_t> RingImage(int size) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(size * size * 4));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2 - 1;
            const float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2 - 1;
            const float r = std::sqrt(dx * dx + dy * dy);
            // One pixel in these -1..1 units, for example 2 / 128 = 0.0156. Both rims fade over
            // this width, which smooths their edges.
            const float edge = 2.0f / static_cast<float>(size);
            const float a = std::clamp((r - 0.74f) / edge, 0.0f, 1.0f) * std::clamp((0.98f - r) / edge, 0.0f, 1.0f);
            const std::size_t i = static_cast<std::size_t>((y * size + x) * 4);
            px[i] = px[i + 1] = px[i + 2] = 255;
            px[i + 3] = static_cast<std::uint8_t>(a * 255.0f);
        }
    return px;
}

std::vector<std::uint8_t> GroundImage(int size) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(size * size * 4));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Tileable grain: noise on a torus of the texture's period.
            float n = 0.0f, amp = 0.5f;
            for (int o = 0, period = 8; o < 4; ++o, period *= 2) {
                const float fx = static_cast<float>(x) * static_cast<float>(period) / static_cast<float>(size);
                const float fy = static_cast<float>(y) * static_cast<float>(period) / static_cast<float>(size);
                const int xi = static_cast<int>(fx), yi = static_cast<int>(fy);
                const float tx = fx - static_cast<float>(xi), ty = fy - static_cast<float>(yi);
                // The modulo makes the last cell share its far corners with the first. With period
                // 8, column 127 of 128 lies in cell 7, whose right corner is 8 % 8 = 0, so the
                // repeated texture shows no seam.
                auto h = [&](int a, int b) { return Hash(a % period, b % period, 40 + o); };
                n += glm::mix(glm::mix(h(xi, yi), h(xi + 1, yi), tx), glm::mix(h(xi, yi + 1), h(xi + 1, yi + 1), tx), ty) * amp;
                amp *= 0.5f;
            }
            // The four amplitudes add up to 0.9375, so n averages about 0.47 and the grey level
            // centres on 175. The extremes come to roughly 104 and 245.
            const auto v = static_cast<std::uint8_t>(std::clamp(175.0f + (n - 0.47f) * 150.0f, 0.0f, 255.0f));
            const std::size_t i = static_cast<std::size_t>((y * size + x) * 4);
            px[i] = px[i + 1] = px[i + 2] = v;
            px[i + 3] = 255;
        }
    return px;
}

}  // namespace

// The level count is clamped to 1..4 here, before BuildTerrain reads it. BuildTerrain must run
// before BuildProps, and both come after the mesh creation above them.
DemoScene::DemoScene(engine::Renderer& r, int terrainLods) : _terrainLods(std::clamp(terrainLods, 1, 4)) {
    _box = r.CreateMesh(engine::BuildBox({1, 1, 1}));
    _cylinder = r.CreateMesh(engine::BuildCylinder(0.5f, 1.0f, 20));
    _sphere = r.CreateMesh(engine::BuildSphere(0.5f, 16, 10));
    _capsule = r.CreateMesh(engine::BuildCapsule(0.5f, 2.0f, 14, 4));
    // Wheels: a cylinder turned to roll about X.
    engine::MeshData wheel = engine::BuildCylinder(0.42f, 0.34f, 22, vec4(0.12f, 0.12f, 0.13f, 1));
    for (engine::Vertex& v : wheel.vertices) {
        // A quarter turn about Z that carries the cylinder's Y axis onto X. It is a pure rotation,
        // not a mirror, so triangle winding is kept; normals need the same turn or the lighting
        // would be wrong. The bounds are recomputed afterwards because the extents have changed
        // axes.
        v.position = vec3(v.position.y, -v.position.x, v.position.z);
        v.normal = vec3(v.normal.y, -v.normal.x, v.normal.z);
    }
    wheel.RecomputeBounds();
    _wheel = r.CreateMesh(wheel);

    const auto ring = RingImage(128);
    _ring = r.CreateTexture(ring, 128, 128, engine::TextureFilter::Linear, engine::TextureWrap::Clamp);
    const auto ground = GroundImage(128);
    _ground = r.CreateTexture(ground, 128, 128, engine::TextureFilter::Linear, engine::TextureWrap::Repeat);

    // A font that fails to load is skipped and construction carries on. FontsLoaded reports on the
    // regular font only, not on the bold one.
    if (engine::Font::Load(engine::Font::DefaultRegularPath, 22.0f, _font)) r.UploadFontAtlas(_font);
    if (engine::Font::Load(engine::Font::DefaultBoldPath, 44.0f, _bold)) r.UploadFontAtlas(_bold);

    BuildTerrain(r);
    BuildProps(r);
}

float DemoScene::Height(float x, float z) const { return engine::SampleHeightfield(_terrain, x, z); }

// The parameter advances along z, not along the curve, so the distance travelled is somewhat
// longer than s. It starts 30 m inside the edge: s = 0 is z = -226, and s = 482 reaches the far
// edge at z = 256.
glm::vec3 DemoScene::RoadPoint(float s) const {
    const float z = -Half + 30.0f + s;
    const float x = RoadX(z);
    return {x, Height(x, z), z};
}

void DemoScene::BuildTerrain(engine::Renderer& r) {
    _heights.resize(Samples * Samples);
    for (int zi = 0; zi < Samples; ++zi)
        for (int xi = 0; xi < Samples; ++xi) {
            const float x = -Half + static_cast<float>(xi) * Cell, z = -Half + static_cast<float>(zi) * Cell;
            float h = Fbm(x, z) * 30.0f + 6.0f;
            // Mesas rising away from the road; the road itself is carved flat-ish.
            const float away = std::abs(x - RoadX(z));
            // No lift within 45 m of the road, rising linearly to the full 26 m at 205 m.
            h += std::clamp((away - 45.0f) / 160.0f, 0.0f, 1.0f) * 26.0f;
            // The noise is sampled on the centre line, so all points with the same z share one
            // road level and the surface has no sideways slope. The smaller factor, 12 against 30,
            // also makes it gentler along its length.
            const float roadLevel = Fbm(RoadX(z), z) * 12.0f + 4.0f;
            // Full road level up to 6 m from the centre, untouched hills from 36 m outwards. The
            // cubic on the next line rounds both ends of the blend; halfway, at 21 m, the two
            // heights mix equally.
            const float w = std::clamp(1.0f - (away - 6.0f) / 30.0f, 0.0f, 1.0f);
            h = glm::mix(h, roadLevel, w * w * (3 - 2 * w));
            _heights[static_cast<std::size_t>(zi * Samples + xi)] = h;
        }
    _terrain.columns = _terrain.rows = Samples;
    _terrain.heights = _heights;
    _terrain.cellSize = Cell;
    // Must agree with the -Half offset used in the loop above, or sampled heights and the painted
    // road would be shifted against the terrain.
    _terrain.origin = {-Half, 0.0f, -Half};
    _terrain.chunkCells = 32;  // 64 m chunks: finer culling and detail steps than 64 cells
    _terrain.lodLevels = _terrainLods;
    _terrain.uvPerMetre = 0.2f;
    _terrain.colouring.enabled = true;
    _terrain.colouring.low = {0.78f, 0.62f, 0.42f, 1};
    _terrain.colouring.high = {0.62f, 0.50f, 0.36f, 1};
    _terrain.colouring.steep = {0.55f, 0.36f, 0.26f, 1};
    _terrain.colouring.lowHeight = -5.0f;
    _terrain.colouring.highHeight = 40.0f;
    _terrain.colouring.steepStart = 0.12f;
    _terrain.colouring.steepFull = 0.35f;

    auto chunks = engine::BuildHeightfieldChunks(_terrain);
    for (engine::HeightfieldChunk& c : chunks) {
        // Paint the dirt road and its tyre-worn shoulders into the vertex colours.
        std::vector<engine::MeshData*> levels{&c.mesh};
        // Coarser levels get the same paint, otherwise the road would change colour when a chunk
        // switches level. The pointers stay valid because c.coarser isn't resized while they are
        // in use.
        for (engine::MeshData& m : c.coarser) levels.push_back(&m);
        for (engine::MeshData* m : levels)
        for (engine::Vertex& v : m->vertices) {
            // Chunk vertices are already in world coordinates, as Submit draws them with an
            // identity matrix, so they can be compared with RoadX directly.
            const float away = std::abs(v.position.x - RoadX(v.position.z));
            // Solid road colour up to 3.5 m from the centre, fading out at 6 m. Because the
            // distance is absolute, the single rut formula below yields a rut 1.6 m out on either
            // side.
            const float road = std::clamp(1.0f - (away - 3.5f) / 2.5f, 0.0f, 1.0f);
            // Two darker tyre ruts on lighter packed dirt.
            const float rut = std::clamp(1.0f - std::abs(away - 1.6f) / 0.9f, 0.0f, 1.0f);
            v.colour = glm::mix(v.colour, glm::mix(vec4(0.66f, 0.60f, 0.52f, 1), vec4(0.48f, 0.42f, 0.36f, 1), rut), road);
            // Varies brightness between 0.93 and 1.07. Hashing the position rather than a vertex
            // index gives vertices at the same spot the same shade in neighbouring chunks and in
            // other detail levels.
            const float speck = Hash(static_cast<int>(v.position.x), static_cast<int>(v.position.z), 9);
            v.colour *= vec4(vec3(0.93f + 0.14f * speck), 1.0f);
        }
        Chunk chunk;
        chunk.bounds = c.bounds;
        // Full detail has to be element 0, with coarser levels following in order, because Submit
        // uses the chosen level directly as an index.
        chunk.lods.push_back(r.CreateMesh(c.mesh));
        for (const engine::MeshData& m : c.coarser) chunk.lods.push_back(r.CreateMesh(m));
        _chunks.push_back(std::move(chunk));
    }
}

void DemoScene::BuildProps(engine::Renderer&) {
    const vec3 rust(0.55f, 0.27f, 0.14f), wood(0.50f, 0.36f, 0.20f), blue(0.20f, 0.33f, 0.52f),
        rock(0.52f, 0.47f, 0.42f), dark(0.10f, 0.10f, 0.11f), bark(0.33f, 0.25f, 0.18f);
    for (int i = 0; i < 90; ++i) {
        const float s = static_cast<float>(i) * 5.5f + Hash(i, 1, 3) * 4.0f;
        const vec3 c = RoadPoint(s);
        // Sides alternate, at 7 to 21 m from the centre line, which leaves the painted road clear.
        // Since i % 6 and i % 2 have the same parity, crates, boulders and trees land on the -x
        // side and the other kinds on +x.
        const float side = (i % 2 ? 1.0f : -1.0f) * (7.0f + Hash(i, 2, 3) * 14.0f);
        const float x = c.x + side, z = c.z + Hash(i, 3, 3) * 4.0f;
        // The ground is sampled again at the shifted position, because the road's own height
        // doesn't hold out there.
        const vec3 p(x, Height(x, z), z);
        const float yaw = Hash(i, 4, 3) * glm::two_pi<float>();
        switch (i % 6) {
            case 0:  // stacked crates
                // Each centre is raised so the boxes rest on something: the lower crate spans 0 to
                // 1.2 m, and the upper one, 0.8 m high and centred at 1.6 m, starts exactly at 1.2
                // m.
                _props.push_back({_box, Paint(wood), Trs(p + vec3(0, 0.6f, 0), yaw, vec3(1.2f))});
                _props.push_back({_box, Paint(wood * 0.85f), Trs(p + vec3(0.2f, 1.6f, 0.1f), yaw + 0.4f, vec3(0.8f))});
                break;
            case 1:  // oil drums
                // The spacing is added outside the yaw, so the row runs along world X however the
                // drums are turned. At 0.7 m apart and 0.6 m wide they don't touch.
                for (int k = 0; k < 3; ++k)
                    _props.push_back({_cylinder, Paint(k == 1 ? blue : rust),
                                      Trs(p + vec3(static_cast<float>(k) * 0.7f, 0.5f, 0), yaw, vec3(0.6f, 1.0f, 0.6f))});
                break;
            case 2:  // boulders
                _props.push_back({_sphere, Paint(rock), Trs(p + vec3(0, 0.5f, 0), yaw, vec3(3.0f, 1.8f, 2.4f))});
                _props.push_back({_sphere, Paint(rock * 0.9f), Trs(p + vec3(1.8f, 0.3f, 0.8f), yaw, vec3(1.4f, 1.0f, 1.2f))});
                break;
            case 3:  // tyre stack
                for (int k = 0; k < 4; ++k)
                    _props.push_back({_cylinder, Paint(dark), Trs(p + vec3(0, 0.15f + static_cast<float>(k) * 0.3f, 0),
                                                                 yaw, vec3(0.9f, 0.28f, 0.9f))});
                break;
            case 4: {  // dead tree
                _props.push_back({_cylinder, Paint(bark), Trs(p + vec3(0, 2.0f, 0), yaw, vec3(0.35f, 4.0f, 0.35f))});
                // The pose is kept free of scale and the scale is multiplied on last, so it acts
                // along the capsule's own axes. Scaling before the tilt would skew the branch.
                const mat4 branch = glm::rotate(Trs(p + vec3(0, 3.2f, 0), yaw), 0.9f, vec3(0, 0, 1));
                _props.push_back({_capsule, Paint(bark), glm::scale(branch, vec3(0.22f, 1.0f, 0.22f))});
                break;
            }
            case 5: {  // wrecked car shell
                const mat4 base = glm::rotate(Trs(p + vec3(0, 0.55f, 0), yaw), 0.15f, vec3(1, 0, 0));
                _props.push_back({_box, Paint(rust * 0.8f), glm::scale(base, vec3(1.8f, 0.7f, 4.0f))});
                // Moved within the tilted frame of the body, so the cabin leans with it; the
                // offset is in metres because it comes before the scale.
                _props.push_back({_box, Paint(rust * 0.6f),
                                  glm::scale(glm::translate(base, vec3(0, 0.6f, -0.3f)), vec3(1.5f, 0.5f, 1.8f))});
                break;
            }
        }
    }
}

// Fog ends at 420 m, well short of the camera's 1000 m far plane, so distant terrain fades out
// before it could be clipped.
engine::FrameSettings DemoScene::Settings(int quality) const {
    engine::FrameSettings s;
    s.qualityLevel = quality;
    s.skyZenith = {0.27f, 0.45f, 0.72f};
    s.skyHorizon = {0.80f, 0.78f, 0.72f};
    s.fogColour = {0.84f, 0.76f, 0.64f};
    s.fogStart = 50.0f;
    s.fogEnd = 420.0f;
    s.ambient = {0.42f, 0.40f, 0.44f};
    return s;
}

// Parts are placed in metres in the car's own frame: Y up, Z forward, origin at ground level
// between the wheels. The matrix must be a pure rotation and translation for those sizes to hold.
void DemoScene::SubmitCar(engine::Renderer& r, const mat4& car, bool braking) {
    const vec3 paint(0.85f, 0.55f, 0.12f), trim(0.16f, 0.16f, 0.17f), glass(0.20f, 0.28f, 0.33f);
    auto part = [&](engine::MeshId mesh, const Material& m, vec3 pos, vec3 scale) {
        r.Submit(mesh, m, glm::scale(glm::translate(car, pos), scale), true);
    };
    part(_box, Paint(paint), {0, 0.80f, 0}, {1.85f, 0.55f, 4.1f});
    part(_box, Paint(paint * 0.92f), {0, 1.28f, -0.35f}, {1.55f, 0.48f, 1.9f});
    part(_box, Paint(glass), {0, 1.30f, 0.62f}, {1.45f, 0.36f, 0.06f});
    part(_box, Paint(trim), {0, 0.62f, 2.12f}, {1.95f, 0.28f, 0.18f});   // bull bar
    part(_box, Paint(trim), {0, 0.62f, -2.1f}, {1.9f, 0.22f, 0.14f});    // rear bumper
    part(_box, Paint(trim), {0, 1.56f, -0.35f}, {1.4f, 0.06f, 1.6f});    // roof rack
    part(_cylinder, Paint(trim), {0.6f, 1.75f, -0.9f}, {0.25f, 0.35f, 0.25f});  // spare fuel can
    // The hub height equals the 0.42 wheel radius, so the tyres just touch the ground plane. The
    // material is white because the dark colour is stored in the wheel's vertices.
    for (int side = -1; side <= 1; side += 2)
        for (int axle = -1; axle <= 1; axle += 2)
            r.Submit(_wheel, Paint(vec3(1.0f)), glm::translate(car, vec3(0.98f * static_cast<float>(side), 0.42f,
                                                                        1.35f * static_cast<float>(axle))), true);
    // Brake lamps glow and light the ground behind; braking pushes the light from 2 to 5.
    const float intensity = braking ? 5.0f : 2.0f;
    for (int side = -1; side <= 1; side += 2) {
        const vec3 lamp(0.68f * static_cast<float>(side), 0.86f, -2.07f);
        part(_box, Paint(vec3(0.5f, 0.05f, 0.03f), vec3(0.35f, 0.02f, 0.0f) * intensity), lamp, {0.32f, 0.13f, 0.05f});
        // The light sits 0.3 m below and 0.8 m behind its lamp, clear of the bodywork.
        r.AddPointLight({vec3(car * vec4(lamp + vec3(0, -0.3f, -0.8f), 1.0f)), vec3(1.0f, 0.12f, 0.06f), intensity, 5.0f});
        // Headlights.
        const vec3 head(0.62f * static_cast<float>(side), 0.9f, 2.06f);
        part(_box, Paint(vec3(0.9f), vec3(0.7f, 0.68f, 0.6f)), head, {0.3f, 0.16f, 0.05f});
        // The direction uses w = 0 so that the car's position isn't added to it. The -0.12 tips
        // the beam down: from 0.9 m up, its axis meets level ground about 7.5 m ahead.
        r.AddSpotLight({vec3(car * vec4(head, 1.0f)), vec3(car * vec4(0, -0.12f, 1, 0)), vec3(1.0f, 0.95f, 0.8f), 3.0f,
                        25.0f, 40.0f});
    }
}

// Each particle is computed afresh from its index and t, with no simulation between frames.
// Position, size and colour lists are parallel, so every particle must push to all three; they are
// members so their storage can be reused.
void DemoScene::SubmitParticles(engine::Renderer& r, const mat4& car, float t) {
    _smoke.clear();
    _smokeSize.clear();
    _smokeColour.clear();
    _sparks.clear();
    _sparkSize.clear();
    _sparkColour.clear();
    // Dust trail behind the rear wheels: older puffs are further back, bigger and fainter.
    for (int i = 0; i < 36; ++i) {
        // Each puff lives half a second and the 36 are spread evenly over that cycle: at t = 0,
        // puff 18 has age 0.5. The squared fade brings alpha to zero as the age wraps, which hides
        // the jump back to the car.
        const float age = std::fmod(t * 2.0f + static_cast<float>(i) / 36.0f, 1.0f);
        const float side = i % 2 ? 1.0f : -1.0f;
        const vec3 local(side * (0.9f + age * 1.2f) + (Hash(i, 7, 1) - 0.5f) * age * 2.0f, 0.35f + age * 1.6f,
                         -2.0f - age * 9.0f);
        _smoke.push_back(vec3(car * vec4(local, 1.0f)));
        _smokeSize.push_back(0.7f + age * 2.6f);
        _smokeColour.push_back(vec4(0.80f, 0.70f, 0.56f, 0.32f * (1.0f - age) * (1.0f - age)));
    }
    // Burning oil drum near the road: additive flames and embers.
    const vec3 fire = RoadPoint(52.0f) + vec3(-7.0f, 0.0f, 0.0f);
    // Height is sampled again because the point was moved 7 m off the road. The base is 1.1 m up,
    // just above the rim of the 1 m drum submitted at the end.
    const vec3 firePos(fire.x, Height(fire.x, fire.z) + 1.1f, fire.z);
    for (int i = 0; i < 40; ++i) {
        const float age = std::fmod(t * 1.3f + Hash(i, 5, 2), 1.0f);
        const float a = Hash(i, 6, 2) * glm::two_pi<float>();
        _sparks.push_back(firePos + vec3(std::cos(a) * 0.25f * (1 - age), age * 2.4f, std::sin(a) * 0.25f * (1 - age)));
        // The first 30 are flames that shrink from 1.1 to 0.2 as they rise; the last 10 are embers
        // of constant size.
        _sparkSize.push_back(i < 30 ? 0.9f * (1.0f - age) + 0.2f : 0.12f);
        _sparkColour.push_back(vec4(1.0f, 0.45f + 0.4f * (1 - age), 0.12f, 1.0f - age));
    }
    r.SubmitBillboards({_smoke, _smokeSize, _smokeColour, engine::BillboardBlend::Alpha, {}});
    r.SubmitBillboards({_sparks, _sparkSize, _sparkColour, engine::BillboardBlend::Additive, {}});
    r.AddPointLight({firePos + vec3(0, 0.8f, 0), vec3(1.0f, 0.55f, 0.2f), 4.0f + std::sin(t * 17.0f) * 0.6f, 9.0f});
    r.Submit(_cylinder, Paint(vec3(0.35f, 0.18f, 0.1f)), Trs(vec3(firePos.x, firePos.y - 0.6f, firePos.z), 0.0f, {0.7f, 1.0f, 0.7f}), true);
}

// Positions are in pixels with the origin at the bottom left, so items at the top subtract from h.
// Backing panels are drawn before the content that lies over them.
void DemoScene::SubmitHud(engine::Renderer& r, float t, float fps, int quality) {
    const glm::vec2 screen = r.DrawableSize();
    const float w = screen.x, h = screen.y;
    auto rect = [&](glm::vec2 pos, glm::vec2 size, vec4 colour) {
        engine::Quad2D q;
        q.position = pos;
        q.size = size;
        q.colour = colour;
        r.DrawQuad2D(q);
    };
    const vec4 panel(0.05f, 0.06f, 0.08f, 0.55f), amber(1.0f, 0.70f, 0.18f, 1.0f), white(1, 1, 1, 0.95f);

    // Scrap counter, top left.
    rect({24, h - 84}, {250, 60}, panel);
    rect({24, h - 84}, {6, 60}, amber);
    r.DrawText(_font, "SCRAP", {46, h - 48}, {vec4(0.8f, 0.8f, 0.8f, 0.9f), engine::TextAlign::Left, 16});
    r.DrawText(_bold, "1 240", {46, h - 76}, {amber, engine::TextAlign::Left, 30});
    r.DrawText(_font, "x2", {232, h - 74}, {white, engine::TextAlign::Centre, 20});

    // Level banner, top right.
    r.DrawText(_bold, "DUST BOWL", {w - 28, h - 56}, {white, engine::TextAlign::Right, 32});
    r.DrawText(_font, "LEVEL 2  \xC2\xB7  CHECKPOINT 3/5", {w - 30, h - 82}, {vec4(1, 1, 1, 0.8f), engine::TextAlign::Right, 17});

    // Speedometer: a ring image filled radially from the bottom.
    const float speed = 86.0f + 14.0f * std::sin(t * 0.7f);
    const glm::vec2 centre(120, 120);
    engine::Quad2D ring;
    ring.position = centre - glm::vec2(90);
    ring.size = {180, 180};
    ring.texture = _ring;
    ring.colour = {0, 0, 0, 0.45f};
    r.DrawQuad2D(ring);
    // The same quad is drawn a second time, in amber and partly filled, over the full dark ring
    // that serves as its track.
    ring.colour = amber;
    ring.fill = engine::FillMethod::Radial360;
    ring.fillOrigin = engine::FillOrigin::Bottom;
    ring.clockwise = true;
    ring.fillAmount = speed / 160.0f;
    r.DrawQuad2D(ring);
    r.DrawText(_bold, std::to_string(static_cast<int>(speed)), {centre.x, centre.y - 6}, {white, engine::TextAlign::Centre, 46});
    r.DrawText(_font, "km/h", {centre.x, centre.y - 36}, {vec4(1, 1, 1, 0.7f), engine::TextAlign::Centre, 16});

    // Fuel and health bars, bottom centre.
    auto bar = [&](float y, const char* label, float amount, vec4 colour) {
        const float bx = w * 0.5f - 180.0f;
        r.DrawText(_font, label, {bx - 12, y + 4}, {vec4(1, 1, 1, 0.85f), engine::TextAlign::Right, 16});
        rect({bx, y}, {360, 18}, panel);
        engine::Quad2D q;
        q.position = {bx + 3, y + 3};
        q.size = {354, 12};
        q.colour = colour;
        q.fill = engine::FillMethod::Horizontal;
        q.fillAmount = amount;
        r.DrawQuad2D(q);
    };
    // Drains from 0.62 to nearly 0.52 over five seconds, then jumps back.
    bar(58, "FUEL", 0.62f - 0.02f * std::fmod(t, 5.0f), amber);
    bar(30, "HULL", 0.81f, vec4(0.35f, 0.85f, 0.40f, 1));

    // Boost, bottom right: vertical fill.
    rect({w - 70, 30}, {30, 160}, panel);
    engine::Quad2D boost;
    boost.position = {w - 66, 34};
    boost.size = {22, 152};
    boost.colour = {0.3f, 0.75f, 1.0f, 1};
    boost.fill = engine::FillMethod::Vertical;
    boost.fillOrigin = engine::FillOrigin::Bottom;
    boost.fillAmount = 0.5f + 0.4f * std::sin(t * 1.3f);
    r.DrawQuad2D(boost);
    r.DrawText(_font, "BOOST", {w - 55, 200}, {vec4(1, 1, 1, 0.85f), engine::TextAlign::Centre, 14});

    char info[64];
    if (fps > 0.0f) std::snprintf(info, sizeof info, "%.0f fps  \xC2\xB7  quality %d", static_cast<double>(fps), quality);
    else std::snprintf(info, sizeof info, "quality %d", quality);
    r.DrawText(_font, info, {w * 0.5f, h - 30}, {vec4(1, 1, 1, 0.6f), engine::TextAlign::Centre, 14});
}

void DemoScene::Submit(engine::Renderer& r, float t, int quality, float fps) {
    // The car drives the road; the camera chases it.
    const float s = 40.0f + t * 14.0f;
    // Heading comes from points 3 m either side of the car, so it follows both bend and slope.
    // Their z values differ by 6, so the vector can't be zero or vertical and both normalisations
    // below are well defined.
    const vec3 p = RoadPoint(s), ahead = RoadPoint(s + 3.0f), behindP = RoadPoint(s - 3.0f);
    const vec3 fwd = glm::normalize(ahead - behindP);
    const vec3 up(0, 1, 0);
    const vec3 right = glm::normalize(glm::cross(up, fwd));
    // Needs no normalising, since fwd and right are perpendicular unit vectors. The three axes
    // form a right-handed rotation, with right as the car's local +X.
    const vec3 trueUp = glm::cross(fwd, right);
    mat4 car(1.0f);
    car[0] = vec4(right, 0);
    car[1] = vec4(trueUp, 0);
    car[2] = vec4(fwd, 0);
    car[3] = vec4(p + vec3(0, 0.02f, 0), 1);
    const bool braking = std::fmod(t, 4.0f) > 2.0f;

    // Dropping the slope keeps the camera at a steady height and distance behind the car instead
    // of swinging up and down as the car pitches.
    const vec3 flatFwd = glm::normalize(vec3(fwd.x, 0, fwd.z));
    const vec3 eye = p - flatFwd * 9.0f + vec3(0, 3.8f, 0) + right * 1.5f;
    engine::Camera cam = engine::Camera::LookAt(eye, p + flatFwd * 5.0f + vec3(0, 1.0f, 0));
    cam.fovYDegrees = 60.0f;
    cam.nearPlane = 0.3f;
    cam.farPlane = 1000.0f;
    const glm::vec2 size = r.DrawableSize();
    // The lower limit of 1 avoids a division by zero when the drawable has no height.
    cam.aspect = size.x / std::max(size.y, 1.0f);
    r.SetCamera(cam);
    r.SetDirectionalLight({glm::normalize(vec3(-0.65f, -0.6f, -0.3f)), vec3(1.0f, 0.92f, 0.78f), 1.1f, true});

    Material ground;
    ground.texture = _ground;
    for (const Chunk& chunk : _chunks) {
        // Detail is chosen from the camera position, not the car's, and the number of levels this
        // chunk holds is passed along with it.
        const int lod = engine::ChooseHeightfieldLod(chunk.bounds, eye, 50.0f, static_cast<int>(chunk.lods.size()));
        r.Submit(chunk.lods[static_cast<std::size_t>(lod)], ground, mat4(1.0f), false);
    }
    for (const Prop& prop : _props) r.Submit(prop.mesh, prop.material, prop.model, true);
    SubmitCar(r, car, braking);
    SubmitParticles(r, car, t);
    SubmitHud(r, t, fps, quality);
}

}  // namespace demo
