/*
 * Builds two small glowing node trees from shared kit meshes, calling EnsureArt before any part is
 * added.
 */
#include "art/EnemyArt.h"

#include "art/Effects.h"
#include "art/Palette.h"
#include "art/Parts.h"

#include <string>

namespace cl::art {

namespace pal = palette;

Node* BuildEnemyBullet(Node* parent) {
    EnsureArt();
    Node* n = Node::Create("EnemyBullet", parent);
    AddPart(n, "slug", "kit_box", {0, 0, 0}, {0.04f, 0.04f, 0.35f}, MatGlow(pal::accentLit));
    // Reaches from z 0.11 to 0.19, so it wraps the slug's front end at 0.175.
    AddPart(n, "glow", "kit_sphere", {0, 0, 0.15f}, Vec3(0.08f), MatGlow(pal::WithAlpha(pal::flash, 0.6f)));
    return n;
}

Node* BuildBloodBurst(Node* parent) {
    EnsureArt();
    Node* n = Node::Create("BloodBurst", parent);
    Material m = MatGlow(pal::blood);
    for (int i = 0; i < 10; ++i) AddPart(n, "drop" + std::to_string(i), "kit_icosphere", {0, 0, 0}, Vec3(0.05f), m);
    // The drops all start at one point, so spreading them is left to this component.
    auto* b = n->AddComponent<SparkBurst>();
    b->life = 0.4f;
    b->speed = 2.5f;
    return n;
}

}  // namespace cl::art
