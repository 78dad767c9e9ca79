// The arena's moving world: enemies that walk at the player, the scenery
// blocks that scroll and wrap, the two doors, the wave routine that takes
// enemies from the pool, and the camera fly-over that introduces each of the
// first enemy types.
#include "arena/GamePlayRushGun.h"

#include "enemies/Enemy.h"
#include "level/FireBullets.h"
#include "platform/Audio.h"
#include "platform/Node.h"
#include "platform/Random.h"
#include "platform/Render.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/anim/Animation.h"

#include <cmath>

namespace cl {

namespace {

// At -130 the block's far edge is at -28, behind the camera at -10, so the jump is not seen.
constexpr float kWrapAt = -130.0f;      // a block this far behind goes ahead of the other
constexpr float kBlockLength = 204.0f;  // the length of one scenery block
// With the player at z -3.2, a door starts to open once it is nearer than 46.8.
constexpr float kDoorNear = 50.0f;      // a closed door ahead opens this close to the player
// Also behind the camera, so the leaves can snap shut out of sight, well before the block wraps.
constexpr float kDoorClose = -29.0f;    // an open door behind the player closes here

AnimationPlayer* ClipPlayer(Node* n) { return n ? n->GetComponent<AnimationPlayer>() : nullptr; }

// A clip that is already playing is left alone, so it does not jump back to its start. Enemies
// without a clip player, such as the drones, are skipped.
void PlayTake(Node* n) {
    if (AnimationPlayer* a = ClipPlayer(n); a && !a->IsPlaying()) a->Play("Take 001");
}

}  // namespace

// Update calls this only while gameStatus is running, so leaving that status halts the walkers,
// the spawn check, the scenery and the doors together.
void GamePlayRushGun::WorldStep() {
    const float dt = Time::deltaTime;

    // 1. The walkers (type 6 and up) step toward the player a fixed amount a frame.
    for (size_t i = 0; i < enemyArray.size(); ++i) {
        Enemy* e = EnemyAt(i);
        if (!e || e->enmType < 6 || e->enemyStatus != Enemy::actived) continue;
        Node* n = e->GetNode();
        n->SetPosition(n->Position() - Vec3(0, 0, enmSpeed));
    }

    // 2. Spawn check.
    currentTime = static_cast<float>(Time::time);
    // A spawn that finds no free enemy leaves spawnTime as it was, so this test passes again on
    // the next frame.
    if (enmSpawnTime <= currentTime - spawnTime && allowEnmToSpawn) StartRoutine(RespawnTheEnemies());

    // 3. Scenery.
    Node* s1 = backgroundSet1.Get();
    Node* s2 = backgroundSet2.Get();
    // bgSpeed is the distance per sixtieth of a second: 0.08 gives 4.8 units a second at any frame
    // rate.
    for (Node* s : {s1, s2})
        if (s) s->SetPosition({0, 0, s->Position().z - bgSpeed * dt * 60});
    if (s1 && s2) {
        // The new place is taken from the other block and not from a fixed coordinate, so
        // overshoot does not open the seam. With one block at -130.05 and the other at 73.95, the
        // first goes to 277.95.
        if (s1->Position().z <= kWrapAt)
            s1->SetPosition(s2->Position() + Vec3(0, 0, kBlockLength));
        else if (s2->Position().z <= kWrapAt)
            s2->SetPosition(s1->Position() + Vec3(0, 0, kBlockLength));
    }

    // 4. Doors.
    const float playerZ = player ? player->Position().z : 0;
    for (size_t i = 0; i < doorArray.size() && i < 2; ++i) {
        Node* door = doorArray[i].Get();
        if (!door || door->ChildCount() < 2) continue;
        Node* left = door->Child(0);
        Node* right = door->Child(1);
        Node* stopper = (i == 0 ? enmStopper1 : enmStopper2).Get();
        const float z = door->Position().z;
        // The tag makes a door open once. The z > 0 test is needed because a door just shut at -29
        // is still within 50 of the player and would open again at once.
        if (std::fabs(playerZ - z) < kDoorNear && door->Tag() == "0" && z > 0) {
            door->SetTag("2");
            PlayOnce(doorOpenSound);
            const Vec3 l = left->LocalPosition(), r = right->LocalPosition();
            // Each leaf slides 10 outward and 2 toward the player. The closing code below undoes
            // exactly these amounts, so change them together.
            Tween::MoveToLocal(left, {l.x - 10, l.y, l.z - 2}, 0.5f).SetEase(Ease::Linear);
            Tween::MoveToLocal(right, {r.x + 10, r.y, r.z - 2}, 0.5f).SetEase(Ease::Linear);
            if (stopper) stopper->SetHidden(true);
            StartRoutine(ReleaseDoorEnemies());
        }
        if (door->Tag() == "2" && door->Position().z <= kDoorClose) {
            door->SetTag("0");
            // The leaves go back where they stood before opening, in one step,
            // so a door looks the same on every lap of the scenery.
            Tween::Stop(left);
            // The tweens are stopped first so that neither can move a leaf after it is put back.
            // Undoing the full offset relies on the opening being complete: it takes half a
            // second, while the door needs about 16 seconds to get from 46.8 to -29 at a bgSpeed
            // of 0.08.
            Tween::Stop(right);
            const Vec3 l = left->LocalPosition(), r = right->LocalPosition();
            left->SetLocalPosition({l.x + 10, l.y, l.z + 2});
            right->SetLocalPosition({r.x - 10, r.y, r.z + 2});
            // Both barriers can come back because the other door is then a block length ahead,
            // near 175, and still shut.
            for (Node* b : {enmStopper1.Get(), enmStopper2.Get()})
                if (b) b->SetHidden(false);
        }
    }
}

// Frees the enemies held at a door, whichever door it was, by resuming the tweens and clips they
// stopped with. New spawns wait three more seconds.
Routine GamePlayRushGun::ReleaseDoorEnemies() {
    for (size_t i = 0; i < enemyArray.size(); ++i) {
        Enemy* e = EnemyAt(i);
        if (!e || e->enemyStatus != Enemy::collideWithDoor) continue;
        e->enemyStatus = Enemy::actived;
        PlayTake(e->GetNode());
        Tween::Resume(e->GetNode());
    }
    co_await Wait(3.0f);
    allowEnmToSpawn = true;
}

// Picks a type from the number spawned so far, takes a free enemy of that type from the pool and
// sends it off. The first enemy of a new type also stops the run for its introduction.
Routine GamePlayRushGun::RespawnTheEnemies() {
    const int n = countSpawnEnemies;
    const int variant = Random::Range(0, 3);
    int type = 1;
    std::shared_ptr<Texture> texture;
    auto tex = [&](int index) {
        return index >= 0 && index < static_cast<int>(botTexturesArray.size()) ? botTexturesArray[index] : nullptr;
    };
    if (n >= 33) {
        type = Random::Range(1, 12);
        if (type <= 6) texture = tex(4 * (type - 1) + variant);
    } else {
        // Five spawns per type: counts 0 to 4 give type 1, 5 to 9 type 2, and 30 to 32 type 7,
        // before the random draws begin at 33.
        type = n / 5 + 1;
        if (n <= 29) texture = tex(4 * (n / 5));
        // The interval is cut at 5, 10, 15, 20, 25 and 30, which takes it from 6 seconds down to
        // 3.
        if (n % 5 == 0 && n != 0) enmSpawnTime -= 0.5f;
    }
    float growTime = 1.5f, approachTime = 6.0f;
    if (n >= 100) {
        enmSpawnTime = 2;
        growTime = 0.5f;
        approachTime = 3.0f;
    } else if (n >= 50) {
        enmSpawnTime = 2;
        growTime = 1.0f;
        approachTime = 4.0f;
    }

    Enemy* enemy = nullptr;
    for (size_t i = 0; i < enemyArray.size() && !enemy; ++i)
        if (Enemy* e = EnemyAt(i); e && e->enmType == type && e->enemyStatus == Enemy::deActived) enemy = e;
    // Both of its kind are out: tried again next frame with a new draw, and
    // the interval runs on from the last spawn.
    if (!enemy) co_return;

    // Counted only once an enemy was found, so failed tries do not advance the waves.
    countSpawnEnemies = n + 1;
    Node* en = enemy->GetNode();
    Ref<Node> enemyRef = en;
    en->SetActive(true);
    PlayOnce(sound_spawnEnemy);
    enemy->enemyStatus = Enemy::actived;
    // A pooled enemy may have been shot down before, so its health is filled again on each spawn.
    enemy->enmHealth = 5;
    if (type <= 6 && texture && enemy->body)
        if (auto* r = enemy->body->GetComponent<MeshRenderer>()) r->material.texture = texture;

    static constexpr float kLanes[] = {-7, 0, 7, 12};
    const float x = kLanes[Random::Range(0, 3)];
    // Aims 2 units beside the player, toward the lane's opposite side. With the player at x -3,
    // the lane at -7 heads for -1 and the others for -5.
    const float side = x < 0 ? 2.0f : -2.0f;
    en->SetLocalScale(Vec3(0));
    const Vec3 p = player ? player->Position() : Vec3(0);
    if (type <= 5) {
        // The approach ends 20 units behind the player, so the enemy goes by at full speed and
        // does not stop at him.
        const bool flyer = type >= 4;
        en->SetPosition({x, flyer ? 30.0f : 0.0f, 65});
        Tween::ScaleTo(en, Vec3(1), growTime);
        Tween::MoveTo(en, {p.x + side, flyer ? p.y - 5 : p.y, p.z - 20}, approachTime).SetEase(Ease::Linear);
        en->LookAt(p);
    } else if (type == 6) {
        en->SetLocalScale(Vec3(1));
        en->SetPosition({-23, 9, 80});
    } else {
        // These get no movement tween: WorldStep walks them forward from here.
        en->SetPosition({0, 0, 60});
        Tween::ScaleTo(en, Vec3(1), growTime);
    }

    // countHighLightedEnm starts at 1, so there are at most seven introductions, and later random
    // draws no longer stop the run.
    if (type != savedSelectedType && type <= 7 && countHighLightedEnm <= 7) {
        ++countHighLightedEnm;
        // Shown at full size at once, since the introduction pauses the grow tween while the enemy
        // would still be tiny.
        en->SetLocalScale(Vec3(1));
        targetEnemy = en;
        savedSelectedType = type;
        allowEnmToSpawn = false;
        // Update sees this status and calls PauseForIntroduction. Spawning is already off, so no
        // second spawn starts during the wait below.
        gameStatus = paused;
        PlayOnce(sound_NewEnemyAlert);
        co_await Wait(0.5f);
        // Pop-ups fade only while the run is live, so any still showing would hang on the screen
        // during the introduction.
        SetPopUpLableDeactive();
    }
    spawnTime = currentTime;
}

void GamePlayRushGun::PauseForIntroduction() {
    // Cleared at once so that Update does not start the introduction again on the next frame.
    gameStatus = noStatus;
    if (AnimationPlayer* a = ClipPlayer(player.Get())) a->Stop();
    for (size_t i = 0; i < enemyArray.size(); ++i) {
        Enemy* e = EnemyAt(i);
        // Enemies held at a door keep their own status, so ResumeEveryThing does not send them
        // through it.
        if (!e || e->enemyStatus != Enemy::actived) continue;
        e->enemyStatus = Enemy::paused;
        Tween::Pause(e->GetNode());
        if (AnimationPlayer* a = ClipPlayer(e->GetNode())) a->Stop();
    }
    StartRoutine(ShowTargetEnemy());
}

// Flies the camera to the new enemy and leaves it there; ResumeEveryThing brings it back.
Routine GamePlayRushGun::ShowTargetEnemy() {
    co_await Wait(0.5f);
    Node* target = targetEnemy.Get();
    Node* cam = GetNode();
    if (!target) co_return;
    Enemy* e = target->GetComponent<Enemy>();
    const int type = e ? e->enmType : 1;
    const Vec3 t = target->Position();
    Tween::LookTo(cam, t, 0.65f).SetEase(Ease::OutSine);
    auto fly = [&](Vec3 to) { Tween::MoveTo(cam, to, 0.65f).SetEase(Ease::OutSine); };
    if (type <= 3)
        fly({t.x, t.y + 5, t.z - 15});
    else if (type == 4)
        fly({t.x, t.y, t.z - 10});
    else if (type == 5)
        fly({t.x, t.y - 2.5f, t.z - 10});
    else if (type == 6) {
        // This type spawns far to the left, so the camera views it from the opposite side: for an
        // enemy at (-23, 9, 80) it goes to (23, 10, 70).
        if (t.x <= 0) fly({-t.x, t.y + 1, t.z - 10});
    } else {
        fly({t.x, t.y + 2.5f, t.z - 12});
        // PauseForIntroduction stopped this clip; it is started again so the enemy walks while it
        // is on show.
        if (AnimationPlayer* a = ClipPlayer(target)) a->Play("Take 001");
    }
}

Routine GamePlayRushGun::ResumeEveryThing() {
    co_await Wait(0.2f);
    Node* cam = GetNode();
    Tween::MoveTo(cam, {0, 8, -10}, 0.5f).SetEase(Ease::OutSine);
    Tween::RotateTo(cam, Vec3(0), 0.5f).SetEase(Ease::OutSine);
    // Matches the length of the flight home, so play resumes with the camera back in place.
    co_await Wait(0.5f);
    CrossFadePlayer("WALKING");
    for (size_t i = 0; i < enemyArray.size(); ++i) {
        Enemy* e = EnemyAt(i);
        if (!e || e->enemyStatus != Enemy::paused) continue;
        e->enemyStatus = Enemy::actived;
        PlayTake(e->GetNode());
        Tween::Resume(e->GetNode());
    }
    gameStatus = running;
    FireBullets::isTouchedCancled = 1;
    co_await Wait(8.0f);
    // The status is checked again because the run may have been paused or lost during the eight
    // seconds.
    if (gameStatus == running) allowEnmToSpawn = true;
}

}  // namespace cl
