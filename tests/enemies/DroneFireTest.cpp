// Drone fire in the shipped levels, headless frame by frame: bullets fly to
// the player's chest wherever the player is, strike a player who stays at
// the cover they were aimed at, standing or crouched, miss one who is
// already running to the other cover, and meet whatever is in the way.
#include "enemies/EnemyManager.h"
#include "enemies/FlyingBots.h"
#include "enemies/PlayerDamage.h"
#include "level/GamePlay.h"
#include "level/LevelScene.h"
#include "platform/physics/Physics.h"
#include "support/GameFixture.h"

#include <algorithm>

namespace cl::test {
namespace {

class DroneFire : public GameFixture {
protected:
    // A level running with nobody spawned, the player in cover at the left
    // with more health than any test takes.
    GamePlay* LoadLevel(int level) {
        Prefs::SetInt("selectedLevel", level);
        engine->LoadScene(LevelSceneName(level));
        Frame(3);
        EnemyManager::spawnEnemyFlag = 0;
        GamePlay* g = GamePlay::instance.Get();
        if (g) g->fullHealth = g->currentHealth = 10000;
        return g;
    }
    // A drone of the level's pool in play at `at` that does nothing by itself
    // (the test fires it) and outlives the player's shots.
    FlyingBots* DroneAt(Vec3 at) {
        EnemyManager* m = EnemyManager::instance.Get();
        if (!m || m->flyingBotsPool.empty()) return nullptr;
        Node* n = m->flyingBotsPool.front().Get();
        n->SetTag("flyingBot_1");
        n->SetHidden(false);
        n->SetPosition(at);
        auto* f = n->GetComponent<FlyingBots>();
        f->enmHealth = 1e6f;
        return f;
    }
    // Fires one bullet and lets it fly out; true when it struck the player.
    bool Shot(FlyingBots* f, GamePlay* g) {
        const float before = g->currentHealth;
        f->ShootBulletM();
        Frame(30);
        return g->currentHealth < before;
    }
    Node* Block(int i) { return Named("coverBlock" + std::to_string(i)); }
    std::vector<Node*> HoverPoints() {
        std::vector<Node*> out;
        if (EnemyManager* m = EnemyManager::instance.Get())
            for (const Ref<Node>& p : m->flyingBotsCoverPointArray) out.push_back(p.Get());
        return out;
    }
};

// Every drone bullet seen, whether it struck the player (its tag turns "0"
// and it flies on) and whether it is gone.
class Bullets {
public:
    // Takes in new bullets (when `adding`) and notes what became of all.
    void Look(Engine& engine, bool adding) {
        if (adding)
            for (Node* n : engine.Nodes())
                if (n->Name() == "FlyingBotBullet" && !n->BeingDestroyed() &&
                    std::none_of(all.begin(), all.end(), [&](const One& o) { return o.node.Get() == n; }))
                    all.push_back({Ref<Node>(n)});
        for (One& o : all) {
            if (!o.node || o.node->BeingDestroyed()) o.gone = true;
            else if (o.node->CompareTag("0")) o.struck = true;
        }
    }
    int Count() const { return static_cast<int>(all.size()); }
    int Resolved() const { return static_cast<int>(std::count_if(all.begin(), all.end(), [](const One& o) { return o.gone; })); }
    int Struck(bool resolvedOnly = false) const {
        return static_cast<int>(std::count_if(all.begin(), all.end(),
                                              [&](const One& o) { return o.struck && (o.gone || !resolvedOnly); }));
    }

private:
    struct One { Ref<Node> node; bool struck = false; bool gone = false; };
    std::vector<One> all;
};

// Levels 10 and 11: the first with drones in each layout.
class DroneFireIn : public DroneFire, public ::testing::WithParamInterface<int> {};
INSTANTIATE_TEST_SUITE_P(FirstDroneLevels, DroneFireIn, ::testing::Values(10, 11),
                         [](const auto& info) { return "level" + std::to_string(info.param); });

// Each level, crouched or standing, at the left or the right cover.
struct Stance { int level; bool standing; bool right; };
class DroneFireAt : public DroneFire, public ::testing::WithParamInterface<Stance> {};
INSTANTIATE_TEST_SUITE_P(FirstDroneLevels, DroneFireAt,
                         ::testing::Values(Stance{10, false, false}, Stance{10, false, true}, Stance{10, true, false},
                                           Stance{10, true, true}, Stance{11, false, false}, Stance{11, false, true},
                                           Stance{11, true, false}, Stance{11, true, true}),
                         [](const auto& info) {
                             const Stance& c = info.param;
                             return "level" + std::to_string(c.level) + (c.standing ? "Standing" : "Crouched") +
                                    (c.right ? "AtTheRightCover" : "AtTheLeftCover");
                         });

TEST_P(DroneFireAt, BulletsStrikeThePlayerAtTheCoverTheyWereAimedAtCrouchedOrStanding) {
    const auto [level, standing, right] = GetParam();
    GamePlay* g = LoadLevel(level);
    ASSERT_NE(g, nullptr);
    if (right) {
        g->ButtonPressed(static_cast<int>(GamePlay::ButtonEnm::right));
        ASSERT_TRUE(RunUntil([&] { return GamePlay::playerStatus == GamePlay::actived; }, 60 * 4));
    }
    Monitor::backCam = standing;
    Frame(30);
    ASSERT_EQ(g->fired, standing);
    Node* chest = g->botTarget.Get();
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(chest->Parent(), &g->N()) << "it goes where the player goes";
    EXPECT_NEAR(chest->Position().x, g->N().Position().x, 0.05f);
    for (Node* hover : HoverPoints()) {
        SCOPED_TRACE(hover->Name());
        FlyingBots* f = DroneAt(hover->Position());
        ASSERT_NE(f, nullptr);
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(Shot(f, g)) << "bullet " << i;
    }
    Monitor::backCam = false;
}

TEST_P(DroneFireIn, HoveringDroneBurstsHitAPlayerWhoStaysInCover) {
    const int level = GetParam();
    GamePlay* g = LoadLevel(level);
    ASSERT_NE(g, nullptr);
    EnemyManager::instance->RespawnFlyingBotsEnemies();
    const float before = g->currentHealth;
    Bullets bullets;
    for (int f = 0; f < 60 * 60; ++f) {
        Frame();
        bullets.Look(*engine, true);
    }
    ASSERT_GE(bullets.Resolved(), 10) << "a minute of bursts";
    EXPECT_EQ(bullets.Struck(true), bullets.Resolved()) << "every bullet that arrived struck";
    EXPECT_FLOAT_EQ(before - g->currentHealth, 5.0f * static_cast<float>(bullets.Struck()));
}

TEST_P(DroneFireIn, RunningToTheOtherCoverWhileTheDroneAimsDodgesItsBurst) {
    const int level = GetParam();
    GamePlay* g = LoadLevel(level);
    ASSERT_NE(g, nullptr);
    Node* hover = HoverPoints().front();
    FlyingBots* f = DroneAt(hover->Position());
    f->enmHealth = 3;
    EnemyManager::instance->StartRoutine(f->MoveTowardsTarget(Ref<Node>(hover)));
    // The drone turns to aim: its burst opens a second later. The player runs.
    ASSERT_TRUE(RunUntil([&] { return f->status == 1 && f->shootDuration > 1e7f; }, 60 * 15)) << "it aims";
    g->ButtonPressed(static_cast<int>(GamePlay::ButtonEnm::right));
    Frame();
    ASSERT_EQ(GamePlay::playerStatus, GamePlay::plrRunning);
    const float before = g->currentHealth;
    Bullets onTheRun;
    while (GamePlay::playerStatus == GamePlay::plrRunning) {
        Frame();
        onTheRun.Look(*engine, true);
    }
    EXPECT_FLOAT_EQ(g->currentHealth, before) << "no bullet reached the running player";
    Frame(30);
    onTheRun.Look(*engine, false);
    EXPECT_GE(onTheRun.Resolved(), 1) << "the burst came while the player ran";
    EXPECT_EQ(onTheRun.Resolved(), onTheRun.Count());
    EXPECT_EQ(onTheRun.Struck(), 0) << "bullets aimed at a running player fly behind it";
}

TEST_P(DroneFireIn, BulletMeetsTheCoverBlockInItsWay) {
    const int level = GetParam();
    GamePlay* g = LoadLevel(level);
    ASSERT_NE(g, nullptr);
    Node* block = Block(1);
    ASSERT_NE(block, nullptr);
    auto* health = block->GetComponent<PlayerCoverPointHealth>();
    const Vec3 chest = g->botTarget->Position();
    const Vec3 through = block->GetComponent<Collider>()->GetBounds().Center();
    // From low in front, straight through the block's middle to the chest.
    FlyingBots* f = DroneAt({0, 0, 0});
    const Vec3 muzzle = f->bulletSpawnPoint->Position() - f->N().Position();
    f->N().SetPosition(chest + (through - chest) * 12.0f - muzzle);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(Shot(f, g)) << "the block takes it";
        EXPECT_FLOAT_EQ(health->health, 4.0f - static_cast<float>(i));
    }
}

}  // namespace
}  // namespace cl::test
