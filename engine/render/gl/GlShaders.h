#pragma once
// The renderer's shader programs. Sources keep to the GLSL subset shared by desktop 330
// core and ES 300, and get their #version line from a preamble picked at compile time.

#include <string>

#include "engine/render/Status.h"
#include "engine/render/gl/GlObjects.h"

namespace engine::gl {

enum class ProgramKind { Mesh, Depth, Sky, Billboard, Ui, Post };

// Compiles and links one program; `defines` ("#define NAME 1\n" lines) pick a variant. The
// message names the program and carries the GL log.
RenderStatus BuildProgram(ProgramKind kind, bool gles, const std::string& defines, Program& out);

// The attribute locations the sources use, for the vertex array set-up.
namespace attrib {
inline constexpr GLuint Position = 0, Normal = 1, Uv = 2, Colour = 3;
inline constexpr GLuint Corner = 0, Instance = 1, InstanceColour = 2;  // billboards
}  // namespace attrib

}  // namespace engine::gl
