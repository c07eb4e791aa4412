#pragma once
// OpenGL 3.3 core / ES 3.0 renderer on a Window's context. See Renderer.h for the frame
// order and Quality.h for what each quality level costs.

#include <cstdint>
#include <memory>

#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

namespace engine {

class GlRenderer final : public Renderer {
public:
    // Compiles the shaders and makes the built-in textures; the message carries the GL
    // shader log on failure. `window` must outlive the renderer.
    static RenderStatus Create(Window& window, std::unique_ptr<GlRenderer>& out);
    ~GlRenderer() override;

    MeshId CreateMesh(const MeshData& mesh) override;
    void DestroyMesh(MeshId id) override;
    TextureId CreateTexture(std::span<const std::uint8_t> rgba8, int width, int height, TextureFilter filter,
                            TextureWrap wrap) override;
    void DestroyTexture(TextureId id) override;
    TextureId CreateCoverageTexture(std::span<const std::uint8_t> coverage, int width, int height, TextureFilter filter,
                                    TextureWrap wrap) override;
    bool UpdateTexture(TextureId id, glm::ivec2 at, std::span<const std::uint8_t> rgba8, int width,
                       int height) override;
    bool IsAlive(MeshId id) const override;
    bool IsAlive(TextureId id) const override;

    void BeginFrame(const FrameSettings& settings) override;
    void SetCamera(const Camera& camera) override;
    void SetDirectionalLight(const DirectionalLight& light) override;
    void AddPointLight(const PointLight& light) override;
    void AddSpotLight(const SpotLight& light) override;
    void Submit(MeshId mesh, const Material& material, const glm::mat4& model, bool castsShadow) override;
    void SubmitBillboards(const BillboardBatch& batch) override;
    void DrawQuad2D(const Quad2D& quad) override;
    void EndFrame() override;
    RenderStatus ScreenshotToPng(const std::string& path) override;

    glm::ivec2 DrawableSize() const override;
    const FrameStats& LastFrameStats() const override;
    // "vendor / renderer / version" of the context, for logs and benchmark reports.
    std::string DeviceDescription() const;
    // Drains GL's error flags; the message lists what was raised since the last check.
    RenderStatus CheckGlErrors() const;

    // Wall milliseconds of each pass of the last frame. Only measured while switched on, as
    // every pass then ends in glFinish, which stalls the pipeline: for benchmarks.
    struct PassTimes {
        double cull = 0.0;       // culling and sorting the recorded draws (CPU)
        double shadow = 0.0;     // the sun's shadow map
        double scene = 0.0;      // opaque meshes, sky, transparent meshes
        double particles = 0.0;  // billboards
        double post = 0.0;       // resolve, edge smoothing, scale to the window
        double ui = 0.0;         // the 2D layer
        double present = 0.0;    // the buffer swap
    };
    void SetPassTiming(bool on);
    const PassTimes& LastPassTimes() const;

    // What each pass of the last frame asked of the GL, counted always: the software
    // rasteriser's vertex work runs on the calling thread, so calls and vertices cost as
    // much as pixels. Binds are programs, textures, vertex arrays and framebuffers.
    struct PassLoad {
        int draws = 0;
        std::int64_t triangles = 0;
        int binds = 0;
    };
    struct FrameLoad {
        PassLoad shadow, scene, particles, post, ui;
    };
    const FrameLoad& LastFrameLoad() const;

    struct Impl;
    explicit GlRenderer(std::unique_ptr<Impl> impl);

private:
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
