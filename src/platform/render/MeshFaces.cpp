#include "platform/render/MeshFaces.h"

#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace cl::render {

namespace {

// Corners are matched by position, not index: flat meshes split their
// vertices per face. A millimetre grid joins corners that are meant to meet.
struct Corner {
    int32_t x, y, z;
    bool operator==(const Corner&) const = default;
};
Corner Snap(Vec3 p) {
    auto q = [](float v) { return static_cast<int32_t>(std::lround(v * 1000.0f)); };
    return {q(p.x), q(p.y), q(p.z)};
}
struct Edge {
    Corner from, to;
    bool operator==(const Edge&) const = default;
};
struct EdgeHash {
    size_t operator()(const Edge& e) const {
        uint64_t h = 1469598103934665603ull;
        for (int32_t v : {e.from.x, e.from.y, e.from.z, e.to.x, e.to.y, e.to.z}) {
            h ^= static_cast<uint32_t>(v);
            h *= 1099511628211ull;
        }
        return static_cast<size_t>(h);
    }
};

}  // namespace

bool ClosedOutward(const Mesh& mesh) {
    const size_t n = mesh.vertices.size();
    if (mesh.indices.size() < 12 || mesh.indices.size() % 3 != 0) return false;
    // Each directed edge counts +1, its reverse -1: on a closed, consistently
    // wound surface every count comes back to zero.
    std::unordered_map<Edge, int, EdgeHash> edges;
    edges.reserve(mesh.indices.size());
    double volume = 0;
    for (size_t i = 0; i < mesh.indices.size(); i += 3) {
        const uint32_t ia = mesh.indices[i], ib = mesh.indices[i + 1], ic = mesh.indices[i + 2];
        if (ia >= n || ib >= n || ic >= n) return false;
        const Vec3 a = mesh.vertices[ia].position, b = mesh.vertices[ib].position, c = mesh.vertices[ic].position;
        const Corner ca = Snap(a), cb = Snap(b), cc = Snap(c);
        if (ca == cb || cb == cc || cc == ca) continue;  // a sliver adds no surface
        for (auto [p, q] : {std::pair{ca, cb}, std::pair{cb, cc}, std::pair{cc, ca}}) {
            if (auto it = edges.find({q, p}); it != edges.end()) {
                if (--it->second == 0) edges.erase(it);
            } else {
                ++edges[{p, q}];
            }
        }
        // Outward winding (cross(b - a, c - a) points out) encloses a positive volume.
        volume += glm::dot(a, glm::cross(b - a, c - a));
    }
    return edges.empty() && volume > 0;
}

}  // namespace cl::render
