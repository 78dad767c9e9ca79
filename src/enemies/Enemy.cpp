/*
 * Runs one soldier as a status machine shared by the frame step and a set of timed routines.
 * Update advances the timers while the status is actived and starts a routine when one runs out;
 * moving and standing up switch to noStatus meanwhile, which keeps Update from starting anything
 * else. After a wait a routine may find its soldier destroyed, dead or frozen, so it checks before
 * going on. Shots come in through ReduceHealth and blasts through BlastEnemy; both kinds of death
 * meet in ReleaseAndCount, which frees the cover point and tells EnemyManager.
 */
#include "enemies/Enemy.h"

#include "enemies/EnemyManager.h"
#include "enemies/HealthBar.h"
#include "enemies/PlayerLink.h"
#include "level/PlayerDamage.h"
#include "platform/Audio.h"
#include "platform/Random.h"
#include "platform/StaticState.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/anim/Animation.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/Physics.h"

namespace cl {

// Raised by the spawner for a placed ground soldier and lowered in ReleaseAndCount. The two must
// stay paired, since the spawner compares this count with the number of cover points.
int Enemy::availableEnemy = 0;
int Enemy::topAvailableEnemy = 0;

namespace {
const Vec3 kParked{-500.0f, -500.0f, -500.0f};

template <typename T>
const T* PickOne(const std::vector<T>& list) {
    // Null for an empty list lets callers skip the sound.
    if (list.empty()) return nullptr;
    return &list[static_cast<size_t>(Random::Range(0, static_cast<int>(list.size()) - 1))];
}
}  // namespace

// ------------------------------------------------------------------ lifecycle

void Enemy::Awake() {
    bulletsPerSecond = 1.0f;
    effectsDisplayTime = 0.2f;
    // Cached here because the spawner uses both directly after instantiating the soldier, to send
    // it running. enemyStatus is left alone in Awake and Start, as the spawner sets it.
    agent = GetComponent<NavAgent>();
    animator = GetComponent<Animator>();
}

void Enemy::Start() {
    if (healthBar) actualWidth = healthBar->LocalScale().x;
    // Zero health would make the next line divide by zero. A bar scale of 1 with 5 health gives
    // 0.2 per point.
    if (enmHealth == 0) enmHealth = 1;
    damagePerShoot = actualWidth / static_cast<float>(enmHealth);
    if (muzzleFlash) muzzleFlash->SetActive(false);
    shootTimer = enmStandTimer = cpTimer = 0.0f;
    cpDelay = 6;
    timeBetweenStand = Random::Range(2.0f, 4.5f);
    SetBarFrameActive(false);
    if (bulletsPerSecond <= 0.0f) bulletsPerSecond = 4.0f;
    shootDelay = 1.0f / bulletsPerSecond;
}

void Enemy::Update() {
    // Frozen for good, or dead by a blast (which keeps the status) and about
    // to be removed: nothing more to do.
    if (frozen || deathCounted) return;
    const bool playerDown = playerlink::Status() == playerlink::kDeActived;
    if (enemyStatus != actived || playerDown) {
        NavAgent* a = agent.Get();
        // Arrival at a cover point, with half a unit of slack. The status stays run until
        // ChangeAnimation has waited 0.2 s, so this branch can be taken again on the next frames;
        // the tween check in that routine keeps the turn from restarting.
        if (a && a->IsLive() && a->IsOnNavMesh() && enemyStatus == run &&
            a->RemainingDistance() <= a->stoppingDistance + 0.5f) {
            SetAnim("Run", false);
            StartRoutine(ChangeAnimation());
            return;
        }
        if (playerDown) Freeze();
        return;
    }

    const float dt = Time::deltaTime;
    cpTimer += dt;
    enmStandTimer += dt;
    shootTimer += dt;
    timer += dt;

    // timer restarts at each shot, so with a shootDelay of 1 s and a display time of 0.2 the flash
    // goes out after 0.2 s.
    if (timer >= shootDelay * effectsDisplayTime) DisableEffects();

    switch (enmType) {
    case sniper:
        if (Node* p = playerlink::Player()) N().LookAt(p->Position());
        if (enmStandTimer >= timeBetweenStand) ActiveLaser();
        break;
    case rifleman:
        // Moving is tested first, so it wins when both timers have run out; a burst in progress
        // (shootFlag 1) holds it back.
        if (cpTimer > static_cast<float>(cpDelay) && shootFlag == 0)
            StartRoutine(ChangePosition());
        else if (enmStandTimer >= timeBetweenStand)
            StartRoutine(StandForShoot());
        if (shootFlag == 1) {
            FacePlayer();
            // shootTimer also runs while the soldier crouches, so it has usually passed shootDelay
            // when a burst opens and the first shot comes at once.
            if (shootTimer >= shootDelay) {
                ShootBullet();
                if (muzzleFlash) muzzleFlash->SetActive(true);
                timer = 0.0f;
                shootTimer = 0.0f;
            }
        }
        break;
    case grenadier: {
        const int lesson = playerlink::OneTimeFlag();
        // The flag is shared by the grenadiers, and ThrowBom clears it to hold back further
        // throws. In lesson states 0 and 3 the normal interval applies, in state 1 half a second
        // is enough, and in state 2 nobody starts a throw.
        if (playerlink::BombThrowFlag() == 1 &&
            ((enmStandTimer >= timeBetweenStand && (lesson == 0 || lesson == 3)) ||
             (enmStandTimer >= 0.5f && lesson == 1)))
            StartRoutine(ThrowBom());
        if (cpTimer > static_cast<float>(cpDelay) && shootFlag == 0) StartRoutine(ChangePosition());
        break;
    }
    default:
        break;
    }
}

// The player went down: this soldier stops where it is and stays so, even if
// the player status changes again later or a routine of its own resumes.
void Enemy::Freeze() {
    frozen = true;
    if (muzzleFlash) muzzleFlash->SetActive(false);
    enemyStatus = deActived;
    // The agent and animator would go on moving the soldier by themselves; Update's early return
    // does not stop them.
    if (NavAgent* a = agent.Get()) a->SetEnabled(false);
    if (Animator* an = animator.Get()) an->SetEnabled(false);
}

// Sets the status unless the soldier has died or been frozen for good meanwhile.
void Enemy::SetStatus(int status) {
    if (!Gone()) enemyStatus = status;
}

// ------------------------------------------------------------------ helpers

void Enemy::PlayOnce(const std::shared_ptr<AudioClip>& clip) const { playerlink::PlayOnce(clip); }

void Enemy::SetAnim(const char* name, bool value) const {
    if (Animator* a = animator.Get()) a->SetBool(name, value);
}

void Enemy::SetOwnColliderEnabled(bool on) const {
    if (Collider* c = GetComponent<Collider>()) c->SetEnabled(on);
}

void Enemy::SetBarFrameActive(bool on) const { healthbar::ShowFrame(healthBar, on); }

void Enemy::FacePlayer() {
    Node* p = playerlink::Player();
    if (!p) return;
    const Vec3 to = p->Position() - N().Position();
    // Normalizing a vector of almost no length would give an unusable direction.
    if (glm::length(to) < 1e-4f) return;
    const Quat target = math::LookRotation(glm::normalize(to));
    // Turns by a share of the remaining angle, about 5 percent a frame at 60 frames a second, so
    // the turn slows as it closes in. It also works off the random yaw that StandForShoot adds.
    N().SetRotation(math::Slerp(N().Rotation(), target, Time::deltaTime * 3.0f));
}

void Enemy::DisableEffects() {
    if (muzzleFlash) muzzleFlash->SetActive(false);
}

// ------------------------------------------------------------------ attacks

void Enemy::ShootBullet() {
    // Reset before the checks, so a soldier without a bullet or spawn point waits a full delay
    // before the next attempt.
    shootTimer = 0.0f;
    if (!bulletPrefab || !bulletSpawnPoint) return;
    Node* b = bulletPrefab.Instantiate(bulletSpawnPoint->Position(), math::FromEuler(bulletSpawnPoint->EulerAngles()));
    if (!b) return;
    if (RigidBody* rb = b->GetComponent<RigidBody>()) rb->AddForce(b->Forward() * 2500.0f);
}

void Enemy::ActiveLaser() {
    if (actualLaser) actualLaser->SetActive(true);
    enmStandTimer = 0.0f;
    timeBetweenStand = 20.0f;
}

Routine Enemy::ChangeAnimation() {
    Ref<Enemy> self(this);
    // The collider is off in cover; StandForShoot and ThrowBom switch it on, and SitIdle switches
    // it off again.
    SetOwnColliderEnabled(false);
    if (enmType != grenadier && gun) gun->SetHidden(false);
    // A soldier arrives facing the way it ran; it settles in cover facing
    // the player, so its first burst from a new point is not fired sideways.
    // The agent, still closing the last half metre, stops steering the turn.
    if (NavAgent* a = agent.Get()) a->updateRotation = false;
    if (Node* p = playerlink::Player(); p && !Tween::IsTweening(GetNode())) {
        Vec3 at = p->Position();
        // Looking at the player's place at the soldier's own height turns it without tilting it.
        at.y = N().Position().y;
        Tween::LookTo(GetNode(), at, 0.2f);
    }
    co_await Wait(0.2f);
    if (!self) co_return;
    SetStatus(actived);
}

Routine Enemy::ChangePosition() {
    Ref<Enemy> self(this);
    enmStandTimer = 0.0f;
    cpTimer = 0.0f;
    SetStatus(noStatus);
    // Out of reach for cpTimer, so Update cannot start a second move before the real delay is
    // drawn below.
    cpDelay = 1000;
    co_await Wait(2.0f);
    // Dead meanwhile: its point is already free, and it must not take another.
    if (!self || deathCounted) co_return;
    cpDelay = Random::Range(20, 29);
    EnemyManager* mgr = EnemyManager::instance.Get();
    Node* next = nullptr;
    if (mgr)
        for (auto& p : mgr->enmCoverPtArray)
            if (p && p->CompareTag("empty")) { next = p.Get(); break; }
    if (!next) co_return;  // no free point: stays where it is
    // Claimed before the old point is released. As the search is over by then, the soldier cannot
    // pick the point it is leaving, and another soldier's search no longer finds this one.
    next->SetTag("full");
    if (enmTargetPoint) enmTargetPoint->SetTag("empty");
    enmTargetPoint = next;
    SetAnim("Run", true);
    SetBarFrameActive(false);
    // A soldier frozen during the wait also gets here. Its agent is disabled, so it must not be
    // given a destination.
    if (enemyStatus != deActived) {
        SetStatus(run);
        if (NavAgent* a = agent.Get()) {
            a->updateRotation = true;  // faces where it runs again
            a->SetDestination(next->Position());
        }
        if (gun) gun->SetHidden(true);
    }
    enmStandTimer = 0.0f;
}

Routine Enemy::StandForShoot() {
    Ref<Enemy> self(this);
    // Stops the timers while the soldier stands up, so Update starts no second stand or move.
    SetStatus(noStatus);
    if (bulletSpawnPoint) {
        Vec3 e = bulletSpawnPoint->LocalEulerAngles();
        // Bullets leave along the spawn point's rotation, so this pitch, in degrees, tilts the
        // whole burst.
        e.x = static_cast<float>(playerlink::Fired() ? Random::Range(1, 2) : Random::Range(4, 6));
        bulletSpawnPoint->SetLocalEulerAngles(e);
    }
    enmStandTimer = 0.0f;
    timeBetweenStand = static_cast<float>(Random::Range(9, 17));
    const int side = Random::Range(0, 1) == 0 ? -1 : 1;
    // Up to 14 degrees to either side: a draw of 9 with side -1 turns the soldier by -9.
    const int offset = Random::Range(0, 14) * side;
    Vec3 e = N().LocalEulerAngles();
    e.y += static_cast<float>(offset);
    N().SetLocalEulerAngles(e);
    SetOwnColliderEnabled(true);
    SetAnim("StandAndFire", true);
    co_await Wait(0.5f);
    // Shot or frozen while standing up: the burst never opens.
    if (!self || Gone()) co_return;
    // The flag and the status must both be set before the two routines start: ActiveMuzzleFlash
    // lights the flash only with shootFlag 1 and status actived, and SitIdle ends the burst by
    // clearing the flag.
    if (shootFlag == 0) shootFlag = 1;
    SetStatus(actived);
    StartRoutine(SitIdle(Ref<Node>(GetNode())));
    StartRoutine(ActiveMuzzleFlash());
}

Routine Enemy::ActiveMuzzleFlash() {
    Ref<Enemy> self(this);
    co_await Wait(0.15f);
    if (!self) co_return;
    if (enemyStatus == actived && shootFlag == 1 && muzzleFlash) muzzleFlash->SetActive(true);
}

Routine Enemy::SitIdle(Ref<Node> enemy) {
    Ref<Enemy> self(this);
    co_await Wait(Random::Range(1.5f, 2.5f));
    if (!self) co_return;
    // Ends the burst and allows moving again, 0.2 s before the soldier crouches. At one bullet a
    // second, 1.5 to 2.5 s of firing makes two or three shots if the first comes at once.
    shootFlag = 0;
    co_await Wait(0.2f);
    if (!self) co_return;
    SetAnim(enmType == rifleman ? "StandAndFire" : "BombThrow", false);
    if (Node* n = enemy.Get())
        if (Collider* c = n->GetComponent<Collider>()) c->SetEnabled(false);
    if (muzzleFlash) muzzleFlash->SetActive(false);
    SetBarFrameActive(false);
}

Routine Enemy::ThrowBom() {
    Ref<Enemy> self(this);
    enmStandTimer = 0.0f;
    shootFlag = 1;
    Node* p = playerlink::Player();
    // Fixed at the start of the wind-up: a normal throw leaves 1.6 s later and goes to where the
    // player stood, not to where the player is by then. Without a player it goes 10 units ahead.
    const Vec3 target = p ? p->Position() : N().Position() + N().Forward() * 10.0f;
    PlayOnce(sound_alert);

    if (playerlink::OneTimeFlag() == 1) {
        // The first-grenade lesson: the throw freezes half way and waits for
        // the player.
        playerlink::OneTimeFlag() = 2;
        SetAnim("BombThrow", true);
        if (bomb) bomb->SetHidden(false);
        Tween::LookTo(GetNode(), target, 0.2f);
        playerlink::BombThrowFlag() = 0;
        co_await Wait(0.6f);
        if (!self) co_return;
        if (bomb) bomb->SetHidden(true);
        // Holds the pose half way through the throw. The routine then ends with shootFlag still 1,
        // which also keeps the soldier from changing position.
        if (Animator* a = animator.Get()) a->SetEnabled(false);
        Node* grenade = nullptr;
        if (bombPrefab && bombSpawnPoint)
            grenade = bombPrefab.Instantiate(bombSpawnPoint->Position(), bomb ? bomb->LocalRotation() : Quat(1, 0, 0, 0));
        playerlink::ShowBombLesson(GetNode(), grenade);
        co_return;
    }

    playerlink::ShowBomb();
    playerlink::BombThrowFlag() = 0;
    co_await Wait(1.0f);
    // A soldier killed during its wind-up lingers, parked, until it is
    // destroyed: it must not throw from there. The warning still reopens the gate.
    if (!self || Gone()) co_return;
    SetAnim("BombThrow", true);
    if (bomb) bomb->SetHidden(false);
    SetOwnColliderEnabled(true);
    Tween::LookTo(GetNode(), target, 0.2f);
    co_await Wait(0.6f);
    if (!self || Gone()) co_return;
    const Vec3 from = bombSpawnPoint ? bombSpawnPoint->Position() : N().Position();
    playerlink::ThrowbombFrom(from, target);
    if (bomb) bomb->SetHidden(true);
    timeBetweenStand = static_cast<float>(Random::Range(5, 11));
    StartRoutine(SitIdle(Ref<Node>(GetNode())));
}

void Enemy::ChangePositionM() { StartRoutine(ChangePosition()); }
void Enemy::StandForShootM() { StartRoutine(StandForShoot()); }
void Enemy::ThrowBomm() { StartRoutine(ThrowBom()); }
void Enemy::ChangeAnimationM() { StartRoutine(ChangeAnimation()); }

// ------------------------------------------------------------------ damage and death

Routine Enemy::ReduceHealth(int damage, RaycastHit hit, Ray ray, int hitPart) {
    return ReduceHealth(damage, hit.point, ray, hitPart);
}

// The arguments are taken by value because a routine can outlive the call that started it.
Routine Enemy::ReduceHealth(int damage, Vec3 hitPoint, Ray ray, int hitPart) {
    Ref<Enemy> self(this);
    if (enemyStatus == deActived || deathCounted) co_return;
    // enmStandTimer keeps its value, so a hit can bring the next stand forward: at 5 s with a new
    // interval of 4, the soldier stands on its next active frame.
    timeBetweenStand = static_cast<float>(Random::Range(4, 7));
    enmHealth -= damage;
    if (enmHealth > 0) {
        if (const auto* clip = PickOne(sound_grunt)) PlayOnce(*clip);
        if (muzzleFlash) muzzleFlash->SetActive(false);
        if (effect) effect.Instantiate(hitPoint, Quat(1, 0, 0, 0));
        SetAnim("hit", true);
        SetBarFrameActive(true);
        healthbar::Shrink(healthBar, damagePerShoot);
        co_await Wait(0.1f);
        if (!self) co_return;
        SetAnim("hit", false);
        co_return;
    }
    // The pointer refers to this routine's own copy of the ray; Die uses it before returning and
    // does not keep it.
    Die(hitPoint, &ray, hitPart);
}

void Enemy::Die(Vec3 hitPoint, const Ray* ray, int hitPart) {
    if (enmType == sniper) {
        PlayOnce(sound_DeadSnipper);
    } else if (const auto* clip = PickOne(sound_dead)) {
        PlayOnce(*clip);
    }
    if (effect) effect.Instantiate(hitPoint, Quat(1, 0, 0, 0));
    if (body) body->SetHidden(true);
    if (ragdoll) {
        // Must come before DestroyEnemy, which moves the soldier away and with it the place for
        // the ragdoll.
        Node* r = ragdoll.Instantiate(N().Position(), N().LocalRotation());
        if (r && ray)
            if (Ragdoll* rd = r->GetComponent<Ragdoll>()) rd->AddForceAtPoint(*ray, hitPart, enmType);
    }
    ReleaseAndCount();
    // Set directly, because SetStatus does nothing once ReleaseAndCount has marked the death.
    enemyStatus = deActived;
    StartRoutine(DestroyEnemy());
}

// Frees the ground cover point and reports the death, once per soldier.
void Enemy::ReleaseAndCount() {
    if (deathCounted) return;
    deathCounted = true;
    // A sniper's point stays "full" and topAvailableEnemy is not lowered, so a top point is not
    // filled again after its sniper dies.
    if (enmType != sniper) {
        if (enmTargetPoint) enmTargetPoint->SetTag("empty");
        --availableEnemy;
    }
    if (EnemyManager* m = EnemyManager::instance.Get()) m->CountEnemiesKilled(EnemyManager::soldierKill);
    // The lesson holds spawning (and maybe the player) until this soldier's grenade lands.
    if (lessonGrenadier) playerlink::LessonGrenadierDied();
}

void Enemy::BlastEnemy() {
    if (deathCounted) return;  // a second blast in the same frame finds it gone
    if (ragdoll) ragdoll.Instantiate(N().Position(), N().LocalRotation());
    ReleaseAndCount();
    StartRoutine(DestroyEnemy());
}

Routine Enemy::DestroyEnemy() {
    // Out of the level at once, while the node itself lives 0.2 s longer.
    N().SetPosition(kParked);
    if (Camera* cam = Camera::Main()) Tween::Shake(cam->GetNode(), Vec3(0.025f, 0.02f, 0.0f), 0.1f);
    co_await Wait(0.2f);
    Destroy(GetNode());
}

// ------------------------------------------------------------------ statics

void Enemy::RegisterStatics() {
    // The first callback reports the counters as JSON, the second puts them back to zero.
    StaticState::Register(
        "Enemy",
        [] {
            Json j = Json::object();
            j["availableEnemy"] = availableEnemy;
            j["topAvailableEnemy"] = topAvailableEnemy;
            return j;
        },
        [] {
            availableEnemy = 0;
            topAvailableEnemy = 0;
        });
}

}  // namespace cl
