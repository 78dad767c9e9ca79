// The arena's waves, doors and scenery headless in the arena scene, with a
// fixed seed.
#include "arena/GamePlayRushGun.h"
#include "enemies/Enemy.h"
#include "platform/Tween.h"
#include "support/ArenaFixture.h"

#include <set>

namespace cl::test {
namespace {

using G = GamePlayRushGun;

class ArenaWaves : public ArenaFixture {
protected:
    void FreePool() {
        G& g = Arena();
        for (size_t i = 0; i < g.enemyArray.size(); ++i) {
            Enemy* e = g.EnemyAt(i);
            Tween::Stop(e->GetNode());
            e->enemyStatus = Enemy::deActived;
            e->GetNode()->SetActive(false);
        }
    }
    // One spawn with the pool free and no introduction; the type it took.
    int SpawnOnce() {
        G& g = Arena();
        FreePool();
        g.countHighLightedEnm = 8;
        const int before = g.countSpawnEnemies;
        g.StartRoutine(g.RespawnTheEnemies());
        EXPECT_EQ(g.countSpawnEnemies, before + 1);
        for (size_t i = 0; i < g.enemyArray.size(); ++i)
            if (g.EnemyAt(i)->enemyStatus == Enemy::actived) return g.EnemyAt(i)->enmType;
        return 0;
    }
};

TEST_F(ArenaWaves, ThePaceQuickensAndTheTypesComeInBlocksOfFive) {
    StartRun();
    G& g = Arena();
    g.enmSpawnTime = 6;
    std::set<int> late;
    for (int n = 0; n < 120; ++n) {
        const int type = SpawnOnce();
        float expect = 6.0f - 0.5f * static_cast<float>(std::min(n, 30) / 5);
        if (n >= 50) expect = 2.0f;
        EXPECT_FLOAT_EQ(g.enmSpawnTime, expect) << "spawn " << n;
        if (n <= 32) {
            EXPECT_EQ(type, n / 5 + 1) << "spawn " << n;
        }
        else late.insert(type);
        EXPECT_GE(type, 1);
        EXPECT_LE(type, 12);
    }
    EXPECT_GT(late.size(), 8u);  // from the 33rd spawn any type may come
    EXPECT_TRUE(late.count(12) || late.count(11));
}

TEST_F(ArenaWaves, TexturesComeFromTheTableOnlyForTheFirstSixTypes) {
    StartRun();
    G& g = Arena();
    g.countSpawnEnemies = 10;  // type 3, variant 0
    ASSERT_EQ(SpawnOnce(), 3);
    Enemy* e = g.EnemyAt(4);
    EXPECT_EQ(e->enemyStatus, Enemy::actived);
    EXPECT_EQ(e->body->GetComponent<MeshRenderer>()->material.texture, g.botTexturesArray[8]);
    // Late walkers keep their own look.
    for (int k = 0; k < 40; ++k) {
        g.countSpawnEnemies = 40;
        const int type = SpawnOnce();
        if (type < 7) continue;
        Enemy* w = g.EnemyAt(static_cast<size_t>(type - 1) * 2);
        auto tex = w->body->GetComponent<MeshRenderer>()->material.texture;
        for (auto& t : g.botTexturesArray) EXPECT_NE(tex, t);
    }
}

TEST_F(ArenaWaves, ABusyTypeRetriesEveryFrameWithoutRestartingTheInterval) {
    StartRun();
    G& g = Arena();
    g.bgSpeed = 0;
    g.countHighLightedEnm = 8;
    // Both type-1 slots are out on the path, far ahead.
    for (size_t i : {0u, 1u}) {
        Enemy* e = g.EnemyAt(i);
        e->GetNode()->SetActive(true);
        e->enemyStatus = Enemy::actived;
        e->GetNode()->SetPosition({-7, 0, 200});
    }
    g.enmSpawnTime = 6;
    g.spawnTime = static_cast<float>(Time::time) - 6;
    const float since = g.spawnTime;
    g.allowEnmToSpawn = true;
    Frame(30);
    EXPECT_EQ(g.countSpawnEnemies, 0);
    EXPECT_FLOAT_EQ(g.spawnTime, since);
    // One comes back to the pool: the very next frame takes it.
    g.EnemyAt(1)->enemyStatus = Enemy::deActived;
    g.EnemyAt(1)->GetNode()->SetActive(false);
    Frame();
    EXPECT_EQ(g.countSpawnEnemies, 1);
    EXPECT_GT(g.spawnTime, since);
    EXPECT_EQ(g.EnemyAt(1)->enemyStatus, Enemy::actived);

    // From the 33rd spawn on, each retry draws again: with only type 9 free
    // some frame soon takes it.
    FreePool();
    for (size_t i = 0; i < g.enemyArray.size(); ++i) {
        if (g.EnemyAt(i)->enmType == 9) continue;
        g.EnemyAt(i)->enemyStatus = Enemy::actived;
        g.EnemyAt(i)->GetNode()->SetActive(true);
        g.EnemyAt(i)->GetNode()->SetPosition({-7, 0, 200});
    }
    g.countSpawnEnemies = 40;
    g.spawnTime = static_cast<float>(Time::time) - 10;
    Frame(120);
    EXPECT_GE(g.countSpawnEnemies, 41);
    EXPECT_EQ(g.EnemyAt(16)->enemyStatus, Enemy::actived);
}

TEST_F(ArenaWaves, TheFirstSevenTypesAreIntroducedAndSpawningResumesEightSecondsAfter) {
    StartRun();
    G& g = Arena();
    g.bgSpeed = 0;
    g.enmSpawnTime = 6;
    for (int type = 1; type <= 7; ++type) {
        FreePool();
        g.enmSpawnTime = 6;
        g.countSpawnEnemies = (type - 1) * 5;
        g.allowEnmToSpawn = true;
        g.spawnTime = -100;
        Frame();
        ASSERT_EQ(g.savedSelectedType, type);
        EXPECT_EQ(g.countHighLightedEnm, type + 1);
        EXPECT_FALSE(g.allowEnmToSpawn);
        Frame(2);
        EXPECT_EQ(G::gameStatus, G::noStatus);
        Enemy* shown = g.targetEnemy->GetComponent<Enemy>();
        EXPECT_EQ(shown->enmType, type);
        EXPECT_EQ(shown->enemyStatus, Enemy::paused);
        EXPECT_EQ(shown->GetNode()->LocalScale(), Vec3(1));
        // A tap after the fly-over carries on.
        Frame(90);
        Input::QueuePointer(3, TouchPhase::Began, {640, 360});
        Frame();
        Input::QueuePointer(3, TouchPhase::Ended, {640, 360});
        Frame(60);
        EXPECT_EQ(G::gameStatus, G::running);
        EXPECT_EQ(shown->enemyStatus, Enemy::actived);
        EXPECT_EQ(g.GetNode()->Position(), Vec3(0, 8, -10));
        FreePool();  // before it reaches the player
        g.enmSpawnTime = 1e6f;
        // Running 0.7 s after the tap, spawning 8 s after that.
        Frame(60 * 8 - 60);
        EXPECT_FALSE(g.allowEnmToSpawn);
        Frame(60);
        EXPECT_TRUE(g.allowEnmToSpawn) << G::gameStatus << " " << g.countSpawnEnemies << " " << g.savedSelectedType;
    }
    // The eighth change of type is not introduced.
    FreePool();
    g.countSpawnEnemies = 33;
    g.savedSelectedType = 7;
    for (int k = 0; k < 30; ++k) {
        g.spawnTime = -100;
        g.allowEnmToSpawn = true;
        Frame();
        EXPECT_NE(G::gameStatus, G::noStatus);
    }
}

TEST_F(ArenaWaves, DoorsOpenNearAndCloseInOneStepAndTheSceneryWraps) {
    StartRun();
    G& g = Arena();
    Node* door = g.doorArray[0].Get();
    Node* left = door->Child(0);
    Node* right = door->Child(1);
    const Vec3 l0 = left->LocalPosition(), r0 = right->LocalPosition();
    EXPECT_EQ(door->Tag(), "0");
    // Scroll until the door is within 50 of the player.
    const float pz = g.player->Position().z;
    int frames = 0;
    while (door->Position().z - pz >= 50 && frames < 2000) Frame(), ++frames;
    Frame();
    EXPECT_EQ(door->Tag(), "2");
    EXPECT_TRUE(g.enmStopper1->Hidden());
    Frame(40);
    EXPECT_NEAR(left->LocalPosition().x, l0.x - 10, 1e-3);
    EXPECT_NEAR(right->LocalPosition().x, r0.x + 10, 1e-3);
    EXPECT_NEAR(left->LocalPosition().z, l0.z - 2, 1e-3);
    // 3 s after opening, spawning opens.
    Frame(150);
    EXPECT_TRUE(g.allowEnmToSpawn);
    g.allowEnmToSpawn = false;
    // Past the player: shut in one step at z -29.
    while (door->Position().z > -29 && frames < 6000) Frame(), ++frames;
    EXPECT_EQ(door->Tag(), "0");
    EXPECT_EQ(left->LocalPosition(), l0);
    EXPECT_EQ(right->LocalPosition(), r0);
    EXPECT_FALSE(g.enmStopper1->Hidden());
    EXPECT_FALSE(g.enmStopper2->Hidden());

    // A block at -130 goes 204 ahead of the other.
    Node* s1 = g.backgroundSet1.Get();
    Node* s2 = g.backgroundSet2.Get();
    s1->SetPosition({0, 0, -129.95f});
    Frame();
    EXPECT_NEAR(s1->Position().z, s2->Position().z + 204, 1e-3);
    EXPECT_EQ(s1->Position().x, 0);
    EXPECT_EQ(s1->Position().y, 0);
}

TEST_F(ArenaWaves, WalkersStepAFixedAmountEachFrame) {
    StartRun();
    G& g = Arena();
    Enemy* w = g.EnemyAt(14);  // type 8
    w->GetNode()->SetActive(true);
    w->enemyStatus = Enemy::actived;
    w->GetNode()->SetPosition({0, 0, 60});
    Frame(10);
    EXPECT_NEAR(w->GetNode()->Position().z, 60 - 10 * 0.08f, 1e-3);
    w->enemyStatus = Enemy::paused;
    Frame(10);
    EXPECT_NEAR(w->GetNode()->Position().z, 60 - 10 * 0.08f, 1e-3);
}

}  // namespace
}  // namespace cl::test
