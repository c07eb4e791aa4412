/*
 * Draws a frame through OpenGL in two phases: calls between BeginFrame and EndFrame only record
 * meshes, lights, billboards and 2D quads into lists, and EndFrame draws the lists and swaps the
 * window. Create runs Init first, which builds the 2D program and the built-in textures and vertex
 * arrays; mesh programs are built on first use and kept. Meshes and textures live in pools and are
 * passed around as ids, which are looked up again on use. The recorded lists stay until the next
 * BeginFrame, which lets ScreenshotToPng draw the same frame again. Failed program builds are
 * remembered and surface through CheckGlErrors.
 */
#include "engine/render/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <span>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/render/Image.h"
#include "engine/render/gl/GlRendererImpl.h"
#include "engine/render/gl/GlShaders.h"

namespace engine {
namespace {

// The normal in 10 bits a component (2_10_10_10): the fragment shader renormalises, and a
// tenth of a degree does not show, for a quarter less vertex memory in the driver.
struct GpuVertex {
    float position[3];
    std::uint32_t normal;
    float uv[2];
    std::uint8_t colour[4];
};
// 12 + 4 + 8 + 4 bytes. Each member is a multiple of four bytes, so there is no padding, and
// sizeof serves as the stride in CreateMesh.
static_assert(sizeof(GpuVertex) == 28);

// Lays the normal out as GL_INT_2_10_10_10_REV expects: x in the lowest ten bits, then y, then z,
// with the top two bits left zero. For (0, 0, -1), z becomes -511, which is 0x201 in ten-bit two's
// complement, and the result is 0x20100000.
std::uint32_t PackNormal(const glm::vec3& n) {
    const auto bits = [](float v) {
        // A negative value has its upper bits set once widened to 32 bits. The mask drops them;
        // otherwise a negative x would overwrite y and z when the three are ORed together.
        return static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 511.0f))) &
               0x3FFu;
    };
    return bits(n.x) | bits(n.y) << 10 | bits(n.z) << 20;
}

// Fills level 0 only and leaves the texture bound, as SetFilter and UploadMipsFromCpu act on the
// bound texture. One of them must follow: GL's default minifying filter wants mipmaps, so the
// texture is incomplete until then.
gl::Texture MakeRgbaTexture(const std::uint8_t* pixels, int w, int h, bool repeat) {
    gl::Texture t = gl::MakeTexture();
    glBindTexture(GL_TEXTURE_2D, t.Get());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    return t;
}

// Works on the bound texture, whose level 0 must already be uploaded if mipmaps are asked for.
// Without linear the minifying filter is plain nearest, so a chain would not be sampled.
void SetFilter(bool linear, bool mipmaps) {
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    linear ? (mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR) : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
}

// v & (v - 1) clears the lowest set bit, which leaves zero only if it was the sole one: 64 & 63 is
// 0, but 96 & 95 is 64. The v > 0 test keeps zero out.
bool IsPowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

