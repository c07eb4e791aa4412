/*
 * Checks resource calls and tallies each frame's work without touching a GPU. BeginFrame zeroes a
 * pending tally, the light, mesh, billboard and quad calls add to it, and EndFrame publishes it,
 * so LastFrameStats shows the previous frame until then. Anything counted after EndFrame is wiped
 * by the next BeginFrame.
 */
#include "engine/render/NullRenderer.h"

#include <algorithm>

#include "engine/render/Quality.h"

namespace engine {

MeshId NullRenderer::CreateMesh(const MeshData& mesh) {
    if (mesh.vertices.empty() || mesh.indices.empty()) return {};
    return _meshes.Add(MeshInfo{mesh.TriangleCount()});
}

TextureId NullRenderer::CreateTexture(std::span<const std::uint8_t> rgba8, int width, int height, TextureFilter,
                                      TextureWrap) {
    // Widening before multiplying keeps large dimensions from overflowing int; a 2x2 image must
    // bring exactly 16 bytes.
    if (width <= 0 || height <= 0 ||
        rgba8.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        return {};
    return _textures.Add(glm::ivec2(width, height));
}

bool NullRenderer::UpdateTexture(TextureId id, glm::ivec2 at, std::span<const std::uint8_t> rgba8, int width,
                                 int height) {
    const glm::ivec2* size = _textures.Get(id);
    // A stale id gives null and stops here before size is read. Touching the far edge is allowed:
    // 4 pixels at x = 4 fit a width of 8.
    return size && width > 0 && height > 0 && at.x >= 0 && at.y >= 0 && at.x + width <= size->x &&
           at.y + height <= size->y &&
           rgba8.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

void NullRenderer::BeginFrame(const FrameSettings& settings) {
    _pending = FrameStats{};
    _quality = std::clamp(settings.qualityLevel, MinQualityLevel, MaxQualityLevel);
}

void NullRenderer::Submit(MeshId mesh, const Material&, const glm::mat4&, bool) {
    if (_meshes.Get(mesh)) ++_pending.submitted;
    else ++_pending.rejected;
}

void NullRenderer::SubmitBillboards(const BillboardBatch& batch) {
    _pending.billboards += static_cast<int>(batch.positions.size());
}

void NullRenderer::DrawQuad2D(const Quad2D&) { ++_pending.quads2D; }

void NullRenderer::EndFrame() {
    // The Add calls count every light, so the cap is applied here: five lights at level 1 are
    // reported as 2.
    _pending.localLights = std::min(_pending.localLights, QualityPresetFor(_quality).maxLocalLights);
    _stats = _pending;
}

RenderStatus NullRenderer::ScreenshotToPng(const std::string& path) {
    return RenderStatus::Error("screenshot '" + path + "': the null renderer draws nothing; run with a window");
}

}  // namespace engine
