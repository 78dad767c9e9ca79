// The spawner: caps, timers, the level 1 wait, the grenade lesson's
// grenadier, the kill label and finishing the level.
#include "enemies/EnemyWorld.h"
#include "hub/Monitor.h"
#include "platform/StaticState.h"

#include <algorithm>

namespace cl::test {
namespace {

// Adds nothing to EnemyWorld; the subclass gives these tests their own suite name. Tests that loop
// over a table of cases call TearDown and SetUp themselves, because the framework runs that pair
// once per test and not once per row.
class Spawner : public EnemyWorld {};

TEST_F(Spawner, LevelOneWaitsForTheInstructionScreenThenSpawnsAfterATenthOfASecond) {
    Build({.level = 1, .totalEnm = 12});
    EXPECT_EQ(EnemyManager::spawnEnemyFlag, 0);
    // Ten seconds at 60 frames a second, a hundred times the 0.1 s delay, so an empty street means
    // the flag is holding the spawner back and not a timer that is still running.
    Frame(60 * 10);
    EXPECT_TRUE(Soldiers().empty());
    EnemyManager::spawnEnemyFlag = 1;  // the instruction screen is tapped
    // The predicate counts its own calls to measure the wait. At 60 frames a second 0.1 s is 6
    // frames, and the limit of 8 leaves two for the step at which the flag and the timer are
    // noticed.
    int frames = 0;
    ASSERT_TRUE(RunUntil([&] { ++frames; return !Soldiers().empty(); }, 60));
    EXPECT_GE(frames, 6);
    EXPECT_LE(frames, 8);
}

TEST_F(Spawner, KeepsOneGroundCoverPointFreeAndFollowsADeathWithinItsInterval) {
    for (int points : {2, 4, 6}) {
        SCOPED_TRACE(points);
        TearDown();
        SetUp();
        Build({.totalEnm = 30, .groundPoints = points});
        int most = 0;
        for (int f = 0; f < 60 * 30; ++f) {
            Frame();
            // Checked after each frame, since a cap that is exceeded for one frame and then
            // corrected would not show at the end. The tags and the static counter must also agree
            // each time, so a spawn or a death has to change both within the same frame.
            most = std::max(most, static_cast<int>(Soldiers().size()));
            ASSERT_LE(Enemy::availableEnemy, points - 1);
            ASSERT_EQ(static_cast<int>(std::count_if(
                          spawner->enmCoverPtArray.begin(), spawner->enmCoverPtArray.end(),
                          [](const Ref<Node>& p) { return p->CompareTag("full"); })),
                      Enemy::availableEnemy)
                << "a soldier holds exactly one point";
        }
        // The bound inside the loop would also hold if nobody ever spawned. This asks that the cap
        // is really reached within 30 s: 1, 3 and 5 soldiers for 2, 4 and 6 points.
        EXPECT_EQ(most, points - 1);

        // A death frees a point; the next soldier comes 0.5 to 4 s after the last spawn.
        Enemy* e = Soldiers().front();
        // A hit for the soldier's whole health kills at once. No frame runs before the next check,
        // so the point has to be given back in the part of the routine that runs as it is started.
        controller->StartRoutine(e->ReduceHealth(e->enmHealth, HitOn(e->GetNode()), ShotRay(), 1));
        EXPECT_EQ(Enemy::availableEnemy, points - 2);
        // A running total that a death does not lower, so it tells a replacement apart from the
        // soldiers already standing.
        const int before = spawner->countSpawnEnemies;
        int frames = 0;
        ASSERT_TRUE(RunUntil([&] { ++frames; return spawner->countSpawnEnemies > before; }, 60 * 5));
        // Four seconds are 240 frames, plus two of slack. There is no lower bound, because the
        // interval runs from the last spawn and part of it may have passed before the death.
        EXPECT_LE(frames, 4 * 60 + 2);
        EXPECT_EQ(Enemy::availableEnemy, points - 1);
    }
}

TEST_F(Spawner, GrenadierCapAndTheLessonGrenadier) {
    struct Case { int level, maximumBomer; int grenadiersWanted; bool lesson; };
    for (const Case c : {Case{3, 0, 0, false}, Case{3, 2, 2, false}, Case{5, 0, 0, false}, Case{5, 1, 1, true}}) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " maximumBomer " + std::to_string(c.maximumBomer));
        TearDown();
        SetUp();
        // Ten points would allow nine soldiers, more than the quota of eight, so cover is not what
        // limits these rows. With both kinds on offer, the difference between them comes from
        // maximumBomer and the level.
        Build({.level = c.level, .totalEnm = 8, .groundPoints = 10, .maximumBomer = c.maximumBomer, .kinds = {1, 2}});
        if (c.level == 5) GamePlay::oneTimeFlag = 3;  // left over from another level: the first frame arms it again
        Frame(60 * 20);
        const auto grenadiers = Soldiers(Enemy::grenadier);
        EXPECT_EQ(static_cast<int>(grenadiers.size()), c.grenadiersWanted);
        EXPECT_EQ(spawner->countBomber, c.grenadiersWanted);
        if (c.lesson) {
            EXPECT_EQ(Soldiers().size(), 1u) << "spawning pauses for the lesson";
            EXPECT_EQ(EnemyManager::spawnEnemyFlag, 0);
            // A lower bound, because 20 s is long enough for the lesson to move beyond its first
            // step; the next test waits for the value 2.
            EXPECT_GE(GamePlay::oneTimeFlag, 1);
            Enemy* g = grenadiers.front();
            // During the lesson the neck collider and the capsules on the soldier's own node are
            // off, so a shot finds none of these shapes to hit.
            EXPECT_FALSE(g->neckForType2->GetComponent<Collider>()->Enabled());
            for (auto* cap : g->N().GetComponents<CapsuleCollider>()) EXPECT_FALSE(cap->Enabled());
        } else {
            // The cap limits grenadiers and not the total: with a cap of 2 the other six places go
            // to the other kind, and with a cap of 0 all eight do.
            EXPECT_EQ(Soldiers().size(), 8u);
            EXPECT_EQ(EnemyManager::spawnEnemyFlag, 1);
        }
    }
}