// The smaller levels of a power-of-two RGBA (or, channels 1, R8) texture by 2x2 averages
// (2x1 once a side is down to one texel), uploaded to the bound texture: a GL-made chain
// would make the software rasteriser compile its mipmap shaders before the first frame.
void UploadMipsFromCpu(std::span<const std::uint8_t> base, int width, int height, std::size_t channels = 4) {
    // Two buffers, because a level is read while the next is written. `from` views the caller's
    // base first and `level` after that.
    std::vector<std::uint8_t> level, next;
    std::span<const std::uint8_t> from = base;
    // Starts at 1, as the caller has uploaded level 0, and runs until both sides are one texel. An
    // 8x2 base gives 4x1, 2x1 and 1x1.
    for (int lod = 1; width > 1 || height > 1; ++lod) {
        const int w = std::max(1, width / 2), h = std::max(1, height / 2);
        // Byte steps to the right and lower neighbour. A side of one texel has no neighbour, so
        // its step is zero and the same texel counts twice: a 1x2 level holding 10 and 20 gives
        // (10 + 10 + 20 + 20 + 2) / 4 = 15.
        const std::size_t dx = width > 1 ? channels : 0;
        const std::size_t dy = height > 1 ? static_cast<std::size_t>(width) * channels : 0;
        next.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * channels);
        for (int y = 0; y < h; ++y) {
            // Rows are taken in pairs, which covers the whole level only if each side is even or
            // 1; hence the power-of-two test before the calls in the texture creators.
            const std::uint8_t* row = from.data() + static_cast<std::size_t>(height > 1 ? 2 * y : y) *
                                                        static_cast<std::size_t>(width) * channels;
            std::uint8_t* out = next.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * channels;
            for (int x = 0; x < w; ++x) {
                const std::uint8_t* p = row + static_cast<std::size_t>(x) * 2 * dx;
                // The + 2 rounds to nearest instead of down. The sum is an int and peaks at 1022,
                // so the result stays within 255.
                for (std::size_t c = 0; c < channels; ++c)
                    out[static_cast<std::size_t>(x) * channels + c] =
                        static_cast<std::uint8_t>((p[c] + p[c + dx] + p[c + dy] + p[c + dx + dy] + 2) / 4);
            }
        }
        // Rows are tightly packed, so this relies on the unpack alignment of 1 set when level 0
        // was uploaded; a one-byte-wide R8 level would be misread with GL's default of 4.
        if (channels == 1) glTexImage2D(GL_TEXTURE_2D, lod, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, next.data());
        else glTexImage2D(GL_TEXTURE_2D, lod, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, next.data());
        // The level just made becomes the source and the old source's storage is reused. `from`
        // has to be set again after the swap, as it still points at the old data.
        level.swap(next);
        from = level;
        width = w;
        height = h;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

}  // namespace

namespace {
GLint Loc(const gl::Program& p, const char* name) { return glGetUniformLocation(p.Get(), name); }
}  // namespace

// Builds a program at most once. `tried` is set before the build, so a failure is not repeated
// each time the program is wanted; later calls just return false.
bool GlRenderer::Impl::Ensure(LazyProgram& p, gl::ProgramKind kind, const char* defines) {
    if (p.tried) return static_cast<bool>(p.program);
    p.tried = true;
    if (RenderStatus s = gl::BuildProgram(kind, gles, defines, p.program); !s) {
        // Only the first failure is kept, for CheckGlErrors to report.
        if (programError.empty()) programError = s.Message();
        return false;
    }
    return true;
}

// Index of the first LampSlots entry that is not below `lamps`, or of the last entry if none is
// large enough. With slots 0, 4 and 8, five lamps would give index 2, and so would twenty.
std::size_t GlRenderer::Impl::LampSlot(int lamps) {
    std::size_t k = 0;
    while (k + 1 < LampSlots.size() && LampSlots[k] < lamps) ++k;
    return k;
}

// Entry 0 is the unlit program. After it come three blocks of one entry per lamp slot: no shadows,
// hard shadows, soft shadows. With three slots, soft shadows in slot 1 give 1 + 2 * 3 + 1 = 8. A
// change to this order or to the number of modes must be matched by the size of meshPrograms.
std::size_t GlRenderer::Impl::MeshIndex(bool unlit, bool shadows, int lamps) const {
    if (unlit) return 0;
    const std::size_t shadowMode = shadows ? (preset.softShadows ? 2u : 1u) : 0u;
    return 1 + shadowMode * LampSlots.size() + LampSlot(lamps);
}

