/*
 * Checks when trigger calls arrive, in what order and to which nodes. Scenes are built from a
 * trigger box and a few colliders, with TriggerLog behaviours appending each call to a shared
 * vector of strings; the tests step frames and compare the lines. Many clear the log midway, so
 * later checks count only what follows. One pair can give two lines per step, one from each side,
 * if both nodes carry a log.
 */
#include "PhysicsTestUtil.h"

#include "platform/Log.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace cl;
using namespace cl::test;

namespace {

// Each TriggerLog keeps the address of log, so a Scene must not be copied or moved once filled.
// That is why the builders below fill one owned by the caller.
struct Scene {
    std::vector<std::string> log;
    Node* zone = nullptr;
    Node* ball = nullptr;
    RigidBody* rb = nullptr;
};

// A static trigger box at the origin and a ball without gravity that flies
// through it along +x at 5 m/s, starting 3 m to the left.
void MakeFlyThrough(Scene& s) {
    s.zone = Logged(MakeTriggerBox("zone", {0, 0, 0}, {2, 2, 2}), s.log);
    s.ball = MakeSphere("ball", {-3, 0, 0}, 0.5f);
    s.rb = s.ball->AddComponent<RigidBody>();
    s.rb->useGravity = false;
    // At 0.02 s a step this is 0.1 m, so the ball enters after about 15 steps and is out after
    // about 45.
    s.rb->SetVelocity({5, 0, 0});
    Logged(s.ball, s.log);
}

// The same zone and ball, with the ball at the zone's centre moving at velocity.
void MakeBallInside(Scene& s, Vec3 velocity = {0, 0, 0}) {
    MakeFlyThrough(s);
    // The move comes before any step, so physics never sees the ball outside and the first step
    // brings the enter.
    s.ball->SetPosition({0, 0, 0});
    s.rb->SetVelocity(velocity);
}

}  // namespace

TEST(Triggers, EnterStayEveryStepAndExitToBothNodes) {
    Engine e;
    Scene s;
    MakeFlyThrough(s);
    Steps(e, 60);
    ASSERT_FALSE(s.log.empty());
    EXPECT_EQ(s.log[0], "enter zone ball");
    EXPECT_EQ(s.log[1], "enter ball zone");
    EXPECT_EQ(s.log[s.log.size() - 2], "exit zone ball");
    EXPECT_EQ(s.log.back(), "exit ball zone");
    EXPECT_EQ(CountOf(s.log, "enter zone ball"), 1);
    EXPECT_EQ(CountOf(s.log, "exit ball zone"), 1);
    // The ball is inside while its centre is within 1.5 m of the zone's: 3 m
    // at 0.1 m a step, about 30 steps; one enter then a stay per later step.
    const int stays = CountOf(s.log, "stay zone ball");
    EXPECT_GE(stays, 27);
    EXPECT_LE(stays, 31);
    EXPECT_EQ(stays, CountOf(s.log, "stay ball zone"));
    EXPECT_EQ(e.Module<PhysicsWorld>().GetStats().triggerPairs, 0);
}

TEST(Triggers, StayIsCalledOncePerPhysicsStepNotPerFrame) {
    Engine e;
    Scene s;
    MakeBallInside(s);
    e.Step(0.02);
    ASSERT_EQ(s.log.size(), 2u);
    s.log.clear();
    // Five frames of 1/100 s: two and a half steps' worth of time.
    for (int i = 0; i < 5; ++i) e.Step(0.01);
    // 0.05 s holds two whole steps of 0.02 s and leaves 0.01 s over. The next frame makes that
    // 0.11 s, which is five steps and again 0.01 s over.
    EXPECT_EQ(CountOf(s.log, "stay zone ball"), 2);
    // One frame of 0.1 s: five steps.
    s.log.clear();
    e.Step(0.1);
    EXPECT_EQ(CountOf(s.log, "stay zone ball"), 5);
}

