/*
 * Generates indexed triangle meshes for basic solids and a flat grid, centred on the origin.
 * Cylinder sides, spheres and capsules describe a bottom-to-top profile that AddLathe sweeps
 * around Y, while the cylinder adds AddCap for its flat ends; the box and plane place their
 * vertices directly. Triangles wind counter-clockwise seen from outside, or from above for the
 * plane. Each builder clamps its subdivision counts where it has them and recomputes the bounds
 * once all vertices are in.
 */
#include "engine/render/MeshBuilders.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace engine {
namespace {

std::uint32_t AddVertex(MeshData& mesh, const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv,
                        const glm::vec4& colour) {
    mesh.vertices.push_back(Vertex{p, n, uv, colour});
    return static_cast<std::uint32_t>(mesh.vertices.size() - 1);
}

void AddQuad(MeshData& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    // a b c d counter-clockwise seen from the front.
    mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
}

// Rings of a surface of revolution around Y: profile[i] = (radius, y, normal radial, normal y).
// Shared by cylinder sides, sphere and capsule.
void AddLathe(MeshData& mesh, const std::vector<glm::vec4>& profile, const std::vector<float>& vCoord,
              int segments, const glm::vec4& colour) {
    // Indices are offset by the vertices already present, so the sweep can be added to a mesh that
    // has other parts. vCoord needs one entry per profile point.
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    const auto ringSize = static_cast<std::uint32_t>(segments + 1);  // seam duplicated for uv
    for (std::size_t i = 0; i < profile.size(); ++i) {
        const glm::vec4& pr = profile[i];
        for (int s = 0; s <= segments; ++s) {
            const float u = static_cast<float>(s) / static_cast<float>(segments);
            // Angle 0 points along +Z and grows towards +X; the winding below depends on this
            // direction.
            const float a = u * glm::two_pi<float>();
            const float cs = std::cos(a), sn = std::sin(a);
            glm::vec3 n(pr.z * sn, pr.w, pr.z * cs);
            const float len = glm::length(n);
            // A profile normal of zero length cannot be normalised, so it falls back to straight
            // up or down.
            n = len > 0.0f ? n / len : glm::vec3(0, pr.w >= 0 ? 1 : -1, 0);
            AddVertex(mesh, {pr.x * sn, pr.y, pr.x * cs}, n, {u, 1.0f - vCoord[i]}, colour);  // v = 0 at the top
        }
    }
    for (std::uint32_t r = 0; r + 1 < profile.size(); ++r) {
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
            const std::uint32_t top = base + (r + 1) * ringSize + s;  // profile goes bottom -> top
            const std::uint32_t bottom = base + r * ringSize + s;
            // Skip triangles collapsed at a pole.
            if (profile[r].x > 0.0f) mesh.indices.insert(mesh.indices.end(), {bottom, bottom + 1, top + 1});
            // This triangle has two corners on the upper ring and the one before it two on the
            // lower, so each is dropped when its own ring has radius 0. A sphere with 8 segments
            // and 4 rings keeps 64 - 8 - 8 = 48 triangles.
            if (profile[r + 1].x > 0.0f) mesh.indices.insert(mesh.indices.end(), {bottom, top + 1, top});
        }
    }
}

void AddCap(MeshData& mesh, float radius, float y, bool up, int segments, const glm::vec4& colour) {
    const glm::vec3 n(0.0f, up ? 1.0f : -1.0f, 0.0f);
    // The cap has its own centre and rim vertices because its normals point along Y, while the
    // side's point outwards; sharing them would smooth the hard edge.
    const std::uint32_t centre = AddVertex(mesh, {0.0f, y, 0.0f}, n, {0.5f, 0.5f}, colour);
    for (int s = 0; s <= segments; ++s) {
        const float a = static_cast<float>(s) / static_cast<float>(segments) * glm::two_pi<float>();
        const float sn = std::sin(a), cs = std::cos(a);
        AddVertex(mesh, {radius * sn, y, radius * cs}, n, {0.5f + 0.5f * sn, 0.5f + 0.5f * cs}, colour);
    }
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
        // The rim starts right after the centre, and its last vertex repeats the first position,
        // so b needs no wrap-around.
        const std::uint32_t a = centre + 1 + s, b = centre + 2 + s;
        if (up) mesh.indices.insert(mesh.indices.end(), {centre, a, b});
        else mesh.indices.insert(mesh.indices.end(), {centre, b, a});
    }
}

}  // namespace

MeshData BuildBox(const glm::vec3& size, const glm::vec4& colour) {
    // Every face gets four vertices of its own, 24 in all, since a corner needs a different normal
    // and texture coordinate on each face it touches.
    MeshData mesh;
    const glm::vec3 h = size * 0.5f;
    struct Face { glm::vec3 n, u, v; };  // u x v = n, so corners run counter-clockwise
    const Face faces[6] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    for (const Face& f : faces) {
        // Multiplying by h per component scales each unit axis to its half extent. For size (2, 4,
        // 6), h is (1, 2, 3), and the +X face has centre (1, 0, 0) and first corner (1, -2, 3).
        const glm::vec3 c = f.n * h;
        const glm::vec3 du = f.u * h, dv = f.v * h;
        // Image convention: v = 0 is the top row of the texture.
        const std::uint32_t a = AddVertex(mesh, c - du - dv, f.n, {0, 1}, colour);
        const std::uint32_t b = AddVertex(mesh, c + du - dv, f.n, {1, 1}, colour);
        const std::uint32_t cc = AddVertex(mesh, c + du + dv, f.n, {1, 0}, colour);
        const std::uint32_t d = AddVertex(mesh, c - du + dv, f.n, {0, 0}, colour);
        AddQuad(mesh, a, b, cc, d);
    }
    mesh.RecomputeBounds();
    return mesh;
}

