// Merges many small untextured meshes into a few draws. A software renderer
// pays a fixed price per draw call that dwarfs the cost of the triangles of a
// low-poly model part, so the plain-coloured opaque meshes are put into world
// space on the CPU, tinted with their material colour and drawn as one run of
// indices per shading mode and shadow flag.
//
// Most of a level never moves, so a mesh that stayed the same (mesh and its
// version, world matrix, colour, shading, winding) for a few frames is kept:
// its world-space vertices stay in the shared buffer and later frames only
// add its indices to the runs. Meshes that change are put into world space
// again every frame, after the kept ones in the same buffer, so the draws and
// their front-to-back order are the same as if nothing were kept.
#pragma once

#include "platform/Assets.h"
#include "platform/Render.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace cl::render {

class MeshBatcher {
public:
    // True for a mesh the batcher can take: opaque, untextured, no glow.
    static bool Batchable(const MeshRenderer& mr);

    void Begin();
    // `seen`: in the camera's view; `casts`: throws a shadow into it. A mesh
    // that only casts goes to a batch the main pass skips. `closed` meshes go
    // to batches drawn with back faces culled, wound to suit (a mirroring
    // model matrix turns them over).
    void Add(const MeshRenderer& mr, const Mat4& model, bool seen = true, bool casts = true, bool closed = false);
    // Uploads what was added; call once a frame before the draws.
    void Upload();
    // Draws the batches; before each, the callback gets its shading (the
    // shadow pass ignores it) and whether its back faces may be culled.
    template <typename SetState>
    void Draw(bool shadowPass, SetState&& setState) const;
    int Batches() const;
    // Meshes of this frame drawn from kept vertices.
    int KeptThisFrame() const { return keptThisFrame; }
    // Times the kept vertices were laid out anew (packed or grown).
    int Repacks() const { return repacks; }
    void Release();

    // Off: every mesh is put into world space every frame.
    bool keepStill = true;
    // Frames a mesh must stay the same before it is kept.
    static constexpr int kStillFrames = 3;

private:
    struct Key {
        const Mesh* mesh = nullptr;
        uint32_t version = 0;
        Mat4 model{0.0f};
        Color color;
        Shading shading = Shading::Lit;
        bool closed = false;
        bool operator==(const Key& o) const {
            return mesh == o.mesh && version == o.version && model == o.model && color.r == o.color.r &&
                   color.g == o.color.g && color.b == o.color.b && color.a == o.color.a && shading == o.shading &&
                   closed == o.closed;
        }
    };
    struct Member {
        Key key;
        std::weak_ptr<Mesh> owner;  // holds the mesh's control block, so the pointer cannot be reused unnoticed
        int still = 0;              // frames in a row it was added unchanged
        long used = 0;              // last frame it was added
        bool kept = false;
        uint32_t first = 0, count = 0;  // its vertices in the kept part
        std::vector<uint32_t> indices;  // into the shared buffer
    };
    // A mesh drawn from this frame's vertices that is to be kept.
    struct Promotion {
        const MeshRenderer* renderer;
        uint32_t first, count;      // in `dynamic`
        int group;
        size_t indexBegin, indexEnd;  // in that group's indices, still relative to `dynamic`
    };
    struct Group {
        std::vector<uint32_t> indices;
        // Stretches of `indices` that point into this frame's vertices.
        std::vector<std::pair<size_t, size_t>> dynamicRuns;
        size_t offset = 0;  // where the indices start in the index buffer
    };
    // Index: shading (0 lit, 1 flat, 2 unlit) * 2 + casts shadows; the last
    // holds meshes out of view that cast a shadow into it. Each comes twice:
    // open meshes, then closed ones.
    static constexpr int kShadowOnly = 6;
    static constexpr int kSlots = 7;
    Group groups[2 * kSlots];

    void Repack();
    void DrawGroup(const Group& g) const;

    std::unordered_map<const MeshRenderer*, Member> members;
    std::vector<Promotion> promotions;
    std::vector<Vertex> kept;     // world-space vertices of kept meshes (holes included)
    std::vector<Vertex> dynamic;  // this frame's other vertices
    uint32_t keptCapacity = 0;    // vertices reserved for the kept part; this frame's follow
    uint32_t holes = 0;           // kept vertices no longer used
    uint32_t wanted = 0;          // kept vertices refused for want of room
    size_t uploadedFrom = 0;      // kept vertices from here on are not in the buffer yet
    bool repack = false;
    long frame = 0;
    int keptThisFrame = 0;
    int repacks = 0;
    unsigned vao = 0, vbo = 0, ibo = 0;
    size_t vboVertices = 0, iboIndices = 0;
};

template <typename SetState>
void MeshBatcher::Draw(bool shadowPass, SetState&& setState) const {
    for (int k = 0; k < 2 * kSlots; ++k) {
        const Group& g = groups[k];
        const int i = k % kSlots;
        if (g.indices.empty()) continue;
        if (shadowPass ? (i % 2) == 0 : i == kShadowOnly) continue;
        setState(static_cast<Shading>(i == kShadowOnly ? 0 : i / 2), k >= kSlots);
        DrawGroup(g);
    }
}

}  // namespace cl::render
