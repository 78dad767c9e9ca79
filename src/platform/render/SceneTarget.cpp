/*
 * Keeps a framebuffer with a colour texture and a depth renderbuffer for the scene, and stretches
 * the colour over another framebuffer. Init must succeed before Begin will work. A frame then
 * calls Begin, draws, binds the destination with its viewport, and calls Upscale.
 */
#include "platform/render/SceneTarget.h"

#include "platform/Log.h"
#include "platform/render/Gl.h"
#include "platform/render/Shaders.h"

namespace cl::render {

using namespace cl::gl;

void AttachColorTexture(unsigned fbo, unsigned color, int w, int h, int filter) {
    BindTexture(GL_TEXTURE_2D, color);
    TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter wants mipmaps; this texture has none and would count as
    // incomplete.
    TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    BindFramebuffer(GL_FRAMEBUFFER, fbo);
    FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    GLenum target = GL_COLOR_ATTACHMENT0;
    DrawBuffers(1, &target);
}

bool BoundTargetComplete(const char* complaint) {
    if (CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
    Log::Write(complaint);
    BindFramebuffer(GL_FRAMEBUFFER, 0);
    return false;
}

bool SceneTarget::Init(bool useGles) {
    gles = useGles;
    program = CompileProgram(UpscaleProgram(), gles);
    if (!program) return false;
    sourceUniform = GetUniformLocation(program, "uSource");
    GenVertexArrays(1, &vao);  // the triangle comes from gl_VertexID; GL still wants an array bound
    return true;
}

// Zeroing the names and the size makes a second call harmless and has the next Begin allocate anew
// after another Init.
void SceneTarget::Release() {
    if (color) DeleteTextures(1, &color);
    if (depth) DeleteRenderbuffers(1, &depth);
    if (fbo) DeleteFramebuffers(1, &fbo);
    if (vao) DeleteVertexArrays(1, &vao);
    if (program) DeleteProgram(program);
    fbo = color = depth = vao = program = 0;
    width = height = 0;
    failed = false;
}

bool SceneTarget::Begin(int w, int h) {
    if (failed || !program) return false;
    if (w != width || h != height) {
        if (!fbo) GenFramebuffers(1, &fbo);
        if (!color) GenTextures(1, &color);
        if (!depth) GenRenderbuffers(1, &depth);
        AttachColorTexture(fbo, color, w, h, GL_LINEAR);
        // AttachColorTexture left `fbo` bound, so the depth buffer is attached to the right
        // framebuffer.
        BindRenderbuffer(GL_RENDERBUFFER, depth);
        RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        if (!BoundTargetComplete("render: the scaled scene target is incomplete; drawing at full resolution")) {
            // Holds until Release: later calls return at once, without another attempt or log
            // line.
            failed = true;
            return false;
        }
        // Stored only once the target is complete, so a matching size means usable storage.
        width = w;
        height = h;
    }
    BindFramebuffer(GL_FRAMEBUFFER, fbo);
    Viewport(0, 0, width, height);
    return true;
}

// `fbo` must not be bound here: sampling a texture while drawing into it is undefined. Begin's
// viewport also stays set until the caller changes it.
void SceneTarget::Upscale() const {
    UseProgram(program);
    ActiveTexture(GL_TEXTURE0);
    BindTexture(GL_TEXTURE_2D, color);
    Uniform1i(sourceUniform, 0);
    BindVertexArray(vao);
    DrawArrays(GL_TRIANGLES, 0, 6);
}

}  // namespace cl::render