TEST(Triggers, DisablingTheColliderMidOverlapEndsTheCalls) {
    Engine e;
    Scene s;
    MakeBallInside(s);
    Steps(e, 3);
    ASSERT_EQ(CountOf(s.log, "stay zone ball"), 2);
    s.log.clear();
    s.ball->GetComponent<SphereCollider>()->SetEnabled(false);
    Steps(e, 5);
    // Disabling gives no exit call either. The message is evaluated only when the check fails, so
    // front() is not called on an empty log.
    EXPECT_TRUE(s.log.empty()) << s.log.front();
    // Enabled again inside: a fresh enter.
    s.ball->GetComponent<SphereCollider>()->SetEnabled(true);
    Steps(e, 1);
    ASSERT_EQ(s.log.size(), 2u);
    EXPECT_EQ(s.log[0], "enter zone ball");
}

TEST(Triggers, DestroyingOrDeactivatingMidOverlapEndsTheCalls) {
    Engine e;
    Scene s;
    MakeBallInside(s);
    Node* other = MakeBox("other", {0.5f, 0, 0}, {0.5f, 0.5f, 0.5f});
    Steps(e, 2);
    ASSERT_EQ(CountOf(s.log, "stay zone other"), 1);
    s.log.clear();
    // Both ways of leaving are silent: the pair ends without an exit for the destroyed ball and
    // for the deactivated box.
    DestroyImmediate(s.ball);
    other->SetActive(false);
    Steps(e, 4);
    EXPECT_TRUE(s.log.empty()) << s.log.front();
    other->SetActive(true);
    Steps(e, 1);
    // Only the zone carries a log for this pair, hence one line and not two.
    EXPECT_EQ(s.log, (std::vector<std::string>{"enter zone other"}));
}

TEST(Triggers, DestroyInsideACallStopsTheRestOfThatPair) {
    Engine e;
    std::vector<std::string> log;
    struct Killer : Behaviour {
        void OnTriggerEnter(Collider& other) override { DestroyImmediate(other.GetNode()); }
    };
    Node* zone = MakeTriggerBox("zone", {0, 0, 0}, {2, 2, 2});
    // Added before the log, so it hears the enter first. By the time the log's turn comes the
    // other collider is gone, and neither the zone nor the victim records a line.
    zone->AddComponent<Killer>();
    Logged(zone, log);
    // A Ref turns false once its node is destroyed, which a plain pointer could not show.
    Ref<Node> victim = Logged(MakeBox("victim", {0, 0, 0}, {1, 1, 1}), log);
    Steps(e, 3);
    EXPECT_TRUE(log.empty()) << log.front();
    EXPECT_FALSE(victim);
}

TEST(Triggers, TimeScaleZeroRunsNoStepAndNoCalls) {
    Engine e;
    Scene s;
    MakeBallInside(s, {1, 0, 0});
    Steps(e, 2);
    const long stepsBefore = e.Module<PhysicsWorld>().GetStats().steps;
    const Vec3 pos = s.ball->Position();
    s.log.clear();
    Time::timeScale = 0;
    for (int i = 0; i < 30; ++i) e.Step(1.0 / 60);
    EXPECT_TRUE(s.log.empty());
    EXPECT_EQ(e.Module<PhysicsWorld>().GetStats().steps, stepsBefore);
    EXPECT_EQ(s.ball->Position(), pos);
    Time::timeScale = 1;
    Steps(e, 1);
    // Exactly one stay: the half second of frames spent at scale zero was not saved up to be run
    // now.
    EXPECT_EQ(CountOf(s.log, "stay zone ball"), 1);
}

TEST(Triggers, KinematicTriggerSweepsOverRestingBody) {
    Engine e;
    std::vector<std::string> log;
    MakeBox("ground", {0, -0.5f, 0}, {20, 1, 20});
    Node* ball = MakeSphere("ball", {0, 0.5f, 0}, 0.5f);
    ball->AddComponent<RigidBody>();
    Logged(ball, log);
    // The box reaches from y = -0.05 to 0.95, so it dips into the ground along the whole sweep.
    // The ground's enter falls in the settling phase and is cleared, leaving one stay for each of
    // the 80 steps.
    Node* sweeper = MakeTriggerBox("sweeper", {-4, 0.45f, 0}, {1, 1, 1});
    sweeper->AddComponent<RigidBody>()->isKinematic = true;
    Logged(sweeper, log);
    // Let the ball settle and fall asleep first.
    Steps(e, 150);
    EXPECT_TRUE(ball->GetComponent<RigidBody>()->IsSleeping());
    log.clear();
    // Carries the sweeper from x = -4 to 4. It overlaps the ball while their centres are less than
    // 1 apart, about 20 steps, and the sleeping ball must still get its calls.
    for (int i = 0; i < 80; ++i) {
        sweeper->Translate({0.1f, 0, 0}, true);
        e.Step(0.02);
    }
    EXPECT_EQ(CountOf(log, "enter sweeper ball"), 1);
    EXPECT_EQ(CountOf(log, "enter ball sweeper"), 1);
    EXPECT_GT(CountOf(log, "stay ball sweeper"), 5);
    EXPECT_EQ(CountOf(log, "exit sweeper ball"), 1);
    EXPECT_EQ(CountOf(log, "exit ball sweeper"), 1);
    EXPECT_EQ(CountOf(log, "stay sweeper ground"), 80) << "the ground is a collider too";
}

