#pragma once
// Headless renderer: takes every call, keeps ids honest (stale ids are still detected) and
// counts what was submitted, but draws nothing. Screenshots fail with a message.

#include <glm/vec2.hpp>

#include "engine/render/HandlePool.h"
#include "engine/render/Renderer.h"

namespace engine {

class NullRenderer final : public Renderer {
public:
    // size: what DrawableSize reports, so UI layout and WorldToScreen work headless.
    explicit NullRenderer(glm::ivec2 size = {1280, 720}) : _size(size) {}

    MeshId CreateMesh(const MeshData& mesh) override;
    void DestroyMesh(MeshId id) override { _meshes.Remove(id); }
    TextureId CreateTexture(std::span<const std::uint8_t> rgba8, int width, int height, TextureFilter filter,
                            TextureWrap wrap) override;
    void DestroyTexture(TextureId id) override { _textures.Remove(id); }
    bool UpdateTexture(TextureId id, glm::ivec2 at, std::span<const std::uint8_t> rgba8, int width,
                       int height) override;
    bool IsAlive(MeshId id) const override { return _meshes.Get(id) != nullptr; }
    bool IsAlive(TextureId id) const override { return _textures.Get(id) != nullptr; }

    void BeginFrame(const FrameSettings& settings) override;
    void SetCamera(const Camera& camera) override { _camera = camera; }
    void SetDirectionalLight(const DirectionalLight&) override {}
    // Point and spot lights share one counter because the quality limit applies to their sum.
    void AddPointLight(const PointLight&) override { ++_pending.localLights; }
    void AddSpotLight(const SpotLight&) override { ++_pending.localLights; }
    void Submit(MeshId mesh, const Material& material, const glm::mat4& model, bool castsShadow) override;
    void SubmitBillboards(const BillboardBatch& batch) override;
    void DrawQuad2D(const Quad2D& quad) override;
    void EndFrame() override;
    RenderStatus ScreenshotToPng(const std::string& path) override;

    glm::ivec2 DrawableSize() const override { return _size; }
    void SetDrawableSize(glm::ivec2 size) { _size = size; }
    const FrameStats& LastFrameStats() const override { return _stats; }
    const Camera& LastCamera() const { return _camera; }
    int QualityLevel() const { return _quality; }
    // Whether the scene is handed over at all; on by default so its counts can be read, off
    // for headless runs, which only pay for what they use.
    bool WantsScene() const override { return _wantsScene; }
    void SetWantsScene(bool wants) { _wantsScene = wants; }

private:
    struct MeshInfo { std::size_t triangles = 0; };
    HandlePool<MeshId, MeshInfo> _meshes;
    HandlePool<TextureId, glm::ivec2> _textures;  // sizes
    glm::ivec2 _size;
    Camera _camera;
    int _quality = 0;
    bool _wantsScene = true;
    FrameStats _pending;
    FrameStats _stats;
};

}  // namespace engine