// Returns the program for this kind of surface, building it on first request, or null if its build
// failed. The preset's soft-shadow setting is part of the index, so a quality change selects
// another entry and leaves the built ones usable.
GlRenderer::Impl::MeshProgram* GlRenderer::Impl::Mesh(bool unlit, bool shadows, int lamps) {
    const std::size_t index = MeshIndex(unlit, shadows, lamps);
    MeshProgram& m = meshPrograms[index];
    if (m.tried) return m.program ? &m : nullptr;
    const bool soft = shadows && preset.softShadows;
    // LIGHTS is the capacity of the slot, not the lamp count, so one program serves all counts
    // that fall in the same slot.
    const std::string defines = std::string("#define UNLIT ") + (unlit ? "1" : "0") + "\n#define SHADOWS " +
                                (shadows && !unlit ? "1" : "0") + "\n#define SOFT_SHADOWS " + (soft ? "1" : "0") +
                                "\n#define LIGHTS " + std::to_string(unlit ? 0 : LampSlots[LampSlot(lamps)]) + "\n";
    if (!Ensure(m, gl::ProgramKind::Mesh, defines.c_str())) return nullptr;
    const gl::Program& p = m.program;
    // Filled by position, so the names must stay in the order of the struct's fields. A uniform
    // the compiler dropped gives -1, which GL ignores when it is set; a variant without shadows
    // needs no special case.
    m.u = {Loc(p, "uModel"), Loc(p, "uNormalMatrix"), Loc(p, "uViewProj"), Loc(p, "uShadowMatrix"),
           Loc(p, "uTexture"), Loc(p, "uShadowMap"), Loc(p, "uShadowStrength"), Loc(p, "uShadowTexel"),
           Loc(p, "uColour"), Loc(p, "uEmissive"), Loc(p, "uSunDir"), Loc(p, "uSunColour"),
           Loc(p, "uAmbient"), Loc(p, "uLightPosRange"), Loc(p, "uLightColour"),
           Loc(p, "uLightSpot"), Loc(p, "uCameraPos"), Loc(p, "uFogColour"), Loc(p, "uFogRange")};
    // Samplers never change units: 0 colour, 1 shadow map.
    glUseProgram(p.Get());
    // glUniform1i writes to the program in use, hence glUseProgram first. That program is left
    // current after a build but not after a cached return, so callers must bind it themselves.
    glUniform1i(m.u.texture, 0);
    glUniform1i(m.u.shadowMap, 1);
    return &m;
}

// Creates what drawing needs regardless of content. It needs a current GL context and stops at the
// first failure; Create then discards the whole Impl.
RenderStatus GlRenderer::Impl::Init() {
    // The 2D layer's program now, as every screen draws with it; the rest on first use.
    if (RenderStatus s = gl::BuildProgram(gl::ProgramKind::Ui, gles, "", uiProgram); !s) return s;
    uu = {Loc(uiProgram, "uInvHalfSize"), Loc(uiProgram, "uTexture")};
    glUseProgram(uiProgram.Get());
    glUniform1i(uu.texture, 0);
    glUseProgram(0);

    // Multiplying by this texel changes nothing, so it can stand in where a material has no
    // texture.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    whiteTexture = MakeRgbaTexture(white, 1, 1, true);
    SetFilter(false, false);

    // Soft round particle: alpha falls off smoothly to the edge.
    constexpr int DotSize = 64;
    std::vector<std::uint8_t> dot(DotSize * DotSize * 4);
    for (int y = 0; y < DotSize; ++y)
        for (int x = 0; x < DotSize; ++x) {
            // Maps texel centres to -1..1, symmetric about the middle: x = 0 gives -0.984 and x =
            // 63 gives +0.984.
            const float dx = (static_cast<float>(x) + 0.5f) / DotSize * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / DotSize * 2.0f - 1.0f;
            // 1 at the centre and 0 at the rim; the corners lie beyond distance 1 and are clamped
            // to 0.
            const float r = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            const std::size_t i = static_cast<std::size_t>((y * DotSize + x) * 4);
            // White even where alpha is 0, so filtering and the smaller levels do not pull dark
            // colour into the edge.
            dot[i] = dot[i + 1] = dot[i + 2] = 255;
            // The smoothstep curve 3r^2 - 2r^3, flat at both ends so neither the centre nor the
            // rim shows a crease. Halfway out, r = 0.5 gives 0.5, stored as 128.
            dot[i + 3] = static_cast<std::uint8_t>(std::lround(r * r * (3.0f - 2.0f * r) * 255.0f));
        }
    dotTexture = MakeRgbaTexture(dot.data(), DotSize, DotSize, false);
    UploadMipsFromCpu(dot, DotSize, DotSize);

    // Stands in for the shadow map when shadows are off, so the sampler is always complete.
    noShadowTexture = gl::MakeTexture();
    glBindTexture(GL_TEXTURE_2D, noShadowTexture.Get());
    // All bits set is depth 1.0, the farthest value. With the LEQUAL comparison below, each lookup
    // passes and the surface counts as lit.
    const std::uint32_t far = 0xFFFFFFFFu;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 1, 1, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, &far);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // A shadow sampler gives undefined results on a depth texture whose compare mode is off.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);

    // Core profile GL refuses to draw with no vertex array bound; this one has no attributes
    // enabled.
    emptyVao = gl::MakeVertexArray();

    // Billboards: one corner quad, per-instance position/size and colour.
    billboardVao = gl::MakeVertexArray();
    cornerBuffer = gl::MakeBuffer();
    instanceBuffer = gl::MakeBuffer();
    glBindVertexArray(billboardVao.Get());
    // Two triangles spanning -0.5..0.5, so multiplying by a particle's size gives its full width.
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
    glBindBuffer(GL_ARRAY_BUFFER, cornerBuffer.Get());
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(gl::attrib::Corner);
    // Captures the buffer bound to GL_ARRAY_BUFFER at this moment, so cornerBuffer must be bound
    // before it and instanceBuffer only after it.
    glVertexAttribPointer(gl::attrib::Corner, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer.Get());
    // The two per-instance attributes are enabled and advance once per instance, but get no
    // pointers here. Both pointers must be set, with instanceBuffer bound, before a billboard
    // draw.
    glEnableVertexAttribArray(gl::attrib::Instance);
    glEnableVertexAttribArray(gl::attrib::InstanceColour);
    glVertexAttribDivisor(gl::attrib::Instance, 1);
    glVertexAttribDivisor(gl::attrib::InstanceColour, 1);

    uiVao = gl::MakeVertexArray();
    uiBuffer = gl::MakeBuffer();
    glBindVertexArray(uiVao.Get());
    glBindBuffer(GL_ARRAY_BUFFER, uiBuffer.Get());
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D),
                          reinterpret_cast<const void*>(offsetof(Vertex2D, position)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<const void*>(offsetof(Vertex2D, uv)));
    // GL_TRUE maps the bytes 0..255 to 0..1 in the shader.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex2D),
                          reinterpret_cast<const void*>(offsetof(Vertex2D, colour)));
    // Unbound so that later attribute calls cannot alter uiVao.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);

    // GL keeps an error until it is read, so one raised before Init and not yet collected also
    // fails here.
    if (glGetError() != GL_NO_ERROR) return RenderStatus::Error("renderer: GL error while creating built-in resources");
    return RenderStatus::Ok();
}

