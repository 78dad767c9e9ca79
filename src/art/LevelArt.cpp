/*
 * Shapes street props out of simple solids. A builder works out positions in local space, with the
 * ground at y = 0, and feeds coloured boxes, cylinders, wedges and panels to a Merge, which bakes
 * position, rotation and colour into one vertex list. The builder then creates its root node, and
 * Merge::Finish hangs the mesh below it as a child. Parts that need another material, such as the
 * street light's glow and the fence's see-through panel, get nodes of their own.
 */
#include "art/LevelArt.h"

#include "art/MeshKit.h"
#include "art/Palette.h"
#include "art/Parts.h"
#include "platform/Component.h"
#include "platform/Node.h"
#include "platform/Render.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace cl::art {

namespace pal = palette;
using pal::C;

namespace {

// Collects coloured boxes and cylinders into one mesh for one node.
class Merge {
public:
    explicit Merge(std::string name) : name(std::move(name)) {}

    // The quaternion is written w first, so this is no rotation at all.
    void Box(Vec3 centre, Vec3 size, Color c) { Add(*unitBox, centre, size, c, Quat(1, 0, 0, 0)); }
    // Upright cylinder, or turned by `euler` (degrees).
    void Cylinder(Vec3 centre, float radius, float height, Color c, Vec3 euler = Vec3(0)) {
        // The unit cylinder has radius 0.5 and height 1, hence the doubled radius. Scaling happens
        // before turning, so `height` follows the cylinder's own axis wherever `euler` points it.
        Add(*unitCylinder, centre, {radius * 2, height, radius * 2}, c, math::FromEuler(euler));
    }
    // A flat rectangle facing `out`, spanning `right` and `up` (half sizes
    // included in the vectors): two triangles where a box takes twelve.
    void Panel(Vec3 centre, Vec3 right, Vec3 up, Vec3 out, Color c) {
        const Vec3 corners[4] = {centre - right - up, centre - right + up, centre + right + up, centre + right - up};
        const uint32_t base = static_cast<uint32_t>(b.mesh.vertices.size());
        for (const Vec3& p : corners) b.AddVertex(p, out, {0, 0}, c);
        // Winding decides which way the panel faces, because the flat builder recomputes normals
        // from it and drops the `out` stored above. With right = +x and up = +y the corners
        // already face -z, so a panel facing +z takes the swapped order below.
        if (math::Dot(math::Cross(corners[1] - corners[0], corners[2] - corners[0]), out) >= 0) {
            b.AddTriangle(base, base + 1, base + 2);
            b.AddTriangle(base, base + 2, base + 3);
        } else {
            b.AddTriangle(base, base + 2, base + 1);
            b.AddTriangle(base, base + 3, base + 2);
        }
    }
    void Wedge(Vec3 centre, Vec3 size, Color c, Vec3 euler = Vec3(0)) {
        Add(*unitWedge, centre, size, c, math::FromEuler(euler));
    }

    // A node carrying the merged mesh, lit by vertex colour.
    Node* Finish(Node* parent, bool transparent = false) {
        Node* n = Node::Create(name, parent);
        auto* r = n->AddComponent<MeshRenderer>();
        r->mesh = b.Finish(name);
        // White leaves the vertex colours as they are, which lets one material serve the whole
        // mesh.
        r->material = MatLit(Color::White());
        r->material.transparent = transparent;
        // Shadows follow the material: a see-through mesh casts none. A builder that wants
        // something else changes the renderer after this call, as BuildRoad does.
        r->castShadows = !transparent;
        return n;
    }

private:
    // Copies a unit mesh in, scaled, then turned, then moved. Scale components must be positive:
    // zero would break the division for the normal, and a mirrored scale would turn the faces
    // inside out, since the winding is copied unchanged.
    void Add(const Mesh& m, Vec3 centre, Vec3 scale, Color c, Quat q) {
        // Taken before any vertex is pushed, because the source mesh counts its indices from 0.
        const uint32_t base = static_cast<uint32_t>(b.mesh.vertices.size());
        for (auto v : m.vertices) {
            v.position = q * (v.position * scale) + centre;
            v.normal = math::Normalize(q * math::Normalize(v.normal / scale));
            v.color = c;
            b.mesh.vertices.push_back(v);
        }
        for (size_t t = 0; t + 2 < m.indices.size(); t += 3)
            b.AddTriangle(base + m.indices[t], base + m.indices[t + 1], base + m.indices[t + 2]);
    }

