#pragma once
// The drawing interface the engine and the UI talk to. Resources live across frames and are
// named by id; everything else is handed in fresh each frame between BeginFrame and
// EndFrame, copied, and drawn at EndFrame in this order: shadow map, opaque 3D (sorted by
// material, culled by the frustum), sky, transparent 3D (back to front), billboards, then
// the 2D layer on top; a frame with no meshes or billboards is only cleared under its 2D
// layer (no sky). GlRenderer draws with OpenGL; NullRenderer accepts the same calls
// and draws nothing, for headless runs and tests.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/FrameTypes.h"
#include "engine/render/Handles.h"
#include "engine/render/MeshData.h"
#include "engine/render/Quad2D.h"
#include "engine/render/Status.h"

namespace engine {

// Linear: with mipmaps; Bilinear: without (pictures drawn near their own size); Nearest.
enum class TextureFilter : std::uint8_t { Linear, Nearest, Bilinear };
enum class TextureWrap : std::uint8_t { Repeat, Clamp };

struct TextStyle {
    glm::vec4 colour{1.0f};
    TextAlign align = TextAlign::Left;
    float sizePixels = 0.0f;  // drawn em size; 0 = the size the font was baked at
};

class Renderer {
public:
    virtual ~Renderer() = default;
    Renderer() = default;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // --- resources (not during a frame's hot path: these allocate) ---
    // An empty mesh gives no id (IsNone).
    virtual MeshId CreateMesh(const MeshData& mesh) = 0;
    virtual void DestroyMesh(MeshId id) = 0;  // a stale id is ignored
    // rgba8: width * height * 4 bytes, first row the top of the image. Bad sizes give no id.
    virtual TextureId CreateTexture(std::span<const std::uint8_t> rgba8, int width, int height,
                                    TextureFilter filter = TextureFilter::Linear,
                                    TextureWrap wrap = TextureWrap::Repeat) = 0;
    // coverage: width * height bytes, drawn as white with the coverage in alpha (a font's
    // atlas). A renderer that can keeps it in one channel, a quarter of the RGBA; such a
    // texture takes no UpdateTexture.
    virtual TextureId CreateCoverageTexture(std::span<const std::uint8_t> coverage, int width, int height,
                                            TextureFilter filter = TextureFilter::Linear,
                                            TextureWrap wrap = TextureWrap::Clamp);
    virtual void DestroyTexture(TextureId id) = 0;
    // Replaces a width x height block of the texture's pixels, its top-left corner at `at`
    // (texels from the image's top-left). False, changing nothing, for a stale id, a block
    // outside the texture or a renderer that cannot.
    virtual bool UpdateTexture(TextureId id, glm::ivec2 at, std::span<const std::uint8_t> rgba8, int width,
                               int height);
    virtual bool IsAlive(MeshId id) const = 0;
    virtual bool IsAlive(TextureId id) const = 0;
    // Creates the font's atlas texture and stores its id in the font.
    TextureId UploadFontAtlas(Font& font);

    // --- per frame ---
    virtual void BeginFrame(const FrameSettings& settings) = 0;
    // The camera's aspect is used as given; keep it in step with DrawableSize().
    virtual void SetCamera(const Camera& camera) = 0;
    virtual void SetDirectionalLight(const DirectionalLight& light) = 0;
    virtual void AddPointLight(const PointLight& light) = 0;
    virtual void AddSpotLight(const SpotLight& light) = 0;
    virtual void Submit(MeshId mesh, const Material& material, const glm::mat4& model, bool castsShadow = true) = 0;
    virtual void SubmitBillboards(const BillboardBatch& batch) = 0;
    virtual void DrawQuad2D(const Quad2D& quad) = 0;
    // Text with its first baseline through `origin` (pixels, bottom-left origin).
    void DrawText(const Font& font, std::string_view utf8, glm::vec2 origin, const TextStyle& style = {});
    // Draws everything recorded since BeginFrame and presents it.
    virtual void EndFrame() = 0;

    // Writes the last finished frame (as presented) to a PNG file.
    virtual RenderStatus ScreenshotToPng(const std::string& path) = 0;

    virtual glm::ivec2 DrawableSize() const = 0;  // pixels of the default framebuffer
    virtual const FrameStats& LastFrameStats() const = 0;
    // False when nothing handed over is drawn or read (a headless run): the scene side then
    // gathers no meshes, lights or particles at all.
    virtual bool WantsScene() const { return true; }

private:
    std::vector<GlyphQuad> _glyphScratch;  // kept between calls so text draws allocate nothing
};

}  // namespace engine
