// The level controller's warnings headless in real level scenes: the grenade
// warning and its gate, the bot explanations, and the first-grenade lesson of
// level 5 from arming to the end.
#include "art/Models.h"
#include "enemies/BombThrow.h"
#include "enemies/Bots.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyManager.h"
#include "level/GamePlay.h"
#include "level/LevelScene.h"
#include "level/LevelWorld.h"
#include "platform/Random.h"
#include "platform/anim/Animation.h"
#include "platform/physics/Physics.h"
#include "support/GameFixture.h"

#include <functional>
#include <set>

namespace cl::test {

class Warnings : public GameFixture {
protected:
    GamePlay* Load(int level, bool hub = false) {
        if (hub) BootToMenu();
        Prefs::SetInt("selectedLevel", level);
        Random::Seed(20261223);
        engine->LoadScene(LevelSceneName(level));
        Frame(3);
        return GamePlay::instance.Get();
    }
    // Level 5 up to its first ground soldier, the lesson grenadier.
    Enemy* LessonGrenadier() {
        Enemy* bomber = nullptr;
        EXPECT_TRUE(RunUntil([&] {
            for (Node* n : engine->Nodes())
                if (auto* e = n->GetComponent<Enemy>(); e && e->enmType != Enemy::sniper) bomber = e;
            return bomber != nullptr;
        }, 60 * 30));
        return bomber;
    }
    // Seconds of game time until the condition holds.
    double SecondsUntil(const std::function<bool()>& cond, int maxFrames) {
        const double t0 = Time::time;
        EXPECT_TRUE(RunUntil(cond, maxFrames));
        return Time::time - t0;
    }
};

TEST_F(Warnings, GrenadeWarningShowsForASecondAndTheGateStaysShutFourToSixSeconds) {
    std::set<int> seen;
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        SCOPED_TRACE(seed);
        TearDown();
        SetUp();
        GamePlay* g = Load(2);
        ASSERT_NE(g, nullptr);
        EnemyManager::spawnEnemyFlag = 0;
        Random::Seed(seed);
        g->ShowBomb();
        GamePlay::bombThrowFlag = 0;  // as the throwing grenadier does
        EXPECT_TRUE(g->gui_bomb->enabled);
        const double shown = SecondsUntil([&] { return !g->gui_bomb->enabled; }, 120);
        EXPECT_NEAR(shown, 1.0, 1.5 / 60);
        const double shut = shown + SecondsUntil([&] { return GamePlay::bombThrowFlag == 1; }, 60 * 7);
        const int whole = static_cast<int>(std::lround(shut));
        EXPECT_NEAR(shut, whole, 2.0 / 60);
        EXPECT_GE(whole, 4);
        EXPECT_LE(whole, 6);
        seen.insert(whole);
    }
    EXPECT_GE(seen.size(), 2u) << "the pause is drawn, not fixed";
}