    std::string name;
    // Flat shading: Finish gives each triangle its own vertices and face normal, which keeps edges
    // crisp.
    MeshBuilder b{true};
    // Built once and shared by all Merge objects. The art:: prefix is needed because a plain Box
    // or Cylinder here would name the member function.
    static inline const std::shared_ptr<Mesh> unitBox = art::Box();
    static inline const std::shared_ptr<Mesh> unitCylinder = art::Cylinder(0.5f, 1.0f, 10, true);
    static inline const std::shared_ptr<Mesh> unitWedge = art::Wedge();
};

// Facade colours: warm plaster, brick, grey concrete, pale teal render, sand.
Color FacadeColour(int style) {
    static const Color colours[] = {C(0xD8C7A3), pal::brick, C(0xA7A59C), C(0x9DB7B0), C(0xC9A878), C(0xB98A6E)};
    // The second remainder brings negative styles into range: -1 gives -1, then 5, the last
    // colour. Style 7 gives 1.
    return colours[((style % 6) + 6) % 6];
}

// Windows on one face. `along` is the face's horizontal axis, `out` its
// outward normal; the face's centre is `centre` at ground level.
void Windows(Merge& m, Vec3 centre, Vec3 along, Vec3 out, float length, float height, int style, bool door) {
    const Color glass = style % 2 ? C(0x2E3B48) : C(0x3A4A56);
    const Color frame = style % 3 == 0 ? C(0xEEE6D4) : C(0x5B4C3E);
    const Color sill = pal::Scale(FacadeColour(style), 0.72f);
    const float step = 2.3f + 0.25f * (style % 3);
    // Keeps 1.2 of the wall free of windows and always leaves at least one column. A wall 10 long
    // with style 0 has step 2.3, so 8.8 / 2.3 gives 3 columns, at -2.3, 0 and 2.3.
    const int columns = std::max(1, static_cast<int>((length - 1.2f) / step));
    const float first = -(columns - 1) * step * 0.5f;
    // One floor per 3 units after taking 1 off the top, and never fewer than one: a height of 10
    // gives 3 floors, with window centres at 1.7, 4.7 and 7.7.
    const int floors = std::max(1, static_cast<int>((height - 1.0f) / 3.0f));
    // Takes a size as (along the wall, up, outward) and maps it to the model's axes. The absolute
    // values keep the size positive on faces looking toward -x or -z. This works only while
    // `along` and `out` are axis-aligned.
    auto face = [&](float a, float y, Vec3 size, float proud, Color c) {
        Vec3 s = glm::abs(along) * size.x + Vec3(0, size.y, 0) + glm::abs(out) * size.z;
        m.Box(centre + along * a + Vec3(0, y, 0) + out * proud, s, c);
    };
    for (int f = 0; f < floors; ++f) {
        const float y = 1.7f + f * 3.0f;
        for (int c = 0; c < columns; ++c) {
            const float a = first + c * step;
            // The door takes the place of the middle ground floor window. With an even count it
            // falls just past the middle: index 2 of 4.
            if (door && f == 0 && c == columns / 2) {
                face(a, 1.1f, {1.3f, 2.2f, 0.12f}, 0.0f, C(0x4A3426));
                face(a, 2.3f, {1.6f, 0.15f, 0.3f}, 0.1f, sill);
                continue;
            }
            // Windows are panels on the wall (a facade has dozens): frame, glass, sill.
            const Vec3 at = centre + along * a + Vec3(0, y, 0);
            // Each layer stands a little further out than the last, 0.015 for the frame and 0.03
            // for the glass, so they don't flicker against the wall or each other. The frame shows
            // as a 0.12 border round the glass.
            m.Panel(at + out * 0.015f, along * 0.67f, Vec3(0, 0.82f, 0), out, frame);
            m.Panel(at + out * 0.03f, along * 0.55f, Vec3(0, 0.7f, 0), out, glass);
            // The sill is two panels, a top reaching 0.24 out from the wall and a front strip
            // hanging from its outer edge.
            m.Panel(at + Vec3(0, -0.77f, 0) + out * 0.12f, along * 0.72f, out * 0.12f, Vec3(0, 1, 0), sill);
            m.Panel(at + Vec3(0, -0.82f, 0) + out * 0.24f, along * 0.72f, Vec3(0, 0.05f, 0), out, sill);
        }
    }
}

// A flat roof with a parapet `thick` wide and `high` tall round its edge, so
// someone standing up there is half hidden.
void Roof(Merge& m, Vec3 size, float thick, float high, Color parapet, Color roof) {
    // Takes the walls' full size and treats size.y as roof level. The parapet boxes stay within
    // the footprint and rest on that level; the roof sheet is 0.1 smaller so its edges are hidden
    // inside them.
    const Vec3 h = size * 0.5f;
    const float y = size.y + high * 0.5f;
    m.Box({0, y, -h.z + thick * 0.5f}, {size.x, high, thick}, parapet);
    m.Box({0, y, h.z - thick * 0.5f}, {size.x, high, thick}, parapet);
    m.Box({-h.x + thick * 0.5f, y, 0}, {thick, high, size.z}, parapet);
    m.Box({h.x - thick * 0.5f, y, 0}, {thick, high, size.z}, parapet);
    m.Box({0, size.y + 0.02f, 0}, {size.x - 0.1f, 0.04f, size.z - 0.1f}, roof);
}

}  // namespace