TEST(Triggers, StaticTriggerMovedOntoABodyAndStaticGeometry) {
    Engine e;
    std::vector<std::string> log;
    Node* zone = Logged(MakeTriggerBox("zone", {0, 10, 0}, {2, 2, 2}), log);
    MakeBox("wall", {5, 0, 0}, {1, 1, 1});
    Steps(e, 2);
    EXPECT_TRUE(log.empty());
    // Neither node has a rigid body, so this shows that a trigger pair can form between two static
    // colliders.
    zone->SetPosition({5, 0, 0});
    Steps(e, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"enter zone wall", "stay zone wall"}));
}

TEST(Triggers, StillPairsKeepStayingAndMovesAreSeen) {
    Engine e;
    std::vector<std::string> log;
    Node* zone = Logged(MakeTriggerBox("zone", {0, 1, 0}, {4, 2, 4}), log);
    MakeBox("ground", {0, -0.5f, 0}, {20, 1, 20});
    Node* ball = MakeSphere("ball", {0, 1, 0}, 0.5f);
    auto* rb = ball->AddComponent<RigidBody>();
    Node* wall = MakeBox("wall", {10, 1, 0}, {1, 2, 1});
    Steps(e, 200);  // the ball has settled and sleeps inside the zone
    EXPECT_TRUE(rb->IsSleeping());
    log.clear();
    Steps(e, 10);
    EXPECT_EQ(CountOf(log, "stay zone ball"), 10);
    // The zone's underside and the ground's top share the plane y = 0, and meeting faces do not
    // count as an overlap.
    EXPECT_EQ(log.size(), 10u) << "the zone does not touch the ground";
    // A static collider moved into the still zone is seen, and keeps staying.
    log.clear();
    // The wall now spans x = 1 to 2, inside the zone but clear of the ball, so the ball keeps
    // sleeping undisturbed. One enter and nine stays make up the ten steps.
    wall->SetPosition({1.5f, 1, 0});
    Steps(e, 10);
    EXPECT_EQ(CountOf(log, "enter zone wall"), 1);
    EXPECT_EQ(CountOf(log, "stay zone wall"), 9);
    // And moved out again.
    log.clear();
    wall->SetPosition({10, 1, 0});
    Steps(e, 3);
    EXPECT_EQ(CountOf(log, "exit zone wall"), 1);
    EXPECT_EQ(CountOf(log, "stay zone ball"), 3);
    // The zone itself moving off the sleeping ball.
    log.clear();
    zone->SetPosition({0, 1, 10});
    Steps(e, 3);
    EXPECT_EQ(CountOf(log, "exit zone ball"), 1);
    EXPECT_EQ(CountOf(log, "stay zone ball"), 0);
}

TEST(Triggers, OrderFollowsCreationAndExitsComeFirst) {
    Engine e;
    std::vector<std::string> log;
    // Made before "a", so an order by name would give a different result from the order by
    // creation.
    Logged(MakeTriggerBox("b", {0, 0, 0}, {1, 1, 1}), log);
    Logged(MakeTriggerBox("a", {10, 0, 0}, {1, 1, 1}), log);
    Node* mover = MakeBox("mover", {0, 0, 0}, {1, 1, 1});
    Logged(MakeBox("c", {0, 0, 0}, {1, 1, 1}), log);
    Steps(e, 1);
    // Pairs (b, mover) and (b, c), ordered by the colliders' creation.
    EXPECT_EQ(log, (std::vector<std::string>{"enter b mover", "enter b c", "enter c b"}));
    log.clear();
    mover->SetPosition({10, 0, 0});
    Steps(e, 1);
    // Calls are grouped by phase before creation order counts: b is older than a, yet its stays
    // come after a's enter. The mover carries no log, so its pairs give one line each.
    EXPECT_EQ(log, (std::vector<std::string>{"exit b mover", "enter a mover", "stay b c", "stay c b"}));
}

