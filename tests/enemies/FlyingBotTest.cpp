// Drones headless, frame by frame: the pool, flights and bullets on tweens,
// bursts, the alert sound, death and return to the pool, counting, and the
// spawn that finds no free hover point or drone.
#include "enemies/MachineWorld.h"

namespace cl::test {
namespace {

// The tests step the game frame by frame and read the drones' flags, the spawner's counters and
// the tags: `flyingBot_0` marks a parked drone, `flyingBot_1` one in play, and hover points are
// `empty` or `full`. Scenes built with empty `kinds` set up no soldier template, which leaves the
// drones alone with the player.
class FlyingBotTest : public MachineWorld {
protected:
    // A drone flying to its hover point; run until it hovers when asked.
    FlyingBots* Launch(bool untilHovering = true) {
        // Marking a spawn as due is not enough: the spawner acts on it in the frame that follows.
        // The result is null when no drone took off, and the wait for hovering (status 1) gives up
        // after 10 s.
        DroneDue();
        Frame();
        FlyingBots* f = Flying();
        if (f && untilHovering) RunUntil([&] { return f->status == 1; }, 60 * 10);
        return f;
    }
};

// Turns counted frames into seconds, so tolerances below can be given in frames: 240 frames are 4
// s.
constexpr float kFrame = 1.0f / 60.0f;

TEST_F(FlyingBotTest, PoolIsParkedHiddenAndFree) {
    BuildDrones({.kinds = {}}, {.pool = 3});
    Frame();
    ASSERT_EQ(Drones().size(), 3u);
    for (FlyingBots* f : Drones()) {
        EXPECT_EQ(f->N().Position(), Vec3(-500, -500, -500));
        EXPECT_TRUE(f->N().Hidden());
        EXPECT_EQ(f->N().Tag(), "flyingBot_0");
        EXPECT_NEAR(f->N().LocalEulerAngles().y, 180, 0.01);
        EXPECT_EQ(f->backUpHealth, kFlyingBotHealth);
    }
    // Parked drones are left out of this count, whatever the pool's size.
    EXPECT_EQ(FlyingBots::countAvailableFlyBots, 0);
}

TEST_F(FlyingBotTest, TwentyUnitFlightTakesFourSecondsThenItTurnsForSixTenths) {
    BuildDrones({.kinds = {}}, {.spawnDistance = 20});
    FlyingBots* f = Launch(false);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->status, 2);
    EXPECT_FALSE(f->N().Hidden());
    // 20 units in 4 s is 5 units a second.
    EXPECT_FLOAT_EQ(f->duration, 4.0f);
    EXPECT_EQ(Tagged(spawner->flyingBotsCoverPointArray, "full"), 1);
    EXPECT_EQ(FlyingBots::countAvailableFlyBots, 1);
    const Vec3 hover = f->target->Position();
    int frames = 1;  // the launch frame already moved it one step
    // The limit of 6 s leaves 2 s to spare, so a slow flight shows up as a wrong time in the next
    // check and not as a timeout here.
    ASSERT_TRUE(RunUntil([&] { ++frames; return math::Distance(f->N().Position(), hover) < 1e-3f; }, 60 * 6));
    EXPECT_NEAR(frames * kFrame, 4.0f, 2 * kFrame);
    // The turn of 0.6 s is 36 frames; the limit of 60 fails the test if hovering does not follow
    // within a second of arrival.
    ASSERT_TRUE(RunUntil([&] { return f->status == 1; }, 60));
    EXPECT_EQ(f->movementFlag, 0);
}

TEST_F(FlyingBotTest, FreshDroneFiresABurstBeforeItsFirstMoveAndMovesLessAndLessOften) {
    BuildDrones({.kinds = {}});
    FlyingBots* f = Launch();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->shootFlag, 2);
    Node* firstPoint = f->target.Get();
    // -1 stands for "not seen yet". The loop ends at the first change of hover point or after 40
    // s, and a burst that began in the very frame of the move would not count as earlier.
    int burstAt = -1, moveAt = -1;
    for (int i = 0; i < 60 * 40 && moveAt < 0; ++i) {
        Frame();
        if (burstAt < 0 && f->shootFlag == 1) burstAt = i;
        if (f->target.Get() != firstPoint) moveAt = i;
    }
    ASSERT_GE(burstAt, 0) << "it fired";
    ASSERT_GE(moveAt, 0) << "it moved";
    EXPECT_LT(burstAt, moveAt);
    EXPECT_TRUE(firstPoint->CompareTag("empty")) << "the old point is handed back";
    EXPECT_TRUE(f->target->CompareTag("full"));

