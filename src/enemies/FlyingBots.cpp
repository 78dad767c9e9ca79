/*
 * Runs a pooled flying drone from launch to recycling, together with the bullet trigger that keeps
 * its fast shots from skipping past a target. MoveTowardsTarget flies it to a hover point and sets
 * status 1; from then on Update's timers choose between aiming, firing and moving to another
 * point. ReadyToShoot opens a burst and StopShoot closes it, while Wobble keeps the body swaying
 * between bursts. A fatal hit leads to DestroyEnemy, which parks the drone, waits, and calls
 * ResetEnemy for its next use. The timed steps are coroutines, so they check that the drone still
 * exists after a wait.
 */
#include "enemies/FlyingBots.h"

#include "enemies/EnemyManager.h"
#include "enemies/HealthBar.h"
#include "enemies/PlayerLink.h"
#include "enemies/PlayerLink.h"
#include "platform/Audio.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Render.h"
#include "platform/StaticState.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/Physics.h"

#include <algorithm>

namespace cl {

int FlyingBots::countAvailableFlyBots = 0;

namespace {
const StaticState::Declaration kStatics{"FlyingBots"};
// A downed drone waits here, hidden and far from the level, until it is launched again.
const Vec3 kParked{-500.0f, -500.0f, -500.0f};
constexpr float kFlightSpeed = 5.0f;   // units a second to a hover point
constexpr float kBulletSpeed = 70.0f;  // units a second

Node* MainCameraNode() {
    Camera* c = Camera::Main();
    return c ? c->GetNode() : nullptr;
}

// Looks at direct children only; the first match wins, and null means the caller has to create the
// node.
Node* FindChild(Node& root, const char* name) {
    for (Node* c : root.Children())
        if (c->Name() == name) return c;
    return nullptr;
}
}  // namespace

// ------------------------------------------------------------------ bullet sweep

void SweptBullet::Awake() { sweptTo = N().Position(); }

// Stretches the trigger back over the path covered since the previous physics step. After a move
// of 1.4 units, with a smaller minReach, the height is 1.4 plus both caps and the centre sits at z
// -0.7, so the capsule runs from the bullet back to its old position. This needs the bullet to
// face along its flight.
void SweptBullet::FixedUpdate() {
    CapsuleCollider* c = reach.Get();
    if (!c || !c->Enabled()) return;
    const Vec3 at = N().Position();
    // A retiring bullet loses its trigger only once a step finds it where the last sweep ended, so
    // the final stretch is still tested.
    if (retiring && at == sweptTo) {
        c->SetEnabled(false);
        return;
    }
    const float length = std::max(minReach, math::Distance(at, sweptTo));
    c->height = length + 2 * c->radius;
    c->center = Vec3(0, 0, -length / 2);
    sweptTo = at;
}

// Switches the trigger off at once only if the current position was already swept; otherwise
// FixedUpdate does it after one more sweep.
void SweptBullet::Retire() {
    retiring = true;
    if (CapsuleCollider* c = reach.Get(); c && N().Position() == sweptTo) c->SetEnabled(false);
}

// ------------------------------------------------------------------ drone

void FlyingBots::Awake() {
    movementFlag = 1;
    effectsDisplayTime = 0.2f;
    playAlertSoundFlag = 1;
    navAgent = GetComponent<NavAgent>();
    SetBarFrameActive(false);
}

void FlyingBots::Start() {
    // The markers: the art may bring them already; otherwise they are made here.
    Node* dest = FindChild(N(), "destination");
    destination = dest ? dest : Node::Create("destination", &N());
    Node* plr = FindChild(N(), "PlrPos");
    plrCurrentPosition = plr ? plr : Node::Create("PlrPos", &N());

    actualWidth = healthBar ? healthBar->LocalScale().x : 1.0f;
    // Zero health would make the division for damagePerShoot below meaningless, so it counts as
    // one point.
    if (enmHealth == 0) enmHealth = 1;
    backUpHealth = enmHealth;
    // The bar width that stands for one point of health: width 1 and health 4 give 0.25.
    damagePerShoot = actualWidth / enmHealth;

    cpDuration = static_cast<float>(Random::Range(3, 4));
    // 2 means no burst has been fired yet. Update changes position only at 0, which StopShoot
    // sets, so the first burst comes before the first move.
    shootFlag = 2;
    // actualSDur keeps the base interval, because shootDuration itself is overwritten during each
    // burst.
    shootDuration = actualSDur = Random::Range(2.5f, 5.5f);
    movementFlag = 1;
    // A rate of 0 gives an endless delay: the drone aims but never fires.
    shootDelay = bulletsPerSecond < 0 ? 0.5f : 1.0f / bulletsPerSecond;

    Movement();
    if (pointLight) pointLight->SetActive(false);
}

void FlyingBots::OnDestroy() { Tween::Stop(GetNode()); }

void FlyingBots::SetBarFrameActive(bool on) const { healthbar::ShowFrame(healthBar, on); }

// ------------------------------------------------------------------ wobble

void FlyingBots::Wobble(const char* next, const char* nextRotate) {
    // The sway chain ends here when the drone is down or firing. Nothing restarts it by itself, so
    // whoever clears that state has to call Movement again.
    if (status == -1 || shootFlag == 1) return;
    Node* n = GetNode();
    // In flight only the rotation is animated; the position belongs to the tween in
    // MoveTowardsTarget.
    if (movementFlag == 1) {
        const Vec3 turn{static_cast<float>(Random::Range(-5, 11)), static_cast<float>(Random::Range(-20, 19)), 0};
        Tween::RotateTo(n, n->LocalEulerAngles() + turn, 0.8f).SetEase(Ease::Linear).OnComplete(n, next);
        return;
    }
    // The drift is taken from the fixed attackPosition, not from the current position, so repeated
    // steps cannot carry the drone away from its hover point.
    const Vec3 drift{static_cast<float>(Random::Range(-2, 1)), Random::Range(-0.5f, 0.5f), Random::Range(-0.5f, 0.5f)};
    Tween::MoveTo(n, attackPosition + drift, 0.8f).SetEase(Ease::Linear).OnComplete(n, next);
    const Vec3 turn{static_cast<float>(Random::Range(-5, 11)), static_cast<float>(Random::Range(-20, 19)),
                    static_cast<float>(Random::Range(-5, 4))};
    Tween::RotateTo(n, n->LocalEulerAngles() + turn, 0.8f).SetEase(Ease::Linear).OnComplete(n, nextRotate);
}

void FlyingBots::Movement() { Wobble("Movement1", "Movement1"); }
void FlyingBots::Movement1() { Wobble("Movement", "Movement1"); }

void FlyingBots::LookAtPlayer(float seconds) {
    Node* player = playerlink::Player();
    if (!player || !plrCurrentPosition) return;
    // Update compares this marker with the player's position to decide whether to turn again.
    plrCurrentPosition->SetPosition(player->Position());
    Tween::LookTo(GetNode(), player->Position(), seconds).SetEase(Ease::Linear);
}

// ------------------------------------------------------------------ flight

Routine FlyingBots::MoveTowardsTarget(Ref<Node> trg) {
    Ref<FlyingBots> self(this);
    if (!trg) co_return;
    // DestroyEnemy raises life, so a flight still waiting when the drone is shot down sees a
    // different number and gives up, even if the drone has since been reused.
    const int flight = life;
    if (playAlertSoundFlag == 1) {
        playAlertSoundFlag = 0;
        playerlink::PlayOnce(alertSound);
    }
    Log::Write("FlyingBots: \"" + N().Name() + "\" flying to \"" + trg->Name() + "\"");
    status = 2;
    movementFlag = 1;
    target = trg;
    distance = math::Distance(N().Position(), trg->Position());
    // 20 units at 5 units a second take 4 seconds; the tween and the wait below share this value,
    // so they end together.
    duration = distance / kFlightSpeed;
    Tween::MoveTo(GetNode(), trg->Position(), duration).SetEase(Ease::Linear);
    co_await Wait(duration);
    if (!self || life != flight) co_return;  // shot down on the way

    // Ends the sway's rotation, which would otherwise compete with the turn towards the player.
    Tween::Stop(GetNode());
    LookAtPlayer(0.5f);
    // Slightly longer than the half-second turn, so the drone faces the player before attacks
    // open.
    co_await Wait(0.6f);
    if (!self || life != flight) co_return;

    status = 1;
    cpTimer = 0;
    movementFlag = 0;
    // Must be set before Movement, which reads it as the centre of the hover sway once
    // movementFlag is 0.
    attackPosition = N().Position();
    Movement();
}

void FlyingBots::ChangePosition() {
    cpTimer = 0;
    status = 2;
    movementFlag = 0;
    Tween::Stop(GetNode());
    EnemyManager* m = EnemyManager::instance.Get();
    Node* next = nullptr;
    if (m)
        for (const Ref<Node>& p : m->flyingBotsCoverPointArray)
            if (p && p->CompareTag("empty")) { next = p.Get(); break; }
    if (!next) return;  // nowhere to go: it stays where it is and stops attacking
    // The tags are the reservation: the new point is taken before the old one is released. The
    // drone's own point is still "full" during the search, so it cannot be picked again.
    next->SetTag("full");
    if (target) target->SetTag("empty");
    target = next;
    SetBarFrameActive(false);
    StartRoutine(MoveTowardsTarget(Ref<Node>(next)));
    movementFlag = 1;
    cpDuration += static_cast<float>(Random::Range(3, 6));  // it moves less and less often
}

void FlyingBots::ChangeTexture() {
    if (textureArray.empty() || !body) return;
    auto tex = textureArray[static_cast<size_t>(Random::Range(0, static_cast<int>(textureArray.size()) - 1))];
    // One pick goes to all the renderers, so the parts of the body match.
    for (MeshRenderer* r : body->GetComponentsInChildren<MeshRenderer>(true)) r->material.texture = tex;
}

// ------------------------------------------------------------------ frame

void FlyingBots::Update() {
    if (playerlink::Status() == playerlink::kDeActived) return;
    if (status == 1) {
        cpTimer += Time::deltaTime;
        shootTimer += Time::deltaTime;
        // The marker is a child of the drone, so its world position shifts when either the player
        // or the drone moves, and both cases bring a new turn.
        if (Node* player = playerlink::Player(); player && plrCurrentPosition &&
                                                   plrCurrentPosition->Position() != player->Position()) {
            plrCurrentPosition->SetPosition(player->Position());
            Tween::LookTo(GetNode(), player->Position(), 0.1f).SetEase(Ease::Linear);
        }
        // cpTimer is zeroed by each shot and at the end of a burst, so this measures quiet time
        // since the last burst. Moving takes precedence over starting another one.
        if (cpTimer > cpDuration && shootFlag == 0)
            ChangePosition();
        else if (shootTimer > shootDuration)
            StartRoutine(ReadyToShoot());
        // ShootBullet zeroes shootTimer, which spaces the shots: 4 bullets a second give a delay
        // of 0.25 seconds.
        if (shootFlag == 1 && shootTimer >= shootDelay) StartRoutine(ShootBullet());
        // The shot also zeroed cpTimer, so the light goes out after a fifth of the delay, 0.05
        // seconds at 4 bullets a second.
        if (cpTimer >= shootDelay * effectsDisplayTime) DisableEffects();
    }
    // A free drone is held still on every frame. A launch has to change the tag before the next
    // Update, or its flight tween is stopped here.
    if (N().CompareTag("flyingBot_0")) {
        Tween::Stop(GetNode());
        N().SetLocalEulerAngles({0, 180, 0});
    }
}

void FlyingBots::DisableEffects() {
    if (pointLight) pointLight->SetActive(false);
}

Routine FlyingBots::ReadyToShoot() {
    Ref<FlyingBots> self(this);
    shootDuration = 1e8f;  // no second burst starts meanwhile
    Tween::Stop(GetNode());
    LookAtPlayer(1.0f);
    co_await Wait(1.0f);
    if (!self) co_return;
    // Opens fire in Update; StopShoot, started right after, limits the burst to between 1 and 1.5
    // seconds.
    shootFlag = 1;
    StartRoutine(StopShoot());
}

Routine FlyingBots::StopShoot() {
    Ref<FlyingBots> self(this);
    co_await Wait(Random::Range(1.0f, 1.5f));
    if (!self) co_return;
    // Has to be cleared before Movement is called, since Wobble returns at once while it is 1.
    shootFlag = 0;
    cpTimer = 0;
    // Replaces the endless interval set by ReadyToShoot: a base of 3 seconds and a draw of 2 give
    // 5.
    shootDuration = actualSDur + static_cast<float>(Random::Range(0, 4));
    Movement();
}

Routine FlyingBots::ShootBullet() {
    Ref<FlyingBots> self(this);
    // Reset before the checks below, so an attempt without a prefab or aim point also waits a full
    // delay instead of repeating every frame.
    shootTimer = 0;
    cpTimer = 0;
    if (pointLight) pointLight->SetActive(true);
    Node* aim = playerlink::AimPoint();
    if (!bulletPrefab || !bulletSpawnPoint || !aim) co_return;
    const Vec3 from = bulletSpawnPoint->Position();
    // Read once: the bullet flies to where the aim point was when fired and does not follow the
    // player.
    const Vec3 to = aim->Position();
    if (destination) destination->SetPosition(to);
    Ref<Node> bullet(bulletPrefab.Instantiate(from));
    // The swept trigger trails along the bullet's own -z, so it covers the path only if the bullet
    // faces its target.
    bullet->LookAt(to);
    const float time = math::Distance(from, to) / kBulletSpeed;
    Tween::MoveTo(bullet.Get(), to, time).SetEase(Ease::Linear);
    co_await Wait(time);
    if (!bullet) co_return;  // it struck something on the way
    // Its harm on arrival is the bullet's own; here it only goes out of sight.
    // This resumes before the tween's last step of the frame: the bullet is
    // put on its end point now, so the sweep checks the last stretch too.
    bullet->SetPosition(to);
    bullet->SetHidden(true);
    if (SweptBullet* sweep = bullet->GetComponent<SweptBullet>())
        sweep->Retire();
    else if (Collider* c = bullet->GetComponent<Collider>())
        c->SetEnabled(false);
    // The short delay leaves time for physics steps to make the last sweep before the bullet is
    // gone.
    Destroy(bullet.Get(), 0.1f);
}

void FlyingBots::ReadyToShootM() { StartRoutine(ReadyToShoot()); }
void FlyingBots::StopShootM() { StartRoutine(StopShoot()); }
void FlyingBots::ShootBulletM() { StartRoutine(ShootBullet()); }

// ------------------------------------------------------------------ damage

void FlyingBots::TakeHit(const Hit&, float amount) { ReduceHealth(amount); }

void FlyingBots::ReduceHealth(float damage) {
    enmHealth -= damage;
    if (enmHealth > 0 && N().CompareTag("flyingBot_1")) {
        SetBarFrameActive(true);
        healthbar::Shrink(healthBar, damagePerShoot);
        return;
    }
    if (status == -1) return;  // already down: its death was counted once
    SetBarFrameActive(false);
    if (target) target->SetTag("empty");
    StartRoutine(DestroyEnemy());
}

Routine FlyingBots::DestroyEnemy() {
    Ref<FlyingBots> self(this);
    ++life;
    playerlink::PlayBlastSound();
    shootDuration = 1e8f;
    status = -1;
    // Spawned before the move to the parking place, so the blast appears where the drone was hit.
    if (blastEffect) blastEffect.Instantiate(N().Position(), N().LocalRotation());
    if (Collider* c = GetComponent<Collider>()) c->SetEnabled(false);
    N().SetHidden(true);
    if (Node* cam = MainCameraNode()) Tween::Shake(cam, {0.025f, 0.02f, 0}, 0.1f);
    EnemyManager* m = EnemyManager::instance.Get();
    // Only a counted flight is owed: counting an uncounted one would leave the
    // kills above the spawns, and the level could never finish.
    if (m && counted) m->CountEnemiesKilled(EnemyManager::flyingBotKill);
    counted = false;

    N().SetPosition(kParked);
    if (m) m->spawnFlyBots = 0;  // no flying bot spawns while this one is cleared away
    if (target) target->SetTag("empty");
    N().SetTag("flyingBot_0");
    Tween::Stop(GetNode());
    co_await Wait(3.0f);
    if (!self) co_return;
    Tween::Stop(GetNode());
    ResetEnemy();
    if (EnemyManager* again = EnemyManager::instance.Get()) again->spawnFlyBots = 1;
}

// Restores health, bar, collider and firing state for the next flight. Status, tag, position and
// visibility are not touched, so the drone stays parked and out of action until it is launched.
void FlyingBots::ResetEnemy() {
    if (pointLight) pointLight->SetActive(false);
    if (healthBar) {
        Vec3 s = healthBar->LocalScale();
        s.x = actualWidth;
        healthBar->SetLocalScale(s);
    }
    movementFlag = 1;
    shootFlag = 2;
    enmHealth = backUpHealth;
    if (Collider* c = GetComponent<Collider>()) c->SetEnabled(true);
    shootDuration = actualSDur + static_cast<float>(Random::Range(0, 4));
}

// ------------------------------------------------------------------ statics

void FlyingBots::RegisterStatics() {
    // The first callback reports the counter as JSON and the second sets it back to zero.
    StaticState::Register(
        "FlyingBots", [] { return Json{{"countAvailableFlyBots", countAvailableFlyBots}}; },
        [] { countAvailableFlyBots = 0; });
}

}  // namespace cl
