/*
 * Allocates the offscreen framebuffers the renderer draws into and copies their colour to the
 * window. Each Resize releases what it held, builds textures or renderbuffers at the new size,
 * attaches them and checks completeness; on failure it releases again, so Active turns false and
 * the error goes to the caller. A multisampled scene is drawn to renderbuffers and must pass
 * through Resolve before its texture or BlitToDefault shows the new picture. Building, resolving
 * and blitting leave framebuffer 0 bound, so callers bind their own target afterwards.
 */
#include "engine/render/gl/GlTargets.h"

#include <string>

namespace engine::gl {
namespace {

// Tests whichever framebuffer is bound now, so call it straight after attaching. It unbinds before
// looking at the result, which leaves success and failure with the same binding.
RenderStatus CheckComplete(const char* what) {
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status == GL_FRAMEBUFFER_COMPLETE) return RenderStatus::Ok();
    return RenderStatus::Error(std::string(what) + " framebuffer incomplete (status 0x" + std::to_string(status) + ")");
}

// A sample count of 0 takes plain storage. Colour and depth on one framebuffer need equal sample
// counts, so SceneTarget passes the same clamped count for both.
Renderbuffer MakeStorage(GLenum format, glm::ivec2 size, int samples) {
    Renderbuffer rb = MakeRenderbuffer();
    glBindRenderbuffer(GL_RENDERBUFFER, rb.Get());
    if (samples > 0) glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, size.x, size.y);
    else glRenderbufferStorage(GL_RENDERBUFFER, format, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    return rb;
}

void BlitColour(GLuint fbo, glm::ivec2 src, glm::ivec2 dst) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Equal sizes map pixel to pixel and need no filter; 960x540 to 1920x1080 is blended linearly.
    glBlitFramebuffer(0, 0, src.x, src.y, 0, 0, dst.x, dst.y, GL_COLOR_BUFFER_BIT, dst == src ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace

gl::Texture MakeColourTexture(glm::ivec2 size) {
    gl::Texture t = MakeTexture();
    glBindTexture(GL_TEXTURE_2D, t.Get());
    // The null pointer allocates storage with undefined contents, so something must draw or clear
    // before the texture is read.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Only level 0 exists, and GL's default minifying filter expects mipmaps, without which the
    // texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    return t;
}

RenderStatus SceneTarget::Resize(glm::ivec2 size, int samples) {
    if (Active() && size == _size && samples == _samples) return RenderStatus::Ok();
    Release();
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Asking for more samples than the driver allows is a GL error: a request for 16 with a limit
    // of 8 becomes 8.
    _samples = samples > maxSamples ? maxSamples : samples;
    _size = size;
    // Needed in both modes: the draw attachment when single-sampled, the destination of Resolve
    // otherwise.
    _texture = MakeColourTexture(size);
    _depth = MakeStorage(GL_DEPTH_COMPONENT24, size, _samples);
    _fbo = MakeFramebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo.Get());
    if (_samples > 0) {
        _colour = MakeStorage(GL_RGBA8, size, _samples);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _colour.Get());
    } else {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _texture.Get(), 0);
    }
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depth.Get());
    if (RenderStatus s = CheckComplete("scene"); !s) { Release(); return s; }
    if (_samples > 0) {
        _resolveFbo = MakeFramebuffer();
        glBindFramebuffer(GL_FRAMEBUFFER, _resolveFbo.Get());
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _texture.Get(), 0);
        if (RenderStatus s = CheckComplete("scene resolve"); !s) { Release(); return s; }
    }
    return RenderStatus::Ok();
}

void SceneTarget::Release() {
    _fbo.Reset();
    _colour.Reset();
    _depth.Reset();
    _resolveFbo.Reset();
    _texture.Reset();
    _size = {0, 0};
    _samples = 0;
}

void SceneTarget::Resolve() const {
    if (_samples == 0) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _fbo.Get());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _resolveFbo.Get());
    // A multisample resolve cannot scale, so both rectangles are the full size, and both sides are
    // RGBA8. Depth is not resolved.
    glBlitFramebuffer(0, 0, _size.x, _size.y, 0, 0, _size.x, _size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void SceneTarget::BlitToDefault(glm::ivec2 dst) const {
    BlitColour(_samples > 0 ? _resolveFbo.Get() : _fbo.Get(), _size, dst);
}

RenderStatus ColourTarget::Resize(glm::ivec2 size) {
    // An unchanged size returns early and keeps the contents and the current framebuffer binding.
    if (Active() && size == _size) return RenderStatus::Ok();
    Release();
    _size = size;
    _texture = MakeColourTexture(size);
    _fbo = MakeFramebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo.Get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _texture.Get(), 0);
    if (RenderStatus s = CheckComplete("smoothed scene"); !s) { Release(); return s; }
    return RenderStatus::Ok();
}

void ColourTarget::Release() {
    _fbo.Reset();
    _texture.Reset();
    _size = {0, 0};
}

void ColourTarget::BlitToDefault(glm::ivec2 dst) const { BlitColour(_fbo.Get(), _size, dst); }

RenderStatus ShadowMap::Resize(int size) {
    if (Active() && size == _size) return RenderStatus::Ok();
    Release();
    _size = size;
    _depth = MakeTexture();
    glBindTexture(GL_TEXTURE_2D, _depth.Get());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Makes shader lookups return a comparison instead of a depth: with 0.40 stored, a reference
    // of 0.35 passes and 0.50 fails. Linear filtering can then blend neighbouring results into a
    // softer edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    _fbo = MakeFramebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo.Get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _depth.Get(), 0);
    const GLenum none = GL_NONE;
    // There is no colour attachment, so drawing and reading colour are switched off. Both settings
    // belong to the bound framebuffer, hence their place before CheckComplete unbinds it.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (RenderStatus s = CheckComplete("shadow map"); !s) { Release(); return s; }
    return RenderStatus::Ok();
}

void ShadowMap::Release() {
    _fbo.Reset();
    _depth.Reset();
    _size = 0;
}

}  // namespace engine::gl