TEST_F(Warnings, BotExplanationStaysSevenSecondsAndASecondOneReplacesTheText) {
    GamePlay* g = Load(2);
    ASSERT_NE(g, nullptr);
    EnemyManager::spawnEnemyFlag = 0;
    const int W = Screen::width, H = Screen::height;

    g->ShowBotInformation(1);
    EXPECT_TRUE(g->gui_Alert->enabled);
    EXPECT_TRUE(g->text_Alert->enabled);
    // The plain "n"s are line breaks.
    EXPECT_EQ(g->text_Alert->text, "When you see a Bot\nindicator,Try to Shoot it\nOr change cover point\nWhen it start blinking");
    const Rect r = g->gui_Alert->pixelInset;
    EXPECT_EQ(r.x, W * 4 / 480);
    EXPECT_EQ(r.y, H * 205 / 320);
    EXPECT_EQ(r.width, W * 190 / 480);
    EXPECT_EQ(r.height, H * 70 / 320);
    // At most the grid's size, smaller only as far as the panel needs.
    EXPECT_LE(g->text_Alert->fontSize, W * 14 / 480);
    EXPECT_GE(g->text_Alert->fontSize, W * 12 / 480);
    EXPECT_EQ(g->text_Alert->pixelOffset, Vec2(W * -230 / 480, H * 113 / 320));
    const double on = SecondsUntil([&] { return !g->gui_Alert->enabled; }, 60 * 8);
    EXPECT_NEAR(on, 7.0, 1.5 / 60);
    EXPECT_FALSE(g->text_Alert->enabled);

    // A second one 3 s into the first: its text at once, the first one's end
    // hides the panel, and the second one's end finds it hidden.
    g->ShowBotInformation(1);
    Frame(180);
    g->ShowBotInformation(2);
    EXPECT_EQ(g->text_Alert->text,
              "Daduzuda(bot) is  powerful \nand can harm you... \nbeaware and try to shoot \nit as quick as possible.");
    const double hidden = SecondsUntil([&] { return !g->gui_Alert->enabled; }, 60 * 8);
    EXPECT_NEAR(hidden, 4.0, 1.5 / 60);
    Frame(60 * 4);
    EXPECT_FALSE(g->gui_Alert->enabled);

    // Another kind leaves the text as it is.
    g->ShowBotInformation(7);
    EXPECT_TRUE(g->gui_Alert->enabled);
    EXPECT_EQ(g->text_Alert->text,
              "Daduzuda(bot) is  powerful \nand can harm you... \nbeaware and try to shoot \nit as quick as possible.");
}

TEST_F(Warnings, LessonStartedOutsideItsStageDoesNothing) {
    GamePlay* g = Load(2);
    ASSERT_NE(g, nullptr);
    for (int stage : {0, 1, 3}) {
        GamePlay::oneTimeFlag = stage;
        g->ShowBomb(g->GetNode(), nullptr);
        Frame(30);
        EXPECT_EQ(GamePlay::playerStatus, GamePlay::actived) << stage;
        EXPECT_FALSE(g->gui_bomb->enabled) << stage;
        EXPECT_FALSE(g->gui_indicator->enabled) << stage;
    }
}

