#include "platform/render/MeshBatcher.h"

#include "platform/render/GpuCache.h"
#include "platform/render/Gl.h"

#include <cstddef>

namespace cl::render {

using namespace gl;

bool MeshBatcher::Batchable(const MeshRenderer& mr) {
    const Material& m = mr.material;
    return !m.texture && !m.transparent && m.color.a >= 0.999f && m.emission.a <= 0.0f && mr.mesh &&
           mr.mesh->vertices.size() < 20000;
}

void MeshBatcher::Begin() {
    for (Group& g : groups) {
        g.vertices.clear();
        g.indices.clear();
    }
}

void MeshBatcher::Add(const MeshRenderer& mr, const Mat4& model, bool seen, bool casts, bool closed) {
    if (!seen && !casts) return;
    const Mesh& mesh = *mr.mesh;
    const int shading = mr.material.shading == Shading::Lit ? 0 : mr.material.shading == Shading::Flat ? 1 : 2;
    Group& g = groups[(seen ? shading * 2 + (casts ? 1 : 0) : kShadowOnly) + (closed ? kSlots : 0)];
    // A mirroring matrix turns the triangles over: swap two corners back.
    const bool mirrored = closed && glm::determinant(glm::mat3(model)) < 0;
    const uint32_t base = static_cast<uint32_t>(g.vertices.size());
    const uint32_t count = static_cast<uint32_t>(mesh.vertices.size());
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
    const Color tint = mr.material.color;
    g.vertices.reserve(base + count);
    for (const Vertex& v : mesh.vertices) {
        Vertex w;
        w.position = Vec3(model * Vec4(v.position, 1.0f));
        const Vec3 n = normalMatrix * v.normal;
        const float len = glm::length(n);
        w.normal = len > 1e-8f ? n / len : v.normal;
        w.uv = v.uv;
        w.color = {v.color.r * tint.r, v.color.g * tint.g, v.color.b * tint.b, v.color.a * tint.a};
        g.vertices.push_back(w);
    }
    // Indices past the vertices are dropped, as for single meshes.
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        if (a < count && b < count && c < count) {
            g.indices.push_back(base + a);
            g.indices.push_back(base + (mirrored ? c : b));
            g.indices.push_back(base + (mirrored ? b : c));
        }
    }
}

void MeshBatcher::Upload() {
    for (Group& g : groups) {
        if (g.indices.empty()) continue;
        BindMeshArrays(g.vao, g.vbo, g.ibo);
        const size_t vbytes = g.vertices.size() * sizeof(Vertex);
        const size_t ibytes = g.indices.size() * sizeof(uint32_t);
        // Grow the buffers only when needed; otherwise refill them in place.
        if (vbytes > g.vboBytes) {
            g.vboBytes = vbytes + vbytes / 2;
            BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.vboBytes), nullptr, GL_STREAM_DRAW);
        }
        BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vbytes), g.vertices.data());
        if (ibytes > g.iboBytes) {
            g.iboBytes = ibytes + ibytes / 2;
            BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.iboBytes), nullptr, GL_STREAM_DRAW);
        }
        BufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ibytes), g.indices.data());
    }
    BindVertexArray(0);
}

void MeshBatcher::DrawGroup(const Group& g) const {
    BindVertexArray(g.vao);
    DrawElements(GL_TRIANGLES, static_cast<GLsizei>(g.indices.size()), GL_UNSIGNED_INT, nullptr);
}

int MeshBatcher::Batches() const {
    int n = 0;
    for (const Group& g : groups) n += !g.indices.empty();
    return n;
}

void MeshBatcher::Release() {
    for (Group& g : groups) {
        if (g.vao) DeleteVertexArrays(1, &g.vao);
        if (g.vbo) DeleteBuffers(1, &g.vbo);
        if (g.ibo) DeleteBuffers(1, &g.ibo);
        g = Group{};
    }
}

}  // namespace cl::render
