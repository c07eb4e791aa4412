// Drawing one recorded frame: quality targets, culling, light selection, then the passes.

#include <algorithm>
#include <bit>
#include <cmath>
#include <tuple>
#include <cstddef>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/Frustum.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/gl/GlRendererImpl.h"
#include "engine/render/gl/GlShaders.h"

namespace engine {
namespace {

// Lengths of 1e-6 or less take the fallback instead of being divided by, so a zero vector gives no
// NaN. The fallback is returned as it stands and must itself be of unit length.
glm::vec3 SafeNormalize(const glm::vec3& v, const glm::vec3& fallback) {
    const float len = glm::length(v);
    return len > 1e-6f ? v / len : fallback;
}

// Camera with the far plane pulled in to the quality level's draw distance.
Camera EffectiveCamera(const Camera& c, const QualityPreset& p) {
    Camera e = c;
    // The outer max keeps the far plane beyond the near one, whatever the preset says. With near
    // 0.1 and far 1000, a draw distance of 400 gives 400, and one of 0.1 gives 0.2.
    e.farPlane = std::max(std::min(c.farPlane, p.drawDistance), c.nearPlane * 2.0f);
    return e;
}

// Light view-projection that fits a sphere around the nearer part of the view frustum.
// The sphere's radius does not change as the camera turns, and its centre is snapped to
// whole shadow texels, so shadow edges do not crawl while driving.
glm::mat4 FitSunShadow(const Camera& cam, const glm::vec3& lightDir, float distance, int mapSize) {
    // The slice is the part of the view that gets shadows. lightDir must be a unit vector and
    // mapSize above zero, since the look-at and the texel size rest on them.
    Camera slice = cam;
    slice.farPlane = std::max(distance, cam.nearPlane * 2.0f);
    const glm::mat4 inv = glm::inverse(slice.ViewProjection());
    glm::vec3 corners[8];
    int n = 0;
    for (int x = -1; x <= 1; x += 2)
        for (int y = -1; y <= 1; y += 2)
            for (int z = -1; z <= 1; z += 2) {
                // Under a perspective projection the unprojected corner has a w other than 1, so
                // the divide below is what yields the world position.
                const glm::vec4 p = inv * glm::vec4(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z), 1.0f);
                corners[n++] = glm::vec3(p) / p.w;
            }
    // Sphere through the slice: centre on the view axis, radius to the furthest corner.
    const glm::vec3 eye = cam.Position(), fwd = cam.Forward();
    const glm::vec3 centre = eye + fwd * (slice.nearPlane + slice.farPlane) * 0.5f;
    float radius = 0.0f;
    for (const glm::vec3& c : corners) radius = std::max(radius, glm::length(c - centre));
    // Rounding up hides small float differences between frames, which would otherwise change the
    // texel size and with it the grid used for snapping. 63.2 becomes 64.
    radius = std::ceil(radius);

