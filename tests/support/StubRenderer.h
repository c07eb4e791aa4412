/*
 * Fills the engine's renderer interface without a graphics device behind it. Creation calls hand
 * back default-constructed ids, and drawing and frame calls discard their arguments. The one piece
 * of state is a FrameStats that nothing here writes to.
 */
#pragma once
// A renderer that takes every call and does nothing: no ids, no pictures, a 1280x720 screen.
// Test doubles derive from it and override only what their test watches.

#include <cstdint>
#include <span>
#include <string>

#include "engine/render/Renderer.h"

namespace test {

class StubRenderer : public engine::Renderer {
public:
    engine::MeshId CreateMesh(const engine::MeshData&) override { return {}; }
    void DestroyMesh(engine::MeshId) override {}
    engine::TextureId CreateTexture(std::span<const std::uint8_t>, int, int, engine::TextureFilter,
                                    engine::TextureWrap) override {
        return {};
    }
    void DestroyTexture(engine::TextureId) override {}
    // False even for an id CreateMesh has just returned, so a caller that rebuilds dead meshes
    // would do so each time it asks.
    bool IsAlive(engine::MeshId) const override { return false; }
    bool IsAlive(engine::TextureId) const override { return false; }
    void BeginFrame(const engine::FrameSettings&) override {}
    void SetCamera(const engine::Camera&) override {}
    void SetDirectionalLight(const engine::DirectionalLight&) override {}
    void AddPointLight(const engine::PointLight&) override {}
    void AddSpotLight(const engine::SpotLight&) override {}
    void Submit(engine::MeshId, const engine::Material&, const glm::mat4&, bool) override {}
    void SubmitBillboards(const engine::BillboardBatch&) override {}
    void DrawQuad2D(const engine::Quad2D&) override {}
    void EndFrame() override {}
    // An error rather than a quiet success, so a caller that checks the status learns that no file
    // was written.
    engine::RenderStatus ScreenshotToPng(const std::string&) override {
        return engine::RenderStatus::Error("stub renderer: no pictures");
    }
    glm::ivec2 DrawableSize() const override { return {1280, 720}; }
    // Handed out by reference, so the stats have to be a member and not a local.
    const engine::FrameStats& LastFrameStats() const override { return _stats; }

private:
    engine::FrameStats _stats;
};

}  // namespace test
