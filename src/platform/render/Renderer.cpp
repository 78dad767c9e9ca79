/*
 * Draws one frame of the engine's scene with OpenGL: a shadow map, the 3D layer, then the 2D
 * interface on top. Draw drives the order: PlaceShadowMap fixes the light's box, CollectScene
 * culls against view and light and sorts what remains into lists, DrawShadowMap and the colour
 * passes walk those lists, and GatherFrameUniforms fills what UseMeshProgram uploads. The members
 * current and cullState mirror the GL state so that redundant changes are skipped, and must be
 * reset when other code touches that state. On software renderers the 3D layer may be drawn
 * smaller and enlarged, with its scale steered by ReportFrame.
 */
#include "platform/render/Renderer.h"

#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/render/Gl.h"
#include "platform/render/Shaders.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>

namespace cl::render {

using namespace cl::gl;

namespace {
Vec3 Rgb(Color c) { return {c.r, c.g, c.b}; }

// The index goes into MeshVariant and into the key in ProgramFor. Whatever is neither Lit nor Flat
// becomes 2, which UseMeshProgram sets up without shadows or point lights.
int ShadingIndex(Shading s) { return s == Shading::Lit ? 0 : s == Shading::Flat ? 1 : 2; }

// The six planes of a view-projection box, pointing inward, normalised.
using Planes = std::array<Vec4, 6>;
Planes PlanesOf(const Mat4& m) {
    // GLM stores columns, so the transpose makes t[i] row i. A point is inside when -w <= x <= w,
    // and likewise for y and z, so row 3 plus or minus another row gives a plane that is positive
    // inside.
    const Mat4 t = glm::transpose(m);  // rows of m
    Planes p = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    // Dividing by the length of the normal turns the plane value into a world-space distance,
    // which SphereInside compares with a radius. The lower bound avoids a division by zero for a
    // degenerate matrix.
    for (Vec4& q : p) q /= std::max(glm::length(Vec3(q)), 1e-12f);
    return p;
}
// Rejects a sphere when it lies wholly behind one plane: with r = 2, a centre at distance -3 is
// out and one at -1 stays. A sphere just outside a corner can still pass, which costs a needless
// draw but loses nothing visible.
bool SphereInside(const Planes& planes, Vec3 c, float r) {
    for (const Vec4& q : planes)
        if (glm::dot(Vec3(q), c) + q.w < -r) return false;
    return true;
}

// A model matrix that mirrors turns every triangle's winding around.
bool Mirrors(const Mat4& m) { return glm::determinant(glm::mat3(m)) < 0; }

// Software rasterisers that draw on the CPU: there every shaded pixel costs.
bool IsSoftware(const std::string& name) {
    // A case-sensitive substring match, since drivers add versions and other details around these
    // names. An empty name matches none and counts as hardware.
    for (const char* s : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer", "swrast"})
        if (name.find(s) != std::string::npos) return true;
    return false;
}

// Fields not set here keep their defaults until ReportFrame replaces the frame budget.
ScaleGovernor::Settings SoftwareGovernor() {
    ScaleGovernor::Settings s;
    s.minScale = 0.5f;  // below this the 3D layer looks smeared next to the sharp interface
    s.maxScale = 1.0f;
    return s;
}
// Lies between the governor's limits of 0.5 and 1.0, leaving it room to move either way from the
// first frame.
constexpr float kSoftwareStartScale = 0.7f;
}  // namespace

// Needs a current GL context. The order matters: gles and shadowTaps must be set before the first
// program is compiled, because both go into the compilation. Returns false after releasing
// whatever was already made.
bool Renderer::Init(bool useGles) {
    gles = useGles;
    const auto* name = reinterpret_cast<const char*>(GetString(GL_RENDERER));
    rendererName = name ? name : "";
    software = IsSoftware(rendererName);
    // On a software renderer the shadow lookups were a fifth of the menu's
    // frame; one filtered lookup instead of four is most of that back.
    shadowTaps = software ? 1 : 4;
    // A software renderer pays for every full-window pass: keep the interface's picture.
    composeInterface = software;
    governor = ScaleGovernor(SoftwareGovernor());
    governor.Reset(kSoftwareStartScale);
    depthProgram = CompileProgram(DepthProgram(), gles);
    spriteProgram = CompileProgram(SpriteProgram(), gles);
    // The plainest and the richest mesh programs: if these build, the rest will.
    bool meshOk = ProgramFor({0, true, 4, shadowTaps}).program && ProgramFor({2, false, 0, shadowTaps}).program;
    // A failure can come at any of these steps, so Shutdown has to cope with a half-built
    // renderer; it tests its own handles before deleting them.
    if (!meshOk || !depthProgram || !spriteProgram || !target.Init(gles) || !interface.Init(gles)) {
        Shutdown();
        return false;
    }
    depthModel = GetUniformLocation(depthProgram, "uModel");
    depthLightViewProj = GetUniformLocation(depthProgram, "uLightViewProj");
    spriteScreen = GetUniformLocation(spriteProgram, "uScreen");
    spriteTexture = GetUniformLocation(spriteProgram, "uTexture");

    GenVertexArrays(1, &lineVao);
    GenBuffers(1, &lineVbo);
    BindVertexArray(lineVao);
    // Vertex attributes are recorded in the bound vertex array together with the buffer bound at
    // that moment, so both must be bound before the layout is set.
    BindBuffer(GL_ARRAY_BUFFER, lineVbo);
    SetVertexLayout();
    BindVertexArray(0);
    sprites.Init();
    // Draw returns at once while this is false, so it is set after everything else has succeeded.
    ready = true;
    return true;
}

void Renderer::Shutdown() {
    cache.Release();
    batcher.Release();
    sprites.Release();
    target.Release();
    interface.Release();
    // A variant that failed to compile stays in the map with program 0, hence the test.
    for (auto& [key, p] : meshPrograms)
        if (p.program) DeleteProgram(p.program);
    meshPrograms.clear();
    // Points into meshPrograms, so it would dangle once the map is cleared.
    current = nullptr;
    if (depthProgram) DeleteProgram(depthProgram);
    if (spriteProgram) DeleteProgram(spriteProgram);
    if (shadowTex) DeleteTextures(1, &shadowTex);
    if (shadowFbo) DeleteFramebuffers(1, &shadowFbo);
    if (lineVbo) DeleteBuffers(1, &lineVbo);
    if (lineVao) DeleteVertexArrays(1, &lineVao);
    if (countQuery) DeleteQueries(1, &countQuery);
    depthProgram = spriteProgram = shadowTex = shadowFbo = lineVbo = lineVao = countQuery = 0;
    // With the size at zero, the next PlaceShadowMap no longer matches shadowMapSize and allocates
    // the texture anew.
    shadowTexSize = 0;
    ready = false;
}

// A positive scale is clamped and held, and ReportFrame then leaves it alone. Anything else hands
// control to the governor, restarted from the start scale so that old measurements do not linger.
void Renderer::SetRenderScale(float scale) {
    automatic = !(scale > 0);  // 0 or a value that is not a number: choose per machine
    fixedScale = automatic ? 1.0f : ClampRenderScale(scale);
    if (automatic) governor.Reset(kSoftwareStartScale);
}

// A fixed scale wins; otherwise the governor decides on software renderers and hardware draws at
// full size.
float Renderer::Scale() const {
    if (!automatic) return fixedScale;
    return software ? governor.Scale() : 1.0f;
}

void Renderer::ReportFrame(double workMs) {
    if (!automatic || !software) return;
    ScaleGovernor::Settings s = governor.GetSettings();
    // A target of 30 frames a second gives 33.3 ms. Without a positive target the budget is that
    // of 60 frames, 16.7 ms, which also avoids dividing by zero.
    const double budget = Time::targetFrameRate > 0 ? 1000.0 / Time::targetFrameRate : 1000.0 / 60.0;
    if (std::abs(s.budgetMs - budget) > 1e-6) {  // the game changed its frame rate
        s.budgetMs = budget;
        // The budget is part of the settings, so the governor is built anew; carrying the scale
        // over keeps the picture from jumping to another resolution.
        const float at = governor.Scale();
        governor = ScaleGovernor(s);
        governor.Reset(at);
    }
    governor.Frame(workMs);
}

Renderer::MeshProgramState& Renderer::ProgramFor(const MeshVariant& v) {
    // Packs the variant into decimal digits: shading 0 with shadows, 4 point lights and 4 taps
    // gives 4014; shading 2 with neither and 1 tap gives 1200. Keys stay distinct as long as
    // pointLights and shading are below 10.
    const int key = v.shadowTaps * 1000 + v.shading * 100 + (v.shadows ? 10 : 0) + v.pointLights;
    // The entry is made before compiling and kept even on failure, so a broken variant is not
    // compiled again for each draw that asks for it.
    auto [it, fresh] = meshPrograms.try_emplace(key);
    MeshProgramState& p = it->second;
    if (!fresh) return p;
    p.program = CompileProgram(MeshProgram(), gles, MeshVariantDefines(v));
    if (!p.program) {
        p.failed = true;
        return p;
    }
    auto u = [&](const char* n) { return GetUniformLocation(p.program, n); };
    p.u.model = u("uModel");
    p.u.normalMatrix = u("uNormalMatrix");
    p.u.viewProj = u("uViewProj");
    p.u.lightViewProj = u("uLightViewProj");
    p.u.texOffset = u("uTexOffset");
    p.u.texScale = u("uTexScale");
    p.u.color = u("uColor");
    p.u.emission = u("uEmission");
    p.u.texture = u("uTexture");
    p.u.shadowMap = u("uShadowMap");
    p.u.lightDir = u("uLightDir");
    p.u.lightColor = u("uLightColor");
    p.u.sky = u("uSky");
    p.u.ground = u("uGround");
    p.u.cameraPos = u("uCameraPos");
    p.u.pointPos = u("uPointPos");
    p.u.pointColor = u("uPointColor");
    p.u.shadowTexel = u("uShadowTexel");
    return p;
}

// Binds the variant that fits this frame's lights and shadows. GatherFrameUniforms must have run
// first in the frame. On false no suitable program is bound and the caller must skip its draw,
// since SetMaterial and SetIdentityModel read through current.
bool Renderer::UseMeshProgram(Shading s) {
    MeshVariant v;
    v.shading = ShadingIndex(s);
    if (v.shading != 2) {
        v.shadows = frameShadows;
        v.pointLights = frameUniforms.pointCount;
        v.shadowTaps = shadowTaps;
    }
    MeshProgramState& p = ProgramFor(v);
    if (!p.program) return false;
    if (current != &p) {
        UseProgram(p.program);
        current = &p;
    }
    // Uniform values stay with their program, so the frame-wide ones are uploaded once per frame
    // and program. Draw raises frames, which makes every earlier frameSet stale.
    if (p.frameSet != frames) {
        const FrameUniforms& f = frameUniforms;
        UniformMatrix4fv(p.u.viewProj, 1, GL_FALSE, glm::value_ptr(f.viewProj));
        UniformMatrix4fv(p.u.lightViewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj));
        Uniform1i(p.u.texture, 0);
        Uniform1i(p.u.shadowMap, 1);
        Uniform1f(p.u.shadowTexel, shadowMapSize > 0 ? 1.0f / shadowMapSize : 0.0f);
        Uniform3f(p.u.lightDir, f.lightDir.x, f.lightDir.y, f.lightDir.z);
        Uniform3f(p.u.lightColor, f.lightColor.x, f.lightColor.y, f.lightColor.z);
        Uniform3f(p.u.sky, ambientSky.r, ambientSky.g, ambientSky.b);
        Uniform3f(p.u.ground, ambientGround.r, ambientGround.g, ambientGround.b);
        Uniform3f(p.u.cameraPos, f.cameraPos.x, f.cameraPos.y, f.cameraPos.z);
        // Uploads exactly the number of lights the variant was compiled for, so the count and the
        // program cannot disagree.
        if (v.pointLights > 0) {
            Uniform4fv(p.u.pointPos, v.pointLights, f.pointPos);
            Uniform4fv(p.u.pointColor, v.pointLights, f.pointColor);
        }
        p.frameSet = frames;
    }
    return true;
}

// Sorts live, visible meshes into three lists and feeds the batcher. PlaceShadowMap must run
// before it, as lightViewProj and shadowValid decide which meshes cast.
void Renderer::CollectScene(Engine& engine, const Camera& cam, const Mat4& viewProj) {
    opaque.clear();
    transparent.clear();
    batchable.clear();
    const Vec3 camPos = cam.N().Position();
    const Vec3 camFwd = cam.N().Forward();
    const Planes view = PlanesOf(viewProj);
    const Planes light = PlanesOf(lightViewProj);
    const float behind = std::numeric_limits<float>::max();
    for (MeshRenderer* mr : engine.FindComponents<MeshRenderer>()) {
        if (!mr->IsLive() || !mr->mesh || !mr->N().VisibleInHierarchy()) continue;
        const Mat4 model = mr->N().LocalToWorld();
        const GpuCache::Bounds& b = cache.BoundsOf(mr->mesh);
        // A sphere around the mesh's box, in world space.
        const Vec3 half = (b.max - b.min) * 0.5f;
        // The longest axis of the model matrix, so a stretched mesh still fits its sphere: half
        // extents of 1 (length 1.73) scaled by (1, 3, 1) give a radius of 5.2.
        const float stretch = std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])),
                                        glm::length(Vec3(model[2]))});
        const Vec3 centre = Vec3(model * Vec4(b.min + half, 1.0f));
        const float radius = glm::length(half) * stretch;
        const bool seen = SphereInside(view, centre, radius);
        // Tested apart from the view: a mesh off screen may still throw a shadow into it, so it
        // stays in the lists with seen false.
        const bool casts = shadowValid && mr->castShadows && SphereInside(light, centre, radius);
        if (!seen && !casts) {
            ++stats.culled;
            continue;
        }
        // Distance along the camera's forward axis to the sphere's centre, the sort key for all
        // three lists.
        float depth = glm::dot(centre - camPos, camFwd);
        // A mesh around the camera (a sky) is background: drawn after every
        // other opaque mesh, so the depth test turns away most of its pixels.
        if (glm::length(camPos - centre) < radius) {
            // The sphere test above is cheap but loose. Moving the camera into mesh space allows
            // an exact test against the box, even when the mesh is rotated.
            const Vec3 local = Vec3(glm::inverse(model) * Vec4(camPos, 1.0f));
            if (glm::all(glm::greaterThanEqual(local, b.min)) && glm::all(glm::lessThanEqual(local, b.max)))
                depth = behind;
        }
        if (MeshBatcher::Batchable(*mr)) {
            // Carries no GpuMesh, because the batcher draws it; such an item must not reach
            // DrawItem or the loop in DrawShadowMap, which read mesh->vao.
            batchable.push_back({mr, nullptr, model, depth, seen, casts, b.closed});
            continue;
        }
        const GpuMesh* gm = cache.MeshFor(mr->mesh);
        if (!gm || gm->indexCount == 0) continue;
        Item it{mr, gm, model, depth, seen, casts, b.closed};
        // An alpha below 0.999 sends a mesh to the blended list even when its material is not
        // marked transparent.
        bool clear = mr->material.transparent || mr->material.color.a < 0.999f;
        (clear ? transparent : opaque).push_back(it);
    }
    // Opaque front to back saves fill; transparent back to front blends right.
    auto nearFirst = [](const Item& a, const Item& b) { return a.depth < b.depth; };
    // Stable sorts keep meshes of equal depth in the order they were found, so ties do not swap
    // places when that order stays the same.
    std::stable_sort(batchable.begin(), batchable.end(), nearFirst);
    std::stable_sort(opaque.begin(), opaque.end(), nearFirst);
    std::stable_sort(transparent.begin(), transparent.end(),
                     [](const Item& a, const Item& b) { return a.depth > b.depth; });
    batcher.keepStill = keepStillMeshes;
    // Begin, the Adds and Upload have to be finished before DrawBatches, which draws the same
    // batches for the shadow pass and the colour pass.
    batcher.Begin();
    for (const Item& it : batchable) {
        batcher.Add(*it.renderer, it.model, it.seen, it.casts, it.closed && cullBackFaces);
        if (it.seen) ++stats.batched;
        if (it.casts) ++stats.shadowCasters;
    }
    batcher.Upload();
    stats.kept = batcher.KeptThisFrame();
}