    // lookAt crosses the direction with up, which breaks down when the two are parallel, so a
    // nearly vertical sun takes z as up.
    const glm::vec3 up = std::abs(lightDir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // Looking from the origin makes this a pure rotation, so for one sun direction the texel grid
    // stays put in the world while the camera moves.
    const glm::mat4 lightView = glm::lookAt(glm::vec3(0.0f), lightDir, up);
    // Snap the centre, in light space, to the texel grid.
    glm::vec3 ls = glm::vec3(lightView * glm::vec4(centre, 1.0f));
    // One texel in metres. With a radius of 64 and a map of 2048 it is 0.0625, and a centre at x =
    // 10.03 snaps to step 160, which is 10.0.
    const float texel = 2.0f * radius / static_cast<float>(mapSize);
    ls.x = std::floor(ls.x / texel) * texel;
    ls.y = std::floor(ls.y / texel) * texel;
    // Casters up to 200 m towards the sun from the sphere still throw shadows into it.
    const float behind = 200.0f;
    // The light looks down negative z, so depth is -z and smaller values lie nearer the sun. The
    // extra reach is therefore taken off the near side.
    const glm::mat4 proj = glm::ortho(ls.x - radius, ls.x + radius, ls.y - radius, ls.y + radius,
                                      -ls.z - radius - behind, -ls.z + radius);
    return proj * lightView;
}

}  // namespace

// Does its work when the level or the drawable size differs from the last call. A target that
// cannot be resized is released; the passes test Active() and take the simpler route, so the frame
// is still drawn.
void GlRenderer::Impl::ApplyQuality(int level, glm::ivec2 drawable) {
    if (level == appliedQuality && drawable == appliedDrawable) return;
    appliedQuality = level;
    appliedDrawable = drawable;
    const bool trilinear = preset.trilinear;
    preset = QualityPresetFor(level);
    if (preset.trilinear != trilinear) {
        const GLenum filter = MipFilter();
        textures.ForEach([filter](GpuTexture& t) {
            if (!t.mipmaps) return;
            glBindTexture(GL_TEXTURE_2D, t.texture.Get());
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(filter));
        });
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    // Moves the last shadow draw a whole interval back, so the reuse test in DrawRecorded fails.
    // At frame 10 with an interval of 2 this stores 8, and 10 - 8 is not below 2. Near frame 0 the
    // unsigned wrap cancels out in that test.
    shadowFrame = frameIndex - static_cast<std::uint64_t>(preset.shadowInterval);  // draw the map afresh
    lampVariantsPrimed = false;
    // At least one pixel a side, even for an empty drawable. A 1280 x 720 window at scale 0.75
    // gives 960 x 540.
    const glm::ivec2 scaled = glm::max(glm::ivec2(glm::round(glm::vec2(drawable) * preset.renderScale)), glm::ivec2(1));
    // A scene that is not scaled down, multisampled or smoothed needs no target of its own:
    // MainPass then draws straight into the window and PostPass returns at once.
    if (preset.renderScale < 1.0f || preset.msaaSamples > 0 || preset.fxaa) {
        if (!sceneTarget.Resize(scaled, preset.msaaSamples)) sceneTarget.Release();  // fall back to direct drawing
    } else {
        sceneTarget.Release();
    }
    // FXAA reads the scene's own pixels and writes as many, not the window's: the software
    // rasteriser pays for its taps per pixel written.
    if (preset.fxaa && sceneTarget.Active()) {
        if (!smoothTarget.Resize(sceneTarget.Size())) smoothTarget.Release();  // plain blit, no smoothing
    } else {
        smoothTarget.Release();
    }
    if (preset.shadowMapSize > 0) {
        if (!shadowMap.Resize(preset.shadowMapSize)) shadowMap.Release();
    } else {
        shadowMap.Release();
    }
}

// An id that finds no texture binds the fallback, so the draw does not sample whatever was bound
// before. The unit stays active afterwards.
void GlRenderer::Impl::BindTexture(GLenum unit, TextureId id, GLuint fallback) {
    const GpuTexture* t = textures.Get(id);
    glActiveTexture(unit);
    glBindTexture(GL_TEXTURE_2D, t ? t->texture.Get() : fallback);
}

// The Ensure methods build a program on first need. Testing tried first keeps a failed build from
// being repeated each frame, and the answer comes from the program handle. Locations are filled in
// by position, so their order must match the fields of the struct.
bool GlRenderer::Impl::EnsureDepth() {
    if (!depthProgram.tried && Ensure(depthProgram, gl::ProgramKind::Depth, ""))
        du = {glGetUniformLocation(depthProgram.program.Get(), "uModel"),
              glGetUniformLocation(depthProgram.program.Get(), "uViewProj")};
    return static_cast<bool>(depthProgram.program);
}

bool GlRenderer::Impl::EnsureSky() {
    if (!skyProgram.tried && Ensure(skyProgram, gl::ProgramKind::Sky, "")) {
        const gl::Program& p = skyProgram.program;
        auto loc = [&](const char* n) { return glGetUniformLocation(p.Get(), n); };
        su = {loc("uInvViewProj"), loc("uCameraPos"), loc("uZenith"), loc("uHorizon"),
              loc("uFogColour"), loc("uSunDir"), loc("uSunColour")};
    }
    return static_cast<bool>(skyProgram.program);
}

bool GlRenderer::Impl::EnsureBillboard() {
    if (!billboardProgram.tried && Ensure(billboardProgram, gl::ProgramKind::Billboard, "")) {
        const gl::Program& b = billboardProgram.program;
        auto loc = [&](const char* n) { return glGetUniformLocation(b.Get(), n); };
        bu = {loc("uViewProj"), loc("uCameraRight"), loc("uCameraUp"), loc("uTexture"),
              loc("uCameraPos"), loc("uFogColour"), loc("uFogRange"), loc("uAdditive")};
        // The sampler's unit is stored in the program, so setting it once is enough; glUniform
        // acts on the program in use, hence the bind.
        glUseProgram(b.Get());
        glUniform1i(bu.texture, 0);
    }
    return static_cast<bool>(billboardProgram.program);
}

bool GlRenderer::Impl::EnsureFxaa() {
    if (!fxaaProgram.tried && Ensure(fxaaProgram, gl::ProgramKind::Post, "#define FXAA 1\n"))
        fxu = {glGetUniformLocation(fxaaProgram.program.Get(), "uScene"),
               glGetUniformLocation(fxaaProgram.program.Get(), "uTexel")};
    return static_cast<bool>(fxaaProgram.program);
}

bool GlRenderer::Impl::EnsureCopy() {
    if (!copyProgram.tried && Ensure(copyProgram, gl::ProgramKind::Post, "#define FXAA 0\n"))
        cu = {glGetUniformLocation(copyProgram.program.Get(), "uScene"),
              glGetUniformLocation(copyProgram.program.Get(), "uTexel")};
    return static_cast<bool>(copyProgram.program);
}

// Builds at most one program per call to spread the cost, and sets warmedUp once a call finds
// nothing left. The steps test tried, not success, so a failed build does not hold up the rest.
// preset and sceneTarget must be current, as they decide which programs are needed.
void GlRenderer::Impl::WarmUpOneProgram() {
    // What a level at this preset draws with, in the order its first frame needs them.
    const bool shadows = preset.shadowMapSize > 0;
    if (!meshPrograms[0].tried) { (void)Mesh(true, false, 0); return; }
    for (const int lamps : LampSlots) {
        // Stopping here relies on LampSlots being in rising order.
        if (lamps > preset.maxLocalLights) break;
        if (!meshPrograms[MeshIndex(false, shadows, lamps)].tried) {
            (void)Mesh(false, shadows, lamps);
            return;
        }
    }
    if (shadows && !depthProgram.tried) { (void)EnsureDepth(); return; }
    if (!skyProgram.tried) { (void)EnsureSky(); return; }
    if (!billboardProgram.tried) { (void)EnsureBillboard(); return; }
    if (preset.fxaa && !fxaaProgram.tried) { (void)EnsureFxaa(); return; }
    if (sceneTarget.Active() && !copyProgram.tried) { (void)EnsureCopy(); return; }
    warmedUp = true;
}

// glFinish waits for the queued GPU work, so the time since the last mark belongs to the pass just
// ended. The mark then moves on; a pass without its own call would be added to the next slot.
void GlRenderer::Impl::MarkPass(double& slot) {
    if (!passTiming) return;
    glFinish();
    const auto now = std::chrono::steady_clock::now();
    slot = std::chrono::duration<double, std::milli>(now - passMark).count();
    passMark = now;
}

// Applies the quality level, culls and sorts, then runs the passes, which depend on this order
// because they hand framebuffers and targets on to each other. The recorded lists are not cleared
// here, so the same frame can be drawn again.
FrameStats GlRenderer::Impl::DrawRecorded() {
    FrameStats st;
    load = {};
    if (passTiming) {
        glFinish();
        passTimes = {};
        passMark = std::chrono::steady_clock::now();
    }
    st.rejected = rejectedThisFrame;
    const glm::ivec2 drawable = window.DrawableSize();
    ApplyQuality(settings.qualityLevel, drawable);
    const Camera cam = EffectiveCamera(camera, preset);
    const Frustum frustum(cam.ViewProjection());
    const glm::vec3 eye = cam.Position();
    const glm::vec3 fwd = cam.Forward();

    // Cull and build sort orders. Opaque: by unlit flag and texture, so state changes are
    // few, then front to back; transparent: back to front.
    opaqueOrder.clear();
    transparentOrder.clear();
    casterOrder.clear();
    // Pixels per metre at one metre's depth in the scene target: a pickup or a post far down
    // the road covers a pixel or two, and every draw costs the software renderer's calling
    // thread the same setup whatever it covers.
    const float sceneHeight = static_cast<float>(drawable.y) * preset.renderScale;
    // At one metre's depth, half the target's height spans tan(half the field of view) metres. 720
    // pixels at 90 degrees give 360 / 1 = 360. With minFeaturePixels at 1.8, minFeature is 0.005,
    // so at 200 m an item under 1 m in size is dropped.
    const float pixelsPerMetre = sceneHeight * 0.5f / std::tan(glm::radians(cam.fovYDegrees) * 0.5f);
    const float minFeature = preset.minFeaturePixels / pixelsPerMetre;  // size over depth
    for (std::uint32_t i = 0; i < items.size(); ++i) {
        DrawItem& it = items[i];
        const GpuMesh* mesh = meshes.Get(it.mesh);
        if (!mesh) { ++st.rejected; continue; }  // destroyed after submission
        ++st.submitted;
        it.world = mesh->bounds.Transformed(it.model);
        if (minFeature > 0.0f) {
            const glm::vec3 extent = it.world.max - it.world.min;
            // The longest side counts, so a thin but tall post is judged by its height.
            const float size = std::max({extent.x, extent.y, extent.z});
            // Its shadow is as small as it is, so it leaves the shadow map too.
            if (size < minFeature * glm::distance(it.world.Centre(), eye)) { ++st.culled; continue; }
        }
        // Noted before the frustum test, because an item outside the view can still throw a shadow
        // into it. ShadowPass tests against the light's own frustum.
        if (it.castsShadow) casterOrder.push_back(i);
        if (!frustum.Intersects(it.world)) { ++st.culled; continue; }
        it.viewDepth = glm::dot(it.world.Centre() - eye, fwd);
        if (it.transparent) {
            transparentOrder.push_back(i);
        } else {
            // Within one material, near to far, so the depth test rejects hidden pixels
            // before they are shaded.
            const float depth01 = std::clamp(it.viewDepth / cam.farPlane, 0.0f, 1.0f);
            // The high bits decide first: the unlit flag, then the texture, then the depth. Lit
            // items with texture 3 come before lit ones with texture 5, and unlit items follow.
            // The mask keeps the index out of the flag's bit.
            it.sortKey = (static_cast<std::uint64_t>(it.material.unlit) << 63) |
                         (static_cast<std::uint64_t>(it.material.texture.index & 0x7FFFFFFFu) << 32) |
                         static_cast<std::uint64_t>(depth01 * 4294967295.0f);
            opaqueOrder.push_back(i);
        }
    }
    std::sort(opaqueOrder.begin(), opaqueOrder.end(),
              [&](std::uint32_t a, std::uint32_t b) { return items[a].sortKey < items[b].sortKey; });
    // Blending needs what lies behind to be drawn already, so depth alone decides here, at the
    // price of more state changes.
    std::sort(transparentOrder.begin(), transparentOrder.end(),
              [&](std::uint32_t a, std::uint32_t b) { return items[a].viewDepth > items[b].viewDepth; });

    MarkPass(passTimes.cull);

    // A frame with nothing 3D in it (the intro, menus) skips the scene, its sky and the
    // scaled target: the first screens then never wait for those shaders to compile.
    if (items.empty() && billboardDraws.empty()) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, drawable.x, drawable.y);
        glClearColor(settings.clearColour.r, settings.clearColour.g, settings.clearColour.b, 1.0f);
        // glClear obeys the depth mask, so writing must be on before the depth is cleared.
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        UiPass(drawable, st);
        MarkPass(passTimes.ui);
        return st;
    }

    // Shadow map.
    const bool shadows = hasSun && sun.castShadows && shadowMap.Active() && sun.intensity > 0.0f;
    glm::mat4 shadowMatrix(0.0f);
    glm::mat4 lightVp(1.0f);
    if (shadows) {
        // A zero direction is read as light falling straight down. MainPass uses the same
        // fallback, so shading and shadows agree.
        const glm::vec3 dir = SafeNormalize(sun.direction, glm::vec3(0, -1, 0));
        // A preset may keep the map for a frame or more: the fit is a sphere around the view,
        // so the last map still covers it unless the sun turned or the camera jumped.
        // A screenshot's redraw is the same frame, so it always keeps the map.
        const bool reuse = frameIndex - shadowFrame < static_cast<std::uint64_t>(preset.shadowInterval) &&
                           dir == shadowDir && glm::distance(eye, shadowEye) < 0.1f * preset.shadowDistance;
        // With an interval of 2, a map drawn at frame 10 serves frame 11 and is redrawn at 12;
        // with a shadowDistance of 80, a move of 8 m redraws it sooner. A kept map needs the
        // matrix it was drawn with, as a fresh fit would shift its shadows.
        if (reuse) {
            lightVp = shadowVp;
            st.shadowCasters = shadowCasters;
        } else {
            lightVp = FitSunShadow(cam, dir, std::min(preset.shadowDistance, cam.farPlane), shadowMap.Size());
            ShadowPass(lightVp, st);
            // These values describe the map just drawn and must be stored together, since later
            // frames judge by them whether it still fits.
            shadowFrame = frameIndex;
            shadowDir = dir;
            shadowEye = eye;
            shadowVp = lightVp;
            shadowCasters = st.shadowCasters;
        }
        MarkPass(passTimes.shadow);
        // Maps clip space to the 0..1 range of texture coordinates and stored depth: -1 * 0.5 +
        // 0.5 = 0 and 1 * 0.5 + 0.5 = 1.
        const glm::mat4 bias = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
        shadowMatrix = bias * lightVp;
    }

    MainPass(cam, shadowMatrix, lightVp, shadows, st);
    MarkPass(passTimes.scene);
    BillboardPass(cam, st);
    MarkPass(passTimes.particles);
    PostPass(drawable, st);
    MarkPass(passTimes.post);
    UiPass(drawable, st);
    MarkPass(passTimes.ui);
    return st;
}