// `out` is assigned only after Init succeeds; on failure it keeps what it held.
RenderStatus GlRenderer::Create(Window& window, std::unique_ptr<GlRenderer>& out) {
    auto impl = std::make_unique<Impl>(window);
    if (RenderStatus s = impl->Init(); !s) return s;
    out = std::make_unique<GlRenderer>(std::move(impl));
    return RenderStatus::Ok();
}

GlRenderer::GlRenderer(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
// Defined here, where Impl is a complete type, as unique_ptr needs that to delete it.
GlRenderer::~GlRenderer() = default;

std::string GlRenderer::DeviceDescription() const {
    auto str = [](GLenum e) {
        // glGetString may return null, and a std::string cannot be built from that.
        const auto* s = reinterpret_cast<const char*>(glGetString(e));
        return std::string(s ? s : "?");
    };
    return str(GL_VENDOR) + " / " + str(GL_RENDERER) + " / " + str(GL_VERSION);
}

// Reads until GL_NO_ERROR, since GL can hold several flags and returns one per call; codes are
// joined as "0x0502, 0x0505". A program failure takes precedence over the codes, which are cleared
// all the same. That failure is not cleared here, so later calls report it again.
RenderStatus GlRenderer::CheckGlErrors() const {
    std::string errors;
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
        char code[16];
        std::snprintf(code, sizeof code, "0x%04X", e);
        errors += errors.empty() ? code : std::string(", ") + code;
    }
    if (!_impl->programError.empty()) return RenderStatus::Error("renderer: " + _impl->programError);
    if (errors.empty()) return RenderStatus::Ok();
    return RenderStatus::Error("renderer: GL errors raised: " + errors);
}

