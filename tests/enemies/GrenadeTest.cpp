// Grenades on their arc, headless frame by frame: the flight, the pause, the
// blast, the player's trigger; and the launcher with its trajectory preview.
#include "enemies/BombThrow.h"
#include "enemies/CannonScript.h"
#include "enemies/EnemyManager.h"
#include "level/GamePlay.h"
#include "level/LevelScene.h"
#include "platform/Render.h"
#include "platform/Tween.h"
#include "platform/physics/Physics.h"
#include "support/GameFixture.h"

#include <cmath>

namespace cl::test {

// Flight tests throw copies of the grenade template in a bare scene, while tests of the player's
// damage load a whole level.
class Grenade : public GameFixture {
protected:
    // A grenade copy at `from`, flown to `to` on its own behaviour.
    BombThrow* Throw(Vec3 from, Vec3 to) {
        Node* n = GrenadeTemplate().Instantiate(from);
        auto* b = n->GetComponent<BombThrow>();
        // The routine runs up to its first wait within this call, so the flight's figures and its
        // marker can be read as soon as `Throw` returns.
        b->StartRoutine(b->SimulateBomb(Ref<Node>(n), to));
        return b;
    }
    int CountNamed(const std::string& name) {
        int c = 0;
        // Nodes switched off, themselves or through a parent, are not counted.
        for (Node* n : engine->Nodes()) c += n->Name() == name && n->ActiveInHierarchy();
        return c;
    }
    GamePlay* LoadLevel(int level) {
        Prefs::SetInt("selectedLevel", level);
        engine->LoadScene(LevelSceneName(level));
        Frame(3);
        // Cleared after the level's first three frames, so that its own start-up cannot turn it
        // back on.
        EnemyManager::spawnEnemyFlag = 0;  // nobody else in the way
        return GamePlay::instance.Get();
    }
};

TEST_F(Grenade, FliesTheBallisticArcAndLandsOnTheTargetAfterItsFlightTime) {
    struct Case { Vec3 from, to; float angle; };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 9.8f}, 45},          // the book case: 9.8 m/s, sqrt(2) s
        {{2, 1.5f, 10}, {-3, 0, -4}, 45},       // from a grenadier's hand down to the player
        {{0, 0, 0}, {6, 0, 0}, 60},              // a steeper lob
    };
    Frame();  // a frame's time, as when a grenadier throws from its update
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        // Built by hand and not with `Throw`, because the firing angle must be set before the
        // routine works out the arc.
        Node* n = GrenadeTemplate().Instantiate(c.from);
        auto* b = n->GetComponent<BombThrow>();
        b->firingAngle = c.angle;
        b->StartRoutine(b->SimulateBomb(Ref<Node>(n), c.to));
        Ref<Node> grenade(b->GetNode());
        const double start = Time::time;
        const float expected = b->flightDuration;
        const float d = math::Distance(c.from, c.to);
        const float theta = glm::radians(c.angle);
        // The launch speed is sqrt(d * g / sin(2 * angle)) and the flight time is d over its
        // horizontal part. For 9.8 units at 45 degrees that is 9.8 / 6.93, or 1.414 s; for 6 units
        // at 60 degrees, 6 / 4.12, or about 1.46 s. The distance includes any difference in
        // height.
        EXPECT_NEAR(expected, d / (std::sqrt(d * 9.8f / std::sin(2 * theta)) * std::cos(theta)), 1e-4f);
        float highest = -1e9f;
        Vec3 last{0};
        // The reference is tested before `b` is read, since `b` belongs to the grenade and goes
        // with it. It is tested again after the frame, which may have removed the grenade.
        while (grenade && b->elapse_time < b->flightDuration) {
            Frame();
            if (!grenade) break;
            highest = std::max(highest, grenade->Position().y);
            last = grenade->Position();
        }
        // The flight ends on the first frame at or past its duration, so it can run up to one
        // frame long.
        EXPECT_NEAR(Time::time - start, expected, 1.0 / 60 + 1e-4);
        EXPECT_NEAR(math::Distance(last, c.to), 0, 0.02f) << "comes down on the target";
        EXPECT_GT(highest, std::max(c.from.y, c.to.y) + 0.5f) << "rises on the way";
        // 20 frames are a third of a second, enough for the fifth of a second the grenade stays
        // after its blast.
        Frame(20);
        EXPECT_FALSE(grenade) << "gone after the blast";
    }
    // The book case's numbers.
    BombThrow* b = Throw({0, 0, 0}, {0, 0, 9.8f});
    // The field holds the square of the speed, about 96 here, hence the root.
    EXPECT_NEAR(std::sqrt(b->bomb_Velocity), 9.8f, 1e-3f);
    EXPECT_NEAR(b->flightDuration, std::sqrt(2.0f), 1e-4f);
}