Node* BuildBuilding(Vec3 size, int style, Node* parent) {
    Merge m("Building");
    const Color wall = FacadeColour(style);
    const Color band = pal::Scale(wall, 0.8f);
    const Vec3 h = size * 0.5f;
    m.Box({0, h.y, 0}, size, wall);
    m.Box({0, 0.35f, 0}, {size.x + 0.12f, 0.7f, size.z + 0.12f}, pal::Scale(wall, 0.6f));
    // Bands fall between window rows: the first row ends at 2.52, the band is at 3 and the next
    // row starts at 3.88. Stopping 1 below the top keeps a band from crowding the parapet, so a
    // height of 10 gets bands at 3 and 6.
    for (float y = 3.0f; y < size.y - 1.0f; y += 3.0f) m.Box({0, y, 0}, {size.x + 0.1f, 0.16f, size.z + 0.1f}, band);
    Roof(m, size, 0.25f, 0.7f, band, C(0x5E5A55));
    // A box or two on the roof: air conditioners and a stair hut.
    m.Box({h.x * 0.35f, size.y + 0.45f, h.z * 0.3f}, {1.2f, 0.9f, 0.9f}, C(0xBFC3C4));
    // The hut is 2.4 square, so it's left off roofs that aren't over 6 both ways.
    if (size.x > 6 && size.z > 6) m.Box({-h.x * 0.4f, size.y + 1.1f, -h.z * 0.2f}, {2.4f, 2.2f, 2.4f}, band);
    Windows(m, {0, 0, -h.z}, {1, 0, 0}, {0, 0, -1}, size.x, size.y, style, true);
    // The sides pass style + 1 and style + 2, which changes their column spacing and frame colours
    // from the front's. They get a door only when longer than 8.
    Windows(m, {-h.x, 0, 0}, {0, 0, 1}, {-1, 0, 0}, size.z, size.y, style + 1, size.z > 8);
    Windows(m, {h.x, 0, 0}, {0, 0, 1}, {1, 0, 0}, size.z, size.y, style + 2, size.z > 8);
    // Shop awnings on the front and the sides at street level.
    const Color awning = style % 2 ? C(0x2F6E5A) : C(0xA8432F);
    m.Wedge({0, 3.1f, -h.z - 0.55f}, {size.x * 0.6f, 0.35f, 1.1f}, awning, {0, 0, 0});
    Node* root = Node::Create("Building", parent);
    m.Finish(root);
    return root;
}

