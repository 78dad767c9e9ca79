// What harms the player and what falls when someone dies: the enemy bullet,
// the destructible cover blocks in front of the player, and the ragdolls of
// the player and of the soldiers.
#pragma once

#include "enemies/Hittable.h"
#include "platform/Assets.h"
#include "platform/Component.h"
#include "platform/Instance.h"
#include "platform/Render.h"
#include "platform/Template.h"

#include <memory>

namespace cl {

// On an enemy bullet (tagged "bullet" while it can still do harm, "0" after).
class PlayerHarming : public Behaviour {
public:
    float damageCpAmount = 1;
    float damagePlrAmount = 5;
    Template coverEffect;  // impact on a "protector" surface
    std::shared_ptr<AudioClip> sound_bullet;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
};

// A destructible block in front of the player's cover: five bullets.
class PlayerCoverPointHealth : public Behaviour, public Hittable {
public:
    float health = 5;
    int pCPTag = 1;  // 1 standing, 0 destroyed
    Template effect, smokeEffect;
    // The block created last; lasers read its health as their damage to a block.
    static Ref<PlayerCoverPointHealth> instance;

    void Awake() override;
    void DamageCover(int reduceAmount);
    // An enemy bullet or a laser shot: DamageCover with `amount` in whole points.
    Kind HitKind() const override { return Kind::PlayerCover; }
    void TakeHit(const Hit& hit, float amount) override;
    static void RegisterStatics();
};

// On a player ragdoll: the limb pushed on creation, which the camera watches.
class PlayerRagdoll : public Behaviour {
public:
    Ref<Node> target;
    void Start() override;
};

// On a soldier's ragdoll: falls, pushed by the killing shot, and goes in 3 s.
class Ragdoll : public Behaviour {
public:
    Ref<Node> mainPart, head;
    void Start() override;
    // The killing shot: its ray, the part hit (0 body, 1 head), the soldier's kind (0 sniper).
    void AddForceAtPoint(Ray ray, int hitPart, int enmType);

private:
    Routine DisableOwnCollider();
};

}  // namespace cl
