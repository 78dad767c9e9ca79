// The interface (overlay, canvases, text) kept in a picture of its own on a
// software renderer. The interface seldom changes from one frame to the next,
// yet drawing it costs as much as a full-window pass: so it is drawn again
// only when what it shows changed, and one pass lays it over the scaled-up
// 3D layer, which also replaces the upscale pass.
#pragma once

namespace cl::render {

class InterfaceTarget {
public:
    // Compiles the compose program; false (logged) when it does not compile.
    bool Init(bool gles);
    void Release();

    // Makes the picture width x height (remade when the size changes; then
    // the old one is stale), binds it and clears it to transparent. False
    // (logged once) when the driver refuses it.
    bool Begin(int width, int height);
    bool Fresh(int w, int h) const { return valid && w == width && h == height; }
    void Invalidate() { valid = false; }
    // Over the bound framebuffer's viewport: the interface laid over `scene`
    // (a colour texture, filtered bilinearly as the upscale does).
    void Compose(unsigned scene);

private:
    bool gles = false;
    unsigned fbo = 0, color = 0;
    unsigned program = 0, vao = 0;
    int sceneUniform = -1, interfaceUniform = -1;
    int width = 0, height = 0;
    bool valid = false, failed = false;
};

}  // namespace cl::render
