/*
 * Gathers small plain meshes in world space into one shared vertex buffer and one index buffer,
 * sorted into groups that are drawn with one call each. A frame runs Begin, then Add for the
 * meshes, then Upload, then Draw. The vertex buffer has two parts: kept vertices of still meshes
 * at the front, and from keptCapacity onwards the vertices rebuilt this frame. Add decides which
 * part a mesh draws from, Upload moves meshes that have been still long enough into the front
 * part, and Begin is where that part gets packed or enlarged.
 */
#include "platform/render/MeshBatcher.h"

#include "platform/render/GpuCache.h"
#include "platform/render/Gl.h"

#include <cstddef>

namespace cl::render {

using namespace gl;

namespace {

// A member not added for this long (hidden, culled or gone) is forgotten.
constexpr long kForgetFrames = 600;

}  // namespace

// The vertex limit bounds the work of Add, which transforms vertices one by one on the CPU: 19,999
// are accepted, 20,000 are not.
bool MeshBatcher::Batchable(const MeshRenderer& mr) {
    const Material& m = mr.material;
    return !m.texture && !m.transparent && m.color.a >= 0.999f && m.emission.a <= 0.0f && mr.mesh &&
           mr.mesh->vertices.size() < 20000;
}

void MeshBatcher::Begin() {
    ++frame;
    if (frame % 60 == 0) {
        for (auto it = members.begin(); it != members.end();) {
            const Member& m = it->second;
            // Checked on every 60th frame, so forgetting comes a little late: a member last added
            // in frame 30 stays at frame 600 (570 frames) and goes at frame 660 (630 frames).
            if (frame - m.used > kForgetFrames) {
                // The vertices stay where they are, since moving them would shift other members'
                // indices; they are just counted until Repack drops them.
                if (m.kept) holes += m.count;
                it = members.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Pack the kept part when half of it is holes, or grow it when meshes
    // were refused for want of room; only here, before any index of the
    // frame points into it.
    if (repack || (holes > 4096 && holes * 2 > kept.size())) Repack();
    for (Group& g : groups) {
        g.indices.clear();
        g.dynamicRuns.clear();
    }
    dynamic.clear();
    promotions.clear();
    keptThisFrame = 0;
}

// Copies the vertices still in use to a new array and reserves room for those refused last time.
// It moves kept vertices, so it must run before Add copies their indices into a group.
void MeshBatcher::Repack() {
    std::vector<Vertex> packed;
    packed.reserve(kept.size() - holes + wanted);
    for (auto& [renderer, m] : members) {
        if (!m.kept) continue;
        const uint32_t first = static_cast<uint32_t>(packed.size());
        packed.insert(packed.end(), kept.begin() + m.first, kept.begin() + m.first + m.count);
        // Rebases each index to the new start: with first going from 500 to 200, index 510 becomes
        // 210.
        for (uint32_t& i : m.indices) i = i - m.first + first;
        m.first = first;
    }
    kept = std::move(packed);
    const size_t need = kept.size() + wanted;
    // Leaves half as much again plus 1024 to spare, so a few newcomers do not force another
    // repack: a need of 1000 gives 1000 + 500 + 1024 = 2524.
    keptCapacity = static_cast<uint32_t>(need + need / 2 + 1024);
    holes = 0;
    wanted = 0;
    // Positions have changed, so the whole kept part must go to the GPU again.
    uploadedFrom = 0;
    repack = false;
    ++repacks;
}

// Reads mr.mesh without a test, so the mesh must have passed Batchable. A kept mesh just adds its
// stored indices; another is transformed into `dynamic` and may be put forward for keeping.
void MeshBatcher::Add(const MeshRenderer& mr, const Mat4& model, bool seen, bool casts, bool closed) {
    if (!seen && !casts) return;
    const Mesh& mesh = *mr.mesh;
    const int shading = mr.material.shading == Shading::Lit ? 0 : mr.material.shading == Shading::Flat ? 1 : 2;
    // A flat mesh in view that casts a shadow gets 1 * 2 + 1 = 3, or 10 when closed; a closed one
    // that just casts gets 6 + 7 = 13.
    const int gi = (seen ? shading * 2 + (casts ? 1 : 0) : kShadowOnly) + (closed ? kSlots : 0);
    Group& g = groups[gi];

    Member* member = nullptr;
    if (keepStill) {
        // Whatever affects the stored vertices or winding belongs in this key. `seen` and `casts`
        // are left out because they choose the group alone, so a kept mesh can change group
        // without being rebuilt.
        const Key key{&mesh, mesh.version, model, mr.material.color, mr.material.shading, closed};
        member = &members[&mr];
        // Owner-equivalence: the same mesh object, not a new one at the old address.
        const bool sameMesh = !member->owner.owner_before(mr.mesh) && !mr.mesh.owner_before(member->owner);
        if (sameMesh && member->key == key) {
            ++member->still;
        } else {
            // The old vertices no longer match the mesh, so they become holes and the count of
            // still frames starts again.
            if (member->kept) holes += member->count;
            member->kept = false;
            member->key = key;
            member->owner = mr.mesh;
            member->still = 0;
            member->indices.clear();
        }
        member->used = frame;
        if (member->kept) {
            // These indices already point into the kept part. No run is recorded for them, so
            // Upload leaves them unshifted.
            g.indices.insert(g.indices.end(), member->indices.begin(), member->indices.end());
            ++keptThisFrame;
            return;
        }
    }

    // A mirroring matrix turns the triangles over: swap two corners back.
    const bool mirrored = closed && glm::determinant(glm::mat3(model)) < 0;
    const uint32_t base = static_cast<uint32_t>(dynamic.size());
    const uint32_t count = static_cast<uint32_t>(mesh.vertices.size());
    // The inverse transpose keeps normals perpendicular to their surface under uneven scaling,
    // where the plain matrix would tilt them.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
    const Color tint = mr.material.color;
    dynamic.reserve(base + count);
    for (const Vertex& v : mesh.vertices) {
        Vertex w;
        w.position = Vec3(model * Vec4(v.position, 1.0f));
        const Vec3 n = normalMatrix * v.normal;
        const float len = glm::length(n);
        // A normal with next to no length cannot be scaled to one, so the mesh's own is passed on
        // unchanged.
        w.normal = len > 1e-8f ? n / len : v.normal;
        w.uv = v.uv;
        w.color = {v.color.r * tint.r, v.color.g * tint.g, v.color.b * tint.b, v.color.a * tint.a};
        dynamic.push_back(w);
    }
    // Indices past the vertices are dropped, as for single meshes.
    const size_t runBegin = g.indices.size();
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        if (a < count && b < count && c < count) {
            g.indices.push_back(base + a);
            g.indices.push_back(base + (mirrored ? c : b));
            g.indices.push_back(base + (mirrored ? b : c));
        }
    }
    // Runs of consecutive meshes merge.
    if (!g.dynamicRuns.empty() && g.dynamicRuns.back().second == runBegin)
        g.dynamicRuns.back().second = g.indices.size();
    else
        g.dynamicRuns.push_back({runBegin, g.indices.size()});
    // Stores positions rather than pointers, because both vectors can still grow and move. A mesh
    // first added in frame 1 has a count of 3 in frame 4 and is put forward there.
    if (member && member->still >= kStillFrames)
        promotions.push_back({&mr, base, count, gi, runBegin, g.indices.size()});
}

// Must run once between the last Add and the first draw, since it shifts the frame's indices in
// place; a second run would shift them again.
void MeshBatcher::Upload() {
    // Meshes that stayed the same long enough join the kept part, where
    // there is room; this frame still draws them from its own vertices.
    for (const Promotion& p : promotions) {
        // The capacity starts at 0, so the first candidates are refused. The next Begin makes
        // room, and if they are still unchanged they are put forward again and accepted then.
        if (kept.size() + p.count > keptCapacity) {
            wanted += p.count;
            repack = true;
            continue;
        }
        Member& m = members[p.renderer];
        m.first = static_cast<uint32_t>(kept.size());
        m.count = p.count;
        kept.insert(kept.end(), dynamic.begin() + p.first, dynamic.begin() + p.first + p.count);
        const std::vector<uint32_t>& src = groups[p.group].indices;
        m.indices.assign(src.begin() + p.indexBegin, src.begin() + p.indexEnd);
        // Has to happen before the shift below, while the copied indices still count from the
        // start of `dynamic`. With p.first 300 and m.first 1000, index 310 becomes 1010.
        for (uint32_t& i : m.indices) i = i - p.first + m.first;
        m.kept = true;
    }

    size_t indexCount = 0;
    // Indices of this frame's vertices move past the reserved part: with a capacity of 2524, index
    // 10 becomes 2534. The groups are then laid end to end, and offset records where each starts.
    for (Group& g : groups) {
        // This frame's vertices follow the kept part in the buffer.
        for (auto [from, to] : g.dynamicRuns)
            for (size_t i = from; i < to; ++i) g.indices[i] += keptCapacity;
        g.offset = indexCount;
        indexCount += g.indices.size();
    }
    if (indexCount == 0) return;

    BindMeshArrays(vao, vbo, ibo);
    // Counts the full reserve, filled or not, because this frame's vertices start behind it.
    const size_t vertices = keptCapacity + dynamic.size();
    if (vertices > vboVertices) {
        // Grow with room to spare; the kept part goes up again whole.
        vboVertices = vertices + dynamic.size() / 2 + 1024;
        // Passing null makes new storage without contents, so the kept vertices sent earlier are
        // lost and uploadedFrom returns to 0.
        BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboVertices * sizeof(Vertex)), nullptr, GL_DYNAMIC_DRAW);
        uploadedFrom = 0;
    }
    // Sends just the newcomers: with 1000 already there and 1200 kept, 200 are written.
    if (uploadedFrom < kept.size()) {
        BufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(uploadedFrom * sizeof(Vertex)),
                      static_cast<GLsizeiptr>((kept.size() - uploadedFrom) * sizeof(Vertex)), kept.data() + uploadedFrom);
        uploadedFrom = kept.size();
    }
    if (!dynamic.empty())
        BufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(size_t{keptCapacity} * sizeof(Vertex)),
                      static_cast<GLsizeiptr>(dynamic.size() * sizeof(Vertex)), dynamic.data());
    // Indices are rewritten in full each frame, so nothing has to be carried over when this buffer
    // grows.
    if (indexCount > iboIndices) {
        iboIndices = indexCount + indexCount / 2;
        BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(iboIndices * sizeof(uint32_t)), nullptr,
                   GL_DYNAMIC_DRAW);
    }
    for (const Group& g : groups)
        if (!g.indices.empty())
            BufferSubData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLintptr>(g.offset * sizeof(uint32_t)),
                          static_cast<GLsizeiptr>(g.indices.size() * sizeof(uint32_t)), g.indices.data());
    BindVertexArray(0);
}