TEST_F(Spawner, LessonGrenadierThrowsHalfASecondAfterReachingCoverAndFreezesMidThrow) {
    // Level 5 together with a maximumBomer of 1 is what starts the lesson; the table above shows
    // that level 5 with 0 plays as usual.
    Build({.level = 5, .totalEnm = 4, .maximumBomer = 1, .kinds = {1, 2}});
    Enemy* g = FirstSoldier();
    ASSERT_EQ(g->enmType, Enemy::grenadier);
    ASSERT_TRUE(InCover(g));
    const double inCover = Time::time;
    ASSERT_TRUE(RunUntil([&] { return GamePlay::oneTimeFlag == 2; }, 120));
    // The tolerance of 0.05 s is three frames, which covers the step between reaching cover and
    // the moment the test reads the clock.
    EXPECT_NEAR(Time::time - inCover, 0.5, 0.05);
    EXPECT_EQ(GamePlay::bombThrowFlag, 0) << "the throw closes the gate";
    EXPECT_TRUE(g->animator->GetBool("BombThrow"));
    // BombThrow was already set when oneTimeFlag reached 2. These 40 frames, two thirds of a
    // second, let the throw animation play a little before the animator is switched off and its
    // pose stays.
    Frame(40);
    EXPECT_FALSE(g->animator->Enabled()) << "the pose freezes mid-throw";
    EXPECT_TRUE(g->bomb->Hidden());
}

