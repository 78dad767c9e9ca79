/*
 * Builds a display scene in the world of level row 1: three soldier copies near the first ground
 * cover point, a falling ragdoll and a camera facing them. Each soldier goes through Posed, which
 * switches its logic off and sets one animation flag; the builder then turns on the extras that
 * pose should show.
 */
#include "level/EnemyPreview.h"

#include "enemies/Enemy.h"
#include "enemies/EnemyTemplates.h"
#include "enemies/HealthBar.h"
#include "enemies/PlayerDamage.h"
#include "level/LevelData.h"
#include "level/LevelWorld.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/anim/Animation.h"
#include "platform/nav/Navigation.h"

namespace cl {

namespace {

// A template copy held in one pose: its behaviour and agent stay off, so
// nothing but the animation moves.
Enemy* Posed(int enmType, Vec3 at, float yaw, const char* animBool) {
    Node* n = SoldierTemplate(enmType).Instantiate(at);
    n->SetEulerAngles({0, yaw, 0});
    auto* e = n->GetComponent<Enemy>();
    // The flag below has to be set on the animator directly, since the disabled behaviour no
    // longer drives it.
    e->SetEnabled(false);
    if (e->muzzleFlash) e->muzzleFlash->SetActive(false);
    if (auto* a = n->GetComponent<NavAgent>()) a->SetEnabled(false);
    if (auto* a = n->GetComponent<Animator>()) a->SetBool(animBool, true);
    return e;
}

}  // namespace

void BuildEnemyPreviewScene() {
    auto row = LevelRowFor(1);
    auto layout = row ? LayoutFor(*row) : std::nullopt;
    if (!layout) {
        Log::Write("EnemyPreview: no layout to show");
        return;
    }
    const LevelWorld w = BuildLevelWorld(*layout);
    // Everything below is placed relative to this point; a layout without ground cover uses a spot
    // at z 15.
    const Vec3 base = w.groundCoverPoints.empty() ? Vec3(0, 0, 15) : w.groundCoverPoints.front()->Position();

    Enemy* rifleman = Posed(Enemy::rifleman, base + Vec3(0, 0, 0), 180, "StandAndFire");
    // Posed has just switched the flash off, so this must come after it.
    if (rifleman->muzzleFlash) rifleman->muzzleFlash->SetActive(true);
    if (rifleman->healthBar) {
        // Only the width shrinks: a bar 1 wide becomes 0.6.
        Vec3 s = rifleman->healthBar->LocalScale();
        rifleman->healthBar->SetLocalScale({s.x * 3 / 5, s.y, s.z});
    }
    Enemy* grenadier = Posed(Enemy::grenadier, base + Vec3(1.6f, 0, 0.4f), 195, "BombThrow");
    if (grenadier->bomb) grenadier->bomb->SetHidden(false);
    healthbar::ShowFrame(grenadier->healthBar, false);
    Enemy* sniper = Posed(Enemy::sniper, base + Vec3(-1.6f, 0, 0.4f), 165, "Idle");
    if (sniper->actualLaser) sniper->actualLaser->SetActive(true);
    healthbar::ShowFrame(sniper->healthBar, false);
    // The ragdoll stays (its behaviour would remove it after 3 s) and falls.
    if (Node* r = SoldierRagdollTemplate(Enemy::rifleman).Instantiate(base + Vec3(2.4f, 0.4f, -1.2f)))
        if (auto* rd = r->GetComponent<Ragdoll>()) rd->SetEnabled(false);

    Node* cam = Node::Create("PreviewCamera", w.root.Get());
    cam->SetTag("MainCamera");
    // With the fallback base of (0, 0, 15) the camera stands at (0.4, 1.6, 10.4).
    cam->SetPosition(base + Vec3(0.4f, 1.6f, -4.6f));
    cam->SetEulerAngles({8, 0, 0});
    auto* camera = cam->AddComponent<Camera>();
    camera->fieldOfView = 50;
    camera->farClip = w.cameraFarClip;
    camera->backgroundColor = w.skyColor;
}

void RegisterEnemyPreviewScene() { Scenes::Register("EnemyPreview", BuildEnemyPreviewScene); }

}  // namespace cl
