// The player's shot: aim through the screen centre, a visible bullet flying
// to the aim point, and the hit resolution its probe starts.
#include "enemies/Hittable.h"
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

// The tag rules, in their order: the first that matches decides. What takes
// the damage is asked for the kind the rule names; its routines run here.
Routine GamePlay::HandleCollision(RaycastHit h, Ray r) {
    Ref<Node> node(h.node);
    if (!node) co_return;
    const std::string tag = node->Tag();
    const Hit shot{h, r, this};

    if (Hittable* soldier = FindHittable(*node, Hittable::Kind::Soldier)) {
        soldier->TakeHit(shot, damagePerShoot);  // it flinches for 0.6 s
        co_return;
    }
    if (tag == "head") {
        PlayOnce(sound_headShot);
        node->SetTag("0");  // a head takes one head shot
        if (Hittable* head = FindHittable(*node, Hittable::Kind::Head)) head->TakeHit(shot, damagePerShoot);  // kills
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
            // The drone's own effect and sound, no hole.
            if (Hittable* drone = FindHittable(*node, Hittable::Kind::Drone)) {
                const Hittable::OwnImpact own = drone->Impact();
                if (own.effect && *own.effect) own.effect->Instantiate(h.point);
                PlayOnce(own.clip);
                drone->TakeHit(shot, 1);
            }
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
            // The drum's blast zone, its first child, keeps its health.
            if (node->ChildCount() > 0)
                if (Hittable* drum = FindHittable(*node->Child(0), Hittable::Kind::Drum)) drum->TakeHit(shot, 1);
            if (hole) Destroy(hole, 0.5f);
        } else if (tag == "iron") {
            PlayOnce(sound_metal1);
            if (hole) Destroy(hole, 1.5f);
        } else {
            PlayOnce(sound_metal2);
            if (Hittable* bot = FindHittable(*node, Hittable::Kind::GroundBot)) bot->TakeHit(shot, 1);
            if (hole) Destroy(hole);
        }
        co_return;
    }
    // Only enemy cover: the player's own cover blocks are no target of this shot.
    if (Hittable* cover = FindHittable(*node, Hittable::Kind::EnemyCover))
        cover->TakeHit(shot, static_cast<float>(damageECpAmount));
}

}  // namespace cl
