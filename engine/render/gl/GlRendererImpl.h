#pragma once
// GlRenderer's state: GPU resources, the programs with their uniform locations, and the
// current frame as recorded between BeginFrame and EndFrame. Recording copies everything,
// so the frame can be drawn again for a screenshot.

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/render/Camera.h"
#include "engine/render/FrameTypes.h"
#include "engine/render/HandlePool.h"
#include "engine/render/MeshData.h"
#include "engine/render/Quad2D.h"
#include "engine/render/Quality.h"
#include "engine/render/Window.h"
#include "engine/render/gl/GlObjects.h"
#include "engine/render/gl/GlShaders.h"
#include "engine/render/gl/GlTargets.h"

namespace engine {

struct GlRenderer::Impl {
    struct GpuMesh {
        gl::VertexArray vao;
        gl::Buffer vertices, indices;
        GLsizei indexCount = 0;
        // 16-bit indices reach vertices 0 to 65535; a mesh with more needs GL_UNSIGNED_INT here.
        GLenum indexType = GL_UNSIGNED_SHORT;
        Bounds bounds;
    };
    struct GpuTexture {
        gl::Texture texture;
        int width = 0, height = 0;
        bool mipmaps = false;
        bool coverage = false;  // one channel, swizzled to white with it in alpha
    };
    struct DrawItem {
        MeshId mesh;
        Material material;
        glm::mat4 model{1.0f};
        Bounds world;
        float viewDepth = 0.0f;   // metres, for back-to-front blending
        std::uint64_t sortKey = 0;
        bool castsShadow = true;
        bool transparent = false;
    };
    // The three vec4s have the layout of uLightPosRange, uLightColour and uLightSpot in the mesh
    // fragment shader, so a change of packing must be made in both places. The score has no
    // counterpart there.
    struct LocalLight {
        glm::vec4 posRange{0.0f};  // xyz position, w range
        // With cos inner 0.9 and cos outer 0.8, w is 10, so a fragment at cosine 0.85 gets (0.85 -
        // 0.8) * 10 = 0.5 of the light. Left at 0, w makes the cone factor 0 and the light adds
        // nothing.
        glm::vec4 colour{0.0f};    // rgb colour * intensity, w 1 / (cos inner - cos outer)
        // A cosine is at least -1, so subtracting -2 gives 1 or more, and a colour w of 1 then
        // clamps the cone to full.
        glm::vec4 spot{0.0f};      // xyz direction, w cos outer (-2: point light, always lit)
        float score = 0.0f;        // lower is kept first
    };
    struct BillboardInstance {
        glm::vec4 posSize{0.0f};
        std::array<std::uint8_t, 4> colour{};
    };
    struct BillboardDraw {
        std::uint32_t first = 0, count = 0;
        BillboardBlend blend = BillboardBlend::Alpha;
        TextureId texture;
    };
    struct UiBatch {
        std::uint32_t first = 0, count = 0;  // vertices
        TextureId texture;
    };

    struct MeshUniforms {
        GLint model, normalMatrix, viewProj, shadowMatrix, texture, shadowMap, shadowStrength, shadowTexel, colour,
            emissive, sunDir, sunColour, ambient, lightPosRange, lightColour, lightSpot,
            cameraPos, fogColour, fogRange;
    };
    // A program compiled the first time a frame needs it, so start-up pays only for what
    // the first screens draw.
    struct LazyProgram {
        gl::Program program;
        bool tried = false;
    };
    struct MeshProgram : LazyProgram {
        MeshUniforms u{};
    };
    struct PostUniforms { GLint scene, texel; };
    struct DepthUniforms { GLint model, viewProj; };
    struct SkyUniforms { GLint invViewProj, cameraPos, zenith, horizon, fogColour, sunDir, sunColour; };
    struct BillboardUniforms {
        GLint viewProj, cameraRight, cameraUp, texture, cameraPos, fogColour, fogRange, additive;
    };
    struct UiUniforms { GLint invHalfSize, texture; };

    explicit Impl(Window& w) : window(w), gles(w.IsGles()) {}
    RenderStatus Init();