TEST_F(Spawner, GrenadierThrowsOnlyWhileTheGateIsOpen) {
    Build({.totalEnm = 1, .kinds = {2}});  // a list of grenadiers only
    Enemy* g = nullptr;
    // The lambda both looks up the soldier and reports success: it returns the pointer, which
    // counts as true once there is a grenadier, so g is set when the wait ends.
    ASSERT_TRUE(RunUntil([&] { auto v = Soldiers(Enemy::grenadier); g = v.empty() ? nullptr : v[0]; return g; }, 600));
    ASSERT_TRUE(InCover(g));
    g->cpDelay = 100000;
    GamePlay::bombThrowFlag = 0;
    Frame(60 * 8);
    EXPECT_EQ(g->shootFlag, 0) << "no throw while the gate is shut";
    GamePlay::bombThrowFlag = 1;
    // One second is allowed here after eight seconds of waiting, so opening the gate must release
    // the throw soon and not begin another long delay.
    ASSERT_TRUE(RunUntil([&] { return g->shootFlag == 1; }, 60));
    EXPECT_EQ(GamePlay::bombThrowFlag, 0);
    Frame(60 * 8);
    EXPECT_EQ(GamePlay::bombThrowFlag, 0) << "only the level controller reopens it";
    EXPECT_FALSE(g->gun->ActiveInHierarchy() && !g->gun->Hidden()) << "a grenadier's gun stays hidden";
}

TEST_F(Spawner, SnipersTakeEachTopPointOnce) {
    Build({.totalEnm = 6, .groundPoints = 0, .topPoints = 2, .sniper = true});
    // A full minute for two roof points. The quota is 6, so the total stops at 2 for want of
    // points and not because the quota is used up.
    Frame(60 * 60);
    EXPECT_EQ(Soldiers(Enemy::sniper).size(), 2u);
    EXPECT_EQ(Enemy::topAvailableEnemy, 2);
    for (Enemy* s : Soldiers(Enemy::sniper))
        controller->StartRoutine(s->ReduceHealth(s->enmHealth, HitOn(s->GetNode()), ShotRay(), 1));
    // Four of the six are still owed and both roof points are empty again, so the used points are
    // all that keeps a replacement away during this minute.
    Frame(60 * 60);
    EXPECT_TRUE(Soldiers(Enemy::sniper).empty()) << "no second sniper on a used point";
    EXPECT_EQ(spawner->countSpawnEnemies, 2);
}

TEST_F(Spawner, KillLabelCountsSoldiersOnly) {
    // Built without starting, so that the test switches the node on itself and sees the label
    // after exactly one frame.
    Build({.totalEnm = 12, .start = false});
    spawnerNode->SetActive(true);
    Frame();
    OverlayText* info = spawner->txt_Info.Get();
    EXPECT_EQ(info->text, "Enemies Killed : 0/12");
    EXPECT_EQ(Monitor::enemiesLabel, "0/12");
    EXPECT_FALSE(info->enabled);
    // Whole-number arithmetic: 1280 * 230 / 480 gives 613 and 720 * 145 / 320 gives 326, fractions
    // dropped. The multiplication has to come first, because 230 / 480 alone is 0.
    EXPECT_EQ(info->pixelOffset, Vec2(1280 * 230 / 480, 720 * 145 / 320));

    spawner->CountEnemiesKilled(EnemyManager::botKill);
    spawner->CountEnemiesKilled(EnemyManager::flyingBotKill);
    // A code that is neither kind of bot. Each bot counter must end at 1, so this call may add to
    // neither of them, nor to the label.
    spawner->CountEnemiesKilled(9);
    EXPECT_EQ(Monitor::enemiesLabel, "0/12");
    EXPECT_EQ(EnemyManager::totalBotsKilled, 1);
    EXPECT_EQ(spawner->countFlyingBotsKilled, 1);
    Enemy* e = FirstSoldier();
    // A real death this time and not a direct call to the counter, which also covers the link from
    // a dying soldier to both labels.
    controller->StartRoutine(e->ReduceHealth(e->enmHealth, HitOn(e->GetNode()), ShotRay(), 1));
    EXPECT_EQ(info->text, "Enemies Killed : 1/12");
    EXPECT_EQ(Monitor::enemiesLabel, "1/12");
}

