/*
 * Wraps the spark and explosion builders in templates whose lambdas build the effect nodes.
 */
#include "enemies/EffectTemplates.h"

#include "art/Effects.h"
#include "platform/Node.h"

namespace cl {

namespace {
// A burst of sparks that removes itself after a second.
Template SparksTemplate(const char* name, int count) {
    // The lambda holds the name pointer, not a copy of its text, so the string must outlive the
    // template, as the literals passed below do.
    return Template(name, [name, count] {
        Node* root = Node::Create(name);
        art::BuildSparks({0, 0, 0}, {0, 1, 0}, count, false, root);
        Destroy(root, 1);
        return root;
    });
}
}  // namespace

Template BulletHitEffectTemplate() { return SparksTemplate("BulletHitEffect", 6); }

Template SparkEffectTemplate() { return SparksTemplate("SparkEffect", 10); }

Template CoverHitEffectTemplate() {
    return Template("CoverHit", [] {
        Node* root = Node::Create("CoverHit");
        // The second vector points mostly along negative z, unlike the straight-up one used above.
        art::BuildSparks({0, 0.8f, -0.3f}, {0, 0.4f, -1}, 6, false, root);
        Destroy(root, 1);
        return root;
    });
}

Template CoverSmokeTemplate() {
    return Template("CoverSmoke", [] { return art::BuildExplosion({0, 0.7f, 0}, 0.5f); });
}

}  // namespace cl
