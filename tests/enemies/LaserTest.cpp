// The sniper's laser headless: aiming time, what it may shoot, the damage of
// a shot on the player and on a cover block, the beam going with the sniper,
// cool-down and re-arm; and a laser sight's beam into the open.
#include "enemies/Lasers.h"
#include "enemies/MachineWorld.h"
#include "enemies/PlayerDamage.h"
#include "level/LevelScene.h"

namespace cl::test {
namespace {

class LaserTest : public MachineWorld {
protected:
    // A sniper on a roof ahead of the player, with its laser on.
    void BuildSniper(bool playerBody = true, bool coverBlock = false) {
        Build({.kinds = {}});
        if (playerBody) {
            AddPlayerTrunk(playerNode);
            playerNode->SetLayer(Layers::IgnoreRaycast);
        }
        if (coverBlock) {
            // Wide and high enough to stand in front of all the beam's wandering.
            Node* b = Node::Create("coverBlock");
            b->SetPosition({0, 1.5f, -11});
            b->AddComponent<BoxCollider>()->size = {7, 3.5f, 0.4f};
            block = b->AddComponent<PlayerCoverPointHealth>();
        }
        Node* s = SniperWithLaserTemplate().Instantiate({0, 6, 14});
        sniper = s->GetComponent<Enemy>();
        sniper->enemyStatus = Enemy::actived;
        // The sniper switches its laser on 2 to 4.5 s after it arrives.
        RunUntil([&] { return sniper->actualLaser->ActiveSelf(); }, 60 * 5);
        Frame();  // its first frame
        laser = sniper->actualLaser->GetComponent<RotateLaser>();
        line = sniper->actualLaser->GetComponent<LineRenderer>();
    }
    bool Drawn() const { return line && line->Enabled() && line->N().ActiveInHierarchy(); }
    // Frames until the laser starts a shot.
    int UntilShot(int maxFrames) {
        int frames = 0;
        RunUntil([&] { ++frames; return !laser || laser->timer < 0; }, maxFrames);
        return frames;
    }

    Enemy* sniper = nullptr;
    Ref<RotateLaser> laser;
    Ref<LineRenderer> line;
    Ref<PlayerCoverPointHealth> block;
};

TEST_F(LaserTest, ShootsThePlayerAfterThreeSecondsForTwenty) {
    BuildSniper();
    ASSERT_TRUE(laser);
    EXPECT_TRUE(Drawn());
    EXPECT_EQ(laser->target->Parent(), sniper->GetNode()) << "the marker rides with the sniper " << laser->target->Parent()->Name() << " " << laser->parent->Name() << " " << sniper->N().Name();
    const int frames = UntilShot(60 * 60);
    ASSERT_LT(laser->timer, 0) << "it fired";
    EXPECT_GE(frames, 3 * 60) << "no shot before 3 s of aiming";
    EXPECT_EQ(laser->plrHited, 1);
    EXPECT_EQ(line->material.color, LaserBlueMaterial().color);
    EXPECT_EQ(controller->currentHealth, 100);
    Frame(37);  // the damage comes 0.6 s into the shot
    EXPECT_EQ(controller->currentHealth, 80);
    Frame(60 * 20);
    EXPECT_GE(controller->currentHealth, 60) << "at most one more shot in 20 s";
}

TEST_F(LaserTest, ShotAtAFullCoverBlockDestroysItAndSparesThePlayer) {
    BuildSniper(true, true);
    UntilShot(60 * 60);
    ASSERT_LT(laser->timer, 0);
    EXPECT_EQ(laser->pcHited, 1);
    EXPECT_EQ(laser->reducePcAmount, 5);
    Frame(40);
    EXPECT_FALSE(block) << "one shot takes a block at its starting health";
    EXPECT_EQ(controller->currentHealth, 100);
}

TEST_F(LaserTest, NothingToShootMeansNoShot) {
    BuildSniper(false);
    Frame(60 * 15);
    EXPECT_GT(laser->timer, 14) << "still aiming";
    EXPECT_EQ(controller->currentHealth, 100);
}

TEST_F(LaserTest, CoolsDownEightToFourteenSecondsAndReArmsInAFraction) {
    BuildSniper();
    UntilShot(60 * 60);
    ASSERT_LT(laser->timer, 0);
    Frame(66);  // 0.2 + 0.4 + 0.5 s of the shot, and a frame
    EXPECT_FALSE(line->Enabled()) << "hidden through the cool-down";
    EXPECT_TRUE(sniper->animator->GetBool("Idle"));
    EXPECT_EQ(line->material.color, LaserRedMaterial().color);
    int frames = 0;
    ASSERT_TRUE(RunUntil([&] { ++frames; return line->Enabled(); }, 60 * 16));
    EXPECT_GE(frames, static_cast<int>(60 * 8.8f) - 2);
    EXPECT_LE(frames, static_cast<int>(60 * 14.8f) + 2);
    EXPECT_FALSE(sniper->animator->GetBool("Idle"));
    EXPECT_GE(laser->timer, 0.79f) << "its aiming time started 0.8 s before the beam came back";
}

TEST_F(LaserTest, BeamGoesTheFrameTheSniperDies) {
    BuildSniper();
    Frame(30);
    ASSERT_TRUE(Drawn());
    controller->StartRoutine(sniper->ReduceHealth(99, HitOn(sniper->GetNode()), ShotRay(), 1));
    Frame();
    EXPECT_FALSE(Drawn());
}

TEST_F(LaserTest, LaserSightReachesWhatItPointsAtOrTwoHundredUnits) {
    struct Case { const char* name; bool wall; float length; bool dot; };
    for (const Case c : {Case{"a wall 6 units ahead", true, 6, true}, Case{"the open", false, 200, false}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (c.wall) {
            Node* w = Node::Create("wall");
            w->SetPosition({0, 20, 6.2f});
            w->AddComponent<BoxCollider>()->size = {4, 4, 0.4f};
        }
        Node* n = Node::Create("sight");
        n->SetPosition({0, 20, 0});
        auto* lr = n->AddComponent<LineRenderer>();
        n->AddComponent<PerFrameRaycast>();
        auto* scope = n->AddComponent<LaserScope>();
        Node* dot = Node::Create("dot");
        scope->pointer = dot;
        Frame(3);
        ASSERT_EQ(lr->points.size(), 2u);
        EXPECT_NEAR(math::Distance(lr->points[0], lr->points[1]), c.length, 1e-3);
        EXPECT_NEAR(lr->material.textureScale.x, c.wall ? 0.1f * c.length : 20.0f, 1e-3);
        EXPECT_EQ(dot->Hidden(), !c.dot);
        EXPECT_LE(lr->startWidth, scope->maxWidth + 1e-6f);
        const float offset = lr->material.textureOffset.x;
        Frame();
        EXPECT_GT(lr->material.textureOffset.x, offset) << "the texture scrolls";
    }
}

}  // namespace
}  // namespace cl::test
