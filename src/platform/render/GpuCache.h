// GPU copies of the scene's textures and meshes. Uploads happen on first
// use and again whenever the source's version changes; copies whose source
// is gone are freed by Sweep.
#pragma once

#include "platform/Assets.h"

#include <memory>
#include <unordered_map>

namespace cl::render {

// Points attributes 0-3 (position, normal, uv, colour) of the bound vertex
// array at the bound buffer, laid out as `Vertex`.
void SetVertexLayout();
// Binds a mesh's vertex array and vertex buffer, making all three (with the
// layout) the first time; the element buffer stays bound to the array.
void BindMeshArrays(unsigned& vao, unsigned& vbo, unsigned& ibo);

struct GpuMesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    int indexCount = 0;
    uint32_t version = 0;
    std::weak_ptr<Mesh> source;
    Vec3 boundsMin{0}, boundsMax{0};
};

class GpuCache {
public:
    ~GpuCache();
    // A texture bound to unit 0 is the caller's job; these return GL names.
    unsigned TextureFor(const std::shared_ptr<Texture>& tex);
    unsigned WhiteTexture();
    const GpuMesh* MeshFor(const std::shared_ptr<Mesh>& mesh);
    // A mesh's local bounds and whether it is closed, kept until its version
    // changes (meshes the batcher takes are never uploaded, yet are culled and sorted).
    struct Bounds {
        Vec3 min{0}, max{0};
        bool closed = false;  // back faces may be culled (see MeshFaces.h)
    };
    const Bounds& BoundsOf(const std::shared_ptr<Mesh>& mesh);
    // Frees copies whose source has been destroyed.
    void Sweep();
    void Release();
    int Uploads() const { return uploads; }

private:
    struct GpuTexture {
        unsigned name = 0;
        uint32_t version = 0;
        std::weak_ptr<Texture> source;
    };
    std::unordered_map<const Texture*, GpuTexture> textures;
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    struct CachedBounds {
        Bounds bounds;
        uint32_t version = 0;
        std::weak_ptr<Mesh> source;
    };
    std::unordered_map<const Mesh*, CachedBounds> bounds;
    unsigned white = 0;
    int uploads = 0;
};

}  // namespace cl::render
