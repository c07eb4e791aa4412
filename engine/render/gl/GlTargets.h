#pragma once
// Offscreen targets: the scaled and/or multisampled scene buffer, the edge-smoothed copy of
// it, and the sun's shadow map.

#include <glm/vec2.hpp>

#include "engine/render/Status.h"
#include "engine/render/gl/GlObjects.h"

namespace engine::gl {

// The 3D scene's own colour + depth, at the preset's scale. Single-sampled, the colour is a
// texture that a post pass can read; multisampled, it is resolved into such a texture
// (a scaled blit may not read multisamples).
class SceneTarget {
public:
    RenderStatus Resize(glm::ivec2 size, int samples);
    void Release();
    bool Active() const { return static_cast<bool>(_fbo); }
    glm::ivec2 Size() const { return _size; }
    GLuint Framebuffer() const { return _fbo.Get(); }
    // Makes the colour texture current with what was drawn (a no-op single-sampled).
    void Resolve() const;
    // The single-sampled colour, valid after Resolve.
    GLuint ColourTexture() const { return _texture.Get(); }
    // Copies the resolved colour to the default framebuffer at `dstSize`.
    void BlitToDefault(glm::ivec2 dstSize) const;

private:
    glm::ivec2 _size{0};
    int _samples = 0;
    gl::Framebuffer _fbo;
    Renderbuffer _colour, _depth;
    gl::Framebuffer _resolveFbo;  // the texture's framebuffer when multisampled
    gl::Texture _texture;
};

// A single-sampled colour texture to draw into at a fixed size: the scene after edge
// smoothing, which then goes to the window in one plain scaled blit.
class ColourTarget {
public:
    RenderStatus Resize(glm::ivec2 size);
    void Release();
    bool Active() const { return static_cast<bool>(_fbo); }
    glm::ivec2 Size() const { return _size; }
    GLuint Framebuffer() const { return _fbo.Get(); }
    GLuint ColourTexture() const { return _texture.Get(); }
    // Copies the colour to the default framebuffer at `dstSize`, filtered when scaled.
    void BlitToDefault(glm::ivec2 dstSize) const;

private:
    glm::ivec2 _size{0};
    gl::Framebuffer _fbo;
    gl::Texture _texture;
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