TEST_F(Spawner, FinishesOnTheFirstFrameThatMeetsItsCondition) {
    // What holds when the last soldier dies, and what must happen before the
    // level may finish.
    struct Case { const char* name; int playerStatus; int owedFlyingBots; };
    for (const Case c : {Case{"player in cover", 0, 0}, Case{"player running", 3, 0},
                         Case{"a counted flying bot still up", 0, 1}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Build({.totalEnm = 2});
        ASSERT_TRUE(RunUntil([&] { return spawner->countSpawnEnemies == 2; }, 600));
        // Sets the spawned count by hand, so the level owes one flying bot kill without a bot in
        // the scene.
        spawner->countSpawnedFlyBot = c.owedFlyingBots;
        auto all = Soldiers();
        controller->StartRoutine(all[0]->ReduceHealth(99, HitOn(all[0]->GetNode()), ShotRay(), 1));
        Frame(5);
        EXPECT_EQ(GamePlay::playerStatus, GamePlay::actived) << "one soldier is still alive";
        // Set before the second kill, so that the level's condition is already unmet at the moment
        // the last soldier dies.
        GamePlay::playerStatus = c.playerStatus;
        controller->StartRoutine(all[1]->ReduceHealth(99, HitOn(all[1]->GetNode()), ShotRay(), 1));
        Frame();
        // The first row has nothing left to wait for and must finish in the single frame after the
        // kill.
        if (c.playerStatus == 0 && c.owedFlyingBots == 0) {
            EXPECT_EQ(GamePlay::playerStatus, GamePlay::finishedEnm);
            continue;
        }
        Frame(60);
        EXPECT_EQ(GamePlay::playerStatus, c.playerStatus);
        // Removes what was in the way. For the running player the loop below runs zero times and
        // the status alone must let the level finish; for the owed bot it reports one kill.
        GamePlay::playerStatus = GamePlay::actived;
        for (int i = 0; i < c.owedFlyingBots; ++i) spawner->CountEnemiesKilled(EnemyManager::flyingBotKill);
        Frame();
        EXPECT_EQ(GamePlay::playerStatus, GamePlay::finishedEnm);
    }
}

TEST_F(Spawner, PlayerDownClosesSpawningForGood) {
    Build({.totalEnm = 12, .groundPoints = 6});
    ASSERT_TRUE(RunUntil([&] { return spawner->countSpawnEnemies >= 1; }, 600));
    GamePlay::playerStatus = GamePlay::deActived;
    // Read before another frame runs, so even one late spawn in the next 20 s breaks the equality.
    // Eleven or fewer are still owed and six points exist, which leaves the spawner work to do.
    const int spawned = spawner->countSpawnEnemies;
    Frame(60 * 20);
    EXPECT_EQ(spawner->countSpawnEnemies, spawned);
    EXPECT_NE(GamePlay::playerStatus, GamePlay::finishedEnm);
}

TEST_F(Spawner, BadTemplatesAndMissingPointsAreLoggedAndCostNoQuota) {
    Build({.totalEnm = 3, .start = false});
    // The factory succeeds but returns a bare node with no soldier on it. It is put in place
    // before the node is activated, so the first attempt already meets it.
    spawner->enemyPrefabArray = {Template("broken", [] { return Node::Create("notASoldier"); })};
    spawnerNode->SetActive(true);
    Frame(60 * 6);
    // A failed attempt must leave nothing behind: no quota used, no soldier counted and no point
    // tagged. A leftover "full" tag would keep that point from later soldiers.
    EXPECT_EQ(spawner->countSpawnEnemies, 0);
    EXPECT_EQ(Enemy::availableEnemy, 0);
    EXPECT_TRUE(std::none_of(spawner->enmCoverPtArray.begin(), spawner->enmCoverPtArray.end(),
                             [](const Ref<Node>& p) { return p->CompareTag("full"); }));
    EXPECT_TRUE(log->Contains("EnemyManager: ground template 0 (\"broken\") made no soldier in level 3"));
    EXPECT_EQ(CountNamed("notASoldier"), 0) << "the stray copy is removed";

    spawner->enemyPrefabArray = {SoldierTemplate(Enemy::rifleman)};
    spawner->enmSpnPointArray.clear();
    // The template is good now and the spawn points are gone. Clearing the log makes sure the
    // message found below belongs to this second half.
    log->Clear();
    Frame(60 * 5);
    EXPECT_EQ(spawner->countSpawnEnemies, 0);
    EXPECT_TRUE(log->Contains("EnemyManager: no spawn point for a ground soldier in level 3"));
}

TEST_F(Spawner, StateDumpShowsStaticsAndCounters) {
    Build({.level = 1, .totalEnm = 12});
    Frame();
    // Statics and the live spawner's counters come out in one object under the class name. Level 1
    // holds spawning back, so after one frame the counts are known to be zero.
    Json j = StaticState::DumpAll()["EnemyManager"];
    EXPECT_EQ(j["instance"], true);
    EXPECT_EQ(j["spawnEnemyFlag"], 0);
    EXPECT_EQ(j["enemiesKilled"], 0);
    EXPECT_EQ(j["totalEnm"], 12);
    EXPECT_EQ(j["countSpawnEnemies"], 0);
    EXPECT_TRUE(j.contains("totalBotsKilled"));
    EXPECT_TRUE(j.contains("countSpawnedBots"));
}

}  // namespace
}  // namespace cl::test

