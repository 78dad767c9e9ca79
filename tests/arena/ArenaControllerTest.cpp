// The arena scene headless, frame by frame, with a fixed seed: the first run's
// keys, the start, scoring, pause, death and the life-key continue.
#include "arena/GamePlayRushGun.h"
#include "enemies/Enemy.h"
#include "platform/Random.h"
#include "platform/Tween.h"
#include "support/ArenaFixture.h"
#include "support/GameRun.h"

namespace cl::test {
namespace {

using G = GamePlayRushGun;

TEST_F(ArenaFixture, FirstRunWritesNoKeysAndLaterRunsKeepTheStoredCount) {
    Open();
    EXPECT_EQ(Prefs::GetInt("available_Keys", -1), 0);
    EXPECT_EQ(Prefs::GetInt("comeOnceFlag11", -1), 1);
    EXPECT_EQ(Arena().availableKeys, 0);
    EXPECT_EQ(G::gameStatus, G::firstTimePaused);

    Prefs::SetInt("available_Keys", 5);
    Open();
    EXPECT_EQ(Arena().availableKeys, 5);
    EXPECT_EQ(Prefs::GetInt("available_Keys", -1), 5);
}

TEST_F(ArenaFixture, FirstFrameBuildsThePoolLabelsAndHidesThePanels) {
    Open();
    G& g = Arena();
    ASSERT_EQ(g.enemyArray.size(), 24u);
    for (size_t i = 0; i < g.enemyArray.size(); ++i) {
        Enemy* e = g.EnemyAt(i);
        ASSERT_NE(e, nullptr) << i;
        EXPECT_EQ(e->enmType, static_cast<int>(i / 2) + 1);
        EXPECT_EQ(e->enemyStatus, Enemy::deActived);
        EXPECT_FALSE(e->GetNode()->ActiveSelf());
        EXPECT_EQ(e->GetNode()->Parent()->Name(), "EnemiesParent");
    }
    for (const VOLabel& l : g.popUpLabels) EXPECT_EQ(l.self->Parent()->Name(), "Lables");
    EXPECT_EQ(g.scoreLabel->text, "Score : 0");
    EXPECT_EQ(g.scoreLabel->pixelOffset, Vec2(1280 * -220 / 480, 720 * 155 / 320));
    for (auto* img : {g.guiTexture_PauseAlert.Get(), g.guiTexture_DeadAlert.Get(), g.guiTexture_blackBg.Get(),
                      g.guitexture_redAlert.Get()})
        EXPECT_TRUE(img->GetNode()->Hidden()) << img->GetNode()->Name();
    EXPECT_TRUE(Shown("HelpScreen"));
}

TEST_F(ArenaFixture, TappingTheHelpScreenStartsTheRunAndTheFirstSpawnIsIntroduced) {
    Open();
    Press("HelpScreen");
    EXPECT_EQ(G::gameStatus, G::allowRun);
    Frame();
    EXPECT_EQ(G::gameStatus, G::running);
    EXPECT_FALSE(Shown("HelpScreen"));
    G& g = Arena();
    Frame(60 * 7 - 5);
    EXPECT_FALSE(g.allowEnmToSpawn);
    EXPECT_EQ(g.countSpawnEnemies, 0);
    Frame(10);
    // Spawning opens at 7 s with no interval yet: the first enemy comes at once.
    EXPECT_EQ(g.countSpawnEnemies, 1);
    EXPECT_FLOAT_EQ(g.enmSpawnTime, 0.0f);
    Frame(12);  // and the interval is set 0.2 s later
    EXPECT_FLOAT_EQ(g.enmSpawnTime, 6.0f);
    ASSERT_TRUE(g.targetEnemy);
    EXPECT_EQ(g.targetEnemy->GetComponent<Enemy>()->enmType, 1);
    EXPECT_EQ(g.savedSelectedType, 1);
    EXPECT_FALSE(g.allowEnmToSpawn);
    EXPECT_EQ(G::gameStatus, G::noStatus);  // paused for one frame, then the fly-over
}

TEST_F(ArenaFixture, ScoringAddsFiftyEvenWhenEveryPopUpIsBusy) {
    StartRun();
    G& g = Arena();
    Node* enemy = g.enemyArray[0].Get();
    enemy->SetPosition({0, 0, 20});
    for (size_t i = 0; i < g.popUpLabels.size(); ++i) g.PopUpLabelFrom(enemy);
    EXPECT_EQ(g.score, 50 * static_cast<int64_t>(g.popUpLabels.size()));
    for (const VOLabel& l : g.popUpLabels) {
        EXPECT_EQ(l.iTag, 1);
        EXPECT_TRUE(l.self->ActiveSelf());
    }
    g.PopUpLabelFrom(enemy);
    EXPECT_EQ(g.score, 50 * static_cast<int64_t>(g.popUpLabels.size() + 1));
    EXPECT_EQ(g.scoreLabel->text, "Score : " + std::to_string(g.score));
    // The labels rise, fade out and come back free.
    Frame(200);
    for (const VOLabel& l : g.popUpLabels) {
        EXPECT_EQ(l.iTag, 0);
        EXPECT_FALSE(l.self->ActiveSelf());
        EXPECT_EQ(l.opacity, 255);
    }
}

TEST_F(ArenaFixture, PauseStopsTimeOnlyOnceThePanelHasDroppedIn) {
    StartRun();
    G& g = Arena();
    Press("btnPaused", 1);
    EXPECT_EQ(G::gameStatus, G::noStatus);
    EXPECT_FALSE(g.guiTexture_PauseAlert->GetNode()->Hidden());
    // The plain "nn" of the message is shown as a line break.
    EXPECT_EQ(g.label_Alert.self->GetComponent<OverlayText>()->text, "Game\nPaused!!!");
    Frame(28);  // about 0.5 s after the tap
    EXPECT_EQ(Time::timeScale, 1.0f);
    Frame(10);
    EXPECT_EQ(Time::timeScale, 0.0f);
    g.ButtonPressed(G::btnResume);
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_EQ(G::gameStatus, G::running);
    EXPECT_TRUE(g.guiTexture_PauseAlert->GetNode()->Hidden());
}

// A continue the keys cannot pay leaves the death panel up, says so, and the
// home button on it still takes the player to the main menu.
TEST_F(ArenaFixture, AnUnpaidContinueKeepsThePanelSaysWhyAndHomeStillLeaves) {
    struct Case {
        int keys;          // held when the run starts
        int paidBefore;    // continues paid before the one that cannot be
        int keysLeft, cost;  // when the unpaid continue is pressed
    };
    for (Case c : {Case{0, 0, 0, 1}, Case{2, 1, 1, 2}}) {
        SCOPED_TRACE(c.keys);
        Prefs::SetInt("comeOnceFlag11", 1);
        Prefs::SetInt("available_Keys", c.keys);
        StartRun();
        G& g = Arena();
        g.bgSpeed = 0;
        for (int k = 0; k < c.paidBefore; ++k) {
            Kill();
            g.ButtonPressed(G::btnContinue);
            Frame(60 * 3);
            ASSERT_EQ(G::gameStatus, G::running);
            g.StopAllRoutines();
            g.allowEnmToSpawn = false;
        }
        Kill();
        EXPECT_EQ(G::gameStatus, G::plrDead);
        EXPECT_EQ(g.label_Alert.self->GetComponent<OverlayText>()->text, "Use life keys to Continue the game ? ");
        Press("btnContinue");
        Frame(120);
        EXPECT_FALSE(g.guiTexture_DeadAlert->GetNode()->Hidden());
        EXPECT_TRUE(Shown("btnHome"));
        OverlayText* message = g.label_Alert.self->GetComponent<OverlayText>();
        EXPECT_TRUE(g.label_Alert.self->ActiveSelf());
        EXPECT_EQ(message->text, "Not enough life keys!");
        EXPECT_GT(message->color.a, 0.9f);
        EXPECT_EQ(G::gameStatus, G::plrDead);
        EXPECT_EQ(g.availableKeys, c.keysLeft);
        EXPECT_EQ(g.requiredKeys, c.cost);
        EXPECT_EQ(Prefs::GetInt("available_Keys", -1), c.keysLeft);
        EXPECT_TRUE(g.deadPlayer);
        EXPECT_TRUE(log->Contains("arena: continue costs " + std::to_string(c.cost) + " keys, " +
                                  std::to_string(c.keysLeft) + " held"));

        Press("btnHome");
        Frame(60 * 3);
        EXPECT_EQ(engine->ActiveSceneName(), "FirstScene");
    }
}

TEST_F(ArenaFixture, ThreeKeysPayOneThenTwoAndTheRespawnBlinksBeforeSpawningAgain) {
    Prefs::SetInt("comeOnceFlag11", 1);
    Prefs::SetInt("available_Keys", 3);
    StartRun();
    G& g = Arena();
    g.bgSpeed = 0;  // no door comes near to open spawning on its own
    struct Step {
        int keysLeft, nextCost;
    };
    for (Step s : {Step{2, 2}, Step{0, 4}}) {
        Kill();
        Node* ragdoll = g.deadPlayer.Get();
        ASSERT_NE(ragdoll, nullptr);
        g.ButtonPressed(G::btnContinue);
        EXPECT_EQ(g.availableKeys, s.keysLeft);
        EXPECT_EQ(g.requiredKeys, s.nextCost);
        EXPECT_EQ(Prefs::GetInt("available_Keys", -1), s.keysLeft);
        Frame(2);
        EXPECT_FALSE(g.deadPlayer);
        EXPECT_FALSE(g.player->ActiveSelf());
        EXPECT_EQ(g.player->Position(), g.playerOriginalPos);  // on its feet where it began
        for (size_t i = 0; i < g.enemyArray.size(); ++i) EXPECT_EQ(g.EnemyAt(i)->enemyStatus, Enemy::deActived);
        // Blink: hidden, shown, ... ending shown, 2 s after the continue.
        int changes = 0;
        bool was = g.player->ActiveSelf();
        for (int f = 0; f < 125; ++f) {
            Frame();
            if (g.player->ActiveSelf() != was) ++changes, was = !was;
        }
        EXPECT_EQ(changes, 9);
        EXPECT_TRUE(g.player->ActiveSelf());
        EXPECT_EQ(G::gameStatus, G::running);
        EXPECT_FALSE(g.allowEnmToSpawn);
        Frame(60 * 8 - 30);
        EXPECT_FALSE(g.allowEnmToSpawn);
        Frame(40);
        EXPECT_TRUE(g.allowEnmToSpawn);
        g.allowEnmToSpawn = false;  // keep the next death clean of waves
    }
}

TEST_F(ArenaFixture, AnEnemyThatReachesThePlayerKillsIt) {
    StartRun();
    G& g = Arena();
    Enemy* e = g.EnemyAt(12);  // a ground bot: it walks on its own
    e->GetNode()->SetActive(true);
    e->enemyStatus = Enemy::actived;
    const Vec3 p = g.player->Position();
    e->GetNode()->SetPosition({p.x, p.y, p.z + 0.5f});
    Frame(2);
    EXPECT_EQ(G::gameStatus, G::plrDead);
    EXPECT_EQ(e->enemyStatus, Enemy::noStatus);
    EXPECT_TRUE(g.deadPlayer);
    EXPECT_FALSE(g.allowEnmToSpawn);
}

TEST_F(ArenaFixture, HeldFireSendsBulletsThatDestroyAnEnemyAfterFiveHits) {
    StartRun();
    G& g = Arena();
    const Vec3 m = g.spawnPoint->Position();
    Enemy* e = OutOnThePath(0, {m.x, m.y - 1.0f, m.z + 6});
    Node* n = e->GetNode();
    for (int f = 0; f < 60 && e->enemyStatus == Enemy::actived; ++f) {
        g.ShootBullet();
        Frame();
    }
    EXPECT_EQ(e->enemyStatus, Enemy::deActived);
    EXPECT_EQ(g.score, 50);
    EXPECT_FALSE(n->ActiveSelf());
    EXPECT_EQ(n->Position(), Vec3(-500));
}

TEST_F(ArenaFixture, TheMainMenuArenaButtonOpensTheArena) {
    BootToMenu();
    Tap("arenaButton122");
    Frame(3);
    EXPECT_EQ(engine->ActiveSceneName(), "ArenaScene");
    ASSERT_NE(GamePlayRushGun::instance.Get(), nullptr);
    EXPECT_EQ(G::gameStatus, G::firstTimePaused);
    EXPECT_EQ(Time::timeScale, 1.0f);
}

TEST(ArenaRun, TheRunnerOpensTheArenaTapsTheHelpScreenAndDumpsTheController) {
    const std::string dir = MakeTempDir();
    auto dump = GameRun(dir).Run("--seed 3 --platform android --scene ArenaScene --frames 500",
                                 "{\"frame\": 5, \"tap_node\": \"HelpScreen\"}\n");
    ASSERT_FALSE(dump.is_discarded());
    const auto& a = dump["GamePlayRushGun"];
    EXPECT_EQ(a["score"], 0);
    EXPECT_EQ(a["availableKeys"], 0);
    EXPECT_EQ(a["requiredKeys"], 1);
    EXPECT_EQ(a["countSpawnEnemies"], 1);  // the first enemy, under introduction
    EXPECT_EQ(a["enmSpawnTime"], 6.0);
    EXPECT_EQ(a["gameStatus"], 0);
    RemoveTree(dir);
}

// A desktop player who holds Space from the start: the help goes, the first
// introductions go on by themselves, the player falls, and after the advert
// an unpaid continue leaves the death panel up, whose home button leaves.
TEST(ArenaRun, FireHeldFromTheStartGoesThroughIntroductionsToADeathPanelThePlayerCanLeave) {
    const std::string dir = MakeTempDir();
    const std::string held = "{\"frame\": 5, \"key\": {\"name\": \"Jump\", \"down\": true}}\n";
    GameRun run(dir);
    auto dead = run.Run("--seed 3 --scene ArenaScene --frames 5000", held);
    ASSERT_FALSE(dead.is_discarded());
    EXPECT_EQ(dead["GamePlayRushGun"]["gameStatus"], G::plrDead);
    // The sixth spawn is the second type, introduced; the seventh came after it.
    EXPECT_GE(dead["GamePlayRushGun"]["countSpawnEnemies"], 7);
    EXPECT_GT(dead["GamePlayRushGun"]["score"], 0);

    auto left = run.Run("--seed 3 --scene ArenaScene --frames 6500",
                        held + "{\"frame\": 6000, \"tap_node\": \"AdCloseButton\"}\n"
                               "{\"frame\": 6100, \"tap_node\": \"btnContinue\"}\n"
                               "{\"frame\": 6300, \"tap_node\": \"btnHome\"}\n");
    ASSERT_FALSE(left.is_discarded());
    const std::string log = run.Log();
    EXPECT_EQ(log.find("automation: "), std::string::npos) << log;
    EXPECT_NE(log.find("arena: continue costs 1 keys, 0 held"), std::string::npos) << log;
    EXPECT_EQ(left["scene"], "FirstScene");
    EXPECT_EQ(left["prefs"]["available_Keys"], 0);
    RemoveTree(dir);
}

}  // namespace
}  // namespace cl::test