// Converts the vertices to the compact GPU layout, uploads them with the indices and records the
// layout in a vertex array. A mesh without vertices or indices gives a default id and creates
// nothing.
MeshId GlRenderer::CreateMesh(const MeshData& mesh) {
    if (mesh.vertices.empty() || mesh.indices.empty()) return {};
    Impl::GpuMesh gpu;
    std::vector<GpuVertex> verts(mesh.vertices.size());
    for (std::size_t i = 0; i < verts.size(); ++i) {
        const Vertex& v = mesh.vertices[i];
        GpuVertex& g = verts[i];
        for (int k = 0; k < 3; ++k) g.position[k] = v.position[k];
        g.normal = PackNormal(v.normal);
        g.uv[0] = v.uv.x;
        g.uv[1] = v.uv.y;
        const auto c = PackColour(v.colour);
        std::copy(c.begin(), c.end(), g.colour);
    }
    gpu.vao = gl::MakeVertexArray();
    gpu.vertices = gl::MakeBuffer();
    gpu.indices = gl::MakeBuffer();
    glBindVertexArray(gpu.vao.Get());
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices.Get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(GpuVertex)), verts.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(gl::attrib::Position);
    glEnableVertexAttribArray(gl::attrib::Normal);
    glEnableVertexAttribArray(gl::attrib::Uv);
    glEnableVertexAttribArray(gl::attrib::Colour);
    glVertexAttribPointer(gl::attrib::Position, 3, GL_FLOAT, GL_FALSE, sizeof(GpuVertex),
                          reinterpret_cast<const void*>(offsetof(GpuVertex, position)));
    // The packed type is only accepted with four components. The fourth comes from the two zero
    // bits PackNormal leaves.
    glVertexAttribPointer(gl::attrib::Normal, 4, GL_INT_2_10_10_10_REV, GL_TRUE, sizeof(GpuVertex),
                          reinterpret_cast<const void*>(offsetof(GpuVertex, normal)));
    glVertexAttribPointer(gl::attrib::Uv, 2, GL_FLOAT, GL_FALSE, sizeof(GpuVertex),
                          reinterpret_cast<const void*>(offsetof(GpuVertex, uv)));
    glVertexAttribPointer(gl::attrib::Colour, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GpuVertex),
                          reinterpret_cast<const void*>(offsetof(GpuVertex, colour)));
    // The index buffer binding is part of the vertex array, so it is made while gpu.vao is bound
    // and must not be undone before the array is unbound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices.Get());
    // With 65535 vertices the highest index is 65534, which fits 16 bits and keeps clear of
    // 0xFFFF, the primitive restart value. One vertex more switches to 32-bit indices, at twice
    // the memory.
    if (mesh.vertices.size() <= 0xFFFF) {
        std::vector<std::uint16_t> idx(mesh.indices.begin(), mesh.indices.end());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 2), idx.data(), GL_STATIC_DRAW);
        gpu.indexType = GL_UNSIGNED_SHORT;
    } else {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * 4), mesh.indices.data(),
                     GL_STATIC_DRAW);
        gpu.indexType = GL_UNSIGNED_INT;
    }
    glBindVertexArray(0);
    gpu.indexCount = static_cast<GLsizei>(mesh.indices.size());
    gpu.bounds = mesh.bounds;
    // A box supplied with the mesh is used as it is. An empty one is built from the positions,
    // because Frustum::Intersects rejects empty boxes and the mesh would not be seen.
    if (gpu.bounds.IsEmpty())
        for (const Vertex& v : mesh.vertices) gpu.bounds.Add(v.position);
    return _impl->meshes.Add(std::move(gpu));
}

void GlRenderer::DestroyMesh(MeshId id) { _impl->meshes.Remove(id); }
bool GlRenderer::IsAlive(MeshId id) const { return _impl->meshes.Get(id) != nullptr; }
bool GlRenderer::IsAlive(TextureId id) const { return _impl->textures.Get(id) != nullptr; }
void GlRenderer::DestroyTexture(TextureId id) { _impl->textures.Remove(id); }

