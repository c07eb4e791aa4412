#pragma once
// Offscreen targets: the scaled and/or multisampled scene buffer, and the sun's shadow map.

#include <glm/vec2.hpp>

#include "engine/render/Status.h"
#include "engine/render/gl/GlObjects.h"

namespace engine::gl {

// Colour + depth renderbuffers. With samples > 0 it resolves through a second,
// single-sampled buffer (a scaled blit may not read multisamples).
class SceneTarget {
public:
    RenderStatus Resize(glm::ivec2 size, int samples);
    void Release();
    bool Active() const { return static_cast<bool>(_fbo); }
    glm::ivec2 Size() const { return _size; }
    GLuint Framebuffer() const { return _fbo.Get(); }
    // Copies the colour to the bound-for-draw default framebuffer at `dstSize`.
    void BlitToDefault(glm::ivec2 dstSize) const;

private:
    glm::ivec2 _size{0};
    int _samples = 0;
    gl::Framebuffer _fbo;
    Renderbuffer _colour, _depth;
    gl::Framebuffer _resolveFbo;
    Renderbuffer _resolveColour;
};

class ShadowMap {
public:
    RenderStatus Resize(int size);
    void Release();
    bool Active() const { return static_cast<bool>(_fbo); }
    int Size() const { return _size; }
    GLuint Framebuffer() const { return _fbo.Get(); }
    GLuint Texture() const { return _depth.Get(); }

private:
    int _size = 0;
    gl::Framebuffer _fbo;
    gl::Texture _depth;
};

}  // namespace engine::gl