TEST_F(Warnings, FirstGrenadeLessonFromArmingToTheEnd) {
    GamePlay* g = Load(5, true);
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(engine->ActiveSceneName(), "level_5");
    EXPECT_FALSE(g->rightBtn->N().ActiveSelf()) << "the right button waits for the lesson";

    // The first ground soldier is the grenadier, and nobody can shoot it.
    Enemy* bomber = nullptr;
    ASSERT_TRUE(RunUntil([&] {
        for (Node* n : engine->Nodes())
            if (auto* e = n->GetComponent<Enemy>(); e && e->enmType != Enemy::sniper) bomber = e;
        return bomber != nullptr;
    }, 60 * 30));
    ASSERT_EQ(bomber->enmType, Enemy::grenadier);
    EXPECT_EQ(GamePlay::oneTimeFlag, 1);
    EXPECT_EQ(EnemyManager::spawnEnemyFlag, 0);
    EXPECT_FALSE(bomber->neckForType2->GetComponent<Collider>()->Enabled());

    // The player stands to fire as the throw comes: the lesson pulls it back.
    Monitor::backCam = true;
    ASSERT_TRUE(RunUntil([&] { return GamePlay::playerStatus == GamePlay::noStatus; }, 60 * 60));
    Monitor::backCam = false;
    EXPECT_EQ(GamePlay::oneTimeFlag, 2);
    EXPECT_EQ(EnemyManager::spawnEnemyFlag, 0);
    EXPECT_TRUE(g->rightBtn->N().ActiveSelf());
    EXPECT_EQ(g->animationStatus, 0);
    EXPECT_FALSE(g->fired);
    EXPECT_EQ(g->playerStandFlag, 1);
    EXPECT_FALSE(g->GetComponent<Collider>()->Enabled()) << "the standing collider is off";
    EXPECT_FALSE(g->playerAnimator->GetBool("StandForFire"));
    EXPECT_TRUE(g->gui_bomb->enabled);
    EXPECT_EQ(Monitor::alertStatus, 8);
    Frame();
    EXPECT_EQ(Monitor::alertStatus, 9) << "the hub shows its grenade marker";
    // The pointer sits just above the right cover button, pointing down at it.
    const Rect pointer = g->gui_indicator->ScreenRect();
    const Rect button = g->rightBtn->ScreenRect();
    EXPECT_NEAR(pointer.Center().x, button.Center().x, 1);
    EXPECT_GT(pointer.y, button.y + button.height);
    EXPECT_LT(pointer.y, button.y + button.height + Screen::height * 10 / 320);
    EXPECT_EQ(pointer.width, Screen::width * 100 / 480);
    ASSERT_TRUE(g->bombPrefab1);
    EXPECT_EQ(g->bomberEnemy.Get(), bomber->GetNode());

    // The pointer blinks 0.25 s off, 0.25 s on: runs of 15 frames.
    std::vector<int> runs;
    bool last = g->gui_indicator->enabled;
    int run = 0;
    for (int i = 0; i < 60 * 3; ++i) {
        Frame();
        if (g->gui_indicator->enabled == last) { ++run; continue; }
        runs.push_back(run + 1);
        run = 0;
        last = g->gui_indicator->enabled;
    }
    ASSERT_GE(runs.size(), 8u);
    for (size_t i = 1; i < runs.size(); ++i) EXPECT_NEAR(runs[i], 15, 1) << i;
    EXPECT_EQ(GamePlay::playerStatus, GamePlay::noStatus) << "held until the player presses";

    // A press on the right cover button ends it; the grenade lands where the
    // player was.
    const Vec3 where = GamePlay::player->Position();
    Ref<Node> grenade = g->bombPrefab1;
    const Vec2 at = g->rightBtn->ScreenRect().Center();
    Input::QueuePointer(3, TouchPhase::Began, at);
    Frame();
    Input::QueuePointer(3, TouchPhase::Ended, at);
    EXPECT_EQ(GamePlay::oneTimeFlag, 3);
    EXPECT_EQ(GamePlay::playerStatus, GamePlay::plrRunning) << "and runs for the other cover";
    EXPECT_EQ(Monitor::alertStatus, -8);
    EXPECT_EQ(EnemyManager::spawnEnemyFlag, 1);
    EXPECT_EQ(GamePlay::bombThrowFlag, 1);
    EXPECT_TRUE(log->Contains("DEACTIVE"));
    EXPECT_FALSE(g->gui_bomb->enabled);
    EXPECT_FALSE(g->gui_indicator->enabled);
    EXPECT_TRUE(bomber->animator->Enabled());
    for (auto* c : bomber->N().GetComponents<CapsuleCollider>()) EXPECT_TRUE(c->Enabled());
    EXPECT_GE(bomber->timeBetweenStand, 10);
    EXPECT_LE(bomber->timeBetweenStand, 19);
    Frame();
    EXPECT_EQ(Monitor::alertStatus, 0);
    Vec3 landed{0};
    while (grenade) {
        landed = grenade->Position();
        Frame();
    }
    EXPECT_NEAR(math::Distance(landed, where), 0, 0.05f);
    Frame(60);
    EXPECT_EQ(bomber->shootFlag, 0) << "the grenadier sat down";
}

