/*
 * Materials start from MatLit and nodes from AddJoint, with each helper changing only what
 * differs. Naming a mesh or texture runs EnsureArt before the lookup, so callers need no setup
 * step of their own.
 */
#include "art/Parts.h"

#include "art/Art.h"
#include "platform/Component.h"

namespace cl::art {

Material MatLit(Color c) {
    Material m;
    m.color = c;
    return m;
}

Material MatFlat(Color c) {
    Material m = MatLit(c);
    m.shading = Shading::Flat;
    return m;
}

Material MatGlow(Color c) {
    Material m = MatLit(c);
    m.shading = Shading::Unlit;
    m.emission = Color(c.r, c.g, c.b, 1);
    m.transparent = c.a < 1.0f;
    return m;
}

Material MatTextured(const std::string& texture, Color c, Shading s) {
    EnsureArt();
    Material m = MatLit(c);
    m.shading = s;
    m.texture = Textures::Get(texture);
    return m;
}

Node* AddJoint(Node* parent, const std::string& name, Vec3 pos, Vec3 euler) {
    Node* n = Node::Create(name, parent);
    n->SetLocalPosition(pos);
    n->SetLocalEulerAngles(euler);
    return n;
}

Node* AddPart(Node* parent, const std::string& name, const std::string& mesh, Vec3 pos, Vec3 scale,
              const Material& mat, Vec3 euler) {
    Node* n = AddJoint(parent, name, pos, euler);
    n->SetLocalScale(scale);
    if (!mesh.empty()) {
        EnsureArt();
        auto* r = n->AddComponent<MeshRenderer>();
        r->mesh = Meshes::Get(mesh);
        r->material = mat;
        // Unlit parts stand for light rather than solid matter, so they cast no shadow.
        r->castShadows = mat.shading != Shading::Unlit;
    }
    return n;
}

void EnsureArt() {
    static bool done = false;
    if (done) return;
    // Set before registering, so a call back into here during RegisterArt returns at once instead
    // of recursing.
    done = true;
    RegisterArt();
}

}  // namespace cl::art
