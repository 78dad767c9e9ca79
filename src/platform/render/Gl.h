// OpenGL entry points, loaded at run time from the window's context so the
// binary links against no GL library directly. Only the functions the
// renderer uses are listed; every one exists in both GL 3.3 core and GLES 3.0.
#pragma once

#include <GL/glcorearb.h>

namespace cl::gl {

// The single list behind the declarations below, the definitions in Gl.cpp and the lookups in
// Load; X is whatever macro the user of the list passes in. For example, X(PFNGLENABLEPROC,
// Enable) becomes an extern declaration, then a null pointer called Enable, then a lookup of
// "glEnable". To add a function, add one line here with its PFN type and its name without the gl
// prefix. The type must belong to that very function, because Load casts the address to it and the
// compiler cannot notice a mismatch. Each line but the last needs its closing backslash.
#define CL_GL_FUNCTIONS(X)                                                   \
    X(PFNGLGETSTRINGPROC, GetString)                                         \
    X(PFNGLGETERRORPROC, GetError)                                           \
    X(PFNGLGETINTEGERVPROC, GetIntegerv)                                     \
    X(PFNGLENABLEPROC, Enable)                                               \
    X(PFNGLDISABLEPROC, Disable)                                             \
    X(PFNGLBLENDFUNCPROC, BlendFunc)                                         \
    X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)                         \
    X(PFNGLDEPTHMASKPROC, DepthMask)                                         \
    X(PFNGLDEPTHFUNCPROC, DepthFunc)                                         \
    X(PFNGLCULLFACEPROC, CullFace)                                           \
    X(PFNGLFRONTFACEPROC, FrontFace)                                         \
    X(PFNGLPOLYGONOFFSETPROC, PolygonOffset)                                 \
    X(PFNGLVIEWPORTPROC, Viewport)                                           \
    X(PFNGLSCISSORPROC, Scissor)                                             \
    X(PFNGLCLEARCOLORPROC, ClearColor)                                       \
    X(PFNGLCLEARPROC, Clear)                                                 \
    X(PFNGLCOLORMASKPROC, ColorMask)                                         \
    X(PFNGLFINISHPROC, Finish)                                               \
    X(PFNGLFLUSHPROC, Flush)                                                 \
    X(PFNGLREADPIXELSPROC, ReadPixels)                                       \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                                     \
    X(PFNGLREADBUFFERPROC, ReadBuffer)                                       \
    X(PFNGLDRAWBUFFERSPROC, DrawBuffers)                                     \
    X(PFNGLGENTEXTURESPROC, GenTextures)                                     \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                               \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                                     \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                                 \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                       \
    X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                                 \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                                 \
    X(PFNGLGENERATEMIPMAPPROC, GenerateMipmap)                               \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                                       \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                                 \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                                       \
    X(PFNGLBUFFERDATAPROC, BufferData)                                       \
    X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                                 \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                             \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                       \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                             \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)             \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                     \
    X(PFNGLDRAWELEMENTSPROC, DrawElements)                                   \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)                                       \
    X(PFNGLCREATESHADERPROC, CreateShader)                                   \
    X(PFNGLDELETESHADERPROC, DeleteShader)                                   \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                                   \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                                 \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                                     \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                           \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                                 \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                                 \
    X(PFNGLATTACHSHADERPROC, AttachShader)                                   \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)                       \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                                     \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                   \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                         \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                                       \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                       \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                                         \
    X(PFNGLUNIFORM1FPROC, Uniform1f)                                         \
    X(PFNGLUNIFORM2FPROC, Uniform2f)                                         \
    X(PFNGLUNIFORM3FPROC, Uniform3f)                                         \
    X(PFNGLUNIFORM4FPROC, Uniform4f)                                         \
    X(PFNGLUNIFORM3FVPROC, Uniform3fv)                                       \
    X(PFNGLUNIFORM4FVPROC, Uniform4fv)                                       \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                           \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                             \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                       \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                             \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)                   \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)               \
    X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)                           \
    X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)                     \
    X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)                           \
    X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)                     \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)             \
    X(PFNGLGENQUERIESPROC, GenQueries)                                       \
    X(PFNGLDELETEQUERIESPROC, DeleteQueries)                                 \
    X(PFNGLBEGINQUERYPROC, BeginQuery)                                       \
    X(PFNGLENDQUERYPROC, EndQuery)                                           \
    X(PFNGLGETQUERYOBJECTUIVPROC, GetQueryObjectuiv)

#define CL_GL_DECLARE(type, name) extern type name;
// These are variables, not functions: a call such as GenTextures(1, &name) goes through the
// pointer and crashes if Load has not filled it. With the gl prefix gone, a using directive for
// this namespace brings in everyday words such as Enable, Clear, Finish and Flush. A class member
// of the same name hides the pointer inside that class's methods, where the GL call then has to be
// written as gl::Clear or the like.
CL_GL_FUNCTIONS(CL_GL_DECLARE)
#undef CL_GL_DECLARE

// Resolves every entry point through getProc (SDL_GL_GetProcAddress).
// Returns the name of the first one missing, or nullptr when all are there.
const char* Load(void* (*getProc)(const char*));

}  // namespace cl::gl