// For geometry already in world space: batches and line quads. Needs a successful UseMeshProgram
// just before, or current may be null.
void Renderer::SetIdentityModel() {
    const Mat4 identity(1.0f);
    UniformMatrix4fv(current->u.model, 1, GL_FALSE, glm::value_ptr(identity));
    UniformMatrix4fv(current->u.normalMatrix, 1, GL_FALSE, glm::value_ptr(identity));
}

// The shadow pass expects depthProgram to be bound already; the colour pass picks its program in
// the callback. A batch has no model matrix of its own here, so culling is asked for as not
// mirrored.
void Renderer::DrawBatches(bool shadowPass) {
    if (shadowPass) {
        const Mat4 identity(1.0f);
        UniformMatrix4fv(depthModel, 1, GL_FALSE, glm::value_ptr(identity));
        batcher.Draw(true, [this](Shading, bool closed) { SetCulling(closed, false); });
    } else {
        batcher.Draw(false, [this](Shading s, bool closed) {
            SetCulling(closed, false);
            if (!UseMeshProgram(s)) return;
            SetIdentityModel();
            Material plain;  // the colours are already in the vertices
            plain.shading = s;
            SetMaterial(plain);
        });
    }
    stats.drawCalls += batcher.Batches();
}

// Sets up the shadow texture when needed and computes lightViewProj for this frame. Leaves
// shadowValid false when shadows are off, there is no sun or the framebuffer fails; the later
// steps then do without shadows.
void Renderer::PlaceShadowMap(const Light* light, const Camera& cam, float aspect) {
    shadowValid = false;
    if (!shadows || !light) return;
    if (shadowTexSize != shadowMapSize) {
        if (!shadowTex) GenTextures(1, &shadowTex);
        BindTexture(GL_TEXTURE_2D, shadowTex);
        TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowMapSize, shadowMapSize, 0, GL_DEPTH_COMPONENT,
                   GL_UNSIGNED_INT, nullptr);
        TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Makes the texture unit compare depths itself, and with linear filtering it blends the
        // results of neighbouring texels, which softens shadow edges.
        TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        if (!shadowFbo) GenFramebuffers(1, &shadowFbo);
        BindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
        // The framebuffer has depth and no colour attachment, so drawing to and reading from
        // colour are both switched off.
        GLenum none = GL_NONE;
        DrawBuffers(1, &none);
        ReadBuffer(GL_NONE);
        if (CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Write("render: shadow map framebuffer incomplete; shadows off");
            // Stays off for later frames too, so the failing setup is not repeated and logged on
            // each one.
            shadows = false;
            BindFramebuffer(GL_FRAMEBUFFER, 0);
            return;
        }
        shadowTexSize = shadowMapSize;
    }

    // A light-space box around the part of the view nearest the camera.
    float reach = std::min(shadowDistance, cam.farClip);
    float tanHalf = std::tan(cam.fieldOfView * 0.5f * math::kDeg2Rad);
    float halfDiag = reach * tanHalf * std::sqrt(1.0f + aspect * aspect);
    // Radius of a sphere, centred halfway along the reach, that holds both the camera and the far
    // corners. With reach 20, a 90 degree field of view and aspect 1, halfDiag is 28.3 and the
    // radius sqrt(100 + 800) = 30. It does not depend on where the camera looks, so the texel size
    // stays constant while it turns.
    float radius = std::max(0.5f * reach, std::sqrt(0.25f * reach * reach + halfDiag * halfDiag));
    Vec3 centre = cam.N().Position() + cam.N().Forward() * (0.5f * reach);
    Vec3 dir = light->N().Forward();
    // A light pointing almost straight up or down is nearly parallel to the y axis, and lookAt
    // cannot build a basis from parallel vectors.
    Vec3 up = std::abs(dir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    // The eye sits at the origin, so this is a pure rotation. Light space stays put while the
    // camera moves, which the snapping below relies on.
    Mat4 view = glm::lookAtLH(Vec3(0), dir, up);
    // Snap the centre to whole texels so the shadows do not crawl as the camera moves.
    Vec3 lc = Vec3(view * Vec4(centre, 1.0f));
    // With radius 30 and a map of 1000 texels, a texel covers 0.06 units; a centre at x = 1.00
    // then snaps down to 16 texels, 0.96.
    float texel = 2.0f * radius / shadowMapSize;
    lc.x = std::floor(lc.x / texel) * texel;
    lc.y = std::floor(lc.y / texel) * texel;
    // The box reaches four radii back toward the light but one radius beyond the centre, so that
    // casters standing between the light and the viewed region are still caught.
    float depthRange = radius * 4.0f;
    Mat4 proj = glm::orthoLH_NO(lc.x - radius, lc.x + radius, lc.y - radius, lc.y + radius, lc.z - depthRange,
                                lc.z + radius);
    lightViewProj = proj * view;
    shadowValid = true;
}