Node* BuildWarehouse(Vec3 size, int style, Node* parent) {
    static const Color colours[] = {C(0x6F8491), C(0x9A5B3E), C(0x6E7F5C), C(0xA8A39A)};
    const Color wall = colours[((style % 4) + 4) % 4];
    const Color rib = pal::Scale(wall, 0.82f), trim = pal::Scale(wall, 0.62f);
    const Vec3 h = size * 0.5f;
    Merge m("Warehouse");
    m.Box({0, h.y, 0}, size, wall);
    m.Box({0, 0.4f, 0}, {size.x + 0.1f, 0.8f, size.z + 0.1f}, C(0x8C8A84));  // concrete footing
    Roof(m, size, 0.2f, 0.6f, trim, C(0x55524D));
    // Three faces the yard sees: corrugation, a roller door, a strip of high windows.
    struct Face { Vec3 centre, along, out; float length; };
    // Centres lie at ground level on the wall plane, as Windows expects of its callers too. The
    // back (+z) has no entry, so it stays a bare wall.
    const Face faces[] = {{{0, 0, -h.z}, {1, 0, 0}, {0, 0, -1}, size.x},
                          {{-h.x, 0, 0}, {0, 0, 1}, {-1, 0, 0}, size.z},
                          {{h.x, 0, 0}, {0, 0, 1}, {1, 0, 0}, size.z}};
    for (const Face& f : faces) {
        // Half the distance from the footing's top to the roof, since Panel takes half sizes. A
        // height of 6 gives 2.6, so ribs run from 0.8 to 6.
        const float ribHeight = (size.y - 0.8f) * 0.5f;
        for (float a = -f.length * 0.5f + 0.4f; a < f.length * 0.5f - 0.3f; a += 0.8f)
            m.Panel(f.centre + f.along * a + Vec3(0, 0.8f + ribHeight, 0) + f.out * 0.02f, f.along * 0.12f,
                    Vec3(0, ribHeight, 0), f.out, rib);
        // The door grows with the wall up to a limit: a face 10 long and 6 high gets 3 by 3.3,
        // while one 20 long and 10 high stops at 5 by 4.5.
        const float doorW = std::min(5.0f, f.length * 0.3f), doorH = std::min(4.5f, size.y * 0.55f);
        const Vec3 door = f.centre + Vec3(0, doorH * 0.5f, 0) + f.out * 0.04f;
        m.Panel(door, f.along * (doorW * 0.5f), Vec3(0, doorH * 0.5f, 0), f.out, C(0xB7B2A6));
        for (float y = -doorH * 0.5f + 0.3f; y < doorH * 0.5f; y += 0.3f)
            m.Panel(door + Vec3(0, y, 0) + f.out * 0.01f, f.along * (doorW * 0.5f), Vec3(0, 0.02f, 0), f.out, C(0x8F8A7E));
        m.Panel(door + Vec3(0, doorH * 0.5f + 0.15f, 0) + f.out * 0.05f, f.along * (doorW * 0.5f + 0.2f),
                Vec3(0, 0.15f, 0), f.out, C(0xD9B23A));
        m.Panel(f.centre + Vec3(0, size.y - 1.3f, 0) + f.out * 0.05f, f.along * (f.length * 0.38f), Vec3(0, 0.4f, 0),
                f.out, C(0x2E3A44));
    }
    Node* root = Node::Create("Warehouse", parent);
    m.Finish(root);
    return root;
}

Node* BuildStreetLight(Node* parent) {
    Merge m("StreetLightPole");
    const Color metal = C(0x3C434A);
    m.Cylinder({0, 0.25f, 0}, 0.16f, 0.5f, metal);
    m.Cylinder({0, 2.8f, 0}, 0.07f, 5.4f, metal);
    m.Box({0.7f, 5.45f, 0}, {1.5f, 0.08f, 0.08f}, metal);
    m.Box({0.25f, 5.25f, 0}, {0.5f, 0.06f, 0.06f}, metal);
    m.Box({1.45f, 5.42f, 0}, {0.62f, 0.16f, 0.3f}, C(0x2B3036));
    Node* root = Node::Create("StreetLight", parent);
    m.Finish(root);
    // A part of its own, because the merged pole has a lit material and this one glows. It pokes
    // out just below the lamp head, whose underside is at 5.34.
    AddPart(root, "glow", "kit_box", {1.45f, 5.33f, 0}, {0.5f, 0.03f, 0.22f}, MatGlow(C(0xFFE2A0)));
    // Set below the glowing panel so that a light hung here isn't inside the lamp head.
    AddJoint(root, "lamp", {1.45f, 5.1f, 0});
    return root;
}

