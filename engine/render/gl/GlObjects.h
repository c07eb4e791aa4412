/*
 * Ties the lifetime of GL object ids to C++ scope through one move-only template and an alias per
 * object kind. The Make functions generate an id and hand it straight to an owner, whose
 * destructor calls the matching GL delete. The GL context that made the objects must therefore
 * still be current when an owner is destroyed, reset or assigned over.
 */
#pragma once
// Owning wrappers for GL object names; each deletes its name when it goes, so no error path
// leaks a buffer or texture. Private to engine/render.

#include <utility>

#include "engine/render/gl/GlApi.h"

namespace engine::gl {

// Delete is part of the type, so a Buffer cannot be moved into a Texture by mistake, and an owner
// stores nothing but its id.
template <void (*Delete)(GLuint)>
class Name {
public:
    Name() = default;
    explicit Name(GLuint id) : _id(id) {}
    ~Name() { Reset(); }
    Name(Name&& o) noexcept : _id(std::exchange(o._id, 0)) {}
    Name& operator=(Name&& o) noexcept {
        // Without this check a self-move would delete the object and leave the owner empty.
        if (this != &o) {
            Reset();
            _id = std::exchange(o._id, 0);
        }
        return *this;
    }
    Name(const Name&) = delete;
    Name& operator=(const Name&) = delete;

    GLuint Get() const { return _id; }
    explicit operator bool() const { return _id != 0; }
    void Reset() {
        // Zero marks an empty or moved-from owner, so repeated resets delete once.
        if (_id) Delete(_id);
        _id = 0;
    }

private:
    GLuint _id = 0;
};

inline void DeleteBuffer(GLuint id) { glDeleteBuffers(1, &id); }
inline void DeleteVertexArray(GLuint id) { glDeleteVertexArrays(1, &id); }
inline void DeleteTexture(GLuint id) { glDeleteTextures(1, &id); }
inline void DeleteFramebuffer(GLuint id) { glDeleteFramebuffers(1, &id); }
inline void DeleteRenderbuffer(GLuint id) { glDeleteRenderbuffers(1, &id); }
inline void DeleteProgram(GLuint id) { glDeleteProgram(id); }
inline void DeleteShader(GLuint id) { glDeleteShader(id); }

using Buffer = Name<DeleteBuffer>;
using VertexArray = Name<DeleteVertexArray>;
using Texture = Name<DeleteTexture>;
using Framebuffer = Name<DeleteFramebuffer>;
using Renderbuffer = Name<DeleteRenderbuffer>;
using Program = Name<DeleteProgram>;
using Shader = Name<DeleteShader>;

inline Buffer MakeBuffer() { GLuint id = 0; glGenBuffers(1, &id); return Buffer(id); }
inline VertexArray MakeVertexArray() { GLuint id = 0; glGenVertexArrays(1, &id); return VertexArray(id); }
inline Texture MakeTexture() { GLuint id = 0; glGenTextures(1, &id); return Texture(id); }
inline Framebuffer MakeFramebuffer() { GLuint id = 0; glGenFramebuffers(1, &id); return Framebuffer(id); }
inline Renderbuffer MakeRenderbuffer() { GLuint id = 0; glGenRenderbuffers(1, &id); return Renderbuffer(id); }

}  // namespace engine::gl