void Renderer::DrawShadowMap() {
    if (!shadowValid) return;
    BindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    Viewport(0, 0, shadowMapSize, shadowMapSize);
    // Clearing depth obeys the depth mask, so writing must be on first.
    DepthMask(GL_TRUE);
    Clear(GL_DEPTH_BUFFER_BIT);
    Enable(GL_POLYGON_OFFSET_FILL);
    // Pushes stored depths slightly away from the light; without it, rounding would let lit
    // surfaces shadow themselves in stripes.
    PolygonOffset(1.5f, 2.0f);
    UseProgram(depthProgram);
    // The depth program has replaced the mesh program, so UseMeshProgram must not take its last
    // one as still bound.
    current = nullptr;
    UniformMatrix4fv(depthLightViewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj));
    BeginCount(0);
    DrawBatches(true);
    for (const auto* list : {&opaque, &transparent})
        for (const Item& it : *list) {
            if (!it.casts) continue;
            // Transparent casters are drawn with both faces, as they are in the colour pass.
            SetCulling(it.closed && list == &opaque, Mirrors(it.model));
            UniformMatrix4fv(depthModel, 1, GL_FALSE, glm::value_ptr(it.model));
            BindVertexArray(it.mesh->vao);
            DrawElements(GL_TRIANGLES, it.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
            ++stats.shadowCasters;
            ++stats.drawCalls;
        }
    EndCount(stats.shadowFragments);
    SetCulling(false, false);
    Disable(GL_POLYGON_OFFSET_FILL);
}

