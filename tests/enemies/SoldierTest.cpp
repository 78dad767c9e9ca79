// The soldier's own behaviour: arrival in cover, cover changes, rifle bursts,
// aim, flinch, death into a ragdoll counted once, and freezing for good.
#include "enemies/EnemyWorld.h"
#include "enemies/HeadParent.h"
#include "level/PlayerDamage.h"
#include "platform/StaticState.h"

#include <cmath>
#include <set>

namespace cl::test {
namespace {

// Follows soldiers from spawning through cover, firing and flinching to death or freezing, in a
// small level built by the fixture. A test calls Build, takes a soldier with FirstSoldier or
// Soldiers and often waits with InCover before acting. Timers such as cpDelay and timeBetweenStand
// are pushed far out to silence one behaviour while another is measured. Results show in the
// soldier's fields, in the tags of the cover points, and in static counters shared by all
// soldiers, such as Enemy::availableEnemy and EnemyManager::enemiesKilled.
class Soldier : public EnemyWorld {};

TEST_F(Soldier, RunsToItsCoverPointAndActsThereAFifthOfASecondLater) {
    Build({.totalEnm = 1});
    Enemy* e = FirstSoldier();
    ASSERT_NE(e, nullptr);
    Ref<Enemy> r(e);
    Node* cover = e->enmTargetPoint.Get();
    ASSERT_NE(cover, nullptr);
    // The point is reserved while the soldier is still on its way, so that no other soldier picks
    // it meanwhile.
    EXPECT_EQ(cover->Tag(), "full");
    EXPECT_EQ(e->enemyStatus, Enemy::run);
    EXPECT_TRUE(e->gun->Hidden()) << "no gun while running";
    EXPECT_TRUE(e->animator->GetBool("Run"));
    EXPECT_EQ(Enemy::availableEnemy, 1);

    // Running: the node moves toward the point over the navigation mesh.
    const float startDistance = glm::length(e->N().Position() - cover->Position());
    // Arrival is seen by the Run pose ending; the status stays at run until the soldier begins to
    // act, so it cannot serve as the signal.
    ASSERT_TRUE(RunUntil([&] { return !r->animator->GetBool("Run"); }, 900)) << "never arrived";
    const long arrived = Time::frameCount;
    EXPECT_LT(glm::length(e->N().Position() - cover->Position()), 1.0f);
    EXPECT_GT(startDistance, 10.0f);
    EXPECT_EQ(e->enemyStatus, Enemy::run);
    EXPECT_FALSE(e->GetComponent<Collider>()->Enabled()) << "out of reach in cover";
    EXPECT_FALSE(e->gun->Hidden());

    ASSERT_TRUE(InCover(e));
    const long frames = Time::frameCount - arrived;
    // 0.2 s is 12 frames; the two extra frames allow for the timer and the polling each noticing a
    // frame late.
    EXPECT_GE(frames, 12);
    EXPECT_LE(frames, 14);
}

TEST_F(Soldier, ChangesCoverAfterSixSecondsThenEveryTwentyToTwentyNine) {
    Build({.totalEnm = 1});
    Enemy* e = FirstSoldier();
    ASSERT_TRUE(InCover(e));
    e->timeBetweenStand = 1e6f;  // never stands up: only the moves are watched
    Ref<Enemy> r(e);
    Node* first = e->enmTargetPoint.Get();

    const double inCover = Time::time;
    ASSERT_TRUE(RunUntil([&] { return r->enemyStatus == Enemy::noStatus; }, 600));
    EXPECT_NEAR(Time::time - inCover, 6.0, 0.05);
    EXPECT_EQ(e->cpDelay, 1000) << "no second move meanwhile";

    // Two seconds later it runs to the first free point of the list.
    const double moveBegan = Time::time;
    ASSERT_TRUE(RunUntil([&] { return r->enemyStatus == Enemy::run; }, 200));
    EXPECT_NEAR(Time::time - moveBegan, 2.0, 0.05);
    Node* next = e->enmTargetPoint.Get();
    ASSERT_NE(next, first);
    // The soldier's own point is not a candidate, so the pick is entry 0 of the list, or entry 1
    // if it was standing at entry 0.
    EXPECT_EQ(next, spawner->enmCoverPtArray[0].Get() == first ? spawner->enmCoverPtArray[1].Get()
                                                                 : spawner->enmCoverPtArray[0].Get());
    EXPECT_EQ(first->Tag(), "empty");
    EXPECT_EQ(next->Tag(), "full");
    EXPECT_TRUE(e->gun->Hidden());
    EXPECT_GE(e->cpDelay, 20);
    EXPECT_LE(e->cpDelay, 29);
    const int delay = e->cpDelay;

    ASSERT_TRUE(InCover(e));
    const double again = Time::time;
    // The delay is drawn anew for each move, so the wait allows for the longest, 29 s, and is then
    // compared with the value read above.
    ASSERT_TRUE(RunUntil([&] { return r->enemyStatus == Enemy::noStatus; }, 60 * 31));
    EXPECT_NEAR(Time::time - again, delay, 0.05);
}

TEST_F(Soldier, StaysPutWhenNoCoverPointIsFreeForAMove) {
    Build({.totalEnm = 1, .groundPoints = 2});
    Enemy* e = FirstSoldier();
    ASSERT_TRUE(InCover(e));
    e->timeBetweenStand = 1e6f;
    // This marks its own point as well, so the search for a free one comes up empty.
    for (auto& p : spawner->enmCoverPtArray) p->SetTag("full");
    Node* held = e->enmTargetPoint.Get();
    const Vec3 at = e->N().Position();
    // Nine seconds cover the 6 s before the move and its 2 s wait, with one to spare; the soldier
    // must then still hold its old point.
    Frame(60 * 9);
    EXPECT_EQ(e->enemyStatus, Enemy::noStatus);
    EXPECT_EQ(e->enmTargetPoint.Get(), held);
    EXPECT_LT(glm::length(e->N().Position() - at), 0.05f);
}

TEST_F(Soldier, FiresOneBulletASecondWithTheMuzzleFlashForAFifthOfASecond) {
    Build({.totalEnm = 1});
    Enemy* e = FirstSoldier();
    ASSERT_TRUE(InCover(e));
    e->cpDelay = 100000;  // no cover changes while the bursts are counted
    Ref<Enemy> r(e);

    std::vector<long> shots;
    std::vector<long> flashOn;
    int bullets = CountNamed("EnemyBullet");
    for (int f = 0; f < 60 * 40; ++f) {
        Frame();
        // Written again every frame, so that nothing that changes the delay during the 40 s can
        // let a cover change in.
        r->cpDelay = 100000;
        const int now = CountNamed("EnemyBullet");
        // Only a rise in the count is a shot; a fall just means that a bullet has gone.
        if (now > bullets) shots.push_back(Time::frameCount);
        bullets = now;
        if (r->muzzleFlash->ActiveSelf()) flashOn.push_back(Time::frameCount);
    }
    ASSERT_GE(shots.size(), 3u) << "a rifleman in cover fires in bursts";
    // Shots are due 60 frames apart; 59 allows for one frame of rounding.
    for (size_t i = 1; i < shots.size(); ++i)
        EXPECT_GE(shots[i] - shots[i - 1], 59) << "at most one bullet per second";
    // Each bullet lights the flash; it goes out 0.2 s later.
    for (long s : shots) {
        int lit = 0;
        // The window of 30 frames is shorter than the gap between shots, so a lit frame counts for
        // one shot only. About 12 are expected, 0.2 s at 60 frames per second.
        for (long f : flashOn) lit += f >= s && f < s + 30;
        EXPECT_GE(lit, 11);
        EXPECT_LE(lit, 13);
    }
    EXPECT_GE(static_cast<long>(flashOn.size()), 11 * static_cast<long>(shots.size()));
}

TEST_F(Soldier, BulletIsARigidBodyPushedAlongTheGun) {
    Build({.totalEnm = 1});
    Enemy* e = FirstSoldier();
    ASSERT_TRUE(InCover(e));
    // Called directly, so the test does not depend on when a burst begins.
    e->ShootBullet();
    Node* b = nullptr;
    for (Node* n : engine->Nodes())
        if (n->Name() == "EnemyBullet") b = n;
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Tag(), "bullet");
    EXPECT_EQ(b->Layer(), Layers::IgnoreRaycast) << "the player's aim ray passes bullets";
    ASSERT_NE(b->GetComponent<PlayerHarming>(), nullptr);
    const Vec3 dir = e->bulletSpawnPoint->Forward();
    const Vec3 from = b->Position();
    Frame(6);
    const Vec3 moved = b->Position() - from;
    // 2500 N for one 0.02 s step on 1 kg: 50 m/s.
    EXPECT_NEAR(glm::length(moved) / (6.0f / 60.0f), 50.0f, 6.0f);
    EXPECT_GT(glm::dot(glm::normalize(moved), dir), 0.99f);
}

TEST_F(Soldier, BurstBulletsFlyAtThePlayerWithTheStandsPitchWhateverTheArmDoes) {
    Build({.totalEnm = 1});
    Enemy* e = FirstSoldier();
    ASSERT_TRUE(InCover(e));
    e->cpDelay = 100000;
    // Lets the agent come to rest first, so that leftover movement does not disturb the facing set
    // next.
    ASSERT_TRUE(RunUntil([&] { return glm::length(e->agent->Velocity()) < 0.05f; }, 60));
    // Facing the player; a stand turns it by up to 14 degrees either way.
    const Vec3 look = playerNode->Position() - e->N().Position();
    // The height is dropped to keep the soldier level; the bullet's downward angle then comes from
    // the spawn point's pitch alone.
    e->N().SetRotation(math::LookRotation(glm::normalize(Vec3(look.x, 0, look.z))));
    Node* b = nullptr;
    ASSERT_TRUE(RunUntil([&] {
        for (Node* n : engine->Nodes())
            if (n->Name() == "EnemyBullet") b = n;
        return b != nullptr;
    }, 60 * 20));
    const float pitch = e->bulletSpawnPoint->LocalEulerAngles().x;
    const Vec3 from = b->Position();
    Frame(3);
    const Vec3 dir = glm::normalize(b->Position() - from);
    // Turns the drop per unit of flight into degrees: a dir.y of -0.035 gives about 2 degrees
    // down, the sign a positive pitch has.
    EXPECT_NEAR(std::asin(-dir.y) * 57.29578f, pitch, 0.6f) << "down by the stand's pitch";
    const Vec3 flat = glm::normalize(Vec3(dir.x, 0, dir.z));
    const Vec3 toPlayer = playerNode->Position() - from;
    // The 14 degrees a stand may turn, plus half a degree of tolerance, measured on the ground
    // plane only.
    EXPECT_GT(glm::dot(flat, glm::normalize(Vec3(toPlayer.x, 0, toPlayer.z))), std::cos(glm::radians(14.5f)))
        << "toward the player";
}

TEST_F(Soldier, AimsLowerWhileThePlayerHidesThanWhileThePlayerFires) {
    struct Case { bool fired; int lo, hi; };
    for (const Case c : {Case{true, 1, 2}, Case{false, 4, 6}}) {
        SCOPED_TRACE(c.fired ? "player out of cover" : "player in cover");
        // The second case goes on in the world the first one built, where spawner is already set.
        if (!spawner) Build({.totalEnm = 1});
        Enemy* e = Soldiers().empty() ? FirstSoldier() : Soldiers().front();
        ASSERT_TRUE(InCover(e));
        controller->fired = c.fired;
        std::set<int> seen;
        for (int i = 0; i < 40; ++i) {
            // The aim is chosen before the routine first waits, so it can be read right after the
            // start. Forty stands make it all but certain that both ends of the range turn up.
            e->StartRoutine(e->StandForShoot());
            const Vec3 aim = e->bulletSpawnPoint->LocalEulerAngles();
            // Euler angles may come back as 0 to 360; this maps 358 to -2, so a slight upward aim
            // would not look like a huge pitch.
            const float pitch = aim.x > 180 ? aim.x - 360 : aim.x;
            EXPECT_NEAR(pitch, std::round(pitch), 1e-3f);
            seen.insert(static_cast<int>(std::lround(pitch)));
            Frame(31);
        }
        EXPECT_EQ(*seen.begin(), c.lo);
        EXPECT_EQ(*seen.rbegin(), c.hi);
    }
}

TEST_F(Soldier, BodyHitShrinksTheBarAFifthAndFlinchesHeadShotKills) {
    Build({.totalEnm = 1});
    Enemy* e = FirstSoldier();
    ASSERT_TRUE(InCover(e));
    Ref<Enemy> r(e);
    Node* bar = e->healthBar.Get();
    const float full = bar->LocalScale().x;
    EXPECT_FALSE(bar->Parent()->ActiveSelf()) << "the bar shows only once hurt";

    // A body hit through the controller's hit resolution.
    controller->SendCollisionDetails(HitOn(e->GetNode()), ShotRay());
    EXPECT_EQ(e->shootFlag, 2) << "flinching";
    EXPECT_EQ(e->enmHealth, 4);
    // Health falls from 5 to 4, so the bar is at four fifths of its full length.
    EXPECT_NEAR(bar->LocalScale().x, full * 4 / 5, 1e-4f);
    EXPECT_TRUE(bar->Parent()->ActiveSelf());
    EXPECT_TRUE(e->animator->GetBool("hit"));
    // A hit also leaves the soldier with a stand time of 4 to 7 s.
    EXPECT_GE(e->timeBetweenStand, 4);
    EXPECT_LE(e->timeBetweenStand, 7);
    Frame(8);
    EXPECT_FALSE(e->animator->GetBool("hit")) << "the flinch pose lasts 0.1 s";
    EXPECT_EQ(e->shootFlag, 2);
    // 38 frames after the hit, about 0.63 s, the flinch is just over.
    Frame(30);
    EXPECT_EQ(e->shootFlag, 0) << "back to normal 0.6 s after the hit";

    // A head shot takes the remaining health at once.
    Node* head = e->N().FindDeep("head");
    ASSERT_EQ(head->Tag(), "head");
    ASSERT_EQ(head->GetComponent<HeadParent>()->Soldier(), e);
    Node* cover = e->enmTargetPoint.Get();
    controller->SendCollisionDetails(HitOn(head), ShotRay());
    // With the tag changed, another hit on this head no longer counts as a head shot.
    EXPECT_EQ(head->Tag(), "0");
    EXPECT_EQ(e->enemyStatus, Enemy::deActived);
    EXPECT_EQ(EnemyManager::enemiesKilled, 1);
    EXPECT_EQ(cover->Tag(), "empty");
    EXPECT_EQ(Enemy::availableEnemy, 0);
    // The dead soldier is moved far out of the level at once, as the ragdoll takes its place; its
    // node lasts another 0.2 s.
    EXPECT_EQ(e->N().Position(), Vec3(-500, -500, -500));
    EXPECT_TRUE(e->body->Hidden());
    EXPECT_EQ(CountNamed("RiflemanRagdoll"), 1);
    Frame(14);
    EXPECT_FALSE(r) << "destroyed 0.2 s after death";
}

TEST_F(Soldier, IsCountedDeadOnceHoweverItDies) {
    struct Case { const char* name; std::vector<int> blows; };  // 0 shot, 1 blast
    const std::vector<Case> cases = {
        {"two shots in one frame", {0, 0}},
        {"blast then shot", {1, 0}},
        {"shot then blast", {0, 1}},
        {"two blasts", {1, 1}},
    };
    Build({.totalEnm = 10, .groundPoints = 6});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Enemy* e = nullptr;
        ASSERT_TRUE(RunUntil([&] {
            // A blasted soldier keeps its status until its node is gone, so the status alone would
            // let a dead one be picked for the next case.
            for (Enemy* s : Soldiers())
                if (s->enemyStatus == Enemy::actived && !s->DeathCounted()) { e = s; return true; }
            return false;
        }, 1200));
        e->enmHealth = 1;
        // The cases share one world and its counters, so the checks compare with the values before
        // the blows.
        const int killed = EnemyManager::enemiesKilled;
        const int alive = Enemy::availableEnemy;
        const int ragdolls = CountNamed("RiflemanRagdoll");
        // Both blows land with no frame in between, so the second strikes a soldier that is
        // already dead but not yet destroyed.
        for (int b : c.blows) {
            if (b == 0) controller->StartRoutine(e->ReduceHealth(1, HitOn(e->GetNode()), ShotRay(), 0));
            else e->BlastEnemy();
        }
        EXPECT_EQ(EnemyManager::enemiesKilled, killed + 1);
        EXPECT_EQ(Enemy::availableEnemy, alive - 1);
        EXPECT_EQ(CountNamed("RiflemanRagdoll"), ragdolls + 1);
        EXPECT_EQ(e->N().Position(), Vec3(-500, -500, -500));
        if (c.blows.front() == 1) { EXPECT_NE(e->enemyStatus, Enemy::deActived) << "a blast keeps the status"; }
        Frame();
    }
}

