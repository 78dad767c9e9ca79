// The spawner of a cover-shooter level: creates soldiers on ground and top
// cover points, ground bots and flying bots on timers and within caps, counts
// kills by kind, keeps the kill label up to date, and ends the level (player
// status 7) once the soldier quota is killed and no counted flying bot is left.
#pragma once

#include "platform/Component.h"
#include "platform/Instance.h"
#include "platform/Template.h"

#include <functional>
#include <string>
#include <vector>

namespace cl {

class OverlayText;

class EnemyManager : public Behaviour {
public:
    // Kinds of kill reported to CountEnemiesKilled.
    enum KillKind { soldierKill = 1, botKill = 2, flyingBotKill = 3 };

    // ---- set per level
    int level = 0;
    std::vector<Ref<Node>> enmSpnPointArray;       // ground soldier and bot spawn points
    std::vector<Template> enemyPrefabArray;        // [0] rifleman, [1] grenadier
    std::vector<Template> botsPrefabArray;
    std::vector<Template> flyingBotsArray;         // templates; copied into the pool on the first frame
    std::vector<Ref<Node>> flyingBotsCoverPointArray;  // hover points, "empty" / "full"
    std::vector<Ref<Node>> flyingBotsSpawnPointArray;
    std::vector<Ref<Node>> enmCoverPtArray;        // ground cover points, "empty" / "full"
    std::vector<Ref<Node>> topEnmCoverPtArray;     // sniper points, "empty" / "full"
    Template snipperEnemy;                         // may be unset: no snipers
    Ref<OverlayText> txt_Info;                     // kill text, kept up to date, disabled
    int totalEnm = 0;
    int maximumFlyingBots = 0;
    int maximumBomer = 0;
    int maximumBot = 0;
    int spawnFlyBots = 1;

    // ---- kept by the spawner
    float enmSpawnTime = 0.1f;
    float currentTime = 0.0f;
    float botsCurrentTime = 0.0f;
    float topEnmTime = 0.0f;
    float topEnmSpawnTime = 0.0f;
    float botsSpawnTime = 0.0f;
    int countBomber = 0;
    int countSpawnEnemies = 0;
    int freeCoverPoints = 1;
    float fBotTimer = 0.0f;
    float fBotSpnTime = 0.0f;
    int countSpawnedFlyBot = 0;
    int countFlyingBotsKilled = 0;
    // The level's flying bots: the copies made from flyingBotsArray on the
    // first frame, tagged "flyingBot_0" (free) or "flyingBot_1" (flying).
    std::vector<Ref<Node>> flyingBotsPool;

    // ---- shared
    static Instance<EnemyManager> instance;
    static int enemiesKilled;
    static int totalBotsKilled;
    static int countSpawnedBots;
    static int spawnEnemyFlag;       // 1 open, 0 paused
    static int botFirstTimeFlag;     // level 8: 0 not yet, 1 spawned, 2 done
    static int flybotFirstTimeFlag;  // level 10: 0 not yet, 1 shown

    // ---- lifecycle
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Once per death: 1 soldier, 2 ground bot, 3 flying bot.
    void CountEnemiesKilled(int type);
    // One spawn each; the frame step checks their preconditions.
    void RespawnGroundEnemies();
    void RespawnTopEnemies();
    void RespawnBotsEnemies();
    void RespawnFlyingBotsEnemies();

    // "Enemies Killed : 3/12"
    std::string KillText() const;
    // Flying bots alive and counted (the flying bots' own counter once they
    // exist, a local one until then).
    static int& CountAvailableFlyBots();

    // Bots and flying bots are driven through these; their code sets them.
    // While one is unset its step does nothing.
    struct BotHooks {
        // The level controller's bot explanation (1 ground bots, 2 flying bots),
        // started on the spawner.
        std::function<void(EnemyManager& spawner, int type)> showBotInformation;
        // The next ground bot shows its indicator.
        std::function<void()> resetBotImage;
        // A pooled flying bot takes off: status 0, fly to the hover point
        // (its routine started on the spawner), change its texture.
        std::function<void(EnemyManager& spawner, Node& bot, Node& hoverPoint)> launchFlyingBot;
        // The flying bots' counter of bots alive and counted.
        std::function<int&()> countAvailableFlyBots;
    };
    static BotHooks botHooks;

    static void RegisterStatics();

private:
    void UpdateKillLabel();
    static int CountTagged(const std::vector<Ref<Node>>& points, const char* tag);
    static Node* PickTagged(const std::vector<Ref<Node>>& points, const char* tag);
    bool FlyingBotSpawnReady() const;
};

}  // namespace cl