Node* BuildContainer(Vec3 size, int style, Node* parent) {
    static const Color colours[] = {C(0xA5452F), C(0x2F5F8A), C(0x3F7A4A), C(0xC28A2C)};
    const Color c = colours[((style % 4) + 4) % 4];
    const Color rib = pal::Scale(c, 0.78f);
    const Vec3 h = size * 0.5f;
    Merge m("Container");
    m.Box({0, h.y, 0}, size, c);
    // The ribs are centred on the side planes, so half their 0.08 thickness stands out.
    for (float z = -h.z + 0.3f; z < h.z - 0.2f; z += 0.45f)
        for (float sx : {-1.0f, 1.0f}) m.Box({sx * h.x, h.y, z}, {0.08f, size.y - 0.2f, 0.16f}, rib);
    m.Box({0, size.y - 0.06f, 0}, {size.x + 0.06f, 0.12f, size.z + 0.06f}, rib);
    m.Box({0, 0.06f, 0}, {size.x + 0.06f, 0.12f, size.z + 0.06f}, rib);
    // Door end toward the player: two leaves with their lock bars.
    for (float x : {-0.28f, 0.28f}) m.Box({x * size.x, h.y, -h.z - 0.03f}, {size.x * 0.44f, size.y - 0.3f, 0.06f}, rib);
    for (float x : {-0.4f, -0.15f, 0.15f, 0.4f})
        m.Box({x * size.x, h.y, -h.z - 0.08f}, {0.05f, size.y - 0.4f, 0.05f}, C(0x6A6E72));
    Node* root = Node::Create("Container", parent);
    m.Finish(root);
    return root;
}

Node* BuildCar(int style, Node* parent) {
    static const Color colours[] = {C(0xB8BCC2), C(0x8E2A24), C(0x2D4F7C), C(0xE1D9C6)};
    const Color body = colours[((style % 4) + 4) % 4];
    const Color glass = C(0x26323C), tyre = C(0x1E1E20), trim = C(0x2A2C30);
    Merge m("Car");
    // Body, cabin and roof overlap by 0.01 in height, which leaves no gap between them.
    m.Box({0, 0.62f, 0}, {1.8f, 0.6f, 4.1f}, body);
    m.Box({0, 1.16f, -0.15f}, {1.62f, 0.5f, 2.2f}, glass);
    m.Box({0, 1.43f, -0.2f}, {1.56f, 0.06f, 1.9f}, body);
    m.Wedge({0, 1.16f, 1.15f}, {1.62f, 0.5f, 0.3f}, glass, {0, 180, 0});
    m.Box({0, 0.42f, 2.07f}, {1.82f, 0.22f, 0.1f}, trim);
    m.Box({0, 0.42f, -2.07f}, {1.82f, 0.22f, 0.1f}, trim);
    for (float x : {-0.62f, 0.62f}) {
        m.Box({x, 0.72f, 2.06f}, {0.34f, 0.14f, 0.04f}, C(0xF4F0DC));
        m.Box({x, 0.72f, -2.06f}, {0.3f, 0.12f, 0.04f}, C(0xC3281E));
    }
    for (float x : {-0.82f, 0.82f})
        for (float z : {-1.3f, 1.3f}) m.Cylinder({x, 0.33f, z}, 0.33f, 0.24f, tyre, {0, 0, 90});
    Node* root = Node::Create("Car", parent);
    m.Finish(root);
    return root;
}

Node* BuildDumpster(Node* parent) {
    const Color c = C(0x3E6A45);
    Merge m("Dumpster");
    m.Box({0, 0.7f, 0}, {1.9f, 1.1f, 1.1f}, c);
    m.Box({0, 1.3f, 0.05f}, {1.95f, 0.08f, 1.2f}, pal::Scale(c, 0.7f));
    m.Box({0, 0.9f, -0.57f}, {1.7f, 0.06f, 0.06f}, C(0x8A8D90));
    for (float x : {-0.75f, 0.75f})
        for (float z : {-0.4f, 0.4f}) m.Cylinder({x, 0.08f, z}, 0.08f, 0.06f, C(0x1E1E20), {0, 0, 90});
    Node* root = Node::Create("Dumpster", parent);
    m.Finish(root);
    return root;
}

Node* BuildFence(Vec3 size, Node* parent) {
    const Color metal = C(0x767C82);
    Merge m("FenceFrame");
    // At least two posts, which also keeps the division below from being by zero. A width of 10
    // gives 5 posts 2.5 apart; a width of 6 gives 3 posts 3 apart, so gaps can exceed 2.5.
    const int posts = std::max(2, static_cast<int>(size.x / 2.5f) + 1);
    for (int i = 0; i < posts; ++i) {
        float x = -size.x * 0.5f + size.x * i / (posts - 1);
        m.Cylinder({x, size.y * 0.5f, 0}, 0.04f, size.y, metal);
    }
    for (float y : {0.1f, size.y * 0.5f, size.y - 0.03f}) m.Cylinder({0, y, 0}, 0.025f, size.x, metal, {0, 0, 90});
    Node* root = Node::Create("Fence", parent);
    m.Finish(root);
    // Transparency belongs to the material, so the see-through panel can't share the frame's mesh.
    Merge mesh("FenceMesh");
    mesh.Box({0, size.y * 0.5f, 0}, {size.x, size.y - 0.1f, 0.02f}, Color(0.62f, 0.66f, 0.7f, 0.35f));
    mesh.Finish(root, true);
    return root;
}

