// What a soldier started ends with its death: a grenadier shot or blasted
// during its wind-up throws nothing (a grenade already on its way lands), a
// rifleman shot while standing up or in a burst fires nothing more, and a
// dead soldier's routines never bring its status back.
#include "enemies/BombThrow.h"
#include "enemies/EnemyWorld.h"

namespace cl::test {
namespace {

class DeadSoldier : public EnemyWorld {
protected:
    // A fresh level with one soldier of `kind` acting in cover, its cover
    // changes and attacks put off until the test asks for one.
    Enemy* OneInCover(int kind) {
        TearDown();
        SetUp();
        Build({.totalEnm = 1, .maximumBomer = 1, .kinds = {kind}});
        controller->bombPrefab = GrenadeTemplate();
        Enemy* e = FirstSoldier();
        if (!e || !InCover(e)) return nullptr;
        e->cpDelay = 100000;
        // Settled: the arrival's own routines have all run, and no attack is due.
        e->timeBetweenStand = 1e6f;
        Frame(30);
        return e->enemyStatus == Enemy::actived ? e : nullptr;
    }
    void Kill(Enemy* e, bool blast) {
        if (blast)
            e->BlastEnemy();
        else
            controller->StartRoutine(e->ReduceHealth(99, HitOn(e->GetNode()), ShotRay(), 1));
    }
    int Live(const std::string& name) {
        int c = 0;
        for (Node* n : engine->Nodes()) c += n->Name() == name && !n->BeingDestroyed();
        return c;
    }
};

TEST_F(DeadSoldier, GrenadierKilledBeforeItsReleaseThrowsNothing) {
    // A throw: the 1 s warning, the 0.6 s wind-up, then the release. A dead
    // soldier lingers 0.2 s, parked, before it is removed.
    struct Case { const char* name; int frames; bool blast; bool grenade; };
    const Case cases[] = {
        {"shot at the end of the warning", 55, false, false},
        {"shot in the last moments of the wind-up", 88, false, false},
        {"blasted in the last moments of the wind-up", 90, true, false},
        {"shot just after the release", 100, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Enemy* e = OneInCover(Enemy::grenadier);
        ASSERT_NE(e, nullptr);
        const Vec3 playerAt = playerNode->Position();
        e->timeBetweenStand = 0;
        GamePlay::bombThrowFlag = 1;
        ASSERT_TRUE(RunUntil([&] { return e->shootFlag == 1; }, 60 * 10)) << "the throw begins";
        Frame(c.frames);
        Kill(e, c.blast);
        int most = 0;
        Vec3 lowest{0, 1e9f, 0};
        for (int f = 0; f < 60 * 20; ++f) {
            Frame();
            most = std::max(most, Live("Grenade"));
            for (Node* n : engine->Nodes())
                if (n->Name() == "Grenade" && !n->BeingDestroyed() && n->Position().y < lowest.y) lowest = n->Position();
        }
        if (!c.grenade) {
            EXPECT_EQ(most, 0) << "no grenade leaves a dead grenadier";
        } else {
            EXPECT_EQ(most, 1);
            EXPECT_LT(glm::length(Vec3(lowest.x - playerAt.x, 0, lowest.z - playerAt.z)), 0.1f)
                << "the grenade thrown before the death comes down on the player's spot";
        }
        EXPECT_EQ(GamePlay::bombThrowFlag, 1) << "the warning reopens the gate all the same";
    }
}

TEST_F(DeadSoldier, RiflemanKilledStandingUpOrMidBurstFiresNoMore) {
    struct Case { const char* name; bool midBurst; bool blast; };
    const Case cases[] = {
        {"shot standing up", false, false},
        {"blasted standing up", false, true},
        {"shot mid-burst", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Enemy* e = OneInCover(Enemy::rifleman);
        ASSERT_NE(e, nullptr);
        Ref<Enemy> r(e);
        e->timeBetweenStand = 0;  // stands up next frame
        ASSERT_TRUE(RunUntil([&] { return e->enemyStatus == Enemy::noStatus; }, 10));
        if (c.midBurst)
            ASSERT_TRUE(RunUntil([&] { return Live("EnemyBullet") > 0; }, 60 * 3)) << "the burst opens";
        else
            Frame(24);  // a tenth of a second before the stand-up ends
        Kill(e, c.blast);
        // Bullets already fired fly on; renamed, so any "EnemyBullet" is new.
        for (Node* n : engine->Nodes())
            if (n->Name() == "EnemyBullet") n->SetName("EarlierBullet");
        Frame(8);  // the stand-up's end, before the body is removed
        ASSERT_TRUE(r);
        EXPECT_NE(r->enemyStatus, Enemy::actived) << "a dead soldier stays out of play";
        if (!c.midBurst) {
            EXPECT_NE(r->shootFlag, 1) << "its burst never opens";
        }
        int fired = 0;
        for (int f = 0; f < 60 * 3; ++f) {
            Frame();
            fired = std::max(fired, CountNamed("EnemyBullet"));
        }
        EXPECT_EQ(fired, 0) << "no bullet leaves a dead rifleman";
    }
}

}  // namespace
}  // namespace cl::test
