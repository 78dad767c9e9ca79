/*
 * Keeps GL copies of textures and meshes in maps keyed by the source object's address. A lookup
 * compares the stored version and a weak pointer with the source: a match returns the existing
 * copy, anything else refills it in place under the same GL names. The weak pointer tells a new
 * object from a freed one at the same address, and lets Sweep find dead entries without touching
 * the stale key. Mesh bounds are cached the same way but hold no GL objects. Uploading, Sweep and
 * Release need the GL context current.
 */
#include "platform/render/GpuCache.h"
#include "platform/render/MeshFaces.h"

#include "platform/render/Gl.h"

#include <cstddef>

namespace cl::render {

using namespace cl::gl;

// A zero vao stands for all three names being unmade, so the three must be created and cleared
// together.
void BindMeshArrays(unsigned& vao, unsigned& vbo, unsigned& ibo) {
    if (!vao) {
        GenVertexArrays(1, &vao);
        GenBuffers(1, &vbo);
        GenBuffers(1, &ibo);
        BindVertexArray(vao);
        BindBuffer(GL_ARRAY_BUFFER, vbo);
        // The vertex array records this binding, so it has to be bound first; later users get the
        // element buffer back by binding the array alone.
        BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        SetVertexLayout();
    } else {
        BindVertexArray(vao);
        // The GL_ARRAY_BUFFER binding is not part of the vertex array's state. Without this line a
        // following BufferData would write into whichever buffer was bound last.
        BindBuffer(GL_ARRAY_BUFFER, vbo);
    }
}

// Each attribute pointer captures the buffer bound at the time of the call, so both the vertex
// array and its vertex buffer must be bound beforehand. The numbers 0 to 3 have to agree with the
// attribute locations of the shaders.
void SetVertexLayout() {
    const GLsizei stride = sizeof(Vertex);
    EnableVertexAttribArray(0);
    VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
    EnableVertexAttribArray(1);
    VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
    EnableVertexAttribArray(2);
    VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
    EnableVertexAttribArray(3);
    VertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
}

GpuCache::~GpuCache() = default;  // GL names die with the context; Release frees them earlier

// Clearing the maps and zeroing white lets the cache be used again afterwards: the next lookup
// builds fresh copies. The upload count runs on.
void GpuCache::Release() {
    for (auto& [k, t] : textures) DeleteTextures(1, &t.name);
    for (auto& [k, m] : meshes) {
        DeleteBuffers(1, &m.vbo);
        DeleteBuffers(1, &m.ibo);
        DeleteVertexArrays(1, &m.vao);
    }
    if (white) DeleteTextures(1, &white);
    textures.clear();
    meshes.clear();
    bounds.clear();
    white = 0;
}

// Made on first use. It stands in for a missing or empty texture, so callers of TextureFor get a
// usable name without a special case.
unsigned GpuCache::WhiteTexture() {
    if (!white) {
        const uint8_t px[4] = {255, 255, 255, 255};
        GenTextures(1, &white);
        BindTexture(GL_TEXTURE_2D, white);
        TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return white;
}

// Uploading binds the texture to the active unit, while a cache hit binds nothing, so the caller
// must bind the returned name itself.
unsigned GpuCache::TextureFor(const std::shared_ptr<Texture>& tex) {
    if (!tex || tex->Width() <= 0 || tex->Height() <= 0) return WhiteTexture();
    auto& g = textures[tex.get()];
    // A new texture at the address of a freed one must not reuse the old copy.
    if (g.name && g.source.lock() != tex) g.version = 0;
    if (g.name && g.version == tex->Version()) return g.name;
    const auto& px = tex->Pixels();
    bool fresh = g.name == 0;
    if (fresh) GenTextures(1, &g.name);
    BindTexture(GL_TEXTURE_2D, g.name);
    PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Specifies the whole image anew, so a source that changed size keeps its GL name. The filter
    // and wrap settings below are also applied just on upload; changing them on the source takes
    // effect when its version changes.
    TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex->Width(), tex->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // The minifying filter must follow this flag: a mipmap filter on a texture without its smaller
    // levels makes it incomplete, and it would not sample properly.
    bool mip = tex->filterLinear && tex->Name() != "GlyphAtlas";
    if (mip) GenerateMipmap(GL_TEXTURE_2D);
    TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  tex->filterLinear ? (mip ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR) : GL_NEAREST);
    TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, tex->filterLinear ? GL_LINEAR : GL_NEAREST);
    GLint wrap = tex->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    g.version = tex->Version();
    g.source = tex;
    ++uploads;
    return g.name;
}

// Returns null for a mesh with nothing to draw. Otherwise the pointer leads into the map and holds
// until Sweep or Release erases the entry; adding other meshes does not move it.
const GpuMesh* GpuCache::MeshFor(const std::shared_ptr<Mesh>& mesh) {
    if (!mesh || mesh->indices.empty() || mesh->vertices.empty()) return nullptr;
    auto& g = meshes[mesh.get()];
    if (g.vao && g.source.lock() != mesh) g.version = 0;
    if (g.vao && g.version == mesh->version) return &g;
    BindMeshArrays(g.vao, g.vbo, g.ibo);
    // Indices that point past the vertices would read out of bounds on the GPU.
    uint32_t n = static_cast<uint32_t>(mesh->vertices.size());
    std::vector<uint32_t> idx;
    idx.reserve(mesh->indices.size());
    // Triangles are kept or dropped whole, so the remaining ones stay aligned in threes. With 4
    // vertices, (0, 1, 4) goes and (0, 1, 2) stays; of 7 indices the last is left over and
    // ignored. The drawn count therefore comes from idx, not from the mesh.
    for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
        uint32_t a = mesh->indices[i], b = mesh->indices[i + 1], c = mesh->indices[i + 2];
        if (a < n && b < n && c < n) { idx.push_back(a); idx.push_back(b); idx.push_back(c); }
    }
    BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->vertices.size() * sizeof(Vertex)), mesh->vertices.data(),
               GL_STATIC_DRAW);
    BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
               GL_STATIC_DRAW);
    // Unbinds the array so that a later element buffer binding elsewhere does not replace the one
    // recorded in it.
    BindVertexArray(0);
    g.indexCount = static_cast<int>(idx.size());
    g.version = mesh->version;
    g.source = mesh;
    g.boundsMin = mesh->BoundsMin();
    g.boundsMax = mesh->BoundsMax();
    ++uploads;
    return &g;
}

// The mesh must not be null. A new entry has an empty source, which cannot equal the mesh, so it
// is computed even when the mesh's version is 0. The reference holds until Sweep or Release
// removes the entry.
const GpuCache::Bounds& GpuCache::BoundsOf(const std::shared_ptr<Mesh>& mesh) {
    auto& b = bounds[mesh.get()];
    if (b.version != mesh->version || b.source.lock() != mesh) {
        b.bounds = {mesh->BoundsMin(), mesh->BoundsMax(), ClosedOutward(*mesh)};
        b.version = mesh->version;
        b.source = mesh;
    }
    return b.bounds;
}

void GpuCache::Sweep() {
    std::erase_if(bounds, [](const auto& kv) { return kv.second.source.expired(); });
    for (auto it = textures.begin(); it != textures.end();) {
        if (it->second.source.expired()) {
            DeleteTextures(1, &it->second.name);
            it = textures.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = meshes.begin(); it != meshes.end();) {
        if (it->second.source.expired()) {
            DeleteBuffers(1, &it->second.vbo);
            DeleteBuffers(1, &it->second.ibo);
            DeleteVertexArrays(1, &it->second.vao);
            it = meshes.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace cl::render
