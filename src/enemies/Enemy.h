// One enemy soldier of a cover-shooter level: a sniper on a top cover point,
// or a rifleman or grenadier that runs from a spawn point to a ground cover
// point, crouches there, stands up at random intervals to fire or throw, moves
// to another cover point from time to time, flinches when shot and dies into
// a ragdoll. The spawner (EnemyManager) creates soldiers and counts deaths.
#pragma once

#include "platform/Assets.h"
#include "platform/Component.h"
#include "platform/Instance.h"
#include "platform/Math.h"
#include "platform/Render.h"
#include "platform/Template.h"

#include <functional>
#include <memory>
#include <vector>

namespace cl {

class Animator;
class NavAgent;
struct RaycastHit;

class Enemy : public Behaviour {
public:
    // Stored and compared as plain integers by other code.
    enum EnemyStatus {
        deActived = 0,        // dead or frozen
        actived = 1,          // in cover and acting
        paused = 2,           // arena only
        run = 3,              // running to a cover point
        killer = 4,
        collideWithDoor = 5,  // arena only
        noStatus = 6,         // busy in a timed routine; timers stop
        hited = 7,
    };
    enum EnemyType { sniper = 0, rifleman = 1, grenadier = 2 };

    // ---- fields, in the designer's order
    int enemyStatus = deActived;
    Template ragdoll;                 // dead body, copied at the soldier's place
    Ref<Node> gun;                    // hidden while running
    Ref<Node> healthBar;              // local x scale = remaining health; parent = the frame
    Ref<Node> body;                   // hidden when the ragdoll replaces it
    Ref<Node> bulletSpawnPoint;       // local pitch re-aimed at every stand
    Template bulletPrefab;            // carries a rigid body
    Template effect;                  // hit effect where a shot lands
    Ref<Node> muzzleFlash;
    float bulletsPerSecond = 1.0f;
    int enmHealth = 5;
    Ref<Node> enmTargetPoint;         // cover point held or run to
    float timeBetweenStand = 0.0f;
    float shootTimer = 0.0f;
    float enmStandTimer = 0.0f;
    int shootFlag = 0;                // 0 idle, 1 firing or throwing, 2 flinching
    Ref<NavAgent> agent;
    Ref<Animator> animator;
    int enmType = rifleman;
    float enmSpeed = 0.0f;            // arena only
    float damagePerShoot = 0.0f;      // bar width of one health point
    float actualWidth = 0.0f;         // the bar's full local x scale
    float cpTimer = 0.0f;
    int cpDelay = 6;
    Ref<Node> bomb;                   // grenade in the grenadier's hand
    Ref<Node> actualLaser;            // the sniper's laser sight
    Template bombPrefab;              // grenade of the first-grenade lesson
    Ref<Node> bombSpawnPoint;
    Ref<Node> neckForType2;           // collider the lesson disables
    bool lessonGrenadier = false;     // placed by the spawner for the first-grenade lesson
    int blastableFlag = 0;            // 1 inside a live blast zone
    std::vector<std::shared_ptr<AudioClip>> sound_dead;
    std::vector<std::shared_ptr<AudioClip>> sound_grunt;
    std::shared_ptr<AudioClip> sound_alert;
    std::shared_ptr<AudioClip> sound_DeadSnipper;
    float shootDelay = 1.0f;
    float timer = 0.0f;
    float effectsDisplayTime = 0.2f;

    // ---- shared by the soldiers of the level (reset by the spawner's first frame)
    static int availableEnemy;     // ground soldiers alive
    static int topAvailableEnemy;  // snipers placed; never lowered

    // ---- lifecycle
    void Awake() override;
    void Start() override;
    void Update() override;

    // ---- timed routines: the caller starts them on a behaviour (the level
    // controller starts ReduceHealth on itself). They stay safe if the
    // soldier is gone by the time they resume.
    // A shot: damage, the ray-cast hit (its point places the effect), the
    // shot's ray (handed to the ragdoll), hitPart 0 body, 1 head.
    Routine ReduceHealth(int damage, RaycastHit hit, Ray ray, int hitPart);
    Routine ReduceHealth(int damage, Vec3 hitPoint, Ray ray, int hitPart);
    Routine SitIdle(Ref<Node> enemy);
    Routine ChangePosition();
    Routine StandForShoot();
    Routine ThrowBom();
    Routine ActiveMuzzleFlash();
    Routine ChangeAnimation();
    Routine DestroyEnemy();

    // ---- plain operations
    void BlastEnemy();  // killed by an explosion, no shot
    void ShootBullet();
    void ActiveLaser();
    void DisableEffects();
    // Start the routine of the same name on this soldier (for animation events).
    void ChangePositionM();
    void StandForShootM();
    void ThrowBomm();
    void ChangeAnimationM();

    // True once this soldier's death has been counted.
    bool DeathCounted() const { return deathCounted; }
    // True once the soldier has stopped for good because the player went down.
    bool Frozen() const { return frozen; }

    static void RegisterStatics();

private:
    void Die(Vec3 hitPoint, const Ray* ray, int hitPart);
    void ReleaseAndCount();
    void Freeze();
    void SetStatus(int status);
    // Dead or frozen: nothing it started may act any more.
    bool Gone() const { return deathCounted || frozen; }
    void PlayOnce(const std::shared_ptr<AudioClip>& clip) const;
    void SetAnim(const char* name, bool value) const;
    void SetOwnColliderEnabled(bool on) const;
    void SetBarFrameActive(bool on) const;
    void FacePlayer();
    bool deathCounted = false;
    bool frozen = false;
};

}  // namespace cl
