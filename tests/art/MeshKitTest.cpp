/*
 * Tests the procedural mesh builders by their geometry, not against stored meshes. One table of
 * sample shapes feeds two general tests: the first checks indices, normals and winding, the second
 * checks that closed shapes have no holes. The others check sizes, ground colours and the meshes
 * registered by name. Winding is judged from the cross product of a triangle's sides, and edges
 * are matched only after corners at the same position have been merged.
 */
#include "art/Art.h"
#include "art/MeshKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <tuple>

namespace cl::art {
namespace {

struct MeshCase {
    std::string label;
    std::function<std::shared_ptr<Mesh>()> make;
    // True when the surface has no border, so that each edge must be met by its reverse. Sheets
    // such as the plane have open rims and are left out of that test.
    bool closed;
};

// Shapes with a smooth and a flat form appear in both, because flat shading copies corners and so
// gives a different vertex list for the same outline.
std::vector<MeshCase> Cases() {
    return {
        {"box", [] { return Box({1, 2, 3}); }, true},
        {"bevel_box", [] { return BevelBox({1, 0.5f, 2}, 0.3f); }, true},
        {"cylinder_smooth", [] { return Cylinder(0.5f, 1, 12, false); }, true},
        {"cylinder_flat", [] { return Cylinder(0.4f, 2, 7, true); }, true},
        {"capsule", [] { return Capsule(0.5f, 2, 10, 3); }, true},
        {"sphere", [] { return Sphere(0.5f, 12, 8); }, true},
        {"sphere_flat", [] { return Sphere(0.5f, 6, 4, true); }, true},
        {"icosphere", [] { return Icosphere(0.5f, 2, false); }, true},
        {"icosphere_flat", [] { return Icosphere(1, 1, true); }, true},
        {"cone", [] { return Cone(0.5f, 1, 10, true); }, true},
        {"cone_smooth", [] { return Cone(0.5f, 1, 10, false); }, true},
        {"wedge", [] { return Wedge({1, 1, 2}); }, true},
        {"quad", [] { return Quad({2, 1}); }, false},  // two-sided: its diagonal is shared four ways
        {"plane", [] { return Plane({4, 4}, 3); }, false},
        {"ground", [] { return Ground({10, 10}, 8, Color::Hex(0x6E7F4E), 0.1f, 0.3f); }, false},
        {"sky_dome", [] { return SkyDome(100, Color::Hex(0x3E6FB0), Color::Hex(0xC9DCEB)); }, false},
    };
}

// The argument t is the position of the triangle's first index, not the triangle's number, so it
// goes up in threes. The result is not normalised: its length is twice the area, and its direction
// follows the winding. Corners (0,0,0), (1,0,0) and (0,1,0) give (0,0,1).
Vec3 FaceNormal(const Mesh& m, size_t t) {
    Vec3 a = m.vertices[m.indices[t]].position, b = m.vertices[m.indices[t + 1]].position,
         c = m.vertices[m.indices[t + 2]].position;
    return glm::cross(b - a, c - a);
}

// Vertices welded by position, so flat-shaded copies count as one corner.
std::vector<int> Weld(const Mesh& m) {
    std::map<std::tuple<long, long, long>, int> ids;
    std::vector<int> out;
    for (auto& v : m.vertices) {
        // Positions are rounded to a ten-thousandth, so 0.5 and 0.50001 both become 5000 and weld
        // together. Comparing the floats directly would split corners that differ only by
        // rounding.
        auto key = std::make_tuple(std::lround(v.position.x * 1e4), std::lround(v.position.y * 1e4), std::lround(v.position.z * 1e4));
        // The size is read before the insertion, so new corners are numbered 0, 1, 2 and so on.
        // For a known corner emplace changes nothing and hands back the earlier entry.
        auto [it, added] = ids.emplace(key, static_cast<int>(ids.size()));
        out.push_back(it->second);
    }
    return out;
}

TEST(MeshKit, EveryMeshIsWellFormedAndWoundOutward) {
    for (auto& c : Cases()) {
        SCOPED_TRACE(c.label);
        auto m = c.make();
        ASSERT_TRUE(m);
        ASSERT_FALSE(m->indices.empty());
        // Whole triples and indices within range are asserted first, because the loops below use
        // them as subscripts without checking.
        ASSERT_EQ(m->indices.size() % 3, 0u);
        for (uint32_t i : m->indices) ASSERT_LT(i, m->vertices.size());
        for (auto& v : m->vertices) {
            EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-3f);
            EXPECT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y) && std::isfinite(v.position.z));
        }
        int degenerate = 0, inward = 0;
        for (size_t t = 0; t < m->indices.size(); t += 3) {
            Vec3 n = FaceNormal(*m, t);
            // A triangle with no area has no direction, and its dot product of 0 would also be
            // counted as inward, so it is counted apart and skipped.
            if (glm::length(n) < 1e-9f) {
                ++degenerate;
                continue;
            }
            // The three vertex normals are summed, since on a smooth shape each leans away from
            // the face; their sum is a fair outward direction for the whole triangle.
            Vec3 vn = m->vertices[m->indices[t]].normal + m->vertices[m->indices[t + 1]].normal +
                      m->vertices[m->indices[t + 2]].normal;
            if (glm::dot(n, vn) <= 0) ++inward;
        }
        EXPECT_EQ(degenerate, 0);
        EXPECT_EQ(inward, 0) << "triangles wound against their normals";
    }
}

