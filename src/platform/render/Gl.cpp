/*
 * Holds the GL function pointers and fills them by name from the current context. They start out
 * null, so Load has to return nullptr before the renderer makes its first GL call.
 */
#include "platform/render/Gl.h"

namespace cl::gl {

#define CL_GL_DEFINE(type, name) type name = nullptr;
CL_GL_FUNCTIONS(CL_GL_DEFINE)
#undef CL_GL_DEFINE

const char* Load(void* (*getProc)(const char*)) {
// The # operator turns GetError into the lookup name "glGetError". A miss leaves Load at once with
// that string literal, which needs no freeing, and the entries after it in the list are not looked
// up.
#define CL_GL_LOAD(type, name)                                        \
    name = reinterpret_cast<type>(getProc("gl" #name));               \
    if (!name) return "gl" #name;
    CL_GL_FUNCTIONS(CL_GL_LOAD)
#undef CL_GL_LOAD
    return nullptr;
}

}  // namespace cl::gl
