/*
 * Stands in for a real renderer by storing the calls it receives in public fields that a test
 * reads afterwards. BeginFrame empties the per-frame lists, so they stay readable after EndFrame
 * until the next frame begins. Meshes and the creation and destruction counts persist across
 * frames, which lets tests check caching and clean-up.
 */
#pragma once
// A renderer that keeps what it is handed: meshes as built, every submission, light and
// billboard of the frame, the camera. Lets the render system's output be checked headless.

#include <cstdint>
#include <vector>

#include "engine/render/Renderer.h"

namespace test {

class RecordingRenderer final : public engine::Renderer {
public:
    struct Submission {
        engine::MeshId mesh;
        engine::Material material;
        glm::mat4 model;
        bool castsShadow;
    };
    // Owns copies of the billboard arrays, so a test can read them after the caller has reused or
    // freed its own.
    struct Batch {
        std::vector<glm::vec3> positions;
        std::vector<float> sizes;
        std::vector<glm::vec4> colours;
        engine::BillboardBlend blend;
    };

    // The index is the mesh's place in meshes, so a test can look up the geometry of a submission
    // by its mesh id. The generation is fixed at 1, as slots are never reused.
    engine::MeshId CreateMesh(const engine::MeshData& mesh) override {
        meshes.push_back(mesh);
        alive.push_back(true);
        return {static_cast<std::uint32_t>(meshes.size() - 1), 1};
    }
    // Only marks the mesh dead; its data stays, which keeps later indices valid. The count goes up
    // on every call, even for an unknown or already destroyed id.
    void DestroyMesh(engine::MeshId id) override {
        if (id.index < alive.size()) alive[id.index] = false;
        ++destroyedMeshes;
    }
    // Keeps no pixels, only a count that doubles as the index, so texture indices start at 1 while
    // mesh indices start at 0.
    engine::TextureId CreateTexture(std::span<const std::uint8_t>, int, int, engine::TextureFilter,
                                    engine::TextureWrap) override {
        ++textures;
        return {static_cast<std::uint32_t>(textures), 1};
    }
    void DestroyTexture(engine::TextureId) override { ++destroyedTextures; }
    // The generation is not compared; an index beyond the list counts as dead.
    bool IsAlive(engine::MeshId id) const override { return id.index < alive.size() && alive[id.index]; }
    // Destroyed textures are counted but not tracked, so this holds for any id.
    bool IsAlive(engine::TextureId) const override { return true; }

    void BeginFrame(const engine::FrameSettings& s) override {
        settings = s;
        Clear();
    }
    void SetCamera(const engine::Camera& c) override { camera = c; }
    // Appended and not replaced, so a test can see if the sun was set more than once in a frame.
    void SetDirectionalLight(const engine::DirectionalLight& l) override { suns.push_back(l); }
    void AddPointLight(const engine::PointLight& l) override { points.push_back(l); }
    void AddSpotLight(const engine::SpotLight& l) override { spots.push_back(l); }
    void Submit(engine::MeshId mesh, const engine::Material& m, const glm::mat4& model, bool shadow) override {
        submissions.push_back({mesh, m, model, shadow});
    }
    void SubmitBillboards(const engine::BillboardBatch& b) override {
        batches.push_back({{b.positions.begin(), b.positions.end()},
                           {b.sizes.begin(), b.sizes.end()},
                           {b.colours.begin(), b.colours.end()},
                           b.blend});
    }
    void DrawQuad2D(const engine::Quad2D&) override {}
    void EndFrame() override {}
    engine::RenderStatus ScreenshotToPng(const std::string&) override {
        // Fails every time, as nothing is drawn that could be written to the path.
        return engine::RenderStatus::Error("recording renderer: no pictures");
    }
    glm::ivec2 DrawableSize() const override { return size; }
    // Nothing here fills the stats in, so they keep their initial values unless a test sets them.
    const engine::FrameStats& LastFrameStats() const override { return stats; }

    // Forgets the frame's submissions (not the meshes).
    void Clear() {
        submissions.clear();
        suns.clear();
        points.clear();
        spots.clear();
        batches.clear();
    }
    // Returns the first batch with this blend, or null if there is none. The pointer goes into
    // batches, so it must not be kept past the next SubmitBillboards or Clear.
    const Batch* BatchOf(engine::BillboardBlend blend) const {
        for (const Batch& b : batches)
            if (b.blend == blend) return &b;
        return nullptr;
    }

    // Public so that a test can pretend the window has another size.
    glm::ivec2 size{1280, 720};
    std::vector<engine::MeshData> meshes;
    // Runs parallel to meshes: entry i tells whether mesh i is still in use.
    std::vector<bool> alive;
    int destroyedMeshes = 0;
    int textures = 0;
    int destroyedTextures = 0;
    engine::FrameSettings settings;
    engine::Camera camera;
    std::vector<engine::DirectionalLight> suns;
    std::vector<engine::PointLight> points;
    std::vector<engine::SpotLight> spots;
    std::vector<Submission> submissions;
    std::vector<Batch> batches;
    engine::FrameStats stats;
};

}  // namespace test