TEST_F(Soldier, DyingJustBeforeAMoveLeavesNoPointTaken) {
    struct Case { const char* name; bool blast; };
    for (const Case c : {Case{"shot", false}, Case{"blast", true}}) {
        SCOPED_TRACE(c.name);
        // The fixture prepares a world once per test, so the second case has to ask for a fresh
        // one itself.
        TearDown();
        SetUp();
        Build({.totalEnm = 1});
        Enemy* e = FirstSoldier();
        ASSERT_TRUE(InCover(e));
        e->timeBetweenStand = 1e6f;
        e->StartRoutine(e->ChangePosition());
        // The move starts 120 frames after the routine; this stops at 114. A shot soldier's node
        // lasts 12 frames, so the move comes due while it still exists and must not mark a new
        // point as full.
        Frame(60 * 2 - 6);  // the move is due a tenth of a second from now
        if (c.blast) e->BlastEnemy();
        else controller->StartRoutine(e->ReduceHealth(99, HitOn(e->GetNode()), ShotRay(), 1));
        Frame(30);
        for (auto& p : spawner->enmCoverPtArray) EXPECT_EQ(p->Tag(), "empty") << p->Name();
        EXPECT_EQ(Enemy::availableEnemy, 0);
    }
}

TEST_F(Soldier, RagdollFallsAndTheKillingShotPushesIt) {
    Build({.totalEnm = 1});
    Enemy* e = FirstSoldier();
    ASSERT_TRUE(InCover(e));
    // Saved before the shot, because death moves the soldier's node away at once.
    const Vec3 at = e->N().Position();
    controller->StartRoutine(e->ReduceHealth(e->enmHealth, HitOn(e->GetNode()), ShotRay(), 1));
    Node* rag = nullptr;
    for (Node* n : engine->Nodes())
        if (n->Name() == "RiflemanRagdoll") rag = n;
    ASSERT_NE(rag, nullptr);
    EXPECT_LT(glm::length(rag->Position() - at), 1e-3f);
    Node* head = rag->FindDeep("head");
    Node* hips = rag->FindDeep("hips");
    ASSERT_NE(hips->GetComponent<RigidBody>(), nullptr);
    ASSERT_NE(head->GetComponent<Joint>(), nullptr);
    EXPECT_NE(head->Tag(), "head") << "a dead head takes no head shot";
    const float headHeight = head->Position().y;
    Frame(60);
    EXPECT_LT(head->Position().y, headHeight - 0.5f) << "the body falls";
    EXPECT_GT(head->Position().y, -0.3f) << "onto the ground, not through it";
    // 210 frames in all, 3.5 s, so the ragdoll's 3 s are over.
    Frame(150);
    bool gone = true;
    for (Node* n : engine->Nodes()) gone &= n->Name() != "RiflemanRagdoll";
    EXPECT_TRUE(gone) << "the ragdoll goes after 3 s";
}