namespace cl::test {
namespace {

// The shipped street: soldiers spawn, walk the real navigation mesh to their
// points and act there; snipers take the roofs.
TEST_F(Spawner, InAShippedLevelSoldiersReachTheirCoverPoints) {
    // Stored before the boot so that the chosen level and the scene loaded by name below agree.
    Prefs::SetInt("selectedLevel", 3);
    engine->Boot(0);
    Frame(2);
    SceneManager::LoadScene("level_3");
    Frame(2);
    ASSERT_EQ(engine->ActiveSceneName(), "level_3");
    ASSERT_NE(EnemyManager::instance.Get(), nullptr);
    // Soldiers move between points every few seconds, so one moment may find
    // some on the way: look for a moment within 25 s with three in cover.
    auto countInCover = [&] {
        int n = 0;
        for (Enemy* e : Soldiers()) n += e->enmType != Enemy::sniper && e->enemyStatus == Enemy::actived;
        return n;
    };
    Frame(60 * 10);
    // The result is not checked here; the count after the loop decides. If the wait runs out, that
    // count fails with the positions already examined.
    RunUntil([&] { return countInCover() >= 3; }, 60 * 15);
    int inCover = 0;
    for (Enemy* e : Soldiers()) {
        if (e->enmType == Enemy::sniper) continue;
        // At its point: acting, or standing up to fire there.
        if (e->enemyStatus != Enemy::actived && e->enemyStatus != Enemy::noStatus) continue;
        ++inCover;
        EXPECT_LT(glm::length(e->N().Position() - e->enmTargetPoint->Position()), 1.0f) << e->N().Name();
        EXPECT_EQ(e->enmTargetPoint->Tag(), "full");
    }
    EXPECT_GE(inCover, 3);
    // The counter covers ground soldiers from the moment they spawn, including those still
    // walking, so it equals all soldiers less the snipers and not the number in cover.
    EXPECT_EQ(Enemy::availableEnemy, static_cast<int>(Soldiers().size()) - Enemy::topAvailableEnemy);
}

}  // namespace
}  // namespace cl::test
