// Which meshes may lose their back faces: closed and wound outward only.
#include "art/MeshKit.h"
#include "platform/render/MeshFaces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace cl::test {
namespace {

// Swapping the last two corners of a triangle reverses its winding: (0, 1, 2) becomes (0, 2, 1).
// The surface stays closed and only its facing changes. The mesh is edited in place and the same
// pointer comes back, so pass one that nobody else uses.
std::shared_ptr<Mesh> Turned(std::shared_ptr<Mesh> m) {  // every triangle wound the other way
    for (size_t i = 0; i + 2 < m->indices.size(); i += 3) std::swap(m->indices[i + 1], m->indices[i + 2]);
    return m;
}

TEST(MeshFacesTest, OnlyClosedOutwardMeshesMayBeCulled) {
    struct Case {
        const char* name;
        // A factory rather than a finished mesh, so a case can damage its own copy before it is
        // judged.
        std::function<std::shared_ptr<Mesh>()> make;
        bool closed;
    } cases[] = {
        {"box", [] { return art::Box({1, 2, 3}); }, true},
        {"bevelled box", [] { return art::BevelBox({1, 1, 1}, 0.3f); }, true},
        {"flat cylinder (split vertices)", [] { return art::Cylinder(0.5f, 1, 10, true); }, true},
        {"smooth sphere", [] { return art::Sphere(0.5f, 10, 6, false); }, true},
        {"capsule", [] { return art::Capsule(0.5f, 2, 8, 2); }, true},
        {"cone", [] { return art::Cone(0.5f, 1, 8); }, true},
        {"two-sided quad (closed, but encloses nothing)", [] { return art::Quad({1, 1}); }, false},
        {"one-sided plane", [] { return art::Plane({4, 4}, 2); }, false},
        {"ground", [] { return art::Ground({10, 10}, 4, Color::White()); }, false},
        {"sky dome (seen from inside)", [] { return art::SkyDome(50, Color::White(), Color::White()); }, false},
        {"box wound inside out", [] { return Turned(art::Box()); }, false},
        {"box with a face missing", [] {
             // Six indices are two triangles, one square side of the box. Without them the edges
             // around the hole belong to a single triangle each.
             auto m = art::Box();
             m->indices.resize(m->indices.size() - 6);
             return m;
         }, false},
        {"index past the vertices", [] {
             // Valid indices run from 0 to size - 1, so size itself is the first one out of range.
             // The check has to answer false here.
             auto m = art::Box();
             m->indices[0] = static_cast<uint32_t>(m->vertices.size());
             return m;
         }, false},
        {"empty", [] { return std::make_shared<Mesh>(); }, false},
    };
    for (const Case& c : cases) EXPECT_EQ(render::ClosedOutward(*c.make()), c.closed) << c.name;
}

// Two closed parts merged into one mesh (a model's parts) stay closed; a
// merged open part makes the whole mesh open.
TEST(MeshFacesTest, MergedPartsAreJudgedTogether) {
    art::MeshBuilder closed;
    closed.Append(*art::Box(), {0, 0, 0});
    closed.Append(*art::Sphere(0.4f, 8, 5), {2, 0, 0}, {1, 2, 1});
    EXPECT_TRUE(render::ClosedOutward(*closed.Finish("parts")));
    art::MeshBuilder open;
    open.Append(*art::Box(), {0, 0, 0});
    // The box is closed by itself, but the outer edges of the plane have a triangle on one side
    // only, and that decides the answer for the whole mesh.
    open.Append(*art::Plane({1, 1}), {3, 0, 0});
    EXPECT_FALSE(render::ClosedOutward(*open.Finish("parts")));
}

}  // namespace
}  // namespace cl::test