    const GpuTexture* ResolveTexture(TextureId id) const;
    // Draws the recorded frame into the default framebuffer's back buffer (no swap).
    FrameStats DrawRecorded();
    void ApplyQuality(int level, glm::ivec2 drawable);
    void ShadowPass(const glm::mat4& lightViewProj, FrameStats& stats);
    void MainPass(const Camera& camera, const glm::mat4& shadowMatrix, const glm::mat4& lightViewProj, bool shadows,
                  FrameStats& stats);
    void BillboardPass(const Camera& camera, FrameStats& stats);
    void UiPass(glm::ivec2 drawable, FrameStats& stats);
    void PostPass(glm::ivec2 drawable, FrameStats& stats);
    void BindTexture(GLenum unit, TextureId id, GLuint fallback);
    // The mesh program for unlit draws, or for lit ones with or without shadows and lamps;
    // nullptr if it does not compile (the reason is kept for CheckGlErrors).
    MeshProgram* Mesh(bool unlit, bool shadows, int lamps);
    // Lamp counts the lit variants are built for: a draw takes the smallest that holds the
    // lamps reaching it (LampSlot), the spare ones black.
    static constexpr std::array<int, 5> LampSlots = {0, 1, 2, 4, MaxLocalLights};
    static std::size_t LampSlot(int lamps);
    // Slot in meshPrograms: unlit, then lit by shadows (none, one tap, four) x lamp slot.
    std::size_t MeshIndex(bool unlit, bool shadows, int lamps) const;
    // Minification for mipmapped textures at the current preset: blending two mip levels
    // doubles the software rasteriser's texture fetches, so only the top presets do.
    GLenum MipFilter() const { return preset.trilinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST; }
    // Builds `p` on first use; false if it does not compile.
    bool Ensure(LazyProgram& p, gl::ProgramKind kind, const char* defines);
    // The other programs on first use, with their uniform locations; false if it does not build.
    bool EnsureDepth();
    bool EnsureSky();
    bool EnsureBillboard();
    bool EnsureFxaa();
    bool EnsureCopy();
    // Draws `texture` over the whole window, filtered: the software renderer's scaled
    // framebuffer blit costs several times a textured draw of the same pixels.
    void DrawToWindow(GLuint texture, glm::ivec2 drawable, FrameStats& stats);
    // Builds the next program a level at this preset will want, after a frame with nothing 3D
    // in it (the intro, menus), so the first screens show before them and the level's first
    // frame does not wait for them either. Sets warmedUp once there is none left.
    void WarmUpOneProgram();
    // With pass timing on: waits for the GL and books the time since the last mark to `slot`.
    void MarkPass(double& slot);

    // Held by reference, so the window must outlive this object. The GL handles below are deleted
    // with it, which also needs the context to be current at that point.
    Window& window;
    bool gles;
    HandlePool<MeshId, GpuMesh> meshes;
    HandlePool<TextureId, GpuTexture> textures;

    std::array<MeshProgram, 1 + 3 * LampSlots.size()> meshPrograms;  // see MeshIndex
    LazyProgram depthProgram, skyProgram, billboardProgram, fxaaProgram, copyProgram;
    gl::Program uiProgram;
    std::string programError;  // the first program that failed to build
    bool warmedUp = false;
    bool lampVariantsPrimed = false;  // the preset's lit programs have drawn once
    DepthUniforms du{};
    PostUniforms fxu{}, cu{};
    SkyUniforms su{};
    BillboardUniforms bu{};
    UiUniforms uu{};
    gl::Texture whiteTexture, dotTexture, noShadowTexture;
    gl::VertexArray emptyVao;
    gl::VertexArray billboardVao;
    gl::Buffer cornerBuffer, instanceBuffer;
    std::size_t instanceCapacity = 0;
    gl::VertexArray uiVao;
    gl::Buffer uiBuffer;
    std::size_t uiCapacity = 0;
    gl::SceneTarget sceneTarget;
    gl::ColourTarget smoothTarget;  // the scene after FXAA, at the scene's own size
    gl::ShadowMap shadowMap;
    int appliedQuality = -1;
    glm::ivec2 appliedDrawable{0};
    QualityPreset preset;
    // The shadow map as last drawn: in which frame, for how many casters, fitted to what.
    std::uint64_t frameIndex = 1000;  // counts EndFrame calls
    std::uint64_t shadowFrame = 0;
    int shadowCasters = 0;
    glm::vec3 shadowDir{0.0f}, shadowEye{0.0f};
    glm::mat4 shadowVp{1.0f};

    // The recorded frame.
    bool inFrame = false;
    bool frameComplete = false;
    FrameSettings settings;
    Camera camera;
    DirectionalLight sun;
    bool hasSun = false;
    std::vector<DrawItem> items;
    std::vector<std::uint32_t> opaqueOrder, transparentOrder, casterOrder;
    std::vector<LocalLight> lights;
    std::vector<BillboardInstance> instances;
    std::vector<BillboardDraw> billboardDraws;
    std::vector<Vertex2D> uiVertices;
    std::vector<UiBatch> uiBatches;
    std::vector<std::uint8_t> readback;
    FrameStats stats;
    int rejectedThisFrame = 0;
    int quadsThisFrame = 0;
    bool passTiming = false;
    PassTimes passTimes;
    FrameLoad load;
    std::chrono::steady_clock::time_point passMark;
};

}  // namespace engine