// Gives a default id, before any GL object is made, if a side is out of range or the data is not
// exactly width * height * 4 bytes. The product is taken in size_t so that large sides do not
// overflow int.
TextureId GlRenderer::CreateTexture(std::span<const std::uint8_t> rgba8, int width, int height, TextureFilter filter,
                                    TextureWrap wrap) {
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (width <= 0 || height <= 0 || width > maxSize || height > maxSize ||
        rgba8.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        return {};
    // Filters other than Nearest sample linearly, but only Linear itself also gets mipmaps.
    const bool linear = filter != TextureFilter::Nearest;
    Impl::GpuTexture t;
    t.texture = MakeRgbaTexture(rgba8.data(), width, height, wrap == TextureWrap::Repeat);
    t.mipmaps = filter == TextureFilter::Linear;
    // A 256x64 texture gets its levels from the CPU; 100x64 would lose texels to halving and
    // leaves the work to GL.
    if (t.mipmaps && IsPowerOfTwo(width) && IsPowerOfTwo(height)) UploadMipsFromCpu(rgba8, width, height);
    else SetFilter(linear, t.mipmaps);
    // Both branches above set a minifying filter, so the current quality's choice has to come
    // after them, while the texture is still bound.
    if (t.mipmaps) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(_impl->MipFilter()));
    glBindTexture(GL_TEXTURE_2D, 0);
    t.width = width;
    t.height = height;
    return _impl->textures.Add(std::move(t));
}

