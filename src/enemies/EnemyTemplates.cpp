#include "enemies/EnemyTemplates.h"

#include "art/Animations.h"
#include "art/EnemyArt.h"
#include "art/Models.h"
#include "enemies/BombThrow.h"
#include "enemies/EffectTemplates.h"
#include "enemies/Enemy.h"
#include "enemies/HeadParent.h"
#include "enemies/LookToCamera.h"
#include "enemies/PlayerDamage.h"
#include "enemies/RagdollKit.h"
#include "platform/Assets.h"
#include "platform/anim/Animation.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/Physics.h"

#include <algorithm>
#include <string>

namespace cl {

namespace {

// How far back along its flight the enemy bullet's trigger reaches: one
// physics step at 2500 N on 1 kg over 0.02 s (50 m/s), with a little spare.
constexpr float kEnemyBulletReach = 1.1f;

art::SoldierKind KindOf(int enmType) {
    switch (std::clamp(enmType, 0, 2)) {
    case 0: return art::SoldierKind::Sniper;
    case 2: return art::SoldierKind::Grenadier;
    default: return art::SoldierKind::Rifleman;
    }
}

const char* NameOf(int enmType) {
    switch (std::clamp(enmType, 0, 2)) {
    case 0: return "Sniper";
    case 2: return "Grenadier";
    default: return "Rifleman";
    }
}

// The art hangs the fill under a holder inside the scaled frame quad, drawn
// to be seen from the frame's -z side. The soldier hides "the bar's parent",
// so the holder becomes "healthBarFrame", carrying both the quad and the
// fill, turned about on a pivot that faces the camera.
void RigHealthBar(Node* root) {
    Node* quad = root->FindDeep("healthBarFrame");
    Node* holder = root->FindDeep("barHolder");
    if (!quad || !holder) return;
    Node* pivot = Node::Create("healthBarPivot", root);
    pivot->SetPosition(holder->Position());
    holder->SetParent(pivot, true);
    quad->SetParent(holder, true);
    quad->SetName("frameQuad");
    holder->SetName("healthBarFrame");
    holder->SetLocalEulerAngles({0, 180, 0});
    pivot->AddComponent<LookToCamera>();
}

std::shared_ptr<AudioClip> Clip(const std::string& name) { return Clips::Get(name); }

Node* BuildSoldierCopy(int enmType) {
    const art::SoldierKind kind = KindOf(enmType);
    Node* root = art::BuildSoldier(kind);
    root->SetName(NameOf(enmType));
    RigHealthBar(root);

    // The body collider: off in cover, on while standing to fire or throw.
    auto* bodyCol = root->AddComponent<CapsuleCollider>();
    bodyCol->radius = 0.3f;
    bodyCol->height = 1.8f;
    bodyCol->center = Vec3(0, 0.9f, 0);

    Node* head = root->FindDeep("head");
    auto* skull = head->AddComponent<SphereCollider>();
    skull->radius = 0.16f;
    skull->center = Vec3(0, 0.13f, 0);
    head->SetTag("head");
    head->AddComponent<HeadParent>()->parent = root;

    if (kind != art::SoldierKind::Sniper) {
        auto* agent = root->AddComponent<NavAgent>();
        agent->speed = 3.2f;
        agent->acceleration = 10.0f;
        agent->angularSpeed = 360.0f;
        agent->stoppingDistance = 0.2f;
        agent->radius = 0.35f;
        agent->height = 1.8f;
    }
    auto* anim = root->AddComponent<Animator>();
    anim->controller = art::CharacterController();
    anim->avatar = art::CharacterAvatar();

    auto* e = root->AddComponent<Enemy>();
    e->enmType = std::clamp(enmType, 0, 2);
    e->enmHealth = SoldierHealth(e->enmType);
    e->ragdoll = SoldierRagdollTemplate(e->enmType);
    e->gun = root->FindDeep("gun");
    e->healthBar = root->FindDeep("healthBar");
    e->body = root->FindDeep("body");
    // Bullets leave from a point on the soldier's own frame at the muzzle's
    // firing height, so their aim is the soldier's facing plus the pitch set
    // at each stand, not wherever the animated arm happens to point.
    if (Node* muzzle = root->FindDeep("bulletSpawnPoint")) muzzle->SetName("muzzle");
    Node* spawn = Node::Create("bulletSpawnPoint", root);
    spawn->SetLocalPosition({0.1f, 1.62f, 1.2f});
    e->bulletSpawnPoint = spawn;
    e->bulletPrefab = EnemyBulletTemplate();
    e->effect = BloodBurstTemplate();
    e->muzzleFlash = root->FindDeep("muzzleFlash");
    e->bomb = root->FindDeep("bomb");
    e->actualLaser = root->FindDeep("laser");
    e->bombSpawnPoint = root->FindDeep("bombSpawnPoint");
    e->sound_dead = {Clip("death_0"), Clip("death_1"), Clip("death_2")};
    e->sound_grunt = {Clip("grunt_0"), Clip("grunt_1"), Clip("grunt_2")};
    e->sound_alert = Clip("alert_beep");
    e->sound_DeadSnipper = Clip("death_sniper");

    if (kind == art::SoldierKind::Grenadier) {
        if (e->gun) e->gun->SetHidden(true);  // a grenadier never shows its gun
        if (e->bomb) e->bomb->SetHidden(true);
        e->bombPrefab = GrenadeTemplate();  // the lesson's grenade, frozen at the throw point
        if (Node* neck = root->FindDeep("neck")) {
            auto* c = neck->AddComponent<CapsuleCollider>();
            c->radius = 0.09f;
            c->height = 0.3f;
            e->neckForType2 = neck;
        }
    }
    if (kind == art::SoldierKind::Sniper && e->actualLaser) e->actualLaser->SetActive(false);
    return root;
}

}  // namespace

int SoldierHealth(int enmType) {
    switch (std::clamp(enmType, 0, 2)) {
    case 0: return 3;
    case 2: return 6;
    default: return 5;
    }
}

Template SoldierTemplate(int enmType) {
    return Template(NameOf(enmType), [enmType] { return BuildSoldierCopy(enmType); });
}

Template SoldierRagdollTemplate(int enmType) {
    return Template(std::string(NameOf(enmType)) + "Ragdoll", [enmType] {
        Node* root = art::BuildSoldier(KindOf(enmType));
        root->SetName(std::string(NameOf(enmType)) + "Ragdoll");
        // The dead carry no health bar, laser or grenade.
        for (const char* name : {"healthBarFrame", "laser", "bomb", "muzzleFlash"})
            if (Node* n = root->FindDeep(name)) n->SetActive(false);
        // Shots pass through the dead.
        root->SetLayerRecursively(Layers::IgnoreRaycast);
        // The root's own collider, which the ragdoll switches off after a moment.
        auto* shell = root->AddComponent<BoxCollider>();
        shell->isTrigger = true;
        shell->size = Vec3(0.6f, 1.8f, 0.5f);
        shell->center = Vec3(0, 0.9f, 0);
        const RagdollParts parts = MakeRagdoll(root);
        auto* r = root->AddComponent<Ragdoll>();
        r->mainPart = parts.hips;
        r->head = parts.head;
        return root;
    });
}

Template EnemyBulletTemplate() {
    return Template("EnemyBullet", [] {
        Node* n = art::BuildEnemyBullet();
        n->SetTag("bullet");
        n->SetLayerRecursively(Layers::IgnoreRaycast);
        auto* rb = n->AddComponent<RigidBody>();
        rb->mass = 1.0f;
        rb->useGravity = false;
        // At 50 m/s a bullet covers a metre per physics step, more than the
        // player is thick, so its trigger reaches back over the last step's
        // path: whatever it flew through in that step, it meets.
        auto* c = n->AddComponent<CapsuleCollider>();
        c->isTrigger = true;
        c->radius = 0.08f;
        c->direction = 2;
        c->height = kEnemyBulletReach + 2 * c->radius;
        c->center = Vec3(0, 0, -kEnemyBulletReach / 2);
        auto* harm = n->AddComponent<PlayerHarming>();
        harm->sound_bullet = Clip("bullet_whiz");
        harm->coverEffect = CoverHitEffectTemplate();
        return n;
    });
}

Template BloodBurstTemplate() {
    return Template("BloodBurst", [] { return art::BuildBloodBurst(); });
}

}  // namespace cl
