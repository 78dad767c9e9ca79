// Draws the current scene with OpenGL 3.3 core (or GLES 3.0): the main
// camera's view of every shown mesh and line, lit by the first directional
// light with its shadow map, then the overlay layer and the canvases.
#pragma once

#include "platform/Engine.h"
#include "platform/Render.h"
#include "platform/render/GpuCache.h"
#include "platform/render/SpriteBatch.h"

#include <memory>
#include <string>
#include <vector>

namespace cl::render {

struct FrameStats {
    int meshes = 0;      // mesh draws in the main pass
    int shadowCasters = 0;
    int lines = 0;
    int sprites = 0;     // overlay and canvas quads, glyphs included
    int drawCalls = 0;
};

class Renderer {
public:
    // Needs a current GL context with the entry points loaded. False (logged)
    // when a program does not compile.
    bool Init(bool gles = false);
    void Shutdown();
    bool Ready() const { return ready; }

    // Draws a whole frame of the current scene into the bound framebuffer.
    void Draw(Engine& engine, int width, int height);
    const FrameStats& Stats() const { return stats; }

    int shadowMapSize = 1024;  // 2048 costs a fifth more per frame on a software renderer
    bool shadows = true;
    float shadowDistance = 45.0f;
    Color ambientSky = Color(0.38f, 0.42f, 0.50f);
    Color ambientGround = Color(0.20f, 0.18f, 0.16f);

private:
    struct Item {
        MeshRenderer* renderer;
        const GpuMesh* mesh;
        Mat4 model;
        float depth;
    };
    struct MeshUniforms {
        int model, normalMatrix, viewProj, lightViewProj, texOffset, texScale, color, emission, texture, shadowMap,
            shading, shadowOn, lightDir, lightColor, sky, ground, cameraPos, pointCount, pointPos, pointColor,
            shadowTexel;
    };

    void CollectScene(Engine& engine, const Camera& cam);
    void DrawShadowMap(const Light* light, const Camera& cam, float aspect);
    void SetFrameUniforms(const Camera& cam, const Mat4& viewProj, const Light* sun, Engine& engine);
    void DrawItem(const Item& it);
    void SetMaterial(const Material& m);
    void DrawLines(Engine& engine, const Camera& cam, const Mat4& viewProj);
    void Draw2D(Engine& engine, int width, int height);

    bool ready = false;
    bool gles = false;
    unsigned meshProgram = 0, depthProgram = 0, spriteProgram = 0;
    MeshUniforms mu{};
    int depthModel = -1, depthLightViewProj = -1;
    int spriteScreen = -1, spriteTexture = -1;
    unsigned shadowFbo = 0, shadowTex = 0;
    int shadowTexSize = 0;
    Mat4 lightViewProj{1.0f};
    bool shadowValid = false;
    unsigned lineVao = 0, lineVbo = 0;
    std::vector<Vertex> lineVerts;
    std::vector<Item> opaque, transparent;
    GpuCache cache;
    SpriteBatch sprites;
    FrameStats stats;
    long frames = 0;
};

}  // namespace cl::render