MeshData BuildCylinder(float radius, float height, int segments, const glm::vec4& colour) {
    segments = std::clamp(segments, 3, 256);
    MeshData mesh;
    const float h = height * 0.5f;
    // Two rings with purely radial normals are enough, because the side is straight from bottom to
    // top.
    AddLathe(mesh, {{radius, -h, 1.0f, 0.0f}, {radius, h, 1.0f, 0.0f}}, {0.0f, 1.0f}, segments, colour);
    AddCap(mesh, radius, h, true, segments, colour);
    AddCap(mesh, radius, -h, false, segments, colour);
    mesh.RecomputeBounds();
    return mesh;
}

MeshData BuildSphere(float radius, int segments, int rings, const glm::vec4& colour) {
    segments = std::clamp(segments, 3, 256);
    // With a single ring both profile points would be poles, and AddLathe would drop every
    // triangle.
    rings = std::clamp(rings, 2, 256);
    std::vector<glm::vec4> profile;
    std::vector<float> v;
    for (int r = 0; r <= rings; ++r) {
        const float t = static_cast<float>(r) / static_cast<float>(rings);
        const float phi = -glm::half_pi<float>() + t * glm::pi<float>();
        // The cosine of a rounded half pi is not exactly 0, so the poles are set by hand to put
        // their vertices on the axis and make AddLathe's radius test exact.
        const float cr = r == 0 || r == rings ? 0.0f : std::cos(phi);
        profile.emplace_back(radius * cr, radius * std::sin(phi), cr, std::sin(phi));
        v.push_back(t);
    }
    MeshData mesh;
    AddLathe(mesh, profile, v, segments, colour);
    mesh.RecomputeBounds();
    return mesh;
}

MeshData BuildCapsule(float radius, float height, int segments, int ringsPerCap, const glm::vec4& colour) {
    segments = std::clamp(segments, 3, 256);
    ringsPerCap = std::clamp(ringsPerCap, 1, 128);
    // `height` is the full length with both caps. Height 2 and radius 0.5 give half = 0.5; a
    // height under twice the radius gives 0, which leaves a sphere.
    const float half = std::max(height * 0.5f - radius, 0.0f);  // half the straight section
    std::vector<glm::vec4> profile;
    std::vector<float> v;
    const float total = 2.0f * half + 2.0f * radius;
    auto push = [&](float phi, float yOffset, bool pole) {
        const float cr = pole ? 0.0f : std::cos(phi);
        const float y = radius * std::sin(phi) + yOffset;
        profile.emplace_back(radius * cr, y, cr, std::sin(phi));
        // v follows height, not ring number, so the texture is spread evenly along Y. With half =
        // 0.5 and radius 0.5, the lower equator at y = -0.5 gets 0.5 / 2 = 0.25. The check covers
        // a capsule of zero size.
        v.push_back(total > 0.0f ? (y + half + radius) / total : 0.0f);
    };
    for (int r = 0; r <= ringsPerCap; ++r)  // bottom cap, pole to equator
        push(-glm::half_pi<float>() + glm::half_pi<float>() * static_cast<float>(r) / static_cast<float>(ringsPerCap),
             -half, r == 0);
    // The equator is pushed a second time at +half; the band between the two equator rings is the
    // straight section.
    for (int r = 0; r <= ringsPerCap; ++r)  // top cap, equator to pole
        push(glm::half_pi<float>() * static_cast<float>(r) / static_cast<float>(ringsPerCap), half,
             r == ringsPerCap);
    MeshData mesh;
    AddLathe(mesh, profile, v, segments, colour);
    mesh.RecomputeBounds();
    return mesh;
}

MeshData BuildPlane(float width, float depth, int subdivisions, const glm::vec4& colour) {
    subdivisions = std::clamp(subdivisions, 1, 1024);
    MeshData mesh;
    const int n = subdivisions;
    for (int z = 0; z <= n; ++z) {
        for (int x = 0; x <= n; ++x) {
            const float u = static_cast<float>(x) / static_cast<float>(n);
            const float t = static_cast<float>(z) / static_cast<float>(n);
            AddVertex(mesh, {(u - 0.5f) * width, 0.0f, (t - 0.5f) * depth}, {0, 1, 0}, {u, t}, colour);  // -Z edge is the image top
        }
    }
    // Each row holds n + 1 vertices. For n = 2 the stride is 3, and the cell at x = 0, z = 1 has a
    // = 3 and the triangles 3, 6, 7 and 3, 7, 4.
    const auto stride = static_cast<std::uint32_t>(n + 1);
    for (std::uint32_t z = 0; z < static_cast<std::uint32_t>(n); ++z) {
        for (std::uint32_t x = 0; x < static_cast<std::uint32_t>(n); ++x) {
            const std::uint32_t a = z * stride + x;
            // +Z is towards the viewer when looking down -Y; wind so the face points up.
            mesh.indices.insert(mesh.indices.end(), {a, a + stride, a + stride + 1, a, a + stride + 1, a + 1});
        }
    }
    mesh.RecomputeBounds();
    return mesh;
}

}  // namespace engine
