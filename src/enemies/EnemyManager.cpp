/*
 * Paces the spawning of a level and keeps its kill counts. While the player is up, the soldier
 * quota is not used up and spawnEnemyFlag is 1, Update advances the timers and calls the Respawn
 * methods, which draw their next interval at random. Cover and hover points are claimed through
 * node tags, "empty" and "full"; dying ground soldiers hand theirs back themselves. Deaths return
 * through CountEnemiesKilled, and when the quota is killed and no counted flying bot is left,
 * Update sets the player status to finished.
 */
#include "enemies/EnemyManager.h"

#include "enemies/Enemy.h"
#include "enemies/HeadParent.h"
#include "enemies/PlayerLink.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Overlay.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/anim/Animation.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/Physics.h"
#include "shell/Monitor.h"

#include <algorithm>

namespace cl {

Instance<EnemyManager> EnemyManager::instance{"EnemyManager"};
int EnemyManager::enemiesKilled = 0;
int EnemyManager::totalBotsKilled = 0;
int EnemyManager::countSpawnedBots = 0;
// 1 lets Update spawn, 0 holds it; the lesson grenadier also sets it to 0.
int EnemyManager::spawnEnemyFlag = 1;
// 0 means the bot information is still to be shown, and showing it sets 1. The starting values
// here and in the next flag leave it unarmed; Awake arms one on level 8 and the other on level 10.
int EnemyManager::botFirstTimeFlag = 2;
int EnemyManager::flybotFirstTimeFlag = 1;
EnemyManager::BotHooks EnemyManager::botHooks;

namespace {
const Vec3 kParked{-500.0f, -500.0f, -500.0f};
int localAvailableFlyBots = 0;  // until the flying bots bring their own counter

// The kill and spawn counts every level starts from, as does a fresh run.
void StartLevelCounts() {
    EnemyManager::enemiesKilled = 0;
    EnemyManager::countSpawnedBots = 0;
    EnemyManager::totalBotsKilled = 0;
    EnemyManager::spawnEnemyFlag = 1;
}

template <typename T>
const T& PickAny(const std::vector<T>& list) {
    // Needs a list with at least one element, as there is nothing to refer to otherwise; callers
    // check before they get here.
    return list[static_cast<size_t>(Random::Range(0, static_cast<int>(list.size()) - 1))];
}
}  // namespace

int& EnemyManager::CountAvailableFlyBots() {
    // Returns a reference so that callers can raise, lower or reset whichever counter is in use.
    // The hook must therefore refer to a counter that lives on after the call.
    return botHooks.countAvailableFlyBots ? botHooks.countAvailableFlyBots() : localAvailableFlyBots;
}

int EnemyManager::CountTagged(const std::vector<Ref<Node>>& points, const char* tag) {
    return static_cast<int>(std::count_if(points.begin(), points.end(),
                                          [&](const Ref<Node>& p) { return p && p->CompareTag(tag); }));
}

Node* EnemyManager::PickTagged(const std::vector<Ref<Node>>& points, const char* tag) {
    // Collecting the matches first gives them equal chances: with tags full, empty, empty, the
    // second and third point are equally likely. References to nodes that are gone are skipped.
    std::vector<Node*> free;
    for (auto& p : points)
        if (p && p->CompareTag(tag)) free.push_back(p.Get());
    if (free.empty()) return nullptr;
    return PickAny(free);
}

// ------------------------------------------------------------------ lifecycle

void EnemyManager::Awake() {
    instance = this;
    fBotSpnTime = static_cast<float>(Random::Range(5, 11));
    countBomber = 0;
    currentTime = 0.0f;
    countSpawnEnemies = 0;
    countSpawnedFlyBot = 0;
    StartLevelCounts();
    spawnFlyBots = 1;
    botsSpawnTime = static_cast<float>(Random::Range(8, 14));
    // Must follow StartLevelCounts, which sets the flag to 1.
    if (level == 1) spawnEnemyFlag = 0;  // until the instruction screen is dismissed
    if (level == 8) botFirstTimeFlag = 0;
    if (level == 10) flybotFirstTimeFlag = 0;
}

void EnemyManager::Start() {
    // The first ground soldier comes almost at once; later intervals are drawn between 0.5 and 4
    // s.
    enmSpawnTime = 0.1f;
    topEnmSpawnTime = static_cast<float>(Random::Range(4, 6));
    countSpawnEnemies = 0;
    // Points kept unoccupied, so that a soldier changing position finds somewhere to go. With 6
    // ground points at most 5 soldiers are out at a time.
    freeCoverPoints = 1;
    Enemy::availableEnemy = 0;
    Enemy::topAvailableEnemy = 0;
    CountAvailableFlyBots() = 0;

    if (OverlayText* t = txt_Info.Get()) {
        // A position given for a 480 by 320 screen, scaled to the real one: 960 by 640 gives 460
        // and 290. Multiplying before the integer division loses less than a pixel.
        t->pixelOffset = Vec2(static_cast<float>(Screen::width * 230 / 480), static_cast<float>(Screen::height * 145 / 320));
    }
    UpdateKillLabel();
    if (OverlayText* t = txt_Info.Get()) t->enabled = false;

    if (level == 5) playerlink::OneTimeFlag() = 0;  // the first-grenade lesson is armed

    if (maximumFlyingBots >= 1 && !flyingBotsArray.empty()) {
        for (const Template& t : flyingBotsArray) {
            // The pool gets one parked, hidden copy per template. The tag "flyingBot_0" marks an
            // entry ready to launch, and launching changes it to "flyingBot_1".
            Node* copy = t ? t.Instantiate(kParked) : nullptr;
            if (!copy) {
                Log::Write("EnemyManager: flying bot template \"" + t.Name() + "\" made nothing; left out of the pool");
                continue;
            }
            copy->SetHidden(true);
            copy->SetTag("flyingBot_0");
            flyingBotsPool.push_back(copy);
        }
    }
}

void EnemyManager::OnDestroy() { instance.Release(this); }

bool EnemyManager::FlyingBotSpawnReady() const {
    // The count is held below the number of hover points less freeCoverPoints: with 4 points and 1
    // kept free, a fourth counted drone has to wait.
    if (flyingBotsPool.empty() || fBotTimer <= fBotSpnTime ||
        CountAvailableFlyBots() >= static_cast<int>(flyingBotsCoverPointArray.size()) - freeCoverPoints ||
        spawnFlyBots != 1)
        return false;
    // Drones flying after the quota was killed are not counted but still hold
    // a hover point and a pool entry, so either may run out: then the spawn
    // waits, nothing tagged or counted, and is tried again next frame.
    const bool freePoint = CountTagged(flyingBotsCoverPointArray, "empty") > 0;
    const bool freeBot = CountTagged(flyingBotsPool, "flyingBot_0") > 0;
    return freePoint && freeBot;
}

void EnemyManager::Update() {
    const float dt = Time::deltaTime;
    // Runs even when soldier spawning is closed, because flying bots may still be owed after the
    // last soldier is out.
    fBotTimer += dt;
    const int status = playerlink::Status();
    // countSpawnEnemies counts soldiers placed, not killed, so spawning closes while the last ones
    // are still alive.
    const bool open = status != playerlink::kDeActived && countSpawnEnemies < totalEnm && spawnEnemyFlag == 1;
    if (open) {
        currentTime += dt;
        topEnmTime += dt;
        botsCurrentTime += dt;
        if (!enemyPrefabArray.empty()) {
            if (currentTime >= enmSpawnTime &&
                Enemy::availableEnemy < static_cast<int>(enmCoverPtArray.size()) - freeCoverPoints)
                RespawnGroundEnemies();
            // topAvailableEnemy is not lowered when a sniper dies, so this allows one sniper per
            // top point for the whole level.
            if (Enemy::topAvailableEnemy < static_cast<int>(topEnmCoverPtArray.size()) && snipperEnemy &&
                topEnmTime >= topEnmSpawnTime)
                RespawnTopEnemies();
        }
        if (!botsPrefabArray.empty() && botsCurrentTime > botsSpawnTime && countSpawnedBots < maximumBot)
            RespawnBotsEnemies();
        // The call resets fBotTimer, so the later check in this frame finds the spawn not ready
        // and cannot launch a second bot.
        if (countSpawnedFlyBot < maximumFlyingBots && FlyingBotSpawnReady()) RespawnFlyingBotsEnemies();
    } else if (enemiesKilled >= totalEnm && status == playerlink::kActived &&
               countSpawnedFlyBot == countFlyingBotsKilled) {
        // Reached only from kActived, so a player who is down, or a status already set to
        // finished, is left as it is.
        playerlink::SetStatus(playerlink::kFinishedEnm);
    }

    // Flying bots still owed keep coming, also once the soldiers are all out,
    // but never past the level's cap: while a counted one is still up, this
    // step would otherwise count a new one every interval.
    if (countSpawnedFlyBot < maximumFlyingBots && FlyingBotSpawnReady() &&
        countFlyingBotsKilled < countSpawnedFlyBot) {
        RespawnFlyingBotsEnemies();
        Log::Write("spawnBugFixed countSpawnedFlyBot " + std::to_string(countSpawnedFlyBot) +
                   "countFlyingBotsKilled " + std::to_string(countFlyingBotsKilled));
    }
}

// ------------------------------------------------------------------ spawns

void EnemyManager::RespawnGroundEnemies() {
    currentTime = 0.0f;
    // The point is chosen first but tagged "full" only once a soldier exists, so a failed attempt
    // leaves it free for the next.
    Node* cover = PickTagged(enmCoverPtArray, "empty");
    if (enmSpnPointArray.empty() || !cover) {
        // A level without spawn points, or cover points tagged by hand:
        // nothing can be placed, so the quota is not spent on it.
        Log::Write(std::string("EnemyManager: no ") + (cover ? "spawn point" : "free ground cover point") +
                   " for a ground soldier in level " + std::to_string(level));
        enmSpawnTime = Random::Range(0.5f, 4.0f);
        return;
    }
    int index = Random::Range(0, static_cast<int>(enemyPrefabArray.size()) - 1);
    // Forces the second template for the level 5 lesson. The cap below still applies, so the
    // lesson needs maximumBomer to be at least 1.
    if (playerlink::OneTimeFlag() == 0 && enemyPrefabArray.size() >= 2 && level == 5) index = 1;
    const Ref<Node>& spawn = PickAny(enmSpnPointArray);
    if (index == 1) {
        // At the cap the choice falls back to the first template: with maximumBomer 2, the third
        // draw of index 1 becomes index 0.
        if (countBomber < maximumBomer)
            ++countBomber;
        else
            --index;
    }
    const Template& t = enemyPrefabArray[static_cast<size_t>(index)];
    Node* copy = (t && spawn) ? t.Instantiate(spawn->Position()) : nullptr;
    Enemy* e = copy ? copy->GetComponent<Enemy>() : nullptr;
    if (!e) {
        Log::Write("EnemyManager: ground template " + std::to_string(index) + " (\"" + t.Name() +
                   "\") made no soldier in level " + std::to_string(level));
        // A copy without an Enemy would stay in the level with nothing to count or remove it.
        if (copy) Destroy(copy);
        enmSpawnTime = Random::Range(0.5f, 4.0f);
        return;
    }

    cover->SetTag("full");
    ++Enemy::availableEnemy;
    // The field starts as deActived, in which Update does nothing; run makes it watch for arrival
    // at the cover point.
    e->enemyStatus = Enemy::run;
    // Hidden during the run; ChangeAnimation shows it again on arrival, except for a grenadier.
    if (e->gun) e->gun->SetHidden(true);
    if (Animator* a = e->animator.Get()) a->SetBool("Run", true);
    e->enmTargetPoint = cover;
    if (NavAgent* a = e->agent.Get()) a->SetDestination(cover->Position());

    currentTime = 0.0f;
    enmSpawnTime = Random::Range(0.5f, 4.0f);
    ++countSpawnEnemies;

    if (playerlink::OneTimeFlag() == 0 && e->enmType == Enemy::grenadier && level == 5) {
        // The lesson grenadier: spawning pauses and it cannot be shot, not
        // even in the head (a head shot would end it before the lesson). The
        // head keeps its collider, out of every shot's way on "Ignore
        // Raycast", so that a drum's blast still meets it.
        playerlink::OneTimeFlag() = 1;
        spawnEnemyFlag = 0;
        e->lessonGrenadier = true;
        for (Collider* c : copy->GetComponentsInChildren<Collider>(true))
            if (!c->GetComponent<HeadParent>()) c->SetEnabled(false);  // the neck included
        for (HeadParent* h : copy->GetComponentsInChildren<HeadParent>(true)) h->N().SetLayer(Layers::IgnoreRaycast);
    }
}

void EnemyManager::RespawnTopEnemies() {
    topEnmTime = 0.0f;
    Node* point = PickTagged(topEnmCoverPtArray, "empty");
    if (!point) {
        Log::Write("EnemyManager: no free top cover point for a sniper in level " + std::to_string(level));
        // Drawn anew on failure too, so the next attempt waits 5 to 9 s instead of logging every
        // frame.
        topEnmSpawnTime = static_cast<float>(Random::Range(5, 9));
        return;
    }
    Node* copy = snipperEnemy.Instantiate(point->Position());
    Enemy* e = copy ? copy->GetComponent<Enemy>() : nullptr;
    if (!e) {
        Log::Write("EnemyManager: sniper template \"" + snipperEnemy.Name() + "\" made no soldier");
        if (copy) Destroy(copy);
        topEnmSpawnTime = static_cast<float>(Random::Range(5, 9));
        return;
    }
    point->SetTag("full");
    ++Enemy::topAvailableEnemy;
    e->enmTargetPoint = point;
    // A sniper is placed right on its point, so it skips the run and can act straight away.
    e->enemyStatus = Enemy::actived;
    topEnmSpawnTime = static_cast<float>(Random::Range(5, 9));
    // Snipers use up the same quota as ground soldiers.
    ++countSpawnEnemies;
}

void EnemyManager::RespawnBotsEnemies() {
    // Shows the information once, just before the first bot of level 8, through the hook if one is
    // set and through playerlink otherwise.
    if (level == 8 && botFirstTimeFlag == 0) {
        botFirstTimeFlag = 1;
        if (botHooks.resetBotImage) botHooks.resetBotImage();
        if (botHooks.showBotInformation)
            botHooks.showBotInformation(*this, 1);
        else
            playerlink::ShowBotInformation(1);
    }
    // Counted before the spawn point check, so a level without spawn points stops trying after
    // maximumBot attempts.
    ++countSpawnedBots;
    botsCurrentTime = 0.0f;
    botsSpawnTime = static_cast<float>(Random::Range(10, 19));
    if (enmSpnPointArray.empty()) {
        Log::Write("EnemyManager: no spawn point for a ground bot in level " + std::to_string(level));
        return;
    }
    const Ref<Node>& spawn = PickAny(enmSpnPointArray);
    const Template& t = PickAny(botsPrefabArray);
    if (spawn && t) t.Instantiate(spawn->Position());
}

void EnemyManager::RespawnFlyingBotsEnemies() {
    if (level == 10 && flybotFirstTimeFlag == 0) {
        flybotFirstTimeFlag = 1;
        if (botHooks.showBotInformation)
            botHooks.showBotInformation(*this, 2);
        else
            playerlink::ShowBotInformation(2);
    }
    // Also restarts the wait for the next ground soldier, so the two do not arrive together.
    currentTime = 0.0f;
    fBotTimer = 0.0f;
    fBotSpnTime = static_cast<float>(Random::Range(10, 14));

    // The frame step waits for a free hover point and pool entry; a direct
    // call that finds none places nothing, tags nothing and counts nothing.
    Node* hover = PickTagged(flyingBotsCoverPointArray, "empty");
    Node* bot = nullptr;
    for (auto& b : flyingBotsPool)
        if (b && b->CompareTag("flyingBot_0")) { bot = b.Get(); break; }
    if (!hover || !bot || flyingBotsSpawnPointArray.empty()) return;
    const Ref<Node>& from = PickAny(flyingBotsSpawnPointArray);
    if (!from) return;

    // Nothing is tagged until the hover point, the pool entry and the start point are all known,
    // so an early return leaves no point or bot claimed.
    hover->SetTag("full");
    bot->SetTag("flyingBot_1");
    bot->SetHidden(false);
    bot->SetPosition(from->Position());
    if (botHooks.launchFlyingBot) botHooks.launchFlyingBot(*this, *bot, *hover);

    // Bots launched after the quota is killed stay out of both counts, so the check for finishing
    // the level does not wait for them.
    if (enemiesKilled < totalEnm) {
        ++countSpawnedFlyBot;
        ++CountAvailableFlyBots();
    }
}

// ------------------------------------------------------------------ kills

std::string EnemyManager::KillText() const {
    return "Enemies Killed : " + std::to_string(enemiesKilled) + "/" + std::to_string(totalEnm);
}

void EnemyManager::UpdateKillLabel() {
    if (OverlayText* t = txt_Info.Get()) t->text = KillText();
    // Written even when the level has no text node of its own.
    Monitor::enemiesLabel = std::to_string(enemiesKilled) + "/" + std::to_string(totalEnm);
}

void EnemyManager::CountEnemiesKilled(int type) {
    switch (type) {
    case flyingBotKill:
        ++countFlyingBotsKilled;
        // Pairs with the increase in RespawnFlyingBotsEnemies and makes room for the next launch.
        --CountAvailableFlyBots();
        break;
    case botKill:
        ++totalBotsKilled;
        break;
    case soldierKill:
        // Snipers arrive here too, since Enemy reports a sniper's death with the same type; ground
        // bots and flying bots do not count towards totalEnm.
        ++enemiesKilled;
        UpdateKillLabel();
        break;
    default:
        break;
    }
}

// ------------------------------------------------------------------ statics

void EnemyManager::RegisterStatics() {
    instance.Register(
        [](Json& j) {
            j["enemiesKilled"] = enemiesKilled;
            j["totalBotsKilled"] = totalBotsKilled;
            j["countSpawnedBots"] = countSpawnedBots;
            j["spawnEnemyFlag"] = spawnEnemyFlag;
            j["botFirstTimeFlag"] = botFirstTimeFlag;
            j["flybotFirstTimeFlag"] = flybotFirstTimeFlag;
            // The fields below belong to an instance, so they appear only while a manager exists.
            if (EnemyManager* m = instance.Get()) {
                j["level"] = m->level;
                j["totalEnm"] = m->totalEnm;
                j["countSpawnEnemies"] = m->countSpawnEnemies;
                j["countBomber"] = m->countBomber;
                j["countSpawnedFlyBot"] = m->countSpawnedFlyBot;
                j["countFlyingBotsKilled"] = m->countFlyingBotsKilled;
                j["countAvailableFlyBots"] = CountAvailableFlyBots();
                j["spawnFlyBots"] = m->spawnFlyBots;
            }
        },
        [] {
            StartLevelCounts();
            // These two are not part of StartLevelCounts, so starting another level keeps them and
            // only this reset disarms them.
            botFirstTimeFlag = 2;
            flybotFirstTimeFlag = 1;
            localAvailableFlyBots = 0;
        });
}

}  // namespace cl