void Renderer::GatherFrameUniforms(const Camera& cam, const Mat4& viewProj, const Light* sun, Engine& engine) {
    FrameUniforms& f = frameUniforms;
    f.viewProj = viewProj;
    // Without a sun the direction is still a valid unit vector, while the zero colour below keeps
    // it from adding light.
    f.lightDir = sun ? sun->N().Forward() : glm::normalize(Vec3(0.3f, -1.0f, 0.4f));
    f.lightColor = sun ? Rgb(sun->color) * sun->intensity : Vec3(0);
    f.cameraPos = cam.N().Position();

    // The point lights nearest the camera, at most four.
    std::vector<std::pair<float, Light*>> points;
    for (Light* l : engine.FindComponents<Light>())
        if (l->IsLive() && l->type == Light::Type::Point)
            points.push_back({glm::length(l->N().Position() - f.cameraPos), l});
    std::stable_sort(points.begin(), points.end(), [](auto& a, auto& b) { return a.first < b.first; });
    // Four matches the space in the uniform arrays and the richest variant that Init compiles.
    const int n = std::min<int>(4, static_cast<int>(points.size()));
    std::fill(std::begin(f.pointPos), std::end(f.pointPos), 0.0f);
    std::fill(std::begin(f.pointColor), std::end(f.pointColor), 0.0f);
    for (int i = 0; i < n; ++i) {
        Light* l = points[i].second;
        Vec3 p = l->N().Position();
        // Four floats per light, with the range in the fourth: light 1 fills slots 4 to 7.
        f.pointPos[i * 4 + 0] = p.x; f.pointPos[i * 4 + 1] = p.y; f.pointPos[i * 4 + 2] = p.z; f.pointPos[i * 4 + 3] = l->range;
        f.pointColor[i * 4 + 0] = l->color.r * l->intensity;
        f.pointColor[i * 4 + 1] = l->color.g * l->intensity;
        f.pointColor[i * 4 + 2] = l->color.b * l->intensity;
    }
    f.pointCount = n;
    frameShadows = shadowValid;
    ActiveTexture(GL_TEXTURE1);
    // Unit 1 gets the white texture while no shadow map exists, so the sampler has something
    // bound. Unit 0 is made active again afterwards because SetMaterial binds there without
    // selecting a unit.
    BindTexture(GL_TEXTURE_2D, shadowTex ? shadowTex : cache.WhiteTexture());
    ActiveTexture(GL_TEXTURE0);
}

