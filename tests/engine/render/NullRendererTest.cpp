/*
 * Checks the renderer that draws nothing, through the same calls a game makes: create meshes and
 * textures, begin a frame, submit, end it, then read the counters. Mesh ids must stay dead once
 * destroyed even when their slot is taken again, and a frame must count dead ids as rejected
 * rather than submitted. The last test needs no renderer; it walks the quality presets in
 * neighbouring pairs, so that a preset which costs less than the one below it is caught.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/MeshBuilders.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Quality.h"

namespace engine {
namespace {

TEST(NullRenderer, IdsDetectDestroyedAndReusedSlots) {
    NullRenderer r;
    const MeshId a = r.CreateMesh(BuildBox({1, 1, 1}));
    ASSERT_TRUE(a);
    EXPECT_TRUE(r.IsAlive(a));
    r.DestroyMesh(a);
    EXPECT_FALSE(r.IsAlive(a));
    // Both ids share an index here, so liveness can't be decided from the index alone; the id has
    // to carry something more that tells the two meshes apart.
    const MeshId b = r.CreateMesh(BuildBox({1, 1, 1}));
    EXPECT_EQ(b.index, a.index) << "slot reused";
    EXPECT_FALSE(r.IsAlive(a)) << "old id must not resolve to the new mesh";
    EXPECT_TRUE(r.IsAlive(b));
    r.DestroyMesh(a);  // stale destroy leaves the new mesh alone
    EXPECT_TRUE(r.IsAlive(b));

    EXPECT_FALSE(r.CreateMesh(MeshData{})) << "empty mesh gives no id";
    // 2 x 2 pixels at four bytes each is 16 bytes. The same buffer given as 3 x 2 would need 24,
    // so that call must yield an empty id.
    const std::vector<std::uint8_t> px(2 * 2 * 4, 255);
    EXPECT_TRUE(r.CreateTexture(px, 2, 2, TextureFilter::Linear, TextureWrap::Clamp));
    EXPECT_FALSE(r.CreateTexture(px, 3, 2, TextureFilter::Linear, TextureWrap::Clamp)) << "size mismatch";
    EXPECT_FALSE(r.IsAlive(TextureId{}));
}

TEST(NullRenderer, CountsAFrameAndRejectsStaleSubmissions) {
    NullRenderer r({800, 600});
    const MeshId box = r.CreateMesh(BuildBox({1, 1, 1}));
    const MeshId gone = r.CreateMesh(BuildBox({1, 1, 1}));
    r.DestroyMesh(gone);
    Font font;  // not loaded: text draws nothing
    FrameSettings fs;
    fs.qualityLevel = 1;
    r.BeginFrame(fs);
    // The count expected below is the level's limit, not five, so this loop must add at least as
    // many lights as the level 1 preset allows.
    for (int i = 0; i < 5; ++i) r.AddPointLight(PointLight{});
    r.Submit(box, Material{}, glm::mat4(1.0f), true);
    r.Submit(gone, Material{}, glm::mat4(1.0f), true);
    const glm::vec3 pos[3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    r.SubmitBillboards(BillboardBatch{pos, {}, {}, BillboardBlend::Additive, {}});
    r.DrawQuad2D(Quad2D{});
    r.DrawText(font, "ignored", {0, 0});
    r.EndFrame();

    const FrameStats& s = r.LastFrameStats();
    EXPECT_EQ(s.submitted, 1);
    EXPECT_EQ(s.rejected, 1);
    EXPECT_EQ(s.billboards, 3);
    EXPECT_EQ(s.quads2D, 1);
    EXPECT_EQ(s.localLights, QualityPresetFor(1).maxLocalLights);
    EXPECT_EQ(r.DrawableSize(), glm::ivec2(800, 600));
}

TEST(NullRenderer, ScreenshotFailsWithAMessage) {
    NullRenderer r;
    r.BeginFrame(FrameSettings{});
    r.EndFrame();
    const RenderStatus s = r.ScreenshotToPng("/tmp/shot.png");
    EXPECT_FALSE(s);
    EXPECT_NE(s.Message().find("/tmp/shot.png"), std::string::npos);
    EXPECT_NE(s.Message().find("null renderer"), std::string::npos);
}

TEST(QualityPresets, CostRisesWithLevelAndOutOfRangeClamps) {
    for (int level = MinQualityLevel; level < MaxQualityLevel; ++level) {
        const QualityPreset lo = QualityPresetFor(level), hi = QualityPresetFor(level + 1);
        EXPECT_LE(lo.renderScale, hi.renderScale);
        EXPECT_LE(lo.shadowMapSize, hi.shadowMapSize);
        EXPECT_LT(lo.drawDistance, hi.drawDistance);
        EXPECT_LE(lo.maxLocalLights, hi.maxLocalLights);
        EXPECT_LE(lo.msaaSamples, hi.msaaSamples);
        EXPECT_LE(hi.maxLocalLights, MaxLocalLights);
        // Both sides are bools: a preset has a shadow map exactly when it has a shadow distance.
        EXPECT_EQ(lo.shadowMapSize > 0, lo.shadowDistance > 0.0f) << "level " << level;
        EXPECT_LE(lo.shadowDistance, lo.drawDistance);
        EXPECT_TRUE(hi.fxaa || hi.msaaSamples > 0) << "every level above the lowest smooths its edges, level " << level + 1;
        EXPECT_GE(hi.shadowInterval, 1);
        // False orders below true, so this lets a feature switch on as the level rises but never
        // off again.
        EXPECT_LE(lo.softShadows, hi.softShadows);
        EXPECT_LE(lo.trilinear, hi.trilinear);
    }
    EXPECT_EQ(QualityPresetFor(0).shadowMapSize, 0);
    EXPECT_EQ(QualityPresetFor(1).shadowMapSize, 0);
    EXPECT_GT(QualityPresetFor(2).shadowMapSize, 0);
    EXPECT_GT(QualityPresetFor(4).shadowMapSize, QualityPresetFor(3).shadowMapSize);
    EXPECT_EQ(QualityPresetFor(-3).renderScale, QualityPresetFor(0).renderScale);
    EXPECT_EQ(QualityPresetFor(9).msaaSamples, QualityPresetFor(4).msaaSamples);
}

}  // namespace
}  // namespace engine