// Draws the casters' depth as seen from the sun. It relies on the casterOrder and world boxes that
// DrawRecorded has just built, which is also why the mesh lookup below needs no null test.
void GlRenderer::Impl::ShadowPass(const glm::mat4& lightVp, FrameStats& st) {
    if (!EnsureDepth()) return;
    const Frustum lightFrustum(lightVp);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowMap.Framebuffer());
    glViewport(0, 0, shadowMap.Size(), shadowMap.Size());
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth away from the light, further on steep slopes, so that a lit surface
    // does not shadow itself through rounding.
    glPolygonOffset(2.0f, 4.0f);
    glUseProgram(depthProgram.program.Get());
    load.shadow.binds += 2;
    glUniformMatrix4fv(du.viewProj, 1, GL_FALSE, glm::value_ptr(lightVp));
    for (std::uint32_t i : casterOrder) {
        const DrawItem& it = items[i];
        if (!lightFrustum.Intersects(it.world)) continue;
        const GpuMesh* mesh = meshes.Get(it.mesh);
        glUniformMatrix4fv(du.model, 1, GL_FALSE, glm::value_ptr(it.model));
        glBindVertexArray(mesh->vao.Get());
        glDrawElements(GL_TRIANGLES, mesh->indexCount, mesh->indexType, nullptr);
        ++st.drawCalls;
        ++st.shadowCasters;
        ++load.shadow.draws;
        ++load.shadow.binds;
        load.shadow.triangles += mesh->indexCount / 3;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Draws opaque items, sky and transparent items into the scene target or the window. BillboardPass
// binds neither framebuffer nor viewport and depends on those left here. The bound program,
// texture and vertex array are tracked in locals, so new code that binds one between the draws
// must update them.
void GlRenderer::Impl::MainPass(const Camera& cam, const glm::mat4& shadowMatrix, const glm::mat4& lightVp, bool shadows,
                                FrameStats& st) {
    const glm::ivec2 size = sceneTarget.Active() ? sceneTarget.Size() : window.DrawableSize();
    glBindFramebuffer(GL_FRAMEBUFFER, sceneTarget.Active() ? sceneTarget.Framebuffer() : 0);
    glViewport(0, 0, size.x, size.y);
    glClearColor(settings.clearColour.r, settings.clearColour.g, settings.clearColour.b, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);

    const glm::mat4 viewProj = cam.ViewProjection();
    const glm::vec3 eye = cam.Position();
    const Frustum frustum(viewProj);

    // Fog never ends past the draw distance, so the far plane is hidden in it.
    const float fogEnd = std::min(settings.fogEnd, cam.farPlane * 0.98f);
    // Fog is sent as its start and one over its length, with 1e-3 guarding the division. A far
    // plane of 400 and fog from 380 to 500 give an end of 392, a start of 352.8 and 1 / 39.2 =
    // 0.0255. BillboardPass repeats these sums and must match, or particles would fade differently
    // from the scene.
    const float fogStart = std::min(settings.fogStart, fogEnd * 0.9f);
    const glm::vec2 fogRange(fogStart, 1.0f / std::max(fogEnd - fogStart, 1e-3f));

    // Keep the lights nearest the camera that can touch something visible.
    for (LocalLight& l : lights) {
        Bounds b;
        b.min = glm::vec3(l.posRange) - glm::vec3(l.posRange.w);
        b.max = glm::vec3(l.posRange) + glm::vec3(l.posRange.w);
        // The distance to the edge of the light's reach, negative when the eye is inside. A light
        // 30 m away with range 25 scores 5 and beats one 10 m away with range 3, which scores 7.
        // Lights out of view sort to the end.
        l.score = frustum.Intersects(b) ? glm::length(glm::vec3(l.posRange) - eye) - l.posRange.w : 1e30f;
    }
    std::sort(lights.begin(), lights.end(), [](const LocalLight& a, const LocalLight& b) { return a.score < b.score; });
    int lightCount = 0;
    std::array<const LocalLight*, MaxLocalLights> frameLights{};
    for (const LocalLight& l : lights) {
        // The pointers go into lights, so it must not be sorted or grown again during this pass.
        // maxLocalLights must not exceed MaxLocalLights, the array's length.
        if (lightCount >= preset.maxLocalLights || l.score >= 1e30f) break;
        frameLights[static_cast<std::size_t>(lightCount++)] = &l;
    }
    st.localLights = lightCount;

    // Flipped to point towards the sun. Without one it points up, and the black colour below keeps
    // it from adding light.
    const glm::vec3 sunDir = hasSun ? -SafeNormalize(sun.direction, glm::vec3(0, -1, 0)) : glm::vec3(0, 1, 0);
    const glm::vec3 sunColour = hasSun ? sun.colour * sun.intensity : glm::vec3(0.0f);

    const Frustum shadowFrustum(lightVp);
    constexpr float ShadowStrength = 0.75f;
    const float texel = shadows ? 1.0f / static_cast<float>(shadowMap.Size()) : 0.0f;
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadows ? shadowMap.Texture() : noShadowTexture.Get());

    // The lit program goes with the lamps that reach each draw; the unlit one is shared.
    MeshProgram* unlit = Mesh(true, false, 0);
    MeshProgram* current = nullptr;
    // Per program: the frame's uniforms are set on first use, and the light and shadow
    // uniforms last sent, so an unchanged value is not sent again.
    struct ProgramState {
        bool frameSet = false;
        // With fewer than 32 lights no mask equals this, and no strength is -1, so a program's
        // first lit draw sends its values.
        unsigned lights = ~0u;
        float shadow = -1.0f;
    };
    std::array<ProgramState, std::tuple_size_v<decltype(meshPrograms)>> states{};
    // Makes p current and returns its record, or null for a missing program, whose draw is then
    // skipped. p must point into meshPrograms, as its offset there picks the record. Uniforms stay
    // in a program while others are bound, so the frame's values are sent once.
    auto use = [&](MeshProgram* p) -> ProgramState* {
        if (!p) return nullptr;
        ProgramState& ps = states[static_cast<std::size_t>(p - meshPrograms.data())];
        if (p == current) return &ps;
        current = p;
        glUseProgram(p->program.Get());
        ++load.scene.binds;
        if (!ps.frameSet) {
            ps.frameSet = true;
            const MeshUniforms& u = p->u;
            glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
            glUniformMatrix4fv(u.shadowMatrix, 1, GL_FALSE, glm::value_ptr(shadowMatrix));
            glUniform2f(u.shadowTexel, texel, texel);
            glUniform3fv(u.sunDir, 1, glm::value_ptr(sunDir));
            glUniform3fv(u.sunColour, 1, glm::value_ptr(sunColour));
            glUniform3fv(u.ambient, 1, glm::value_ptr(settings.ambient));
            glUniform3fv(u.cameraPos, 1, glm::value_ptr(eye));
            glUniform3fv(u.fogColour, 1, glm::value_ptr(settings.fogColour));
            glUniform2fv(u.fogRange, 1, glm::value_ptr(fogRange));
        }
        return &ps;
    };

    GLuint boundVao = 0;
    std::uint64_t boundTexture = ~0ull;
    // Per draw, only the lights that reach its box and shadows only where the map covers
    // it: the software rasteriser pays for every light in the loop on every pixel, so a
    // terrain chunk far from the car's lamps should not loop over them.
    auto lampMask = [&](const Bounds& world) {
        unsigned mask = 0;
        for (int i = 0; i < lightCount; ++i) {
            const LocalLight& l = *frameLights[static_cast<std::size_t>(i)];
            const glm::vec3 p(l.posRange);
            // Clamping the light to the box gives the box's nearest point. For a box from 0 to 10
            // in x and a light at 14 with range 5, the distance is 4 and 16 < 25 sets the bit;
            // with range 4 it stays clear. A spot's cone is not considered, so the mask may
            // include a light that misses.
            const glm::vec3 nearest = glm::clamp(p, world.min, world.max);
            const glm::vec3 d = p - nearest;
            if (glm::dot(d, d) < l.posRange.w * l.posRange.w) mask |= 1u << i;
        }
        return mask;
    };
    std::array<glm::vec4, MaxLocalLights> posRange{}, colour{}, spot{};
    // Packs the mask's lights to the front and uploads them, unless the program already has this
    // mask. Mask 0b101 puts light 0 in slot 0 and light 2 in slot 1. Comparing masks is enough
    // because frameLights is fixed by now. slots must not be below the number of set bits.
    auto bindLights = [&](const MeshUniforms& u, ProgramState& ps, unsigned mask, int slots) {
        if (mask == ps.lights) return;
        ps.lights = mask;
        int n = 0;
        for (int i = 0; i < lightCount; ++i) {
            if (!(mask & (1u << i))) continue;
            const LocalLight& l = *frameLights[static_cast<std::size_t>(i)];
            const auto k = static_cast<std::size_t>(n++);
            posRange[k] = l.posRange;
            colour[k] = l.colour;
            spot[k] = l.spot;
        }
        // The arrays are shared between draws, so the slots left over may hold an earlier draw's
        // lights. Black ones replace them before the upload.
        for (; n < slots; ++n) {
            const auto k = static_cast<std::size_t>(n);
            posRange[k] = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
            colour[k] = glm::vec4(0.0f);
            spot[k] = glm::vec4(0.0f, 0.0f, 0.0f, -2.0f);
        }
        if (slots > 0) {
            glUniform4fv(u.lightPosRange, slots, glm::value_ptr(posRange[0]));
            glUniform4fv(u.lightColour, slots, glm::value_ptr(colour[0]));
            glUniform4fv(u.lightSpot, slots, glm::value_ptr(spot[0]));
        }
    };
    // Serves both the opaque and the transparent list. The program depends on how many lights
    // reach the item, so neighbours with the same material can still need different ones.
    auto drawItem = [&](const DrawItem& it) {
        const unsigned mask = it.material.unlit ? 0u : lampMask(it.world);
        const int lamps = std::popcount(mask);
        MeshProgram* program = it.material.unlit ? unlit : Mesh(false, shadows, lamps);
        ProgramState* ps = use(program);
        if (!ps) return;
        const MeshUniforms& u = program->u;
        const GpuMesh* mesh = meshes.Get(it.mesh);
        if (!it.material.unlit) {
            bindLights(u, *ps, mask, LampSlots[LampSlot(lamps)]);
            // Outside the map's box the strength is 0, so lookups beyond the map do not darken the
            // item.
            const float shadow = shadows && shadowFrustum.Intersects(it.world) ? ShadowStrength : 0.0f;
            if (shadows && shadow != ps->shadow) {
                glUniform1f(u.shadowStrength, shadow);
                ps->shadow = shadow;
            }
        }
        // The generation is part of the key, so a slot reused for a new texture counts as a
        // change.
        const std::uint64_t tex = (static_cast<std::uint64_t>(it.material.texture.generation) << 32) | it.material.texture.index;
        if (tex != boundTexture) {
            BindTexture(GL_TEXTURE0, it.material.texture, whiteTexture.Get());
            boundTexture = tex;
            ++load.scene.binds;
        }
        if (mesh->vao.Get() != boundVao) {
            glBindVertexArray(mesh->vao.Get());
            boundVao = mesh->vao.Get();
            ++load.scene.binds;
        }
        glUniformMatrix4fv(u.model, 1, GL_FALSE, glm::value_ptr(it.model));
        if (!it.material.unlit) {
            // Under uneven scaling the model matrix would tilt normals off their surface; the
            // inverse transpose keeps them perpendicular. A scale of 2 along x becomes 0.5 for the
            // normal.
            const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(it.model));
            glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
        }
        glUniform4fv(u.colour, 1, glm::value_ptr(it.material.colour));
        glUniform3fv(u.emissive, 1, glm::value_ptr(it.material.emissive));
        glDrawElements(GL_TRIANGLES, mesh->indexCount, mesh->indexType, nullptr);
        ++st.drawCalls;
        st.triangles += mesh->indexCount / 3;
        ++load.scene.draws;
        load.scene.triangles += mesh->indexCount / 3;
    };
    // The software rasteriser compiles a program's pixel code at its first draw: a lamp count
    // first seen mid-drive would stall that frame, so a level's first frame at a preset
    // draws nothing with each of them.
    if (!lampVariantsPrimed) {
        lampVariantsPrimed = true;
        glBindVertexArray(emptyVao.Get());
        boundVao = emptyVao.Get();
        for (const int lamps : LampSlots) {
            if (lamps > preset.maxLocalLights) break;
            // Going through use keeps current right and sends the frame's uniforms, which the real
            // draws then need not repeat.
            if (!use(Mesh(false, shadows, lamps))) continue;
            glDrawArrays(GL_TRIANGLES, 0, 3);  // every corner at the origin: no pixels
        }
    }
    for (std::uint32_t i : opaqueOrder) drawItem(items[i]);

    // Sky after opaque geometry: only uncovered pixels pay for it.
    if (settings.drawSky && EnsureSky()) {
        // Uncovered pixels hold the cleared depth of 1.0. GL_LEQUAL lets a sky at just that depth
        // pass, where GL_LESS would reject it. With writes off, later draws still test against the
        // opaque depth alone.
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glUseProgram(skyProgram.program.Get());
        const glm::mat4 inv = glm::inverse(viewProj);
        glUniformMatrix4fv(su.invViewProj, 1, GL_FALSE, glm::value_ptr(inv));
        glUniform3fv(su.cameraPos, 1, glm::value_ptr(eye));
        glUniform3fv(su.zenith, 1, glm::value_ptr(settings.skyZenith));
        glUniform3fv(su.horizon, 1, glm::value_ptr(settings.skyHorizon));
        glUniform3fv(su.fogColour, 1, glm::value_ptr(settings.fogColour));
        glUniform3fv(su.sunDir, 1, glm::value_ptr(sunDir));
        glUniform3fv(su.sunColour, 1, glm::value_ptr(sunColour));
        glBindVertexArray(emptyVao.Get());
        boundVao = emptyVao.Get();
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++st.drawCalls;
        ++load.scene.draws;
        ++load.scene.triangles;
        load.scene.binds += 2;
        glDepthMask(GL_TRUE);
        glDepthFunc(GL_LESS);
        // The sky's program replaced the mesh program, so the next item must bind again. The
        // frameSet flags stay valid, as the mesh programs keep their uniforms.
        current = nullptr;
    }

    if (!transparentOrder.empty()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // With writes off, one transparent surface does not hide another, while opaque ones still
        // hide them through the depth test.
        glDepthMask(GL_FALSE);
        for (std::uint32_t i : transparentOrder) drawItem(items[i]);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);
}