TEST(MeshKit, ClosedMeshesShareEveryEdgeOnceEachWay) {
    for (auto& c : Cases()) {
        if (!c.closed) continue;
        SCOPED_TRACE(c.label);
        auto m = c.make();
        // Without welding, the faces of a flat-shaded mesh would share no indices and each edge
        // would look open.
        auto id = Weld(*m);
        std::map<std::pair<int, int>, int> directed;
        for (size_t t = 0; t < m->indices.size(); t += 3)
            for (int k = 0; k < 3; ++k) {
                // The modulo closes the triangle: corners 0, 1, 2 give the edges 0 to 1, 1 to 2
                // and 2 to 0. A neighbour wound the same way round crosses the shared edge in
                // reverse, as 1 to 0, which is the twin looked up below.
                int a = id[m->indices[t + k]], b = id[m->indices[t + (k + 1) % 3]];
                ++directed[{a, b}];
            }
        int open = 0, doubled = 0;
        for (auto& [e, n] : directed) {
            if (n > 1) ++doubled;
            auto back = directed.find({e.second, e.first});
            if (back == directed.end()) ++open;
        }
        EXPECT_EQ(open, 0) << "edges without a twin: a hole";
        EXPECT_EQ(doubled, 0) << "an edge used twice the same way: flipped faces";
    }
}

TEST(MeshKit, ShapesHaveTheirDocumentedExtent) {
    auto box = Box({1, 2, 3});
    // Boxes are centred on the origin, so each side reaches half the size. The halves are exact in
    // floating point, which allows a plain equality check.
    EXPECT_EQ(box->BoundsMin(), Vec3(-0.5f, -1, -1.5f));
    EXPECT_EQ(box->BoundsMax(), Vec3(0.5f, 1, 1.5f));
    auto bevel = BevelBox({2, 2, 2}, 0.5f);
    EXPECT_EQ(bevel->BoundsMax(), Vec3(1, 1, 1));
    EXPECT_GT(bevel->indices.size(), box->indices.size());
    auto cone = Cone(0.5f, 2);
    // Unlike the box, the cone stands on its origin, from 0 up to its height.
    EXPECT_FLOAT_EQ(cone->BoundsMin().y, 0);
    EXPECT_FLOAT_EQ(cone->BoundsMax().y, 2);
    auto capsule = Capsule(0.25f, 2);
    // The height includes the round caps. If they were added on top, this capsule would measure
    // 2.5 instead of 2.
    EXPECT_NEAR(capsule->BoundsMax().y - capsule->BoundsMin().y, 2, 1e-4f);
    EXPECT_NEAR(capsule->BoundsMax().x, 0.25f, 1e-4f);
    // The wedge is full height at the back and thin at the front.
    auto wedge = Wedge({1, 1, 1});
    for (auto& v : wedge->vertices) {
        if (v.position.z > 0.49f) {
            EXPECT_NEAR(v.position.y, -0.5f, 1e-5f);
        }
    }
    // The quad faces an unrotated camera (-z) on its front.
    auto quad = Quad();
    EXPECT_LT(glm::normalize(FaceNormal(*quad, 0)).z, -0.99f);
    // Index 6 begins the third triangle; the two before it, indices 0 to 5, make up the front.
    EXPECT_GT(glm::normalize(FaceNormal(*quad, 6)).z, 0.99f) << "the back faces away";
}

TEST(MeshKit, GroundVariesItsColourGentlyAndDeterministically) {
    Color base = Color::Hex(0x6E7F4E);
    // The same arguments must give the same colours vertex by vertex, so the variation may not
    // depend on earlier calls.
    auto a = Ground({10, 10}, 10, base, 0.1f), b = Ground({10, 10}, 10, base, 0.1f);
    ASSERT_EQ(a->vertices.size(), b->vertices.size());
    float lo = 1e9f, hi = -1e9f;
    for (size_t i = 0; i < a->vertices.size(); ++i) {
        const Color& c = a->vertices[i].color;
        EXPECT_EQ(c, b->vertices[i].color);
        // Only green is held to a limit: it may stray by a fifth of the base value.
        EXPECT_NEAR(c.g, base.g, base.g * 0.2f);
        lo = std::min(lo, c.g);
        hi = std::max(hi, c.g);
    }
    // The limit above would also be met by one flat colour, so a minimum spread is asked for too.
    EXPECT_GT(hi - lo, 0.01f) << "no variation";
    auto flat = Plane({10, 10}, 4);
    for (auto& v : flat->vertices) EXPECT_EQ(v.color, Color::White());
}

TEST(MeshKit, RegisteredKitMeshesAllBuild) {
    RegisterArt();
    int count = 0;
    for (auto& name : Meshes::Names()) {
        if (name.rfind("kit_", 0) != 0) continue;
        ++count;
        auto m = Meshes::Get(name);
        ASSERT_TRUE(m) << name;
        EXPECT_EQ(m->name, name);
        EXPECT_FALSE(m->indices.empty()) << name;
    }
    // Without a lower bound the test would pass if no name had the prefix.
    EXPECT_GE(count, 12);
}

}  // namespace
}  // namespace cl::art