void Renderer::SetMaterial(const Material& m) {
    const MeshUniforms& u = current->u;
    Uniform4f(u.color, m.color.r, m.color.g, m.color.b, m.color.a);
    // The emission's alpha acts as its strength: (1, 0.5, 0) with alpha 2 is sent as (2, 1, 0).
    Uniform4f(u.emission, m.emission.r * m.emission.a, m.emission.g * m.emission.a, m.emission.b * m.emission.a, 0);
    Uniform2f(u.texOffset, m.textureOffset.x, m.textureOffset.y);
    Uniform2f(u.texScale, m.textureScale.x, m.textureScale.y);
    BindTexture(GL_TEXTURE_2D, cache.TextureFor(m.texture));
}

void Renderer::SetCulling(bool cull, bool mirrored) {
    // 0 is no culling, 1 normal winding, 2 mirrored winding. Comparing with cullState skips GL
    // calls that would change nothing, which holds as long as culling changes go through here or
    // reset cullState, as Draw does.
    const int want = !cull || !cullBackFaces ? 0 : mirrored ? 2 : 1;
    if (want == cullState) return;
    if (want == 0) {
        Disable(GL_CULL_FACE);
    } else {
        if (cullState == 0) Enable(GL_CULL_FACE);
        // Seen from the front a kit triangle runs clockwise on the screen;
        // a mirroring model matrix turns that around.
        FrontFace(want == 1 ? GL_CW : GL_CCW);
    }
    cullState = want;
}