TextureId GlRenderer::CreateCoverageTexture(std::span<const std::uint8_t> coverage, int width, int height,
                                            TextureFilter filter, TextureWrap wrap) {
#ifdef __EMSCRIPTEN__
    // WebGL has no texture swizzle: the browser keeps the RGBA.
    return Renderer::CreateCoverageTexture(coverage, width, height, filter, wrap);
#else
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (width <= 0 || height <= 0 || width > maxSize || height > maxSize ||
        coverage.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return {};
    Impl::GpuTexture t;
    t.texture = gl::MakeTexture();
    // Makes UpdateTexture refuse this texture, as that method uploads RGBA and this one stores a
    // single channel.
    t.coverage = true;
    glBindTexture(GL_TEXTURE_2D, t.texture.Get());
    // Single-byte texels give rows of any length. With GL's default alignment of 4, a row 5 texels
    // wide would be read as 8 bytes, skewing the image and reading past the data.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, coverage.data());
    // Sampled as (1, 1, 1, coverage), the same texels the RGBA expansion would give.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    const GLint w = wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
    t.mipmaps = filter == TextureFilter::Linear;
    if (t.mipmaps && IsPowerOfTwo(width) && IsPowerOfTwo(height)) UploadMipsFromCpu(coverage, width, height, 1);
    else SetFilter(filter != TextureFilter::Nearest, t.mipmaps);
    glBindTexture(GL_TEXTURE_2D, 0);
    t.width = width;
    t.height = height;
    return _impl->textures.Add(std::move(t));
#endif
}

// Replaces a rectangle of level 0. The rectangle must lie wholly inside the texture and the data
// must match its size exactly; otherwise, or for a dead id or a coverage texture, it returns false
// and changes nothing.
bool GlRenderer::UpdateTexture(TextureId id, glm::ivec2 at, std::span<const std::uint8_t> rgba8, int width,
                               int height) {
    const Impl::GpuTexture* t = _impl->textures.Get(id);
    if (!t || t->coverage || width <= 0 || height <= 0 || at.x < 0 || at.y < 0 || at.x + width > t->width ||
        at.y + height > t->height || rgba8.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        return false;
    glBindTexture(GL_TEXTURE_2D, t->texture.Get());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, at.x, at.y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba8.data());
    // Without this the smaller levels would still show the old image at a distance. GL rebuilds
    // the whole chain, including one first made on the CPU.
    if (t->mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
    return true;
}

const GlRenderer::Impl::GpuTexture* GlRenderer::Impl::ResolveTexture(TextureId id) const { return textures.Get(id); }

void GlRenderer::BeginFrame(const FrameSettings& settings) {
    Impl& d = *_impl;
    // After a frame with nothing 3D in it, one more program is built while the screen shows it.
    if (!d.warmedUp && d.frameComplete && d.items.empty() && d.billboardDraws.empty()) d.WarmUpOneProgram();
    // The warm-up test above looks at the previous frame's lists and frameComplete, so it must
    // stay ahead of the resets from here on.
    d.inFrame = true;
    // Makes ScreenshotToPng refuse until EndFrame, as the lists are incomplete in between.
    d.frameComplete = false;
    d.settings = settings;
    d.settings.qualityLevel = std::clamp(settings.qualityLevel, MinQualityLevel, MaxQualityLevel);
    // The sun has to be set again each frame. The camera is not reset here, so the last one given
    // carries over.
    d.hasSun = false;
    // clear() keeps the vectors' capacity, so frames of similar size need few new allocations.
    d.items.clear();
    d.lights.clear();
    d.instances.clear();
    d.billboardDraws.clear();
    d.uiVertices.clear();
    d.uiBatches.clear();
    d.rejectedThisFrame = 0;
    d.quadsThisFrame = 0;
    // Expensive changes (targets, shadow map) happen here, at once, not lazily mid-frame.
    d.ApplyQuality(d.settings.qualityLevel, d.window.DrawableSize());
}

void GlRenderer::SetCamera(const Camera& camera) { _impl->camera = camera; }

// There is one sun a frame; a second call replaces the first.
void GlRenderer::SetDirectionalLight(const DirectionalLight& light) {
    _impl->sun = light;
    _impl->hasSun = true;
}

// A range of zero would divide by zero in the falloff, and a light without intensity adds nothing,
// so both are dropped before they take up a slot.
void GlRenderer::AddPointLight(const PointLight& l) {
    if (l.range <= 0.0f || l.intensity <= 0.0f) return;
    Impl::LocalLight ll;
    ll.posRange = glm::vec4(l.position, l.range);
    ll.colour = glm::vec4(l.colour * l.intensity, 1.0f);
    // Uses the spot layout with a cone that does not limit: the outer cosine of -2 lies below any
    // real cosine, so (c + 2) * 1 is at least 1 in every direction.
    ll.spot = glm::vec4(0.0f, 0.0f, 1.0f, -2.0f);
    _impl->lights.push_back(ll);
}

void GlRenderer::AddSpotLight(const SpotLight& l) {
    if (l.range <= 0.0f || l.intensity <= 0.0f) return;
    // The full cone angle is clamped, then halved, as the cosines are measured from the axis. 45
    // degrees gives 22.5 for the outer edge and 18 for the inner one, with cosines 0.924 and
    // 0.951.
    const float half = glm::radians(std::clamp(l.spotAngleDegrees, 1.0f, 179.0f)) * 0.5f;
    const float cosOuter = std::cos(half);
    const float cosInner = std::cos(half * 0.8f);
    Impl::LocalLight ll;
    ll.posRange = glm::vec4(l.position, l.range);
    // The w component is the factor that turns a cosine above cosOuter into 0..1 across the soft
    // edge, about 36.8 for 45 degrees. The floor limits it to 10000 where the two cosines nearly
    // meet, in cones under about 3 degrees.
    ll.colour = glm::vec4(l.colour * l.intensity, 1.0f / std::max(cosInner - cosOuter, 1e-4f));
    const float len = glm::length(l.direction);
    // A zero direction cannot be normalised and falls back to -Z, the default in SpotLight.
    ll.spot = glm::vec4(len > 0.0f ? l.direction / len : glm::vec3(0, 0, -1), cosOuter);
    _impl->lights.push_back(ll);
}

// Records a copy of the material and matrix, so the caller may reuse both at once. A mesh id that
// is not alive is counted and skipped.
void GlRenderer::Submit(MeshId mesh, const Material& material, const glm::mat4& model, bool castsShadow) {
    Impl& d = *_impl;
    if (!d.meshes.Get(mesh)) {
        ++d.rejectedThisFrame;
        return;
    }
    Impl::DrawItem item;
    item.mesh = mesh;
    item.material = material;
    item.model = model;
    item.castsShadow = castsShadow && !material.unlit;
    // The small margin lets an alpha that rounding left just under 1 still count as opaque;
    // 254/255, about 0.996, is already transparent.
    item.transparent = material.colour.a < 0.999f;
    d.items.push_back(item);
}

void GlRenderer::SubmitBillboards(const BillboardBatch& batch) {
    Impl& d = *_impl;
    const std::size_t n = batch.positions.size();
    if (n == 0) return;
    Impl::BillboardDraw draw;
    // A batch is kept as a range of the shared instance list, not as a pointer, since the vector
    // may move as it grows. The values are copied, so the caller's spans need only last for this
    // call.
    draw.first = static_cast<std::uint32_t>(d.instances.size());
    draw.count = static_cast<std::uint32_t>(n);
    draw.blend = batch.blend;
    draw.texture = batch.texture;
    for (std::size_t i = 0; i < n; ++i) {
        // One size per position is used one to one; with any other count the first size serves for
        // all. Colours follow the same rule.
        const float size = batch.sizes.empty() ? 1.0f : batch.sizes[batch.sizes.size() == n ? i : 0];
        const glm::vec4 colour = batch.colours.empty() ? glm::vec4(1.0f) : batch.colours[batch.colours.size() == n ? i : 0];
        d.instances.push_back({glm::vec4(batch.positions[i], size), PackColour(colour)});
    }
    d.billboardDraws.push_back(draw);
}

void GlRenderer::DrawQuad2D(const Quad2D& quad) {
    Impl& d = *_impl;
    const auto first = static_cast<std::uint32_t>(d.uiVertices.size());
    // Nothing was appended, so there is no batch to make or extend and the quad is not counted.
    if (AppendQuad2D(quad, d.uiVertices) == 0) return;
    ++d.quadsThisFrame;
    const auto count = static_cast<std::uint32_t>(d.uiVertices.size()) - first;
    // Only the latest batch can be extended, which keeps the quads in call order so later ones
    // cover earlier ones. Textures A, A, B, A make three batches. The new vertices directly follow
    // that batch's range, so raising its count is enough.
    if (!d.uiBatches.empty() && d.uiBatches.back().texture == quad.texture) d.uiBatches.back().count += count;
    else d.uiBatches.push_back({first, count, quad.texture});
}

// Does nothing without a matching BeginFrame, so a second call neither draws nor swaps.
void GlRenderer::EndFrame() {
    Impl& d = *_impl;
    if (!d.inFrame) return;
    ++d.frameIndex;
    d.stats = d.DrawRecorded();
    d.inFrame = false;
    d.frameComplete = true;
    d.window.SwapBuffers();
    d.MarkPass(d.passTimes.present);
}

void GlRenderer::SetPassTiming(bool on) { _impl->passTiming = on; }
const GlRenderer::PassTimes& GlRenderer::LastPassTimes() const { return _impl->passTimes; }
const GlRenderer::FrameLoad& GlRenderer::LastFrameLoad() const { return _impl->load; }

RenderStatus GlRenderer::ScreenshotToPng(const std::string& path) {
    Impl& d = *_impl;
    if (!d.frameComplete) return RenderStatus::Error("screenshot '" + path + "': no finished frame to capture yet");
    // The presented buffer cannot be read portably after the swap, so the recorded frame is
    // drawn once more into the back buffer and read from there.
    (void)d.DrawRecorded();
    // The redraw's return value was dropped, so LastFrameStats still describes the real EndFrame,
    // and without a swap the window keeps showing that frame.
    const glm::ivec2 size = d.window.DrawableSize();
    Image image;
    image.width = size.x;
    image.height = size.y;
    image.rgba.resize(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // Rows are written without padding, matching the buffer size and the row length used below.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    if (glGetError() != GL_NO_ERROR) return RenderStatus::Error("screenshot '" + path + "': reading the framebuffer failed");
    // GL rows run bottom-up; PNG rows top-down. The window has no alpha to keep.
    const std::size_t row = static_cast<std::size_t>(size.x) * 4;
    // Swaps rows from the outside in. With five rows, 0 trades with 4 and 1 with 3, and the middle
    // one stays.
    for (int y = 0; y < size.y / 2; ++y)
        std::swap_ranges(image.rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * row),
                         image.rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y + 1) * row),
                         image.rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(size.y - 1 - y) * row));
    // Blending can leave any alpha in the back buffer, which would make parts of the PNG
    // see-through.
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return WritePng(path, image);
}

glm::ivec2 GlRenderer::DrawableSize() const { return _impl->window.DrawableSize(); }
// Refers to the renderer's own record, which the next EndFrame overwrites; copy it to compare
// frames.
const FrameStats& GlRenderer::LastFrameStats() const { return _impl->stats; }

}  // namespace engine