    // Every move adds 3 to 6 s to the hover interval.
    for (int move = 0; move < 8; ++move) {
        const float before = f->cpDuration;
        // Called directly and without frames in between, so eight moves need no waiting. After
        // them the interval has grown by 24 to 48 s in all.
        f->ChangePosition();
        const float grew = f->cpDuration - before;
        EXPECT_GE(grew, 3.0f);
        EXPECT_LE(grew, 6.0f);
        EXPECT_EQ(Tagged(spawner->flyingBotsCoverPointArray, "full"), 1) << "one point held at a time";
    }
}

TEST_F(FlyingBotTest, BulletToATargetThirtyFiveUnitsAwayTakesHalfASecond) {
    BuildDrones({.kinds = {}});
    // A parked drone is placed by hand and fired directly, which keeps flight, aiming and burst
    // timing out of the measurement.
    FlyingBots* f = Drones().front();
    f->N().SetPosition({0, 5, 10});
    // The distance is measured from the muzzle and not from the drone's centre, so the path is
    // exactly 35 units: 70 units a second for half a second.
    const Vec3 from = f->bulletSpawnPoint->Position();
    controller->botTarget->SetPosition(from + Vec3(35, 0, 0));
    f->ShootBulletM();
    Node* bullet = Named("FlyingBotBullet");
    ASSERT_NE(bullet, nullptr);
    Ref<Node> b(bullet);
    EXPECT_TRUE(f->pointLight->ActiveSelf()) << "the muzzle light comes on with the shot";
    int frames = 0;
    // The wait ends when the bullet is hidden or gone; the check of the reference after it tells
    // the two apart, since the bullet must still exist at this point.
    ASSERT_TRUE(RunUntil([&] { ++frames; return !b || b->Hidden(); }, 60));
    EXPECT_NEAR(frames * kFrame, 0.5f, 1.5f * kFrame);
    ASSERT_TRUE(b);
    EXPECT_LT(math::Distance(b->Position(), from + Vec3(35, 0, 0)), 1e-3f);
    // Harmless once the physics step after its arrival has checked the last stretch.
    Frame(2);
    ASSERT_TRUE(b);
    EXPECT_FALSE(b->GetComponent<Collider>()->Enabled());
}

TEST_F(FlyingBotTest, AlertPlaysOnTheFirstFlightOnlyAndDeathParksForThreeSeconds) {
    // With a pool of one, the drone that returns at the end has to be this same one.
    BuildDrones({.kinds = {}}, {.pool = 1});
    AudioSource* audio = controller->audioSource.Get();
    FlyingBots* f = Drones().front();
    ASSERT_EQ(f->playAlertSoundFlag, 1);
    ASSERT_FALSE(audio->IsPlaying());
    Launch(false);
    EXPECT_EQ(f->playAlertSoundFlag, 0);
    EXPECT_TRUE(audio->IsPlaying()) << "the alert sound";
    RunUntil([&] { return f->status == 1; }, 60 * 10);

    // Shot down: the bar shrinks by a third per hit, then the drone parks.
    Node* point = f->target.Get();
    // Kept from before the first hit, as the measure for the shrunken bar and for the restored one
    // at the end.
    const float full = f->healthBar->LocalScale().x;
    controller->SendCollisionDetails(HitOn(f->GetNode()), ShotRay());
    EXPECT_TRUE(f->healthBar->Parent()->ActiveSelf());
    EXPECT_NEAR(f->healthBar->LocalScale().x, full * 2 / 3, 1e-4);
    controller->SendCollisionDetails(HitOn(f->GetNode()), ShotRay());
    controller->SendCollisionDetails(HitOn(f->GetNode()), ShotRay());
    // No frame runs between the third hit and these checks, so parking, freeing the point,
    // counting the kill and leaving the explosion must all happen within the hit itself.
    EXPECT_EQ(f->status, -1);
    EXPECT_EQ(f->N().Tag(), "flyingBot_0");
    EXPECT_EQ(f->N().Position(), Vec3(-500, -500, -500));
    EXPECT_TRUE(f->N().Hidden());
    EXPECT_TRUE(point->CompareTag("empty"));
    EXPECT_EQ(spawner->countFlyingBotsKilled, 1);
    EXPECT_EQ(FlyingBots::countAvailableFlyBots, 0);
    EXPECT_EQ(spawner->spawnFlyBots, 0);
    EXPECT_EQ(CountNamedLive("Explosion"), 1);
    // A parked drone is no target of the hit resolution; struck all the same, it dies once.
    controller->SendCollisionDetails(HitOn(f->GetNode()), ShotRay());
    // Goes past the controller's hit resolution straight to the drone, so the drone's own handling
    // has to ignore the hit too.
    f->TakeHit(Hit{HitOn(f->GetNode()), ShotRay(), controller}, 1);
    EXPECT_EQ(spawner->countFlyingBotsKilled, 1) << "a parked drone dies once";

    // No drone spawns for 3 s, however due.
    int frames = 0;
    // A spawn is made due again in each frame, so the closed gate `spawnFlyBots` is what holds the
    // drone back, not the timer.
    while (spawner->spawnFlyBots == 0 && frames < 60 * 4) {
        DroneDue();
        Frame();
        ++frames;
        // While the gate is closed the drone must stay parked; in the frame that opens it, the tag
        // is compared with itself and either value passes.
        ASSERT_EQ(f->N().Tag(), spawner->spawnFlyBots == 0 ? "flyingBot_0" : f->N().Tag());
    }
    EXPECT_NEAR(frames * kFrame, 3.0f, 1.5f * kFrame);
    // Health, bar and collider must be back by the time the gate opens, because the drone can be
    // sent out again from then on.
    EXPECT_EQ(f->enmHealth, kFlyingBotHealth);
    EXPECT_FLOAT_EQ(f->healthBar->LocalScale().x, full);
    EXPECT_TRUE(f->GetComponent<Collider>()->Enabled());

    // Back from the pool: no alert this time.
    audio->Stop();
    // The sound was stopped just before, so anything playing now would come from this second
    // flight.
    Launch(false);
    EXPECT_EQ(Flying(), f);
    EXPECT_FALSE(audio->IsPlaying());
}