Node* BuildPallet(Node* parent) {
    const Color wood = pal::Scale(pal::wood, 1.12f), dark = pal::Scale(pal::wood, 0.8f);
    Merge m("Pallets");
    for (int layer = 0; layer < 3; ++layer) {
        const float y = layer * 0.15f;
        for (float x : {-0.5f, 0.0f, 0.5f}) m.Box({x, y + 0.05f, 0}, {0.1f, 0.1f, 1.2f}, dark);
        // Five slats, from -0.52 to 0.52. The limit of 0.6 leaves room for rounding, so the last
        // one isn't lost.
        for (float z = -0.52f; z < 0.6f; z += 0.26f) m.Box({0, y + 0.12f, z}, {1.1f, 0.03f, 0.14f}, wood);
    }
    Node* root = Node::Create("Pallets", parent);
    m.Finish(root);
    return root;
}

Node* BuildTyres(Node* parent) {
    Merge m("Tyres");
    const Color rubber = C(0x1F2022), hub = C(0x3A3C40);
    for (int i = 0; i < 3; ++i) {
        const float y = 0.13f + i * 0.25f;
        // Only the middle tyre is shifted, so the stack looks uneven.
        const float dx = (i % 2) * 0.06f;
        m.Cylinder({dx, y, 0}, 0.4f, 0.24f, rubber);
        // Slightly taller and higher than the tyre, so the hub's top shows 0.0075 above the rubber
        // instead of lying in the same plane.
        m.Cylinder({dx, y + 0.005f, 0}, 0.2f, 0.245f, hub);
    }
    m.Cylinder({0.85f, 0.13f, 0.1f}, 0.4f, 0.24f, rubber);
    Node* root = Node::Create("Tyres", parent);
    m.Finish(root);
    return root;
}

Node* BuildPavement(Vec3 size, Node* parent) {
    const Vec3 h = size * 0.5f;
    Merge m("Pavement");
    m.Box({0, h.y, 0}, {size.x - 0.3f, size.y, size.z}, C(0xA9A69D));
    for (float sx : {-1.0f, 1.0f}) m.Box({sx * (h.x - 0.15f), h.y, 0}, {0.3f, size.y, size.z}, C(0x8B8982));
    // Slab joints every couple of metres.
    for (float z = -h.z + 2.0f; z < h.z; z += 2.0f) m.Box({0, size.y + 0.003f, z}, {size.x - 0.35f, 0.006f, 0.05f}, C(0x8F8C84));
    Node* root = Node::Create("Pavement", parent);
    m.Finish(root);
    return root;
}

Node* BuildRoad(Vec3 size, Node* parent) {
    const Vec3 h = size * 0.5f;
    const float y = 0.075f;  // clear of the ground's bumps
    Merge m("Road");
    // Only size.x and size.z are used; the thickness is fixed.
    m.Box({0, y, 0}, {size.x, 0.01f, size.z}, C(0x3B3D40));
    // Markings reach 0.003 above the asphalt and sink 0.001 into it, enough to stay visible
    // without a gap. Dashes are 2 long with 2 between them.
    for (float z = -h.z + 1.5f; z < h.z; z += 4.0f) m.Box({0, y + 0.006f, z}, {0.15f, 0.004f, 2.0f}, C(0xE8E2CF));
    for (float sx : {-1.0f, 1.0f}) m.Box({sx * (h.x - 0.35f), y + 0.006f, 0}, {0.12f, 0.004f, size.z}, C(0xD9D2BE));
    // A zebra crossing near the player's end.
    for (float x = -h.x + 1.0f; x < h.x - 0.8f; x += 1.0f) m.Box({x, y + 0.006f, -h.z + 38.0f}, {0.55f, 0.004f, 2.6f}, C(0xE8E2CF));
    Node* root = Node::Create("Road", parent);
    // Finish turns shadows on for opaque meshes, so they're switched off afterwards for this thin
    // sheet.
    m.Finish(root)->GetComponent<MeshRenderer>()->castShadows = false;
    return root;
}

}  // namespace cl::art
