// The off-screen picture the 3D layer is drawn into when it is drawn at less
// than the window's resolution (on a software renderer, always: see
// InterfaceTarget), and the pass that scales it up to the window before the
// canvas, overlay and text are drawn over it at full resolution.
#pragma once

namespace cl::render {

// Gives texture `color` w x h RGBA8 pixels, filtered by `filter`, clamped at
// the edges, and makes it the only colour attachment of `fbo`, left bound.
void AttachColorTexture(unsigned fbo, unsigned color, int w, int h, int filter);
// Whether the bound framebuffer can be drawn into; if not, logs `complaint`
// and binds the window's framebuffer again.
bool BoundTargetComplete(const char* complaint);

class SceneTarget {
public:
    // Compiles the upscale program; false (logged) when it does not compile.
    bool Init(bool gles);
    void Release();

    // Makes the target width x height (remade only when the size changes) and
    // binds it for drawing. False (logged once) when the driver refuses it.
    bool Begin(int width, int height);
    // Draws the target over the whole of the bound framebuffer's viewport,
    // filtered bilinearly: no blocks, no ringing at the edges of shapes.
    void Upscale() const;

    unsigned ColorTexture() const { return color; }
    int Width() const { return width; }
    int Height() const { return height; }

private:
    bool gles = false;
    unsigned fbo = 0, color = 0, depth = 0;
    unsigned program = 0, vao = 0;
    int sourceUniform = -1;
    int width = 0, height = 0;
    bool failed = false;
};

}  // namespace cl::render