TEST_F(Grenade, FreezesAtTimeScaleZeroAndGoesOnWhenResumed) {
    BombThrow* b = Throw({0, 0, 0}, {0, 0, 9.8f});
    Ref<Node> g(b->GetNode());
    Frame(20);
    const Vec3 at = g->Position();
    Time::timeScale = 0;
    // The flight takes about 85 frames and 20 are gone, so these 120 would be more than enough to
    // land if time still ran.
    Frame(120);
    EXPECT_EQ(g->Position(), at);
    EXPECT_TRUE(g);
    Time::timeScale = 1;
    // About 65 frames of flight and 12 of waiting after the blast remain, which fit into 90.
    Frame(90);
    EXPECT_FALSE(g);
}

TEST_F(Grenade, BlastShakesTheCameraLeavesAnExplosionAndRemovesTheGrenadeAFifthOfASecondLater) {
    // The blast shakes the main camera, and this bare scene has none of its own.
    Node* cam = Node::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    BombThrow* b = Throw({0, 0, 0}, {0, 0, 5});
    Ref<Node> g(b->GetNode());
    // The landing marker is a separate node from the grenade, so its removal gives the frame of
    // the blast while the grenade still exists.
    Ref<Node> target(b->target);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->Name(), "target");
    int frames = 0;
    while (target && frames < 300) { Frame(); ++frames; }
    ASSERT_FALSE(target) << "the marker goes with the blast";
    EXPECT_TRUE(Tween::IsTweening(cam)) << "the camera shakes";
    EXPECT_EQ(CountNamed("Explosion"), 1);
    Node* blast = nullptr;
    for (Node* n : engine->Nodes()) if (n->Name() == "Explosion") blast = n;
    EXPECT_NEAR(blast->Position().y, 0.5f, 1e-3f) << "half a unit above the landing point";
    EXPECT_TRUE(g) << "the grenade stays a moment";
    // A fifth of a second is 12 frames; the 13th allows for rounding.
    Frame(13);
    EXPECT_FALSE(g);
}

TEST_F(Grenade, AThrowAtItsOwnFeetGoesOffWhereItLies) {
    // With no distance to cover, the formula for the flight time would be zero divided by zero, so
    // this case has to end in a blast without relying on it.
    BombThrow* b = Throw({1, 0, 1}, {1, 0, 1});
    Ref<Node> g(b->GetNode());
    Frame(20);
    EXPECT_FALSE(g);
    EXPECT_EQ(CountNamed("Explosion"), 1);
}

TEST_F(Grenade, ThePlayersTriggerTakesFifteenOncePerGrenade) {
    GamePlay* gp = LoadLevel(2);
    ASSERT_NE(gp, nullptr);
    const float full = gp->currentHealth;
    const Vec3 at = GamePlay::player->Position();
    gp->ThrowbombFrom(at + Vec3(0, 1.5f, 12), at);
    // From 12 units away the flight takes about 1.6 s, so 3 s cover the landing, the blast and a
    // while after it in which a second loss would show.
    Frame(60 * 3);
    EXPECT_FLOAT_EQ(gp->currentHealth, full - 15) << "one grenade, once, however long it lies in the trigger";
    // A second grenade costs another 15, so the limit is kept for each grenade and not once for
    // the player.
    gp->ThrowbombFrom(at + Vec3(3, 1.5f, 12), at);
    Frame(60 * 3);
    EXPECT_FLOAT_EQ(gp->currentHealth, full - 30);
    // One that lands away from the player does nothing.
    gp->ThrowbombFrom(at + Vec3(3, 1.5f, 12), at + Vec3(0, 0, 6));
    Frame(60 * 3);
    EXPECT_FLOAT_EQ(gp->currentHealth, full - 30);
}

TEST_F(Grenade, ALevelWithoutAGrenadeTemplateSaysSoAndThrowsNothing) {
    GamePlay* gp = LoadLevel(2);
    ASSERT_NE(gp, nullptr);
    // An empty template takes the place of the level's own, and the throw must report it and
    // return without making a node.
    gp->bombPrefab = Template();
    gp->ThrowbombFrom({0, 2, 10}, {0, 0, 0});
    EXPECT_TRUE(log->Contains("ThrowbombFrom: the level has no grenade template; no grenade is thrown"));
    EXPECT_EQ(CountNamed("Grenade"), 0);
}

// ---- the launcher