void Renderer::DrawItem(const Item& it, bool cull) {
    // Casters outside the view remain in the lists for the shadow pass and are passed over here.
    if (!it.seen || !UseMeshProgram(it.renderer->material.shading)) return;
    SetCulling(cull && it.closed, Mirrors(it.model));
    SetMaterial(it.renderer->material);
    // The inverse transpose keeps normals perpendicular to their surface under uneven scaling: a
    // scale of (2, 1, 1) halves a normal's x instead of doubling it.
    Mat4 normal = glm::transpose(glm::inverse(it.model));
    UniformMatrix4fv(current->u.model, 1, GL_FALSE, glm::value_ptr(it.model));
    UniformMatrix4fv(current->u.normalMatrix, 1, GL_FALSE, glm::value_ptr(normal));
    BindVertexArray(it.mesh->vao);
    DrawElements(GL_TRIANGLES, it.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats.meshes;
    ++stats.drawCalls;
}

// The argument is not used; it merely labels the pass at the call. One query object serves all
// passes, so Begin and End must pair up without nesting, and countFragments must not change
// between them.
void Renderer::BeginCount(int) {
    if (!countFragments || gles) return;
    if (!countQuery) GenQueries(1, &countQuery);
    BeginQuery(GL_SAMPLES_PASSED, countQuery);
}

void Renderer::EndCount(long long& into) {
    if (!countFragments || gles || !countQuery) return;
    EndQuery(GL_SAMPLES_PASSED);
    GLuint n = 0;
    // Asking for the result waits until the GPU has finished the pass, so counting slows the
    // frame.
    GetQueryObjectuiv(countQuery, GL_QUERY_RESULT, &n);
    into += n;
}

// Turns each line into camera-facing quads and draws it at once. Runs in the blended pass with
// culling off, so the winding of the quads does not matter.
void Renderer::DrawLines(Engine& engine, const Camera& cam) {
    Vec3 eye = cam.N().Position();
    for (LineRenderer* lr : engine.FindComponents<LineRenderer>()) {
        if (!lr->IsLive() || lr->points.size() < 2 || !lr->N().VisibleInHierarchy()) continue;
        lineVerts.clear();
        // Length along the line, for widths and the texture's u.
        float total = 0;
        for (size_t i = 1; i < lr->points.size(); ++i) total += glm::length(lr->points[i] - lr->points[i - 1]);
        float along = 0;
        for (size_t i = 0; i + 1 < lr->points.size(); ++i) {
            Vec3 a = lr->points[i], b = lr->points[i + 1];
            Vec3 d = b - a;
            float len = glm::length(d);
            // A segment this short has no usable direction and would divide by almost zero.
            if (len < 1e-6f) continue;
            // Quads turned toward the eye so the beam never shows its edge.
            Vec3 side = glm::cross(d / len, glm::normalize(eye - (a + b) * 0.5f));
            // The cross product vanishes when the eye looks straight along the segment; the
            // camera's right axis stands in, as a zero vector cannot be normalised.
            if (glm::length(side) < 1e-6f) side = cam.N().Right();
            side = glm::normalize(side);
            // Fractions of the whole length: segments of 3 and 1 run from 0 to 0.75 and from 0.75
            // to 1. With widths from 1 to 0, the joint gets a half width of 0.125 on both sides,
            // so neighbouring quads agree.
            float t0 = total > 0 ? along / total : 0, t1 = total > 0 ? (along + len) / total : 1;
            float w0 = math::Lerp(lr->startWidth, lr->endWidth, t0) * 0.5f;
            float w1 = math::Lerp(lr->startWidth, lr->endWidth, t1) * 0.5f;
            Vertex v[4];
            v[0].position = a - side * w0; v[0].uv = {t0, 0};
            v[1].position = a + side * w0; v[1].uv = {t0, 1};
            v[2].position = b + side * w1; v[2].uv = {t1, 1};
            v[3].position = b - side * w1; v[3].uv = {t1, 0};
            for (int k : {0, 1, 2, 0, 2, 3}) lineVerts.push_back(v[k]);
            along += len;
        }
        if (lineVerts.empty()) continue;
        // A copy, so the change of shading below does not reach the component's own material.
        Material m = lr->material;
        if (m.shading == Shading::Lit) m.shading = Shading::Unlit;  // beams give light, they do not take it
        if (!UseMeshProgram(m.shading)) continue;
        SetIdentityModel();
        SetMaterial(m);
        BindVertexArray(lineVao);
        BindBuffer(GL_ARRAY_BUFFER, lineVbo);
        BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lineVerts.size() * sizeof(Vertex)), lineVerts.data(),
                   GL_STREAM_DRAW);
        DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(lineVerts.size()));
        ++stats.lines;
        ++stats.drawCalls;
    }
}

