#pragma once
// The one place the GL entry points come from. Desktop GL goes through epoxy, which resolves
// the functions of whatever context is current; in the browser the context is WebGL 2, whose
// functions Emscripten links by their OpenGL ES 3.0 names. Private to engine/render.

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