TEST_F(Soldier, FreezesForGoodWhenThePlayerGoesDown) {
    Build({.totalEnm = 3, .groundPoints = 5});
    ASSERT_TRUE(RunUntil([&] { return Soldiers().size() == 3; }, 900));
    Frame(60 * 4);  // some in cover, some standing up or moving
    auto all = Soldiers();
    GamePlay::playerStatus = GamePlay::deActived;
    Frame(30);  // one about to reach its point settles first
    std::vector<Vec3> at;
    for (Enemy* e : all) at.push_back(e->N().Position());
    // The soldiers must stay frozen although the status is active again: freezing is permanent and
    // does not follow the player's status.
    GamePlay::playerStatus = GamePlay::actived;  // a resume after death
    const int bullets = CountNamed("EnemyBullet");
    Frame(60 * 10);
    for (size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(all[i]->enemyStatus, Enemy::deActived);
        EXPECT_TRUE(all[i]->Frozen());
        EXPECT_FALSE(all[i]->animator->Enabled());
        EXPECT_FALSE(all[i]->agent->Enabled());
        EXPECT_FALSE(all[i]->muzzleFlash->ActiveSelf());
        EXPECT_LT(glm::length(all[i]->N().Position() - at[i]), 1e-3f);
    }
    // Bullets already in flight may disappear meanwhile, so the count may fall but must not rise.
    EXPECT_LE(CountNamed("EnemyBullet"), bullets) << "no more fire";
    EXPECT_EQ(Soldiers().size(), 3u) << "no new soldiers either";
}

