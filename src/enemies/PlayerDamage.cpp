/*
 * Turns bullet contacts into damage and gives ragdolls their push. A bullet's trigger hands a Hit
 * to a cover block, whose TakeHit leads to DamageCover, or harms the player through playerlink.
 * The bullet's tag and the block's pCPTag are one-way latches: once either is cleared, later
 * contacts do nothing.
 */
#include "enemies/PlayerDamage.h"

#include "enemies/PlayerLink.h"
#include "platform/Audio.h"
#include "platform/Random.h"
#include "platform/StaticState.h"
#include "platform/Tween.h"
#include "platform/physics/Physics.h"

namespace cl {

namespace {
StaticState::Declaration coverDeclared{"PlayerCoverPointHealth"};
}

// ---- enemy bullet

void PlayerHarming::Start() {
    playerlink::PlayOnce(sound_bullet);
    damageCpAmount = 1;
    damagePlrAmount = 5;
    Destroy(GetNode(), 4);
}

void PlayerHarming::Update() {
    // With the player at z 0, a bullet that has passed goes once it is below -10, without waiting
    // for the 4 seconds set in Start.
    if (Node* player = playerlink::Player(); player && N().Position().z < player->Position().z - 10) Destroy(GetNode());
}

void PlayerHarming::OnTriggerEnter(Collider& other) {
    if (!N().CompareTag("bullet")) return;
    Node& hitNode = other.N();
    if (Hittable* block = FindHittable(hitNode, Hittable::Kind::PlayerCover)) {
        // The tag changes before the damage is dealt, so another contact stops at the check at the
        // top and one bullet counts once.
        N().SetTag("0");
        Hit hit;
        hit.where.node = &hitNode;
        hit.where.collider = &other;
        hit.where.point = N().Position();
        hit.ray = Ray{N().Position(), N().Forward()};
        block->TakeHit(hit, damageCpAmount);
        Destroy(GetNode());
    } else if (hitNode.CompareTag("protector")) {
        N().SetTag("0");
        if (coverEffect) coverEffect.Instantiate(N().Position());
        N().SetHidden(true);
        Destroy(GetNode(), 0.2f);
    } else if (hitNode.CompareTag("shooterPlr")) {
        N().SetTag("0");  // flies on harmlessly
        playerlink::Harm(damagePlrAmount);
    }
}

// ---- cover block

Ref<PlayerCoverPointHealth> PlayerCoverPointHealth::instance;

void PlayerCoverPointHealth::Awake() {
    instance = Ref<PlayerCoverPointHealth>(this);
    pCPTag = 1;
}

// The cast drops any fraction, so 1.9 takes 1 point and 0.9 none.
void PlayerCoverPointHealth::TakeHit(const Hit&, float amount) { DamageCover(static_cast<int>(amount)); }

void PlayerCoverPointHealth::DamageCover(int reduceAmount) {
    if (pCPTag != 1) return;
    health -= static_cast<float>(reduceAmount);
    if (smokeEffect) smokeEffect.Instantiate(N().Position());
    if (health <= 0) {
        if (Camera* main = Camera::Main()) Tween::Shake(main->GetNode(), {0.2f, 0.1f, 0.2f}, 0.3f);
        if (effect) effect.Instantiate(N().Position());
        // At 1 point a hit, the fifth hit brings health from 1 to 0 and lands here. Clearing
        // pCPTag makes further calls return before they repeat the shake and effects.
        pCPTag = 0;
        Destroy(GetNode());
    } else if (effect) {
        effect.Instantiate(N().Position());
    }
}

void PlayerCoverPointHealth::RegisterStatics() {
    StaticState::Register(
        "PlayerCoverPointHealth",
        [] {
            Json j = Json::object();
            j["instance"] = static_cast<bool>(instance);
            if (instance) j["health"] = instance->health;
            return j;
        },
        [] { instance.Reset(); });
}

// ---- ragdolls

void PlayerRagdoll::Start() {
    if (!target) return;
    if (auto* body = target->GetComponent<RigidBody>())
        body->AddForce(-N().Forward() * static_cast<float>(Random::Range(50, 99)));
}

void Ragdoll::Start() {
    Destroy(GetNode(), 3);
    StartRoutine(DisableOwnCollider());
}

Routine Ragdoll::DisableOwnCollider() {
    co_await Wait(0.5f);
    if (auto* c = GetComponent<Collider>()) c->SetEnabled(false);
}

// Kind 0 is pushed back against the ray, and hitPart is ignored. For the others the body push
// needs hitPart 0 and a draw of 3 or less, while the head has its own draw whatever part was hit.
void Ragdoll::AddForceAtPoint(Ray ray, int hitPart, int enmType) {
    auto push = [](const Ref<Node>& part, Vec3 dir, int lo, int hi) {
        if (!part) return;
        if (auto* body = part->GetComponent<RigidBody>()) body->AddForce(dir * static_cast<float>(Random::Range(lo, hi)));
    };
    if (enmType == 0) {
        push(mainPart, -ray.direction, 500, 999);
        return;
    }
    if (hitPart == 0 && Random::Range(0, 9) <= 3) push(mainPart, ray.direction, 500, 1999);
    if (Random::Range(0, 1) == 0) push(head, ray.direction, 300, 599);
}

}  // namespace cl