// No shot can reach the lesson grenadier, not even in the head, until the
// lesson ends; then its head can be shot again.
TEST_F(Warnings, TheLessonGrenadierTakesNoShotAnywhereUntilTheLessonEnds) {
    GamePlay* g = Load(5, true);
    ASSERT_NE(g, nullptr);
    Enemy* bomber = LessonGrenadier();
    ASSERT_NE(bomber, nullptr);
    ASSERT_EQ(bomber->enmType, Enemy::grenadier);
    Node* head = bomber->N().FindDeep("head");
    ASSERT_NE(head, nullptr);
    // Every collider a shot's ray could meet is off.
    auto noneInTheWay = [&] {
        for (Collider* c : bomber->N().GetComponentsInChildren<Collider>(true))
            if (c->Enabled() && (Layers::DefaultRaycastMask & (1u << c->N().Layer()))) return false;
        return true;
    };
    // Shots aimed straight at its head from three sides: does any reach it?
    auto shotReachesIt = [&] {
        const Vec3 at = head->Position() + Vec3(0, 0.13f, 0);
        for (Vec3 from : {at + Vec3(0, 3, 0), at + Vec3(0, 0, -3), at + Vec3(3, 0, 0)}) {
            RaycastHit h;
            if (!Physics::Raycast(from, math::Normalize(at - from), h, 3.5f)) continue;
            for (Node* n = h.node; n; n = n->Parent())
                if (n == bomber->GetNode()) return true;
        }
        return false;
    };
    EXPECT_TRUE(noneInTheWay());
    EXPECT_FALSE(shotReachesIt());
    ASSERT_TRUE(RunUntil([&] { return GamePlay::playerStatus == GamePlay::noStatus; }, 60 * 60));
    EXPECT_TRUE(noneInTheWay()) << "still none while it holds the grenade";
    EXPECT_FALSE(shotReachesIt());

    GamePlay::oneTimeFlag = 3;  // as the cover button does
    g->DeactiveIndicator();
    Frame(2);
    EXPECT_EQ(head->Layer(), Layers::Default);
    EXPECT_TRUE(shotReachesIt());
}

// A drum's blast still kills it: on its way to cover or frozen mid-throw, the
// lesson then ends as if the grenade had landed, and the level goes on.
TEST_F(Warnings, ABlastKillingTheLessonGrenadierEndsTheLessonAsIfItsGrenadeHadLanded) {
    for (bool frozen : {true, false}) {
        SCOPED_TRACE(frozen ? "frozen mid-throw" : "on its way to cover");
        GamePlay* g = Load(5, frozen);  // the hub once, for the grenade marker
        ASSERT_NE(g, nullptr);
        Enemy* bomber = LessonGrenadier();
        ASSERT_NE(bomber, nullptr);
        ASSERT_EQ(GamePlay::oneTimeFlag, 1);
        Ref<Node> grenade;
        if (frozen) {
            ASSERT_TRUE(RunUntil([&] { return GamePlay::playerStatus == GamePlay::noStatus; }, 60 * 60));
            grenade = g->bombPrefab1;
            ASSERT_TRUE(grenade);
        }
        // A drum as the level builds one, right beside it, shot to pieces.
        Node* drum = art::BuildDrum();
        drum->SetPosition(bomber->N().Position() + Vec3(1, 0, 0));
        AddDrumColliders(drum);
        auto* blast = drum->Child(0)->AddComponent<Blast>();
        blast->blastableItem = drum;
        Frame(3);
        EnemyManager* spawner = EnemyManager::instance.Get();
        const int spawned = spawner->countSpawnEnemies;
        RaycastHit h;
        for (int hit = 0; hit < 5; ++hit) blast->ReduceHealth(h, 1);
        Frame(3);
        EXPECT_TRUE(bomber->DeathCounted()) << "the blast took it";
        EXPECT_EQ(GamePlay::oneTimeFlag, 3);
        EXPECT_EQ(EnemyManager::spawnEnemyFlag, 1);
        EXPECT_EQ(GamePlay::bombThrowFlag, 1);
        EXPECT_TRUE(g->rightBtn->N().ActiveSelf()) << "the way to the other cover is open";
        EXPECT_EQ(GamePlay::playerStatus, GamePlay::actived) << "the player is not held";
        EXPECT_FALSE(g->gui_bomb->enabled);
        Frame(30);
        EXPECT_FALSE(grenade) << "no grenade is left hanging";
        EXPECT_EQ(Monitor::alertStatus, 0);
        EXPECT_FALSE(g->gui_indicator->enabled) << "the pointer stopped blinking";
        EXPECT_TRUE(RunUntil([&] { return spawner->countSpawnEnemies > spawned; }, 60 * 20)) << "soldiers come again";
    }
}

}  // namespace cl::test