class Launcher : public GameFixture {
protected:
    // Sets the launcher at the origin and the camera 10 units in front of it, looking along z, so
    // that points with z = 0 can be turned into touches. The ball starts without gravity and with
    // mass 2, which halves the force when it becomes speed.
    void SetUp() override {
        GameFixture::SetUp();
        Node* cam = Node::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->SetPosition({0, 0, -10});
        cam->AddComponent<Camera>();
        Node* n = Node::Create("Cannon");
        cannon = n->AddComponent<CannonScript>();
        cannon->TrajectoryPointPrefeb = Template("dot", [] { return Node::Create("dot"); });
        cannon->BallPrefb = Template("ball", [] {
            Node* b = Node::Create("ball");
            b->AddComponent<SphereCollider>()->radius = 0.1f;
            auto* rb = b->AddComponent<RigidBody>();
            rb->mass = 2;
            rb->useGravity = false;
            return b;
        });
        // Both templates must be assigned before this frame, as the thirty dots are copied from
        // one of them and the tests expect them at once.
        Frame();
    }
    // Touches are given in screen coordinates, so the tests choose a point in the world and
    // convert it; the depth is dropped.
    Vec2 ScreenOf(Vec3 world) { Vec3 s = Camera::Main()->WorldToScreenPoint(world); return {s.x, s.y}; }
    CannonScript* cannon = nullptr;
};

TEST_F(Launcher, PreviewSpreadsItsThirtyDotsAlongTheArcAndTheBallFliesItOnce) {
    ASSERT_EQ(cannon->trajectoryPoints.size(), 30u);
    for (auto& d : cannon->trajectoryPoints) EXPECT_TRUE(d->Hidden());

    Input::QueueTouch(0, TouchPhase::Began, ScreenOf({0, 0, 0}));
    Frame();
    ASSERT_TRUE(cannon->ball);
    EXPECT_FALSE(cannon->ball->ActiveSelf()) << "loaded, not yet in play";
    const Vec2 aim = ScreenOf({0.4f, 0.6f, 0});
    Input::QueueTouch(0, TouchPhase::Moved, aim);
    Frame();
    // The force is 25 for each unit between ball and finger, so (0.4, 0.6) gives about (10, 15)
    // and turns the launcher to about 56 degrees.
    const Vec2 force = cannon->GetForceFrom(cannon->ball->Position(), {0.4f, 0.6f, 0});
    EXPECT_NEAR(force.x, 0.4f * 25, 0.2f);
    EXPECT_NEAR(force.y, 0.6f * 25, 0.2f);
    EXPECT_NEAR(cannon->N().EulerAngles().z, glm::degrees(std::atan2(force.y, force.x)), 1.0f);

    // The dots run from the launcher up over the top and back down to about
    // the launch height, evenly spaced in time.
    const Vec2 v = force / 2.0f;
    const float g = 9.81f;
    const float top = v.y * v.y / (2 * g);
    float highest = -1e9f;
    for (auto& d : cannon->trajectoryPoints) {
        EXPECT_FALSE(d->Hidden());
        highest = std::max(highest, d->Position().y);
    }
    // The dots sample the arc at intervals and none need sit exactly at its top, hence the margin
    // of 5 percent.
    EXPECT_NEAR(highest, top, top * 0.05f);
    EXPECT_NEAR(cannon->trajectoryPoints.back()->Position().y, 0, top * 0.05f);
    EXPECT_NEAR(cannon->trajectoryPoints.back()->Position().x, v.x * 2 * v.y / g, 0.05f);
    // Thirty steps over 1.5 s put the first two dots about 0.4 units apart, well clear of the
    // limit.
    const float gap = math::Distance(cannon->trajectoryPoints[0]->Position(), cannon->trajectoryPoints[1]->Position());
    EXPECT_GT(gap, 0.05f) << "not all bunched at the launcher";

    Input::QueueTouch(0, TouchPhase::Ended, aim);
    Frame();
    EXPECT_TRUE(cannon->isBallThrown);
    Node* ball = cannon->ball.Get();
    EXPECT_TRUE(ball->ActiveSelf());
    // Gravity comes on with the throw; the template leaves it off.
    EXPECT_TRUE(ball->GetComponent<RigidBody>()->useGravity);
    Frame(10);
    EXPECT_GT(ball->Position().x, 0.1f) << "fired along the aim";

    // Later touches do nothing.
    const Vec3 angles = cannon->N().EulerAngles();
    Input::QueueTouch(0, TouchPhase::Began, ScreenOf({-1, 1, 0}));
    Frame();
    Input::QueueTouch(0, TouchPhase::Moved, ScreenOf({-2, 0, 0}));
    Frame();
    // Once the ball is thrown, a new touch must neither load another nor turn the launcher, so
    // both are compared exactly.
    EXPECT_EQ(cannon->ball.Get(), ball);
    EXPECT_EQ(cannon->N().EulerAngles(), angles);
}

TEST_F(Launcher, AFlatShotStillPreviewsHalfASecond) {
    // The step times thirty dots is the whole time previewed. A level or falling shot has no rise
    // and return to measure, so the time is held at half a second or the dots would fall on one
    // another.
    EXPECT_NEAR(cannon->PreviewStep({5, 0}) * 30, 0.5f, 1e-4f);
    EXPECT_NEAR(cannon->PreviewStep({5, -3}) * 30, 0.5f, 1e-4f);
    EXPECT_NEAR(cannon->PreviewStep({1, 100}) * 30, 3.0f, 1e-4f) << "and at most three seconds";
}

}  // namespace cl::test
