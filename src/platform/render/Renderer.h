// Draws the current scene with OpenGL 3.3 core (or GLES 3.0): the main
// camera's view of every shown mesh and line, lit by the first directional
// light with its shadow map, then the overlay layer and the canvases.
#pragma once

#include "platform/Engine.h"
#include "platform/Render.h"
#include "platform/render/GpuCache.h"
#include "platform/render/InterfaceTarget.h"
#include "platform/render/MeshBatcher.h"
#include "platform/render/ScaleGovernor.h"
#include "platform/render/SceneTarget.h"
#include "platform/render/Shaders.h"
#include "platform/render/SpriteBatch.h"

#include <map>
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
    int batched = 0;     // meshes merged into the shared batches
    int kept = 0;        // of those, drawn from world-space vertices kept from earlier frames
    int culled = 0;      // meshes outside the view and casting no shadow into it
    float scale = 1;     // render scale of the 3D layer this frame
    int sceneWidth = 0, sceneHeight = 0;  // pixels the 3D layer was drawn at
    bool interfaceDrawn = false;  // the interface was drawn this frame, not reused
    // Fragments that passed the depth test in each pass (only with
    // `countFragments`, desktop GL): divided by the pixels, the overdraw.
    long long shadowFragments = 0, opaqueFragments = 0, clearFragments = 0, upscaleFragments = 0,
              overlayFragments = 0;
};

class Renderer {
public:
    // Needs a current GL context with the entry points loaded. False (logged)
    // when a program does not compile.
    bool Init(bool gles = false);
    void Shutdown();
    bool Ready() const { return ready; }

    // Draws a whole frame of the current scene into the window's framebuffer.
    void Draw(Engine& engine, int width, int height);
    const FrameStats& Stats() const { return stats; }

    // The 3D layer's resolution as a share of the window's (0.25 to 1); the
    // canvas, overlay and text are always drawn at full resolution.
    // 0 chooses per machine: 1 with a GPU; on a software renderer the
    // governor moves it to hold the frame budget.
    void SetRenderScale(float scale);
    bool AutomaticScale() const { return automatic; }
    float Scale() const;
    // One frame's work in milliseconds (update, drawing and swap), for the governor.
    void ReportFrame(double workMs);
    bool SoftwareRenderer() const { return software; }
    const std::string& RendererName() const { return rendererName; }
    // Counts fragments per pass (a query per pass, read back at once: for profiling only).
    bool countFragments = false;

    int shadowMapSize = 1024;  // 2048 costs a fifth more per frame on a software renderer
    bool shadows = true;
    // Closed meshes drawn with their back faces culled: half the triangles to
    // set up and no hidden faces shaded.
    bool cullBackFaces = true;
    // Batched meshes that stay the same keep their world-space vertices from
    // frame to frame instead of being put into world space again.
    bool keepStillMeshes = true;
    float shadowDistance = 45.0f;
    Color ambientSky = Color(0.38f, 0.42f, 0.50f);
    Color ambientGround = Color(0.20f, 0.18f, 0.16f);

private:
    struct Item {
        MeshRenderer* renderer;
        const GpuMesh* mesh;
        Mat4 model;
        float depth;
        bool seen, casts;
        bool closed;  // back faces may be culled
    };
    struct MeshUniforms {
        int model = -1, normalMatrix = -1, viewProj = -1, lightViewProj = -1, texOffset = -1, texScale = -1,
            color = -1, emission = -1, texture = -1, shadowMap = -1, lightDir = -1, lightColor = -1, sky = -1,
            ground = -1, cameraPos = -1, pointPos = -1, pointColor = -1, shadowTexel = -1;
    };
    struct MeshProgramState {
        unsigned program = 0;
        MeshUniforms u;
        long frameSet = -1;  // frame whose shared uniforms it holds
        bool failed = false;
    };
    // What every mesh program of a frame shares.
    struct FrameUniforms {
        Mat4 viewProj{1.0f};
        Vec3 lightDir{0}, lightColor{0}, cameraPos{0};
        int pointCount = 0;
        float pointPos[16] = {}, pointColor[16] = {};
    };

    void CollectScene(Engine& engine, const Camera& cam, const Mat4& viewProj);
    void PlaceShadowMap(const Light* light, const Camera& cam, float aspect);
    void DrawShadowMap();
    void GatherFrameUniforms(const Camera& cam, const Mat4& viewProj, const Light* sun, Engine& engine);
    // Makes the mesh program for this shading and the frame's lights current; false if it cannot be had.
    bool UseMeshProgram(Shading s);
    MeshProgramState& ProgramFor(const MeshVariant& v);
    void DrawItem(const Item& it, bool cull);
    // Back-face culling for the next draws: off, or on with the winding a
    // (mirroring or not) model matrix gives.
    void SetCulling(bool cull, bool mirrored);
    void DrawBatches(bool shadowPass);
    void SetMaterial(const Material& m);
    void SetIdentityModel();
    void DrawLines(Engine& engine, const Camera& cam);
    // The overlay's and canvases' quads for this frame, gathered; Submit2D draws them.
    void Gather2D(Engine& engine);
    void Submit2D(int width, int height);
    void BeginCount(int pass);
    void EndCount(long long& into);

    bool ready = false;
    bool gles = false;
    bool software = false;
    std::string rendererName;
    bool automatic = true;
    float fixedScale = 1.0f;
    ScaleGovernor governor;
    SceneTarget target;
    InterfaceTarget interface;
    bool composeInterface = false;  // keep the interface in its own picture (software renderers)
    unsigned depthProgram = 0, spriteProgram = 0;
    std::map<int, MeshProgramState> meshPrograms;
    MeshProgramState* current = nullptr;
    FrameUniforms frameUniforms;
    bool frameShadows = false;
    int shadowTaps = 4;
    int cullState = 0;  // 0 off, 1 front faces clockwise, 2 counter-clockwise
    unsigned countQuery = 0;
    int depthModel = -1, depthLightViewProj = -1;
    int spriteScreen = -1, spriteTexture = -1;
    unsigned shadowFbo = 0, shadowTex = 0;
    int shadowTexSize = 0;
    Mat4 lightViewProj{1.0f};
    bool shadowValid = false;
    unsigned lineVao = 0, lineVbo = 0;
    std::vector<Vertex> lineVerts;
    std::vector<Item> opaque, transparent, batchable;
    GpuCache cache;
    MeshBatcher batcher;
    SpriteBatch sprites;
    FrameStats stats;
    long frames = 0;
};

}  // namespace cl::render