TEST_F(FlyingBotTest, FiringRateZeroAimsButNeverFires) {
    BuildDrones({.kinds = {}}, {.tune = [](FlyingBots& f) { f.bulletsPerSecond = 0; }});
    FlyingBots* f = Launch();
    ASSERT_NE(f, nullptr);
    bool aimed = false;
    // Looks in each frame, since a bullet lives for a short time and a single check at the end
    // could miss it.
    for (int i = 0; i < 60 * 20; ++i) {
        Frame();
        // Remembered once seen. Without it the test would also pass for a drone that never reached
        // the point of firing.
        aimed = aimed || f->shootFlag == 1;
        ASSERT_EQ(Named("FlyingBotBullet"), nullptr) << "frame " << i;
    }
    EXPECT_TRUE(aimed);
}

TEST_F(FlyingBotTest, CountedDroneHoldsTheLevelAndOneAfterTheQuotaDoesNot) {
    // One soldier is the whole quota, so killing it leaves the counted drone as the one thing
    // holding the level open.
    BuildDrones({.totalEnm = 1, .groundPoints = 2});
    FlyingBots* counted = Launch(false);
    ASSERT_NE(counted, nullptr);
    EXPECT_EQ(spawner->countSpawnedFlyBot, 1);
    Enemy* e = FirstSoldier();
    ASSERT_NE(e, nullptr);
    controller->StartRoutine(e->ReduceHealth(99, HitOn(e->GetNode()), ShotRay(), 1));
    // Checked before another frame runs: the routine's first step already counts the kill.
    ASSERT_EQ(EnemyManager::enemiesKilled, 1);
    Frame(60);
    EXPECT_EQ(GamePlay::playerStatus, GamePlay::actived) << "a counted drone is still up";

    // The owed-drone path sends another; it is not counted.
    DroneDue();
    Frame();
    int flying = 0;
    for (FlyingBots* f : Drones()) flying += f->N().CompareTag("flyingBot_1");
    EXPECT_EQ(flying, 2);
    EXPECT_EQ(spawner->countSpawnedFlyBot, 1);
    EXPECT_EQ(FlyingBots::countAvailableFlyBots, 1);
    // The text runs the number and the next name together, so the match depends on that exact
    // spelling.
    EXPECT_TRUE(log->Contains("spawnBugFixed countSpawnedFlyBot 1countFlyingBotsKilled 0"));

    for (int i = 0; i < 3; ++i) counted->ReduceHealth(1);
    Frame();
    EXPECT_EQ(GamePlay::playerStatus, GamePlay::finishedEnm) << "the uncounted drone does not hold the level";
    // The counted drone is parked by now and no longer carries this tag, so the blow lands on the
    // uncounted one.
    for (FlyingBots* f : Drones())
        if (f->N().CompareTag("flyingBot_1")) f->ReduceHealth(99);
    EXPECT_EQ(spawner->countFlyingBotsKilled, 1) << "an uncounted drone's death is not counted either";
    EXPECT_EQ(FlyingBots::countAvailableFlyBots, 0);
}

