// The player's shot: aim through the screen centre, a visible bullet flying
// to the aim point, and the hit resolution its probe starts.
#include "enemies/Enemy.h"
#include "enemies/HeadParent.h"
#include "level/GamePlay.h"
#include "platform/Audio.h"
#include "platform/Input.h"
#include "platform/Tween.h"

#include <algorithm>
#include <cmath>

namespace cl {

void GamePlay::AimAndFire() {
    if (playerTarget) N().LookAt(playerTarget->Position());
    const Ray aim = Physics::ScreenPointToRay({Screen::width * 0.5f, Screen::height * 0.5f});
    if (shootFlag != 1 || timer < shootDelay) return;
    RaycastHit h;
    if (!Physics::Raycast(aim, h, static_cast<float>(shootRange))) return;  // the sky: nothing fired
    hit = h;
    timer = 0;
    bulletUsed += 1;
    destination = h.point;
    Node* start = (side == -1 ? rightSpawnPoint : leftSpawnPoint).Get();
    if (!start || !bulletPrefab) return;
    const float d = math::Distance(start->Position(), destination);
    Node* bullet = bulletPrefab.Instantiate(start->Position(), start->Rotation());
    if (tempObject) tempObject->SetPosition(destination);
    bullet->LookAt(destination);
    Ref<Node> blt(bullet);
    Tween::MoveTo(bullet, destination, d / 200).SetEase(Ease::Linear).OnComplete([this, blt] {
        if (GamePlay* g = instance.Get(); g == this) StartRoutine(DestroyBullet(blt));
    });
    PlayOnce(sound_Shoot);
}

Routine GamePlay::DestroyBullet(Ref<Node> blt) {
    if (!blt) co_return;
    blt->SetHidden(true);
    co_await Wait(1);
    if (blt) Destroy(blt.Get());
}

void GamePlay::SendCollisionDetails(RaycastHit hited, Ray ray) { StartRoutine(HandleCollision(hited, ray)); }

Node* GamePlay::MakeHole(const RaycastHit& h, const Material& m) {
    if (!holeEffect) return nullptr;
    // The hole's up axis along the surface normal.
    const Vec3 n = math::Normalize(h.normal);
    const Vec3 axis = math::Cross(math::Up(), n);
    const float c = math::Dot(math::Up(), n);
    const Quat q = math::Length(axis) < 1e-5f ? (c > 0 ? Quat{1, 0, 0, 0} : math::FromEuler({180, 0, 0}))
                                              : glm::angleAxis(std::acos(std::clamp(c, -1.0f, 1.0f)), math::Normalize(axis));
    Node* hole = holeEffect.Instantiate(h.point, q);
    for (auto* r : hole->GetComponentsInChildren<MeshRenderer>(true)) {
        auto tex = r->material.texture;
        r->material = m;
        if (!m.texture) r->material.texture = tex;
    }
    return hole;
}

Routine GamePlay::HandleCollision(RaycastHit h, Ray r) {
    Ref<Node> node(h.node);
    if (!node) co_return;
    const std::string tag = node->Tag();

    if (Enemy* soldier = node->GetComponent<Enemy>()) {
        Ref<Enemy> e(soldier);
        if (soldier->muzzleFlash) soldier->muzzleFlash->SetActive(false);
        soldier->enmStandTimer = 0;
        soldier->shootFlag = 2;  // flinching
        soldier->cpTimer = 0;
        // Started here, so it runs on even if the soldier's behaviour goes.
        StartRoutine(soldier->ReduceHealth(static_cast<int>(damagePerShoot), h, r, 0));
        co_await Wait(0.6f);
        if (e) e->shootFlag = 0;
        co_return;
    }
    if (tag == "head") {
        PlayOnce(sound_headShot);
        node->SetTag("0");  // a head takes one head shot
        if (auto* hp = node->GetComponent<HeadParent>(); hp && hp->parent)
            if (Enemy* soldier = hp->parent->GetComponent<Enemy>())
                StartRoutine(soldier->ReduceHealth(soldier->enmHealth, h, r, 1));
        if (labelPrefab) labelPrefab.Instantiate(Vec3{0.5f, 0.5f, 1}, Quat{1, 0, 0, 0});
        headShot += 1;
        co_return;
    }
    if (tag == "blocker" || tag == "building") {
        if (bulletHitEffect) bulletHitEffect.Instantiate(h.point);
        if (Node* hole = MakeHole(h, wallHoleMaterial)) Destroy(hole, 2.5f);
        PlayOnce(sound_wall);
        co_return;
    }
    if (tag == "hitable" || tag == "land") {
        if (bulletHitEffect) bulletHitEffect.Instantiate(h.point);
        PlayOnce(sound_wall);
        co_return;
    }
    if (tag == "iron" || tag == "streetLight" || tag == "drum" || tag == "bot" || tag == "flyingBot_1") {
        if (tag == "flyingBot_1") {
            // The flying bot plays its own effect and sound and takes the damage.
            if (hooks.flyingBot) hooks.flyingBot(*node, h);
            co_return;
        }
        if (sparkEffect) sparkEffect.Instantiate(h.point);
        Node* hole = MakeHole(h, metalHoleMaterial);
        if (tag == "streetLight") {
            PlayOnce(sound_metal1);
            if (hole) {
                hole->SetLocalScale({0.05f, 0.05f, 0.05f});
                Destroy(hole, 2.5f);
            }
        } else if (tag == "drum") {
            PlayOnce(sound_metal2);
            if (hooks.drum && node->ChildCount() > 0) hooks.drum(*node->Child(0), h);
            if (hole) Destroy(hole, 0.5f);
        } else if (tag == "iron") {
            PlayOnce(sound_metal1);
            if (hole) Destroy(hole, 1.5f);
        } else {
            PlayOnce(sound_metal2);
            if (hooks.bot) hooks.bot(*node);
            if (hole) Destroy(hole);
        }
        co_return;
    }
    if (hooks.enemyCover) hooks.enemyCover(*node, h, damageECpAmount);
}

}  // namespace cl
