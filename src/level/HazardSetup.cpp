/*
 * Wires the bots and hazards into a level. AddLevelHazards installs the hooks first, then equips
 * the level's drums and enemy covers and hands the spawner its enemy templates. The hooks are
 * static function slots on GamePlay and EnemyManager, and the functions put there pass the work on
 * to Bots, FlyingBots and the player link. They capture nothing, so they find what they act on
 * through their arguments and static state.
 */
#include "level/HazardSetup.h"

#include "enemies/BotTemplates.h"
#include "enemies/Bots.h"
#include "enemies/EnemyManager.h"
#include "enemies/FlyingBots.h"
#include "enemies/Hazards.h"
#include "enemies/PlayerLink.h"
#include "level/GamePlay.h"
#include "level/LevelData.h"
#include "level/LevelTemplates.h"
#include "level/LevelWorld.h"
#include "platform/Audio.h"
#include "platform/Log.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/Physics.h"

namespace cl {

void InstallHazardHooks() {
    GamePlay::HitHooks& h = GamePlay::hooks;
    h.botArrived = [](Node& bot) {
        Bots* b = bot.GetComponent<Bots>();
        if (!b) return;
        b->destroyFlag = 1;
        b->PlayAlertSound();
        if (GamePlay* g = GamePlay::instance.Get())
            g->StartRoutine(b->StartBlinking());
        else
            b->StartRoutine(b->StartBlinking());
        // It may touch the player before its own first frame has found its agent.
        if (NavAgent* a = bot.GetComponent<NavAgent>()) a->SetEnabled(false);
    };
    h.botBlasted = [](Node& bot) {
        Bots::botImageFlag = 0;
        if (Bots* b = bot.GetComponent<Bots>()) {
            b->blinkFlag = 0;
            if (b->botAlertImage) Destroy(b->botAlertImage.Get());
        }
    };

    EnemyManager::BotHooks& m = EnemyManager::botHooks;
    m.showBotInformation = [](EnemyManager&, int type) {
        Log::Write("ShowBotInformation " + std::to_string(type));
        playerlink::ShowBotInformation(type);
    };
    m.resetBotImage = [] { Bots::botImageFlag = 0; };
    m.launchFlyingBot = [](EnemyManager& spawner, Node& bot, Node& hoverPoint) {
        FlyingBots* f = bot.GetComponent<FlyingBots>();
        if (!f) return;
        f->status = 0;
        // Compares the kills so far with the quota at take-off: with 20 to kill, a drone launched
        // at 19 kills is counted and one launched at 20 is not.
        f->counted = EnemyManager::enemiesKilled < spawner.totalEnm;  // as the spawner counts it
        spawner.StartRoutine(f->MoveTowardsTarget(Ref<Node>(&hoverPoint)));
        f->ChangeTexture();
    };
    // Returns a reference, so the spawner can change the flying bots' own counter in place.
    m.countAvailableFlyBots = []() -> int& { return FlyingBots::countAvailableFlyBots; };
}

void AddLevelHazards(const LevelRow& row, const LevelWorld& world, EnemyManager& spawner) {
    InstallHazardHooks();
    for (const Ref<Node>& drum : world.drums) {
        if (!drum || drum->ChildCount() == 0) continue;
        // The blast sits on the drum's first child but refers to the whole drum; a drum without
        // children was skipped above because Child(0) needs one.
        auto* b = drum->Child(0)->AddComponent<Blast>();
        b->blastableItem = drum;
        b->effect = DrumBlastTemplate();
    }
    for (const Ref<Node>& cover : world.enemyCovers) {
        if (!cover) continue;
        auto* c = cover->AddComponent<EnemyCoverPointHealth>();
        c->hitEffect = BulletHitEffectTemplate();
        c->smokeEffect = CoverSmokeTemplate();
    }
    if (row.maximumBot > 0) spawner.botsPrefabArray = {GroundBotTemplate()};
    if (row.maximumFlyingBots > 0) {
        // One drone for each hover point: the spawner keeps one point free, so
        // the pool never runs dry while counted drones fly.
        spawner.flyingBotsArray.clear();
        for (size_t i = 0; i < world.hoverPoints.size(); ++i) spawner.flyingBotsArray.push_back(FlyingBotTemplate());
    }
    if (row.snipers) spawner.snipperEnemy = SniperWithLaserTemplate();
}

}  // namespace cl
