#include "platform/render/Renderer.h"

#include "platform/Log.h"
#include "platform/render/Gl.h"
#include "platform/render/Shaders.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cstddef>

namespace cl::render {

using namespace cl::gl;

namespace {
Vec3 Rgb(Color c) { return {c.r, c.g, c.b}; }
}  // namespace

bool Renderer::Init(bool useGles) {
    gles = useGles;
    meshProgram = CompileProgram(MeshProgram(), gles);
    depthProgram = CompileProgram(DepthProgram(), gles);
    spriteProgram = CompileProgram(SpriteProgram(), gles);
    if (!meshProgram || !depthProgram || !spriteProgram) {
        Shutdown();
        return false;
    }
    auto u = [&](const char* n) { return GetUniformLocation(meshProgram, n); };
    mu = {u("uModel"), u("uNormalMatrix"), u("uViewProj"), u("uLightViewProj"), u("uTexOffset"), u("uTexScale"),
          u("uColor"), u("uEmission"), u("uTexture"), u("uShadowMap"), u("uShading"), u("uShadowOn"),
          u("uLightDir"), u("uLightColor"), u("uSky"), u("uGround"), u("uCameraPos"), u("uPointCount"),
          u("uPointPos"), u("uPointColor"), u("uShadowTexel")};
    depthModel = GetUniformLocation(depthProgram, "uModel");
    depthLightViewProj = GetUniformLocation(depthProgram, "uLightViewProj");
    spriteScreen = GetUniformLocation(spriteProgram, "uScreen");
    spriteTexture = GetUniformLocation(spriteProgram, "uTexture");

    GenVertexArrays(1, &lineVao);
    GenBuffers(1, &lineVbo);
    BindVertexArray(lineVao);
    BindBuffer(GL_ARRAY_BUFFER, lineVbo);
    SetVertexLayout();
    BindVertexArray(0);
    sprites.Init();
    ready = true;
    return true;
}

void Renderer::Shutdown() {
    cache.Release();
    batcher.Release();
    sprites.Release();
    if (meshProgram) DeleteProgram(meshProgram);
    if (depthProgram) DeleteProgram(depthProgram);
    if (spriteProgram) DeleteProgram(spriteProgram);
    if (shadowTex) DeleteTextures(1, &shadowTex);
    if (shadowFbo) DeleteFramebuffers(1, &shadowFbo);
    if (lineVbo) DeleteBuffers(1, &lineVbo);
    if (lineVao) DeleteVertexArrays(1, &lineVao);
    meshProgram = depthProgram = spriteProgram = shadowTex = shadowFbo = lineVbo = lineVao = 0;
    shadowTexSize = 0;
    ready = false;
}

void Renderer::CollectScene(Engine& engine, const Camera& cam) {
    opaque.clear();
    transparent.clear();
    Vec3 camPos = cam.N().Position();
    Vec3 camFwd = cam.N().Forward();
    batcher.Begin();
    for (MeshRenderer* mr : engine.FindComponents<MeshRenderer>()) {
        if (!mr->IsLive() || !mr->mesh || !mr->N().VisibleInHierarchy()) continue;
        Mat4 model = mr->N().LocalToWorld();
        if (MeshBatcher::Batchable(*mr)) {
            batcher.Add(*mr, model);
            ++stats.batched;
            if (mr->castShadows && shadows) ++stats.shadowCasters;
            continue;
        }
        const GpuMesh* gm = cache.MeshFor(mr->mesh);
        if (!gm || gm->indexCount == 0) continue;
        Vec3 centre = Vec3(model * Vec4((gm->boundsMin + gm->boundsMax) * 0.5f, 1.0f));
        Item it{mr, gm, model, glm::dot(centre - camPos, camFwd)};
        bool clear = mr->material.transparent || mr->material.color.a < 0.999f;
        (clear ? transparent : opaque).push_back(it);
    }
    // Opaque front to back saves fill; transparent back to front blends right.
    std::sort(opaque.begin(), opaque.end(), [](const Item& a, const Item& b) { return a.depth < b.depth; });
    std::stable_sort(transparent.begin(), transparent.end(),
                     [](const Item& a, const Item& b) { return a.depth > b.depth; });
    batcher.Upload();
}

void Renderer::DrawBatches(bool shadowPass) {
    const Mat4 identity(1.0f);
    if (shadowPass) {
        UniformMatrix4fv(depthModel, 1, GL_FALSE, glm::value_ptr(identity));
        batcher.Draw(true, [](Shading) {});
    } else {
        UniformMatrix4fv(mu.model, 1, GL_FALSE, glm::value_ptr(identity));
        UniformMatrix4fv(mu.normalMatrix, 1, GL_FALSE, glm::value_ptr(identity));
        batcher.Draw(false, [this](Shading s) {
            Material plain;  // the colours are already in the vertices
            plain.shading = s;
            SetMaterial(plain);
        });
    }
    stats.drawCalls += batcher.Batches();
}

void Renderer::DrawShadowMap(const Light* light, const Camera& cam, float aspect) {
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
        TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        if (!shadowFbo) GenFramebuffers(1, &shadowFbo);
        BindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
        GLenum none = GL_NONE;
        DrawBuffers(1, &none);
        ReadBuffer(GL_NONE);
        if (CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Write("render: shadow map framebuffer incomplete; shadows off");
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
    float radius = std::max(0.5f * reach, std::sqrt(0.25f * reach * reach + halfDiag * halfDiag));
    Vec3 centre = cam.N().Position() + cam.N().Forward() * (0.5f * reach);
    Vec3 dir = light->N().Forward();
    Vec3 up = std::abs(dir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    Mat4 view = glm::lookAtLH(Vec3(0), dir, up);
    // Snap the centre to whole texels so the shadows do not crawl as the camera moves.
    Vec3 lc = Vec3(view * Vec4(centre, 1.0f));
    float texel = 2.0f * radius / shadowMapSize;
    lc.x = std::floor(lc.x / texel) * texel;
    lc.y = std::floor(lc.y / texel) * texel;
    float depthRange = radius * 4.0f;
    Mat4 proj = glm::orthoLH_NO(lc.x - radius, lc.x + radius, lc.y - radius, lc.y + radius, lc.z - depthRange,
                                lc.z + radius);
    lightViewProj = proj * view;

    BindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    Viewport(0, 0, shadowMapSize, shadowMapSize);
    DepthMask(GL_TRUE);
    Clear(GL_DEPTH_BUFFER_BIT);
    Enable(GL_POLYGON_OFFSET_FILL);
    PolygonOffset(1.5f, 2.0f);
    UseProgram(depthProgram);
    UniformMatrix4fv(depthLightViewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj));
    DrawBatches(true);
    for (const auto* list : {&opaque, &transparent})
        for (const Item& it : *list) {
            if (!it.renderer->castShadows) continue;
            UniformMatrix4fv(depthModel, 1, GL_FALSE, glm::value_ptr(it.model));
            BindVertexArray(it.mesh->vao);
            DrawElements(GL_TRIANGLES, it.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
            ++stats.shadowCasters;
            ++stats.drawCalls;
        }
    Disable(GL_POLYGON_OFFSET_FILL);
    BindFramebuffer(GL_FRAMEBUFFER, 0);
    shadowValid = true;
}

void Renderer::SetFrameUniforms(const Camera& cam, const Mat4& viewProj, const Light* sun, Engine& engine) {
    UseProgram(meshProgram);
    UniformMatrix4fv(mu.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    UniformMatrix4fv(mu.lightViewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj));
    Uniform1i(mu.texture, 0);
    Uniform1i(mu.shadowMap, 1);
    Uniform1i(mu.shadowOn, shadowValid ? 1 : 0);
    Uniform1f(mu.shadowTexel, shadowMapSize > 0 ? 1.0f / shadowMapSize : 0.0f);
    Vec3 dir = sun ? sun->N().Forward() : glm::normalize(Vec3(0.3f, -1.0f, 0.4f));
    Vec3 col = sun ? Rgb(sun->color) * sun->intensity : Vec3(0);
    Uniform3f(mu.lightDir, dir.x, dir.y, dir.z);
    Uniform3f(mu.lightColor, col.x, col.y, col.z);
    Uniform3f(mu.sky, ambientSky.r, ambientSky.g, ambientSky.b);
    Uniform3f(mu.ground, ambientGround.r, ambientGround.g, ambientGround.b);
    Vec3 cp = cam.N().Position();
    Uniform3f(mu.cameraPos, cp.x, cp.y, cp.z);

    // The point lights nearest the camera, at most four.
    std::vector<std::pair<float, Light*>> points;
    for (Light* l : engine.FindComponents<Light>())
        if (l->IsLive() && l->type == Light::Type::Point)
            points.push_back({glm::length(l->N().Position() - cp), l});
    std::sort(points.begin(), points.end(), [](auto& a, auto& b) { return a.first < b.first; });
    int n = std::min<int>(4, static_cast<int>(points.size()));
    float pos[16] = {}, color[16] = {};
    for (int i = 0; i < n; ++i) {
        Light* l = points[i].second;
        Vec3 p = l->N().Position();
        pos[i * 4 + 0] = p.x; pos[i * 4 + 1] = p.y; pos[i * 4 + 2] = p.z; pos[i * 4 + 3] = l->range;
        color[i * 4 + 0] = l->color.r * l->intensity;
        color[i * 4 + 1] = l->color.g * l->intensity;
        color[i * 4 + 2] = l->color.b * l->intensity;
    }
    Uniform1i(mu.pointCount, n);
    Uniform4fv(mu.pointPos, 4, pos);
    Uniform4fv(mu.pointColor, 4, color);
    ActiveTexture(GL_TEXTURE1);
    BindTexture(GL_TEXTURE_2D, shadowTex ? shadowTex : cache.WhiteTexture());
    ActiveTexture(GL_TEXTURE0);
}

void Renderer::SetMaterial(const Material& m) {
    Uniform4f(mu.color, m.color.r, m.color.g, m.color.b, m.color.a);
    Uniform4f(mu.emission, m.emission.r * m.emission.a, m.emission.g * m.emission.a, m.emission.b * m.emission.a, 0);
    Uniform2f(mu.texOffset, m.textureOffset.x, m.textureOffset.y);
    Uniform2f(mu.texScale, m.textureScale.x, m.textureScale.y);
    Uniform1i(mu.shading, m.shading == Shading::Lit ? 0 : m.shading == Shading::Flat ? 1 : 2);
    BindTexture(GL_TEXTURE_2D, cache.TextureFor(m.texture));
}

void Renderer::DrawItem(const Item& it) {
    SetMaterial(it.renderer->material);
    Mat4 normal = glm::transpose(glm::inverse(it.model));
    UniformMatrix4fv(mu.model, 1, GL_FALSE, glm::value_ptr(it.model));
    UniformMatrix4fv(mu.normalMatrix, 1, GL_FALSE, glm::value_ptr(normal));
    BindVertexArray(it.mesh->vao);
    DrawElements(GL_TRIANGLES, it.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats.meshes;
    ++stats.drawCalls;
}

void Renderer::DrawLines(Engine& engine, const Camera& cam, const Mat4& viewProj) {
    (void)viewProj;
    Vec3 eye = cam.N().Position();
    const Mat4 identity(1.0f);
    UniformMatrix4fv(mu.model, 1, GL_FALSE, glm::value_ptr(identity));
    UniformMatrix4fv(mu.normalMatrix, 1, GL_FALSE, glm::value_ptr(identity));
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
            if (len < 1e-6f) continue;
            // Quads turned toward the eye so the beam never shows its edge.
            Vec3 side = glm::cross(d / len, glm::normalize(eye - (a + b) * 0.5f));
            if (glm::length(side) < 1e-6f) side = cam.N().Right();
            side = glm::normalize(side);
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
        Material m = lr->material;
        if (m.shading == Shading::Lit) m.shading = Shading::Unlit;  // beams give light, they do not take it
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
    Camera* cam = Camera::Main();
    float aspect = static_cast<float>(width) / height;

    BindFramebuffer(GL_FRAMEBUFFER, 0);
    Viewport(0, 0, width, height);
    Disable(GL_SCISSOR_TEST);
    DepthMask(GL_TRUE);
    ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    Color bg = cam ? cam->backgroundColor : Color::Black();
    ClearColor(bg.r, bg.g, bg.b, 1.0f);
    Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (cam) {
        CollectScene(engine, *cam);
        Light* sun = nullptr;
        for (Light* l : engine.FindComponents<Light>())
            if (l->IsLive() && l->type == Light::Type::Directional) { sun = l; break; }
        Disable(GL_CULL_FACE);
        Enable(GL_DEPTH_TEST);
        DepthFunc(GL_LEQUAL);
        Disable(GL_BLEND);
        DrawShadowMap(sun, *cam, aspect);

        Viewport(0, 0, width, height);
        Mat4 viewProj = cam->ProjectionMatrix(aspect) * cam->ViewMatrix();
        SetFrameUniforms(*cam, viewProj, sun, engine);
        DrawBatches(false);
        for (const Item& it : opaque) DrawItem(it);

        Enable(GL_BLEND);
        BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        DepthMask(GL_FALSE);
        for (const Item& it : transparent) DrawItem(it);
        DrawLines(engine, *cam, viewProj);
        DepthMask(GL_TRUE);
    }

    Draw2D(engine, width, height);
    BindVertexArray(0);
    UseProgram(0);
    if (++frames % 120 == 0) cache.Sweep();
}

}  // namespace cl::render
