/*
 * Assembles the machines, their bullet, indicator and blasts, and the sniper with a working laser.
 * Each template wraps a function that makes a node, mostly from an art model, finds its parts by
 * name and fills in the fields of its behaviour, so the names looked up here must match those in
 * the models. Templates refer to one another: a flying bot holds its bullet's template, a ground
 * bot its indicator's, and the sniper extends the plain soldier. RigBar regroups the health bar of
 * both machines.
 */
#include "enemies/BotTemplates.h"

#include "art/Effects.h"
#include "art/EnemyArt.h"
#include "art/Models.h"
#include "art/Palette.h"
#include "enemies/Bots.h"
#include "enemies/EffectTemplates.h"
#include "enemies/EnemyTemplates.h"
#include "enemies/FlyingBots.h"
#include "enemies/Lasers.h"
#include "enemies/LookToCamera.h"
#include "enemies/PlayerDamage.h"
#include "platform/Assets.h"
#include "platform/Overlay.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/Physics.h"

#include <string>

namespace cl {

namespace {

namespace pal = art::palette;

std::shared_ptr<AudioClip> Clip(const std::string& name) { return Clips::Get(name); }

// The bar's frame (the fill's parent) carries the frame quad too and turns to
// the camera, so hiding "the bar's parent" hides the whole bar.
void RigBar(Node* root) {
    Node* quad = root->FindDeep("healthBarFrame");
    Node* holder = root->FindDeep("barHolder");
    // A model without either node keeps its bar as it was built, with no turning to the camera.
    if (!quad || !holder) return;
    holder->SetParent(root, true);
    quad->SetParent(holder, true);
    // The quad gives up the name "healthBarFrame" before the holder takes it, so a later search by
    // that name finds the holder that turns, with the quad below it.
    quad->SetName("frameQuad");
    holder->SetName("healthBarFrame");
    holder->AddComponent<LookToCamera>();
}

// Colour and emission are the same and the shading is unlit, so scene lights don't alter the beam;
// the alpha chosen by the caller matters because the material is transparent.
Material Beam(Color c) {
    Material m;
    m.shading = Shading::Unlit;
    m.color = c;
    m.emission = c;
    m.transparent = true;
    return m;
}

}  // namespace

Material LaserRedMaterial() { return Beam(pal::WithAlpha(pal::laserRed, 0.85f)); }
Material LaserBlueMaterial() { return Beam(pal::WithAlpha(pal::laserBlue, 0.95f)); }

Template MachineBlastTemplate() {
    return Template("MachineBlast", [] { return art::BuildExplosion({0, 0, 0}, 2.2f); });
}

Template DrumBlastTemplate() {
    return Template("DrumBlast", [] { return art::BuildExplosion({0, 0, 0}, 4.0f); });
}

Template LaserHitTemplate() {
    return Template("LaserHit", [] { return art::BuildSparks({0, 0, 0}, {0, 0, -1}, 10); });
}

Template FlyingBotBulletTemplate() {
    return Template("FlyingBotBullet", [] {
        // The soldiers' bullet, its harm and all, but flown on a tween: its body
        // follows the node instead of pushing it.
        Node* n = EnemyBulletTemplate().Instantiate();
        n->SetName("FlyingBotBullet");
        // This comes after EnemyBulletTemplate has set up the body, so it overrides that setting
        // for this copy and leaves the soldiers' bullets alone.
        if (auto* rb = n->GetComponent<RigidBody>()) rb->isKinematic = true;
        auto* sweep = n->AddComponent<SweptBullet>();
        sweep->reach = n->GetComponent<CapsuleCollider>();
        // The height less both end radii is the straight middle of the capsule: a height of 0.5
        // and a radius of 0.1 give 0.3. Without a capsule minReach keeps its default.
        if (sweep->reach) sweep->minReach = sweep->reach->height - 2 * sweep->reach->radius;
        return n;
    });
}

Template FlyingBotTemplate() {
    return Template("FlyingBot", [] {
        Node* root = art::BuildDrone(0);
        root->SetName("FlyingBot");
        // Done before the fields are filled, so that healthBar is looked up in the regrouped tree.
        RigBar(root);
        auto* shell = root->AddComponent<SphereCollider>();  // what shots hit
        shell->radius = 0.55f;
        auto* f = root->AddComponent<FlyingBots>();
        // Pushed in order, so an index into textureArray is also the skin number.
        for (int i = 0; i < art::kBotSkins; ++i) f->textureArray.push_back(Textures::Get(art::DroneSkinName(i)));
        f->body = root->FindDeep("body");
        f->alertSound = Clip("drone_alert");
        f->pointLight = root->FindDeep("pointLight");
        f->bulletSpawnPoint = root->FindDeep("bulletSpawnPoint");
        f->bulletPrefab = FlyingBotBulletTemplate();
        f->enmHealth = kFlyingBotHealth;
        f->blastEffect = MachineBlastTemplate();
        f->healthBar = root->FindDeep("healthBar");
        f->bulletsPerSecond = kFlyingBotBulletsPerSecond;
        f->hitClip = Clip("drone_hit");
        f->hitEffect = SparkEffectTemplate();
        return root;
    });
}

Template BotIndicatorTemplate() {
    return Template("guiTexture_alert", [] {
        Node* n = Node::Create("botAlertImage");
        // Bots::Start sets x and y to 0 on each copy but keeps the z it finds.
        n->SetPosition({0, 0, 5});
        auto* img = n->AddComponent<OverlayImage>();
        img->texture = Textures::Get("bot_indicator");
        // Starts hidden; Bots::Update switches it on when the shared botImageFlag is 0.
        img->enabled = false;
        return n;
    });
}

Template GroundBotTemplate() {
    return Template("GroundBot", [] {
        Node* root = art::BuildGroundBot(0);
        root->SetName("GroundBot");
        RigBar(root);
        // This collider sits on the root, where Bots::ReduceHealth looks for the one to turn off
        // at death.
        auto* shell = root->AddComponent<BoxCollider>();  // what shots hit, tagged "bot"
        shell->size = {0.8f, 0.9f, 1.0f};
        // Half the height of 0.9, so the box stands on the root's origin and reaches from 0 to
        // 0.9.
        shell->center = {0, 0.45f, 0};
        if (Node* touch = root->FindDeep("botCollider")) {
            // The part that meets the player's trigger; shots pass it.
            touch->SetLayer(Layers::IgnoreRaycast);
            // Being below the root, this trigger still leads to the bot when a drum's blast zone
            // searches upward from a collider for its Bots.
            auto* c = touch->AddComponent<SphereCollider>();
            c->isTrigger = true;
            c->radius = 0.55f;
        }
        auto* agent = root->AddComponent<NavAgent>();
        agent->speed = 2.6f;
        agent->acceleration = 8;
        agent->angularSpeed = 240;
        agent->stoppingDistance = 0.1f;
        agent->radius = 0.4f;
        agent->height = 1.0f;
        auto* b = root->AddComponent<Bots>();
        for (int i = 0; i < art::kBotSkins; ++i) b->textureArray.push_back(Textures::Get(art::BotSkinName(i)));
        b->effectPrefab = MachineBlastTemplate();
        b->healthBar = root->FindDeep("healthBar");
        b->body = root->FindDeep("body");
        b->animationObject = root->FindDeep("wheels");
        // Played on request by PlayAlertSound, unlike alertSound below, which Bots::Start plays
        // once as the bot appears.
        b->sound_alert = Clip("bot_beep");
        // Bots::Start divides the bar's width by this value, so it has to be set before Start
        // runs; with 3, each hit takes a third off the bar.
        b->health = kGroundBotHealth;
        b->guiTexture_alertPrefab = BotIndicatorTemplate();
        b->alertSound = Clip("bot_alert");
        return root;
    });
}

// Wraps the plain sniper under the same name, so code that goes by the template's name sees no
// difference. The inner template is captured by value and instantiated anew for each copy. A
// soldier without a "laser" node is returned unarmed.
Template SniperWithLaserTemplate() {
    const Template sniper = SoldierTemplate(0);
    return Template(sniper.Name(), [sniper] {
        Node* root = sniper.Instantiate();
        if (!root) return root;
        Node* laser = root->FindDeep("laser");
        if (!laser) return root;
        auto* r = laser->AddComponent<RotateLaser>();
        r->parent = root;
        r->laserRedMat = LaserRedMaterial();
        r->laserBlueMat = LaserBlueMaterial();
        r->sound_SnipperShot = Clip("sniper_shot");
        // Searched from the laser node rather than the root, so only a part below the laser can
        // match.
        r->target = laser->FindDeep("Laser Target");
        r->lineRenderer = laser->GetComponent<LineRenderer>();
        if (LineRenderer* line = r->lineRenderer.Get()) {
            // Seen from the player's cover 30 m off, a thinner beam falls between pixels.
            line->startWidth = 0.05f;
            line->endWidth = 0.09f;
        }
        r->laserEffect = LaserHitTemplate();
        r->roundLaser = laser->FindDeep("roundLaser");
        return root;
    });
}

}  // namespace cl