TEST_F(Soldier, SniperTurnsToThePlayerAndSwitchesItsLaserOnAfterItsFirstStandTime) {
    Build({.totalEnm = 1, .topPoints = 1, .kinds = {1}, .sniper = true});
    // With no ground points left, the single top point is the only place to spawn at.
    spawner->enmCoverPtArray.clear();  // snipers only
    Enemy* s = nullptr;
    ASSERT_TRUE(RunUntil([&] { auto v = Soldiers(Enemy::sniper); s = v.empty() ? nullptr : v[0]; return s; }, 60 * 7));
    EXPECT_EQ(s->enemyStatus, Enemy::actived);
    EXPECT_EQ(Enemy::topAvailableEnemy, 1);
    Frame();
    EXPECT_FALSE(s->actualLaser->ActiveSelf());
    // The first stand time varies, so it is read from the sniper and waited out, plus two frames.
    const float wait = s->timeBetweenStand;
    Frame(static_cast<int>(wait * 60) + 2);
    EXPECT_TRUE(s->actualLaser->ActiveSelf());
    EXPECT_EQ(s->timeBetweenStand, 20.0f);
    const Vec3 toPlayer = glm::normalize(playerNode->Position() - s->N().Position());
    // A dot product above 0.999 means within about 2.6 degrees of the player.
    EXPECT_GT(glm::dot(s->N().Forward(), toPlayer), 0.999f);

    Node* point = s->enmTargetPoint.Get();
    controller->StartRoutine(s->ReduceHealth(s->enmHealth, HitOn(s->GetNode()), ShotRay(), 1));
    // Unlike a ground cover point, which turns empty again when its soldier dies, a top point
    // stays taken, and the top counter stays at 1.
    EXPECT_EQ(point->Tag(), "full") << "a top point is used once a level";
    EXPECT_EQ(Enemy::topAvailableEnemy, 1);
    EXPECT_EQ(EnemyManager::enemiesKilled, 1);
}

TEST_F(Soldier, StateDumpShowsTheSoldierCounters) {
    Build({.totalEnm = 2});
    ASSERT_TRUE(RunUntil([&] { return Soldiers().size() == 2; }, 900));
    const Json all = StaticState::DumpAll();
    ASSERT_TRUE(all.contains("Enemy"));
    EXPECT_EQ(all["Enemy"]["availableEnemy"], 2);
    // Soldiers on the ground are counted apart from those on top points, so the two riflemen leave
    // this at 0.
    EXPECT_EQ(all["Enemy"]["topAvailableEnemy"], 0);
}

}  // namespace
}  // namespace cl::test
