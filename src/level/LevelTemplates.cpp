/*
 * Defines what the level creates during play: bullets, labels, hit effects, ragdolls and blasts,
 * plus two bullet-hole materials. Each template pairs a name with a function that builds a node
 * tree and returns its root. Short-lived spark effects schedule their own removal inside that
 * function, so the caller need not clean them up. Values used by a builder are captured by copy,
 * because it can run after the defining function has returned.
 */
#include "level/LevelTemplates.h"

#include "art/Effects.h"
#include "art/Models.h"
#include "art/Parts.h"
#include "level/PlayerDamage.h"
#include "level/PlayerShot.h"
#include "level/RagdollKit.h"
#include "platform/Overlay.h"
#include "ui/OverlayWording.h"

namespace cl {

Template PlayerBulletTemplate() {
    return Template("PlayerBullet", [] {
        Node* root = Node::Create("PlayerBullet");
        root->SetTag("bullet");
        root->SetLayer(Layers::IgnoreRaycast);
        // A tracer streak reaching forward from the bullet's point.
        art::AddPart(root, "streak", "kit_box", {0, 0, kPlayerBulletProbe * 0.5f}, {0.025f, 0.025f, kPlayerBulletProbe},
                     art::MatGlow(Color(1.0f, 0.86f, 0.45f, 0.8f)));
        // The same constant sizes the streak and the probe, so the visible tracer covers the
        // distance that is tested. Change the constant, not one of the two uses.
        root->AddComponent<PlayerBulletCollision>()->probeLength = kPlayerBulletProbe;
        return root;
    });
}

Template HeadShotLabelTemplate() {
    return Template("HeadShotLabel", [] {
        Node* root = Node::Create("HeadShotLabel");
        auto* t = root->AddComponent<OverlayText>();
        // Goes through SetWording instead of setting the text directly, like the other wording of
        // the overlay.
        SetWording(*t, "HEAD SHOT!");
        t->fontSize = 34;
        t->anchor = TextAnchor::MiddleCenter;
        t->alignment = TextAlignment::Center;
        t->fontStyle = FontStyle::Bold;
        t->color = Color(1.0f, 0.82f, 0.25f, 1);
        root->AddComponent<Label>();
        return root;
    });
}

namespace {
// A burst of sparks that removes itself after a second.
Template SparksTemplate(const char* name, int count) {
    // The name is captured as a bare pointer, so it must outlive the template. The string literals
    // passed below do.
    return Template(name, [name, count] {
        Node* root = Node::Create(name);
        art::BuildSparks({0, 0, 0}, {0, 1, 0}, count, false, root);
        // Scheduled inside the builder, so the second is counted for each burst and not for the
        // template.
        Destroy(root, 1);
        return root;
    });
}
}  // namespace

Template BulletHitEffectTemplate() { return SparksTemplate("BulletHitEffect", 6); }

Template SparkEffectTemplate() { return SparksTemplate("SparkEffect", 10); }

// Unlike the sparks, this builder sets no removal time, so the mark stays until other code takes
// it away.
Template HoleEffectTemplate() {
    return Template("HoleEffect", [] {
        Node* root = Node::Create("HoleEffect");
        art::BuildBulletHole({0, 0, 0}, {0, 1, 0}, root);
        return root;
    });
}

Material WallHoleMaterial() {
    Material m = art::MatTextured("bullet_hole", Color(0.2f, 0.18f, 0.16f, 1), Shading::Unlit);
    // Blending must be on, or the picture's see-through border would be drawn as a solid square on
    // the surface.
    m.transparent = true;
    return m;
}

// The same picture as the wall hole in a lighter, slightly blue tint, so marks on metal look like
// bare metal.
Material MetalHoleMaterial() {
    Material m = art::MatTextured("bullet_hole", Color(0.55f, 0.58f, 0.62f, 1), Shading::Unlit);
    m.transparent = true;
    return m;
}

Template PlayerRagdollTemplate(int character) {
    return Template("PlayerRagdoll", [character] {
        Node* root = art::BuildPlayer(character);
        root->SetName("PlayerRagdoll");
        // Keeps the fallen body on the layer the living player uses, so rays that skip the player
        // skip the ragdoll too.
        root->SetLayerRecursively(Layers::IgnoreRaycast);
        const RagdollParts parts = MakeRagdoll(root);
        // MakeRagdoll has to run first, because it returns the spine that becomes the target here.
        root->AddComponent<PlayerRagdoll>()->target = parts.spine;
        return root;
    });
}

Template CoverHitEffectTemplate() {
    return Template("CoverHit", [] {
        Node* root = Node::Create("CoverHit");
        // The direction points towards negative z and slightly up, and the start is shifted the
        // same way, so the sparks leave one face of the block instead of its middle.
        art::BuildSparks({0, 0.8f, -0.3f}, {0, 0.4f, -1}, 6, false, root);
        Destroy(root, 1);
        return root;
    });
}

Template CoverSmokeTemplate() {
    // The explosion's own node is the root here, without a wrapper as in the spark templates. The
    // size argument is 0.5, a fifth of the player blast's 2.5.
    return Template("CoverSmoke", [] { return art::BuildExplosion({0, 0.7f, 0}, 0.5f); });
}

Template PlayerBlastTemplate() {
    return Template("PlayerBlast", [] { return art::BuildExplosion({0, 0, 0}, 2.5f); });
}

}  // namespace cl