TEST_F(FlyingBotTest, CountedSpawnsNeverPassTheCapWhileCountedDronesAreStillUp) {
    struct Case { int cap, hoverPoints, pool; };
    for (const Case c : {Case{1, 4, 4}, Case{3, 6, 6}}) {
        SCOPED_TRACE(c.cap);
        TearDown();
        SetUp();
        // There are more points and drones than the cap allows (4 against 1, 6 against 3), so a
        // shortage of either cannot be what stops the spawning.
        BuildDrones({.kinds = {}}, {.hoverPoints = c.hoverPoints, .pool = c.pool, .maximumFlyingBots = c.cap});
        // Nobody shoots them down: the owed-drone step must not add to the count.
        for (int f = 0; f < 60 * 120; ++f) {
            Frame();
            ASSERT_LE(spawner->countSpawnedFlyBot, c.cap) << "second " << f / 60;
        }
        // The loop showed the cap is not passed; this shows it is reached.
        EXPECT_EQ(spawner->countSpawnedFlyBot, c.cap);
        EXPECT_EQ(FlyingBots::countAvailableFlyBots, c.cap);
        // Each shot down as soon as it hovers: the cap's drones and no more.
        for (int f = 0; f < 60 * 120; ++f) {
            // Each death frees a point and a drone, and two minutes leave time for many more
            // spawns than the cap, so an extra one would show.
            Frame();
            for (FlyingBots* d : Drones())
                if (d->N().CompareTag("flyingBot_1") && d->status == 1) d->ReduceHealth(99);
            ASSERT_LE(spawner->countSpawnedFlyBot, c.cap) << "second " << f / 60;
        }
        EXPECT_EQ(spawner->countFlyingBotsKilled, c.cap);
        EXPECT_EQ(FlyingBots::countAvailableFlyBots, 0);
    }
}

TEST_F(FlyingBotTest, SpawnWithNoFreeHoverPointWaitsWithoutTaggingOrCountingAndComesLater) {
    // The cap of 5 is out of reach here, which leaves the missing point and drone as the reason
    // for the wait.
    BuildDrones({.kinds = {}}, {.hoverPoints = 3, .pool = 3, .maximumFlyingBots = 5});
    // Three drones after the quota: uncounted, holding every point and drone.
    EnemyManager::enemiesKilled = spawner->totalEnm;
    for (int i = 0; i < 3; ++i) Launch(false);
    ASSERT_EQ(Tagged(spawner->flyingBotsCoverPointArray, "full"), 3);
    ASSERT_EQ(FlyingBots::countAvailableFlyBots, 0);
    // Back below the quota, so the next drone to spawn is a counted one.
    EnemyManager::enemiesKilled = 0;

    for (int i = 0; i < 60; ++i) {
        DroneDue();
        Frame();
    }
    EXPECT_EQ(spawner->countSpawnedFlyBot, 0);
    EXPECT_EQ(FlyingBots::countAvailableFlyBots, 0);
    EXPECT_EQ(Tagged(spawner->flyingBotsCoverPointArray, "full"), 3);
    EXPECT_GT(spawner->fBotTimer, spawner->fBotSpnTime) << "the timer still says due";

    // One goes down: 3 s later the waiting spawn takes its point and drone.
    Drones().front()->ReduceHealth(99);
    int frames = 0;
    // `DroneDue` is not called here: the timer left standing past its limit has to bring the spawn
    // by itself.
    ASSERT_TRUE(RunUntil([&] { ++frames; return spawner->countSpawnedFlyBot == 1; }, 60 * 5));
    EXPECT_NEAR(frames * kFrame, 3.0f, 3 * kFrame);
    EXPECT_EQ(FlyingBots::countAvailableFlyBots, 1);
    EXPECT_EQ(spawner->countFlyingBotsKilled, 0) << "the uncounted drone's death was not counted";
    // Two uncounted drones keep their points and the new one holds the third.
    EXPECT_EQ(Tagged(spawner->flyingBotsCoverPointArray, "full"), 3);
}

}  // namespace
}  // namespace cl::test
