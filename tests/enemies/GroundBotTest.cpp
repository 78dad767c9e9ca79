// Ground bots and drums headless: health and bar, the one indicator, the
// explosion at the player through the level controller's trigger, the win,
// and a drum's blast zone.
#include "art/Models.h"
#include "enemies/MachineWorld.h"
#include "level/LevelScene.h"
#include "level/LevelWorld.h"
#include "platform/Overlay.h"

namespace cl::test {
namespace {

// Sets up ground bots and drums by hand, hits them, and checks health, explosions, kill counts and
// the alert indicator frame by frame. Shots on bots go through GamePlay::hooks.bot and hits on a
// drum through ReduceHealth; the outcome is read from the nodes and from statics such as
// EnemyManager::totalBotsKilled. The bots share Bots::botImageFlag, so a test about the indicator
// clears it before it makes a bot. Build comes first, except in the test that loads a real level
// instead.
class GroundBotTest : public MachineWorld {
protected:
    Bots* MakeBot(Vec3 at) {
        Node* n = GroundBotTemplate().Instantiate(at);
        Frame();
        Bots* b = n->GetComponent<Bots>();
        if (b->agent) b->agent->SetEnabled(false);  // stays where it is put
        return b;
    }
    static bool IndicatorOn(Bots* b) {
        return b->botAlertImage && b->botAlertImage->GetComponent<OverlayImage>()->enabled;
    }
    // A drum as the level builds one: its body, then the blast zone child.
    Blast* MakeDrum(Vec3 at) {
        Node* d = art::BuildDrum();
        d->SetPosition(at);
        AddDrumColliders(d);
        // The Blast sits on the zone child while blastableItem points back at the body, so the
        // drum can vanish while the zone stays on to catch whoever is inside.
        auto* b = d->Child(0)->AddComponent<Blast>();
        b->blastableItem = d;
        b->effect = DrumBlastTemplate();
        return b;
    }
};

TEST_F(GroundBotTest, ThreeHealthDiesOnTheThirdHitWithTheBarShrinkingByThirds) {
    Build({.kinds = {}});
    Bots* b = MakeBot({0, 0, 10});
    // The Ref turns false once the node is destroyed; the raw pointer b must not be read after
    // that.
    Ref<Node> node(b->GetNode());
    Node* frame = b->healthBar->Parent();
    EXPECT_FALSE(frame->ActiveSelf()) << "no bar before the first hit";
    const float full = b->healthBar->LocalScale().x;
    for (int hit = 1; hit <= 3; ++hit) {
        SCOPED_TRACE(hit);
        GamePlay::hooks.bot(*node);
        Frame();
        if (hit < 3) {
            EXPECT_TRUE(frame->ActiveSelf());
            // The bar is full * 2/3 after the first hit and full * 1/3 after the second.
            EXPECT_NEAR(b->healthBar->LocalScale().x, full * static_cast<float>(3 - hit) / 3, 1e-4);
            EXPECT_EQ(EnemyManager::totalBotsKilled, 0);
        }
    }
    EXPECT_EQ(EnemyManager::totalBotsKilled, 1);
    EXPECT_EQ(CountNamedLive("Explosion"), 1);
    EXPECT_FALSE(b->body->ActiveSelf());
    GamePlay::hooks.bot(*node);  // a last shot on the wreck
    // With the frame run after the third hit this makes 11 frames, about 0.18 s, just past the
    // 0.15 s the wreck lasts.
    Frame(10);
    EXPECT_FALSE(node) << "gone 0.15 s after the third hit";
    EXPECT_EQ(EnemyManager::totalBotsKilled, 1) << "counted once";
    EXPECT_EQ(Monitor::enemiesLabel, "0/12") << "bots are not soldiers";
}

TEST_F(GroundBotTest, OneIndicatorAtATimeHandedOnWhenABotDies) {
    Build({.kinds = {}});
    // The flag is static and outlives a test; a 1 left over would keep the first bot from showing
    // its indicator.
    Bots::botImageFlag = 0;
    Bots* first = MakeBot({-2, 0, 10});
    Bots* second = MakeBot({2, 0, 10});
    Frame();
    EXPECT_TRUE(IndicatorOn(first));
    EXPECT_FALSE(IndicatorOn(second));
    EXPECT_EQ(Bots::botImageFlag, 1);
    const Rect r = first->botAlertImage->GetComponent<OverlayImage>()->pixelInset;
    // The products are divided as integers before the cast, so the fractions drop: the expected
    // inset is 973, 585, 160 and 112, compared exactly.
    EXPECT_EQ(r, (Rect{float(1280 * 365 / 480), float(720 * 260 / 320), float(1280 * 60 / 480), float(720 * 50 / 320)}));

    Ref<Node> gone(first->GetNode());
    for (int i = 0; i < 3; ++i) GamePlay::hooks.bot(*gone);
    Frame(12);
    ASSERT_FALSE(gone);
    EXPECT_TRUE(IndicatorOn(second)) << "the next living bot shows its indicator";
    EXPECT_EQ(Bots::botImageFlag, 1);
}

TEST_F(GroundBotTest, EveryBotExplodesWhenThePlayerWins) {
    Build({.kinds = {}});
    std::vector<Ref<Node>> bots;
    for (int i = 0; i < 3; ++i) bots.emplace_back(MakeBot({-3.0f + 3.0f * i, 0, 10})->GetNode());
    GamePlay::playerStatus = GamePlay::win;
    Frame();
    EXPECT_EQ(CountNamedLive("Explosion"), 3);
    // Runs past the 0.15 s removal, so a second explosion on the way out would show in the count.
    Frame(15);
    for (auto& b : bots) EXPECT_FALSE(b);
    EXPECT_EQ(CountNamedLive("Explosion"), 3) << "one explosion each";
}

TEST_F(GroundBotTest, DrumGoesUpOnTheFifthHitTakingWhoeverStoodInItsZone) {
    Build({.kinds = {}});
    Blast* drum = MakeDrum({0, 0, 8});
    Ref<Node> zone(drum->GetNode());
    Node* soldierNode = SoldierTemplate(Enemy::rifleman).Instantiate({1.5f, 0, 8});
    Enemy* soldier = soldierNode->GetComponent<Enemy>();
    soldier->enemyStatus = Enemy::actived;
    Bots* bot = MakeBot({-1.5f, 0, 8});
    Frame(3);
    EXPECT_EQ(soldier->blastableFlag, 1);
    EXPECT_EQ(bot->blastableFlag, 1);

    RaycastHit h;
    // Four hits of 1 must leave the drum whole; the frames after them give a delayed explosion
    // time to show.
    for (int hit = 1; hit <= 4; ++hit) drum->ReduceHealth(h, 1);
    Frame(3);
    EXPECT_EQ(drum->blastFlag, 0);
    EXPECT_FALSE(drum->blastableItem->Hidden());
    EXPECT_EQ(EnemyManager::enemiesKilled, 0);

    drum->ReduceHealth(h, 1);
    // Checked with no frame in between: the flag, the hidden body, its disabled collider and the
    // explosion all come from within the fifth ReduceHealth call.
    EXPECT_EQ(drum->blastFlag, 1);
    EXPECT_TRUE(drum->blastableItem->Hidden());
    EXPECT_FALSE(drum->blastableItem->GetComponent<Collider>()->Enabled());
    EXPECT_EQ(CountNamedLive("Explosion"), 1);

    // Someone walking in after the explosion is not caught.
    Node* lateNode = SoldierTemplate(Enemy::rifleman).Instantiate({0, 0, 9});
    Ref<Enemy> late(lateNode->GetComponent<Enemy>());
    late->enemyStatus = Enemy::actived;
    Frame(3);
    EXPECT_EQ(EnemyManager::enemiesKilled, 1) << "the soldier in the zone, as a soldier kill";
    EXPECT_EQ(EnemyManager::totalBotsKilled, 1) << "the bot, as a bot kill";
    EXPECT_EQ(Monitor::enemiesLabel, "1/12");
    // 70 frames are about 1.17 s, so the zone's one second has run out and the latecomer has stood
    // near the drum for all that was left of it.
    Frame(70);
    EXPECT_FALSE(zone) << "the zone goes 1 s after its first report";
    ASSERT_TRUE(late);
    EXPECT_FALSE(late->DeathCounted());
    EXPECT_EQ(EnemyManager::enemiesKilled, 1);
}

// In a real level: a bot that reaches the player blinks and goes off 2 s later for 15.
TEST_F(GroundBotTest, BotAtThePlayerBlinksAndExplodesTwoSecondsLaterForFifteen) {
    Prefs::SetInt("selectedLevel", 8);
    engine->LoadScene(LevelSceneName(8));
    Frame(3);
    EnemyManager::spawnEnemyFlag = 0;  // nobody else shoots meanwhile
    GamePlay* g = GamePlay::instance.Get();
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(GamePlay::playerStatus, GamePlay::actived);
    const float health = g->currentHealth;
    Bots::botImageFlag = 0;
    Node* n = GroundBotTemplate().Instantiate(g->N().Position() + Vec3(0.4f, 0, 0));
    Ref<Bots> bot(n->GetComponent<Bots>());
    Ref<Node> node(n);
    ASSERT_TRUE(RunUntil([&] { return bot && bot->destroyFlag == 1; }, 30));
    EXPECT_FALSE(bot->agent->Enabled()) << "it stops chasing";
    // Held apart from the bot, because the indicator is still checked after the bot's node is
    // gone.
    Ref<Node> indicator(bot->botAlertImage);
    ASSERT_TRUE(indicator);
    int flips = 0;
    bool shown = indicator->GetComponent<OverlayImage>()->enabled;
    int frames = 0;
    while (node && frames < 60 * 3) {
        Frame();
        ++frames;
        if (indicator) {
            const bool now = indicator->GetComponent<OverlayImage>()->enabled;
            // Counts changes of visibility; 2 s at one change per 0.25 s gives about 8, and the
            // check below asks for 6 to leave room at both ends.
            flips += now != shown;
            shown = now;
        }
        // Frame 115 is about 1.92 s, so damage arriving clearly before the explosion stops the
        // test here.
        if (frames < 115) { ASSERT_EQ(g->currentHealth, health) << "frame " << frames; }
    }
    EXPECT_GE(flips, 6) << "blinks every 0.25 s";
    EXPECT_FALSE(node);
    EXPECT_FALSE(indicator);
    EXPECT_NEAR(frames / 60.0, 2.0, 0.1);
    EXPECT_EQ(g->currentHealth, health - 15);
    EXPECT_EQ(Bots::botImageFlag, 0) << "the next bot may show its indicator";
}

}  // namespace
}  // namespace cl::test