// Draws the particle batches from one instance buffer, tested against the depth that MainPass left
// but not written to it. Blending, depth writes and culling are put back at the end for the passes
// that follow.
void GlRenderer::Impl::BillboardPass(const Camera& cam, FrameStats& st) {
    if (billboardDraws.empty()) return;
    if (!EnsureBillboard()) return;
    constexpr GLsizei Stride = sizeof(BillboardInstance);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer.Get());
    const std::size_t bytes = instances.size() * sizeof(BillboardInstance);
    if (bytes > instanceCapacity) {
        // Growing at least twofold keeps reallocations rare. From 4096 bytes, a need of 5000 gives
        // 8192 and a need of 10000 gives 10000.
        instanceCapacity = std::max(bytes, instanceCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());

    const glm::mat4 viewProj = cam.ViewProjection();
    // The first two rows of the view matrix are the camera's right and up axes in the world. glm
    // indexes by column first, so a row is read across three columns.
    const glm::vec3 right(cam.view[0][0], cam.view[1][0], cam.view[2][0]);
    const glm::vec3 up(cam.view[0][1], cam.view[1][1], cam.view[2][1]);
    const float fogEnd = std::min(settings.fogEnd, cam.farPlane * 0.98f);
    const float fogStart = std::min(settings.fogStart, fogEnd * 0.9f);
    const glm::vec2 fogRange(fogStart, 1.0f / std::max(fogEnd - fogStart, 1e-3f));

    glUseProgram(billboardProgram.program.Get());
    glUniformMatrix4fv(bu.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(bu.cameraRight, 1, glm::value_ptr(right));
    glUniform3fv(bu.cameraUp, 1, glm::value_ptr(up));
    const glm::vec3 eye = cam.Position();
    glUniform3fv(bu.cameraPos, 1, glm::value_ptr(eye));
    glUniform3fv(bu.fogColour, 1, glm::value_ptr(settings.fogColour));
    glUniform2fv(bu.fogRange, 1, glm::value_ptr(fogRange));
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBindVertexArray(billboardVao.Get());
    for (const BillboardDraw& d : billboardDraws) {
        const bool additive = d.blend == BillboardBlend::Additive;
        // Additive batches add their colour at full weight, without alpha, so their order among
        // themselves does not matter.
        if (additive) glBlendFunc(GL_ONE, GL_ONE);
        else glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glUniform1f(bu.additive, additive ? 1.0f : 0.0f);
        BindTexture(GL_TEXTURE0, d.texture, dotTexture.Get());
        // No base-instance in GL 3.3 / ES 3.0: point the attributes at the batch instead.
        const std::size_t offset = static_cast<std::size_t>(d.first) * sizeof(BillboardInstance);
        // The pointer refers to the buffer bound to GL_ARRAY_BUFFER at this moment, so
        // instanceBuffer must stay bound through the loop. A batch whose first is 100 starts 100
        // strides in. Colour bytes are normalised, 255 becoming 1.0.
        glVertexAttribPointer(gl::attrib::Instance, 4, GL_FLOAT, GL_FALSE, Stride,
                              reinterpret_cast<const void*>(offset + offsetof(BillboardInstance, posSize)));
        glVertexAttribPointer(gl::attrib::InstanceColour, 4, GL_UNSIGNED_BYTE, GL_TRUE, Stride,
                              reinterpret_cast<const void*>(offset + offsetof(BillboardInstance, colour)));
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(d.count));
        ++st.drawCalls;
        ++load.particles.draws;
        ++load.particles.binds;  // the texture
        load.particles.triangles += 2 * static_cast<std::int64_t>(d.count);
        st.billboards += static_cast<int>(d.count);
    }
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

// Brings the offscreen scene to the window; there is nothing to do when MainPass drew there
// directly. Resolve comes before both routes, which read the target's colour texture. A missing
// smoothing target or program costs the smoothing, not the picture.
void GlRenderer::Impl::PostPass(glm::ivec2 drawable, FrameStats& st) {
    if (!sceneTarget.Active()) return;
    sceneTarget.Resolve();
    // With FXAA the scene is smoothed at its own size, then scaled up to the window by a
    // plain blit; without, only the blit.
    LazyProgram& fxaa = fxaaProgram;
    if (!preset.fxaa || !smoothTarget.Active() || !EnsureFxaa()) {
        DrawToWindow(sceneTarget.ColourTexture(), drawable, st);
        return;
    }
    const glm::ivec2 size = smoothTarget.Size();
    glBindFramebuffer(GL_FRAMEBUFFER, smoothTarget.Framebuffer());
    glViewport(0, 0, size.x, size.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(fxaa.program.Get());
    glUniform1i(fxu.scene, 0);
    // One texel in texture coordinates, 1/960 for a target 960 wide. smoothTarget was given the
    // scene target's size, so the step also fits the texture being read.
    glUniform2f(fxu.texel, 1.0f / static_cast<float>(size.x), 1.0f / static_cast<float>(size.y));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sceneTarget.ColourTexture());
    glBindVertexArray(emptyVao.Get());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    ++st.drawCalls;
    load.post.draws += 1;
    load.post.triangles += 1;
    load.post.binds += 4;
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    DrawToWindow(smoothTarget.ColourTexture(), drawable, st);
}

// Covers the window with the given texture. It should be the colour texture of smoothTarget or
// sceneTarget, since the fallback compares ids to choose which of the two to blit.
void GlRenderer::Impl::DrawToWindow(GLuint texture, glm::ivec2 drawable, FrameStats& st) {
    if (!EnsureCopy()) {
        // No program: the blit still gets the picture there.
        if (smoothTarget.Active() && texture == smoothTarget.ColourTexture()) smoothTarget.BlitToDefault(drawable);
        else sceneTarget.BlitToDefault(drawable);
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, drawable.x, drawable.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(copyProgram.program.Get());
    glUniform1i(cu.scene, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindVertexArray(emptyVao.Get());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    ++st.drawCalls;
    load.post.draws += 1;
    load.post.triangles += 1;
    load.post.binds += 4;
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
}

// Draws the 2D layer at the window's full size, whatever the scene's scale. There is no depth
// test, so later batches cover earlier ones, and sorting them by texture would change the picture.
void GlRenderer::Impl::UiPass(glm::ivec2 drawable, FrameStats& st) {
    st.quads2D = quadsThisFrame;
    if (uiBatches.empty()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, drawable.x, drawable.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque window stays opaque. A quad of alpha 0.5 over
    // 1.0 gives 0.5 * 1 + 1.0 * 0.5 = 1.0, where the colour factors would leave 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindBuffer(GL_ARRAY_BUFFER, uiBuffer.Get());
    const std::size_t bytes = uiVertices.size() * sizeof(Vertex2D);
    if (bytes > uiCapacity) {
        uiCapacity = std::max(bytes, uiCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiCapacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), uiVertices.data());
    glUseProgram(uiProgram.Get());
    // Scales pixels to clip units. At a width of 1280, x = 640 becomes 1.0, half of the clip range
    // of 2.
    glUniform2f(uu.invHalfSize, 2.0f / static_cast<float>(drawable.x), 2.0f / static_cast<float>(drawable.y));
    glBindVertexArray(uiVao.Get());
    for (const UiBatch& b : uiBatches) {
        BindTexture(GL_TEXTURE0, b.texture, whiteTexture.Get());
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
        ++st.drawCalls;
        ++load.ui.draws;
        ++load.ui.binds;
        load.ui.triangles += b.count / 3;
    }
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
}

}  // namespace engine
