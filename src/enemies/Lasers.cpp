/*
 * Drives the sniper's laser and a separate laser sight. RotateLaser aims at a marker that wanders
 * near the player on chained tweens, and Update casts the beam while a timer runs. Past shootTime,
 * a beam on the player or a cover block starts ActiveFlashLight, which shoots and hands over to
 * ActiveLaser, which cools down, resets the timer and restarts the wandering. The laser sight
 * draws its beam from the result PerFrameRaycast stores, while Drift varies its scroll speed and
 * least width.
 */
#include "enemies/Lasers.h"

#include "enemies/Enemy.h"
#include "enemies/PlayerDamage.h"
#include "enemies/PlayerLink.h"
#include "platform/Audio.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/anim/Animation.h"

#include <algorithm>
#include <cmath>

namespace cl {

namespace {
// Looks through direct children only.
Node* FindChild(Node& root, const char* name) {
    for (Node* c : root.Children())
        if (c->Name() == name) return c;
    return nullptr;
}

// The player stands on "Ignore Raycast" so that its own aim and the camera
// pass it; the beam must still find it. So: every layer, nearest first,
// skipping the rest of that layer (cover targets, blast zones) and the
// sniper's own colliders.
bool BeamRaycast(Vec3 from, Vec3 dir, float range, const Node* sniper, RaycastHit& out) {
    for (const RaycastHit& h : Physics::RaycastAll(Ray{from, dir}, range, Layers::AllMask)) {
        if (!h.node) continue;
        if (sniper && (h.node == sniper || h.node->IsChildOf(sniper))) continue;
        if (h.node->Layer() == Layers::IgnoreRaycast && !h.node->CompareTag("shooterPlr")) continue;
        out = h;
        return true;
    }
    return false;
}
}  // namespace

// ------------------------------------------------------------------ sniper laser

void RotateLaser::Start() {
    // One shot carries the health the cover block has at this moment, in place of the default 5.
    if (PlayerCoverPointHealth* cover = PlayerCoverPointHealth::instance.Get())
        reducePcAmount = cover->health;
    Node* player = playerlink::Player();
    const Vec3 at = player ? player->Position() : N().Position() + N().Forward() * 10.0f;
    // The art may bring the marker along; it is moved to the sniper either way,
    // so turning the laser never drags its own target with it.
    Node* marker = target ? target.Get() : FindChild(N(), "Laser Target");
    if (!marker) marker = Node::Create("Laser Target");
    marker->SetParent(nullptr);
    marker->SetPosition(at);
    target = marker;
    currentPosition = at;
    speed = 4;
    timer = 0;
    shootTime = 3;
    // Needs target, currentPosition and speed set first: the leg starts at the marker and its time
    // is divided by speed.
    RotateRandomly();
    if (!lineRenderer) lineRenderer = GetComponent<LineRenderer>();
    if (lineRenderer) lineRenderer->material = laserRedMat;
    reduceAmount = 20;
    if (Node* p = parent ? parent.Get() : N().Parent()) marker->SetParent(p);
}

void RotateLaser::OnDestroy() {
    if (target) Tween::Stop(target.Get());
}

// Each finished leg starts the next, until the player is deactivated or the marker is gone. With
// the player at x 10 the next point lies between x 8 and 12 and up to 2 above, at the marker's own
// z.
void RotateLaser::RotateRandomly() {
    if (playerlink::Status() == playerlink::kDeActived || !target) return;
    const Vec3 next{currentPosition.x + static_cast<float>(Random::Range(-2, 2)),
                    currentPosition.y + static_cast<float>(Random::Range(0, 2)), target->Position().z};
    const float d = math::Distance(target->Position(), next);
    // A leg of 2 m at speed 4 takes 0.5 s; the 0.01 floor keeps the duration above zero when the
    // next point is where the marker already stands.
    Tween::MoveTo(target.Get(), next, std::max(d, 0.01f) / speed)
        .SetEase(Ease::InOutSine)
        .OnComplete([self = Ref<RotateLaser>(this)] {
            if (self) self->RotateRandomly();
        });
}

bool RotateLaser::Armed() const {
    Enemy* e = parent ? parent->GetComponent<Enemy>() : nullptr;
    return e && e->enemyStatus == Enemy::actived && playerlink::Status() != playerlink::kDeActived;
}

void RotateLaser::SetBeamShown(bool shown) {
    if (lineRenderer) lineRenderer->SetEnabled(shown);
}

void RotateLaser::SetIdle(bool idle) {
    if (!parent) return;
    if (Enemy* e = parent->GetComponent<Enemy>(); e && e->animator) e->animator->SetBool("Idle", idle);
}

void RotateLaser::Update() {
    if (!Armed()) {
        if (target) Tween::Stop(target.Get());
        SetBeamShown(false);
        if (roundLaser) roundLaser->SetActive(false);
        return;
    }
    // Turned before the cast below, so the beam uses this frame's aim.
    if (target) N().LookAt(target->Position());
    // Counts time since arming, not time on a target: after 3 s the first touch of the player or a
    // block fires.
    timer += Time::deltaTime;
    if (Node* player = playerlink::Player()) currentPosition = player->Position();

    const Vec3 from = N().Position();
    const Vec3 dir = N().Forward();
    RaycastHit h;
    const bool got = BeamRaycast(from, dir, kRange, parent.Get(), h);
    if (lineRenderer) {
        // The beam is drawn in world space from the muzzle to what it touches.
        lineRenderer->points = {from, got ? h.point : from + dir * kRange};
    }
    if (!got) return;
    hit = h;
    if (!h.node) return;
    if (h.node->CompareTag("shooterPlr") && timer > static_cast<float>(shootTime)) {
        plrHited = 1;
        StartRoutine(ActiveFlashLight());
    }
    if (h.node->GetComponent<PlayerCoverPointHealth>() && timer > static_cast<float>(shootTime)) {
        pcHited = 1;
        playerCoverBlock = h.node;
        StartRoutine(ActiveFlashLight());
    }
}

// The shot comes 0.6 s after the flash starts (0.2 + 0.4), and the beam stays for another 0.5 s.
// The behaviour may be destroyed during a wait, so self is checked after each one.
Routine RotateLaser::ActiveFlashLight() {
    Ref<RotateLaser> self(this);
    timer = -100000;  // no second shot until it is re-armed
    if (target) Tween::Stop(target.Get());
    if (lineRenderer) lineRenderer->material = laserBlueMat;
    if (roundLaser) Tween::ScaleTo(roundLaser.Get(), Vec3(5), 0.4f);
    co_await Wait(0.2f);
    if (!self) co_return;
    if (roundLaser) Tween::ScaleTo(roundLaser.Get(), Vec3(1), 0.4f);
    co_await Wait(0.4f);
    if (!self) co_return;
    if (roundLaser) Tween::ScaleTo(roundLaser.Get(), Vec3(5), 0.4f);
    playerlink::PlayOnce(sound_SnipperShot);
    // What gets damaged was settled when the flash began. Update keeps refreshing hit during the
    // waits, so laserEffect appears at the beam's latest contact point.
    if (pcHited == 1) {
        if (Hittable* block = playerCoverBlock ? FindHittable(*playerCoverBlock, Hittable::Kind::PlayerCover) : nullptr)
            block->TakeHit(Hit{hit, Ray{N().Position(), N().Forward()}}, reducePcAmount);
    } else if (plrHited == 1) {
        playerlink::Harm(reduceAmount);
        if (laserEffect) laserEffect.Instantiate(hit.point);
    }
    co_await Wait(0.5f);
    if (!self) co_return;
    SetBeamShown(false);
    if (roundLaser) roundLaser->SetActive(false);
    SetIdle(true);
    StartRoutine(ActiveLaser());
}

Routine RotateLaser::ActiveLaser() {
    Ref<RotateLaser> self(this);
    // The shot tests pcHited first, so a flag left over from a block would hide a later hit on the
    // player.
    plrHited = pcHited = 0;
    if (lineRenderer) lineRenderer->material = laserRedMat;
    co_await Wait(static_cast<float>(Random::Range(8, 14)));
    if (!self) co_return;
    SetIdle(false);
    // Counting restarts before the beam is shown again, so it can fire about 2.2 s after it
    // reappears (3 - 0.8).
    timer = 0;
    // The shot left the glow growing to 5.
    if (roundLaser) roundLaser->SetLocalScale(Vec3(1));
    co_await Wait(0.8f);
    if (!self) co_return;
    SetBeamShown(true);
    if (roundLaser) roundLaser->SetActive(true);
    // ActiveFlashLight stopped the tween and with it the chain of legs, so it is started again
    // here.
    RotateRandomly();
}

void RotateLaser::ActiveLaserM() { StartRoutine(ActiveLaser()); }
void RotateLaser::ActiveFlashLightM() { StartRoutine(ActiveFlashLight()); }

// ------------------------------------------------------------------ laser sight

void PerFrameRaycast::Awake() { tr = GetNode(); }

void PerFrameRaycast::Update() {
    // Cleared first so that a miss does not keep the previous surface.
    hitInfo = RaycastHit{};
    hitSomething = Physics::Raycast(N().Position(), N().Forward(), hitInfo);
}

void LaserScope::Start() {
    lRenderer = GetComponent<LineRenderer>();
    aniTime = 0;
    StartRoutine(Drift());
    raycast = GetComponent<PerFrameRaycast>();
}

Routine LaserScope::Drift() {
    Ref<LaserScope> self(this);
    while (self) {
        // A weighted mean with values from 0.5 to 1.5, so from its default of 1 aniDir drifts
        // without leaving that range.
        aniDir = aniDir * 0.9f + Random::Range(0.5f, 1.5f) * 0.1f;
        co_await NextFrame();
        if (!self) co_return;
        // Settles between about 0.033 and 0.333, since 0.6 of the old value is lost each round and
        // 0.02 to 0.2 is added.
        minWidth = minWidth * 0.4f + Random::Range(0.1f, 1.0f) * 0.2f;
        co_await Wait(2.0f * Random::Range(0.0f, 1.0f));
    }
}

void LaserScope::Update() {
    LineRenderer* line = lRenderer.Get();
    if (!line) return;
    const float t = static_cast<float>(Time::time);
    const float dt = Time::deltaTime;
    line->material.textureOffset.x += dt * aniDir * scrollSpeed;
    noiseOffset = {-t * aniDir * scrollSpeed, 0};

    // Ping-pong of t × pulseSpeed between 0 and 1.
    const float cycle = std::fmod(t * pulseSpeed, 2.0f);
    // At the default speed 1.5, t = 1 gives a cycle of 1.5 and a pulse of 0.5; a full pulse lasts
    // about 1.33 s.
    const float pulse = cycle <= 1 ? cycle : 2 - cycle;
    // minWidth is a fraction of maxWidth, not a width in metres.
    line->startWidth = line->endWidth = std::max(minWidth, pulse) * maxWidth;

    const Vec3 from = N().Position();
    const Vec3 forward = N().Forward();
    PerFrameRaycast* ray = raycast.Get();
    if (ray && ray->hitSomething) {
        const RaycastHit& h = ray->hitInfo;
        const float d = h.distance;
        line->points = {from, from + forward * d};
        // One repeat per 10 m keeps the pattern equally dense at any length; the 200 m beam of a
        // miss gets 20.
        line->material.textureScale.x = 0.1f * d;
        noiseScale = {0.1f * d * noiseSize, noiseSize};
        if (Node* p = pointer.Get()) {
            p->SetHidden(false);
            // Pulled back 1% of the way to the beam's start, 0.1 m at 10 m, to keep the dot off
            // the surface.
            p->SetPosition(h.point + (from - h.point) * 0.01f);
            p->LookAt(h.point + h.normal, N().Up());
            Vec3 e = p->EulerAngles();
            e.x = 90;
            p->SetEulerAngles(e);
        }
    } else {
        if (Node* p = pointer.Get()) p->SetHidden(true);
        line->points = {from, from + forward * 200.0f};
        line->material.textureScale.x = 20;
        noiseScale = {20 * noiseSize, noiseSize};
    }
}

}  // namespace cl
