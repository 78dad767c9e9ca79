/*
 * Draws the interface into a texture of its own and lays that over the scene in one pass. Init
 * comes first; then Begin readies the texture for the caller to draw into, and Compose reads it
 * back together with the scene. As long as Fresh holds for the window size, a frame can skip Begin
 * and go straight to Compose.
 */
#include "platform/render/InterfaceTarget.h"

#include "platform/Log.h"
#include "platform/render/Gl.h"
#include "platform/render/SceneTarget.h"
#include "platform/render/Shaders.h"

namespace cl::render {

using namespace cl::gl;

bool InterfaceTarget::Init(bool useGles) {
    gles = useGles;
    program = CompileProgram(ComposeProgram(), gles);
    if (!program) return false;
    sceneUniform = GetUniformLocation(program, "uScene");
    interfaceUniform = GetUniformLocation(program, "uInterface");
    GenVertexArrays(1, &vao);  // the triangles come from gl_VertexID
    return true;
}

// Also clears the failed flag, so a later Init and Begin try the driver again.
void InterfaceTarget::Release() {
    if (color) DeleteTextures(1, &color);
    if (fbo) DeleteFramebuffers(1, &fbo);
    if (vao) DeleteVertexArrays(1, &vao);
    if (program) DeleteProgram(program);
    fbo = color = vao = program = 0;
    width = height = 0;
    valid = failed = false;
}

bool InterfaceTarget::Begin(int w, int h) {
    // A refusal is remembered, so later frames return here instead of rebuilding the target and
    // logging again.
    if (failed || !program) return false;
    if (w != width || h != height) {
        if (!fbo) GenFramebuffers(1, &fbo);
        if (!color) GenTextures(1, &color);
        AttachColorTexture(fbo, color, w, h, GL_NEAREST);  // pixel for pixel with the window
        if (!BoundTargetComplete("render: the interface target is incomplete; drawing the interface every frame")) {
            failed = true;
            return false;
        }
        width = w;
        height = h;
    }
    BindFramebuffer(GL_FRAMEBUFFER, fbo);
    Viewport(0, 0, width, height);
    ClearColor(0, 0, 0, 0);
    Clear(GL_COLOR_BUFFER_BIT);
    // Set before the caller has drawn anything: after a true result the interface must be drawn in
    // full, or Fresh would vouch for an empty picture.
    valid = true;
    return true;
}

// Fills unit 1 first so that unit 0 is left active at the end. The caller binds the destination
// framebuffer and sets its viewport.
void InterfaceTarget::Compose(unsigned scene) {
    UseProgram(program);
    ActiveTexture(GL_TEXTURE1);
    BindTexture(GL_TEXTURE_2D, color);
    ActiveTexture(GL_TEXTURE0);
    BindTexture(GL_TEXTURE_2D, scene);
    Uniform1i(sceneUniform, 0);
    Uniform1i(interfaceUniform, 1);
    // This array has no attributes, but a core profile refuses to draw without one bound.
    BindVertexArray(vao);
    DrawArrays(GL_TRIANGLES, 0, 6);
}

}  // namespace cl::render