// Upload must have run for this frame, as it sets the offset. GL wants that in bytes: a group
// starting at index 600 begins at byte 2400.
void MeshBatcher::DrawGroup(const Group& g) const {
    BindVertexArray(vao);
    DrawElements(GL_TRIANGLES, static_cast<GLsizei>(g.indices.size()), GL_UNSIGNED_INT,
                 reinterpret_cast<const void*>(g.offset * sizeof(uint32_t)));
}

// Counts groups that have indices, including the shadow-only ones the main pass skips, so it can
// exceed the draws of either pass.
int MeshBatcher::Batches() const {
    int n = 0;
    for (const Group& g : groups) n += !g.indices.empty();
    return n;
}

// Drops the kept vertices together with the buffers, so after a release a still mesh has to earn
// its place again from the first frame.
void MeshBatcher::Release() {
    if (vao) DeleteVertexArrays(1, &vao);
    if (vbo) DeleteBuffers(1, &vbo);
    if (ibo) DeleteBuffers(1, &ibo);
    vao = vbo = ibo = 0;
    vboVertices = iboIndices = 0;
    for (Group& g : groups) g = Group{};
    members.clear();
    promotions.clear();
    kept.clear();
    dynamic.clear();
    keptCapacity = holes = wanted = 0;
    uploadedFrom = 0;
    repack = false;
}

}  // namespace cl::render