void Renderer::Draw(Engine& engine, int width, int height) {
    if (!ready || width <= 0 || height <= 0) return;
    stats = {};
    ++frames;
    // Forces the first UseMeshProgram to bind its program, whatever was bound between frames.
    current = nullptr;
    Camera* cam = Camera::Main();
    float aspect = static_cast<float>(width) / height;

    // The 3D layer at the render scale, into the off-screen target; at full
    // scale straight into the window.
    const float scale = Scale();
    // 1280 by 720 at scale 0.7 becomes 896 by 504. The lower bound of 1 keeps a tiny window from
    // asking for an empty target.
    int sw = std::max(1, static_cast<int>(std::lround(width * scale)));
    int sh = std::max(1, static_cast<int>(std::lround(height * scale)));
    // Laying the interface over the 3D layer needs the layer off-screen, even at full scale.
    bool compose = composeInterface && cam;
    // When the target is not needed or cannot be set up, the 3D layer goes straight into the
    // window at full size and the interface is not composed.
    bool scaled = cam && (compose || sw < width || sh < height) && target.Begin(sw, sh);
    if (!scaled) {
        sw = width;
        sh = height;
        compose = false;
    }
    stats.scale = scaled ? scale : 1.0f;
    stats.sceneWidth = sw;
    stats.sceneHeight = sh;

    // Clears obey the scissor and the write masks, so leftovers from earlier drawing would leave
    // parts of the picture uncleared.
    Disable(GL_SCISSOR_TEST);
    DepthMask(GL_TRUE);
    ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    Color bg = cam ? cam->backgroundColor : Color::Black();
    ClearColor(bg.r, bg.g, bg.b, 1.0f);

    if (cam) {
        Light* sun = nullptr;
        // The first live directional light becomes the sun; further ones are ignored.
        for (Light* l : engine.FindComponents<Light>())
            if (l->IsLive() && l->type == Light::Type::Directional) { sun = l; break; }
        const Mat4 viewProj = cam->ProjectionMatrix(aspect) * cam->ViewMatrix();
        PlaceShadowMap(sun, *cam, aspect);
        CollectScene(engine, *cam, viewProj);
        // Puts GL and cullState into the same known state before SetCulling starts to rely on it.
        Disable(GL_CULL_FACE);
        CullFace(GL_BACK);
        cullState = 0;
        Enable(GL_DEPTH_TEST);
        DepthFunc(GL_LEQUAL);
        Disable(GL_BLEND);
        DrawShadowMap();

        // Bound again because the shadow pass may have switched to its own framebuffer and
        // viewport.
        if (scaled) target.Begin(sw, sh);
        else BindFramebuffer(GL_FRAMEBUFFER, 0);
        Viewport(0, 0, sw, sh);
        Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        GatherFrameUniforms(*cam, viewProj, sun, engine);
        BeginCount(1);
        DrawBatches(false);
        for (const Item& it : opaque) DrawItem(it, true);
        EndCount(stats.opaqueFragments);
        SetCulling(false, false);

        Enable(GL_BLEND);
        // Alpha uses a factor of one so that covered pixels stay opaque: 0.5 over 1.0 gives 0.5 +
        // 0.5 = 1, where the colour factors would leave 0.75.
        BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Blended surfaces are tested against the opaque depth but write none, so they cannot hide
        // one another.
        DepthMask(GL_FALSE);
        BeginCount(2);
        for (const Item& it : transparent) DrawItem(it, false);  // the far side shows through
        DrawLines(engine, *cam);
        EndCount(stats.clearFragments);
        DepthMask(GL_TRUE);
        Disable(GL_BLEND);
    } else {
        BindFramebuffer(GL_FRAMEBUFFER, 0);
        Viewport(0, 0, width, height);
        Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    Gather2D(engine);
    // The kept interface picture is redrawn when it is not fresh for this window size or the
    // gathered sprites differ from those last submitted; otherwise it is reused as it is.
    if (compose && (!interface.Fresh(width, height) || !sprites.SameAsSubmitted())) {
        if (interface.Begin(width, height)) {
            BeginCount(4);
            Submit2D(width, height);
            EndCount(stats.overlayFragments);
            stats.interfaceDrawn = true;
        } else {
            // Falls back to the plain route: the 3D layer is upscaled and the sprites go straight
            // into the window.
            compose = false;
        }
    }
    if (scaled) {
        BindFramebuffer(GL_FRAMEBUFFER, 0);
        Viewport(0, 0, width, height);
        // The full-window pass has to cover every pixel, whatever depth the window's buffer holds.
        Disable(GL_DEPTH_TEST);
        BeginCount(3);
        if (compose) interface.Compose(target.ColorTexture());
        else target.Upscale();
        EndCount(stats.upscaleFragments);
        current = nullptr;
        ++stats.drawCalls;
    }
    // Comes after the 3D layer has reached the window, so the interface lies on top. This is also
    // the route without a camera.
    if (!compose) {
        Viewport(0, 0, width, height);
        BeginCount(4);
        Submit2D(width, height);
        EndCount(stats.overlayFragments);
        interface.Invalidate();  // it no longer matches what Submit last drew
        stats.interfaceDrawn = true;
    }
    BindVertexArray(0);
    UseProgram(0);
    current = nullptr;
    // The cache is swept once in 120 frames, about every two seconds at 60 frames a second, to
    // keep the cost off most frames.
    if (frames % 120 == 0) cache.Sweep();
}

}  // namespace cl::render