TEST(Triggers, ParentWithTheRigidBodyHearsItsChildColliders) {
    Engine e;
    std::vector<std::string> log;
    MakeTriggerBox("zone", {0, 0, 0}, {2, 2, 2});
    Node* body = Node::Create("body");
    body->SetPosition({0, 0, 0});
    auto* rb = body->AddComponent<RigidBody>();
    rb->useGravity = false;
    Logged(body, log);
    Logged(MakeBox("limb", {0.5f, 0, 0}, {0.5f, 0.5f, 0.5f}, body), log);
    Node* sensor = MakeSphere("sensor", {-0.5f, 0, 0}, 0.2f, body);
    sensor->GetComponent<SphereCollider>()->isTrigger = true;
    Steps(e, 1);
    EXPECT_EQ(CountOf(log, "enter limb zone"), 1);
    // A call goes to the collider's own node and also to the node with the rigid body. The sensor
    // is itself a trigger, so two overlapping triggers report each other as well.
    EXPECT_EQ(CountOf(log, "enter body zone"), 2) << "once for the limb and once for the sensor";
    // A body's own colliders never report each other.
    EXPECT_EQ(CountOf(log, "enter limb sensor"), 0);
    EXPECT_EQ(CountOf(log, "enter body sensor"), 0);
}

TEST(Triggers, ACompoundBodyReportsEachOfItsColliders) {
    Engine e;
    std::vector<std::string> log;
    Logged(MakeTriggerBox("zone", {3, 0, 0}, {1, 1, 1}), log);
    Node* body = Node::Create("body");
    auto* rb = body->AddComponent<RigidBody>();
    rb->useGravity = false;
    MakeBox("left", {-1, 0, 0}, {0.5f, 0.5f, 0.5f}, body);
    MakeBox("right", {1, 0, 0}, {0.5f, 0.5f, 0.5f}, body);
    rb->SetVelocity({2, 0, 0});
    // The body covers 6 m at 0.04 m a step. The right box touches the zone after 1.25 m and the
    // left one after 3.25 m; the left is clear at 4.75 m, so all four events fit into the run.
    Steps(e, 150);
    EXPECT_EQ(CountOf(log, "enter zone right"), 1);
    EXPECT_EQ(CountOf(log, "enter zone left"), 1);
    EXPECT_EQ(CountOf(log, "exit zone right"), 1);
    EXPECT_EQ(CountOf(log, "exit zone left"), 1);
    // The right one goes in first.
    auto pos = [&](const std::string& s) { return std::find(log.begin(), log.end(), s) - log.begin(); };
    EXPECT_LT(pos("enter zone right"), pos("enter zone left"));
}

TEST(Triggers, AThrowingBehaviourIsReportedAndDisabled) {
    Engine e;
    LogCapture capture;
    struct Thrower : Behaviour {
        int calls = 0;
        void OnTriggerEnter(Collider&) override {
            ++calls;
            throw std::runtime_error("boom");
        }
    };
    std::vector<std::string> log;
    Node* zone = MakeTriggerBox("zone", {0, 0, 0}, {2, 2, 2});
    // Added before the log, so the exception is thrown first and the log's line proves that the
    // remaining behaviours are still called.
    auto* t = zone->AddComponent<Thrower>();
    Logged(zone, log);
    MakeBox("thing", {0, 0, 0}, {1, 1, 1});
    Steps(e, 3);
    EXPECT_EQ(t->calls, 1);
    EXPECT_FALSE(t->Enabled());
    EXPECT_EQ(CountOf(log, "enter zone thing"), 1) << "the others still hear it";
    bool found = false;
    // The method's name and the exception's text must stand in the same captured line.
    for (auto& l : capture.Lines()) found |= l.find("OnTriggerEnter") != std::string::npos && l.find("boom") != std::string::npos;
    EXPECT_TRUE(found);
}
