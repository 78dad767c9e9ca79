// Merges many small untextured meshes into a few draws. A software renderer
// pays a fixed price per draw call that dwarfs the cost of the triangles of a
// low-poly model part, so every frame the plain-coloured opaque meshes are
// transformed to world space on the CPU, tinted with their material colour
// and drawn as one buffer per shading mode and shadow flag.
#pragma once

#include "platform/Assets.h"
#include "platform/Render.h"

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
    void Release();

private:
    struct Group {
        std::vector<Vertex> vertices;
        std::vector<uint32_t> indices;
        unsigned vao = 0, vbo = 0, ibo = 0;
        size_t vboBytes = 0, iboBytes = 0;
    };
    // Index: shading (0 lit, 1 flat, 2 unlit) * 2 + casts shadows; the last
    // holds meshes out of view that cast a shadow into it. Each comes twice:
    // open meshes, then closed ones.
    static constexpr int kShadowOnly = 6;
    static constexpr int kSlots = 7;
    Group groups[2 * kSlots];
    void DrawGroup(const Group& g) const;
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
