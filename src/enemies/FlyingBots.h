// A flying bot: a drone taken from the spawner's pool, flown on tweens to a
// hover point, wobbling there, turning to the player and firing bursts of
// fast bullets at the level's bot target, moving to another hover point from
// time to time, and exploding when shot down. A dead drone parks itself at
// once and goes back to the pool with full health 3 s later.
#pragma once

#include "enemies/Hittable.h"
#include "platform/Assets.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Template.h"

#include <memory>
#include <vector>

namespace cl {

class CapsuleCollider;
class NavAgent;

// A drone bullet flies on a tween at 70 m/s: 1.2 to 2.4 m between two physics
// steps at 60 frames a second, more than the player is thick. Its trigger capsule (along its local z,
// facing the flight) is stretched back at every step over the path flown
// since the one before, so it meets whatever it flew through. At the end of
// the flight it checks the last stretch, then goes harmless.
class SweptBullet : public Behaviour {
public:
    Ref<CapsuleCollider> reach;  // the bullet's trigger
    float minReach = 1.1f;       // how far back it reaches when barely moving

    void Awake() override;
    void FixedUpdate() override;
    // The flight is over: the collider goes off once the step that checks
    // the last stretch has run (at once if it already has).
    void Retire();

private:
    Vec3 sweptTo{0};  // where the last physics step saw it
    bool retiring = false;
};

class FlyingBots : public Behaviour, public Hittable {
public:
    // ---- fields, in the designer's order
    std::vector<std::shared_ptr<Texture>> textureArray;
    Ref<Node> body;
    std::shared_ptr<AudioClip> alertSound;
    Ref<Node> pointLight;
    Ref<Node> bulletSpawnPoint;
    Template bulletPrefab;
    float enmHealth = 3;
    float backUpHealth = 3;
    Template blastEffect;
    Ref<Node> healthBar;              // its parent is the frame, shown only while hurt
    float bulletsPerSecond = 8;
    Ref<Node> target;                 // the hover point held
    float damagePerShoot = 0;
    float actualWidth = 0;
    float distance = 0, duration = 0;
    Ref<Node> plrCurrentPosition;     // "PlrPos"
    float cpTimer = 0;
    float cpDuration = 0;
    float shootTimer = 0;
    float shootDelay = 0;
    float shootDuration = 0;
    float actualSDur = 0;
    Vec3 attackPosition{0};
    int status = 0;                   // 0 placed, 2 flying, 1 hovering, -1 exploded
    int movementFlag = 1;             // 1 the wobble only turns, 0 it also drifts
    int shootFlag = 2;                // 2 fresh, 1 in a burst, 0 between bursts
    Ref<Node> destination;            // "destination": the bullet's aim point
    float effectsDisplayTime = 0.2f;
    int playAlertSoundFlag = 1;
    std::shared_ptr<AudioClip> hitClip;
    Template hitEffect;
    // Whether the spawner counted this flight: a drone sent after the soldier
    // quota was killed is not, and its death must not be either.
    bool counted = true;

    // Counted flying bots alive (the spawner adds and resets, deaths take off).
    static int countAvailableFlyBots;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    Routine MoveTowardsTarget(Ref<Node> trg);
    void ChangeTexture();
    void ReduceHealth(float damage);
    // A shot: ReduceHealth with `amount`; its impact is its own hitEffect and hitClip.
    Kind HitKind() const override { return Kind::Drone; }
    void TakeHit(const Hit& hit, float amount) override;
    OwnImpact Impact() const override { return {&hitEffect, hitClip}; }
    Routine ReadyToShoot();
    Routine StopShoot();
    Routine ShootBullet();
    Routine DestroyEnemy();
    void ReadyToShootM();
    void StopShootM();
    void ShootBulletM();
    void Movement();
    void Movement1();
    void ChangePosition();
    void ResetEnemy();
    void DisableEffects();

    static void RegisterStatics();

private:
    void Wobble(const char* next, const char* nextRotate);
    void LookAtPlayer(float seconds);
    void SetBarFrameActive(bool on) const;
    Ref<NavAgent> navAgent;  // kept, never used: a drone flies on tweens
    // Raised by each death: a flight started before it ends quietly instead of
    // sending a parked drone back into the fight.
    int life = 0;
};

}  // namespace cl
