// The small hazards headless: enemy cover breaking, a sliding prop, a fan,
// self-removing effects and an impact sound in slow motion.
#include "enemies/Hazards.h"
#include "enemies/MachineWorld.h"
#include "platform/Render.h"

namespace cl::test {
namespace {

class HazardTest : public MachineWorld {};

TEST_F(HazardTest, EnemyCoverBreaksOnTheFifthHitWithSmokeAndEffectEachTimeAndAShake) {
    Build({.kinds = {}});
    Node* cover = Node::Create("enemyCover1");
    cover->SetPosition({0, 0.5f, 8});
    cover->AddComponent<BoxCollider>();
    auto* c = cover->AddComponent<EnemyCoverPointHealth>();
    c->smokeEffect = Template("smoke", [] { return Node::Create("smoke"); });
    c->hitEffect = Template("hitFx", [] { return Node::Create("hitFx"); });
    EXPECT_EQ(EnemyCoverPointHealth::instance.Get(), c);
    Ref<Node> node(cover);
    Node* cam = Named("Main Camera");
    for (int hit = 1; hit <= 5; ++hit) {
        SCOPED_TRACE(hit);
        ASSERT_TRUE(node);
        EXPECT_EQ(FindHittable(*node, Hittable::Kind::EnemyCover), c);
        // The shot goes through the controller, so finding the cover from the hit node is tested
        // along with the damage.
        controller->SendCollisionDetails(HitOn(node.Get()), ShotRay());
        EXPECT_EQ(CountNamed("smoke"), hit);
        EXPECT_EQ(CountNamed("hitFx"), hit);
        EXPECT_EQ(Tween::IsTweening(cam), hit == 5) << "the shake comes with the break";
        Frame();
        // The node is still there when the fifth shot returns and goes during the frame that
        // follows, which is why the effects are counted before it.
        EXPECT_EQ(static_cast<bool>(node), hit < 5);
    }
    EXPECT_FALSE(EnemyCoverPointHealth::instance);
    Node* plain = Node::Create("wall");
    EXPECT_EQ(FindHittable(*plain, Hittable::Kind::EnemyCover), nullptr) << "not a cover";
    controller->SendCollisionDetails(HitOn(plain), ShotRay());
    EXPECT_EQ(CountNamed("smoke"), 5);
}

TEST_F(HazardTest, SlidingPropJumpsBackToItsStartAndSlidesAgain) {
    Node* n = Node::Create("prop");
    n->SetPosition({1, 0, 0});
    auto* p = n->AddComponent<PropMovementScript>();
    p->isMoving = true;
    p->targetPosition = {1, 0, 2};
    p->speed = 1;
    p->TrahsHold = 0.01f;  // raised to 0.15
    Frame();
    EXPECT_FLOAT_EQ(p->TrahsHold, 0.15f);
    float last = n->Position().z;
    int resets = 0, framesToFirst = 0;
    for (int i = 0; i < 60 * 5; ++i) {
        Frame();
        const float z = n->Position().z;
        // The prop only moves toward larger z, so a drop in z can only be the jump back to the
        // start.
        if (z < last) {
            ++resets;
            EXPECT_EQ(n->Position(), Vec3(1, 0, 0));
            if (resets == 1) framesToFirst = i + 1;
        }
        EXPECT_LE(z, 2 - 0.15f + 1e-4f) << "never seen inside the threshold";
        last = z;
    }
    EXPECT_GE(resets, 2);
    // From z 0 to the threshold at 2 - 0.15 = 1.85 takes 1.85 s at speed 1, about 111 frames; five
    // seconds therefore hold at least two resets.
    EXPECT_NEAR(framesToFirst / 60.0, 1.85, 0.05);
}

TEST_F(HazardTest, TurningPropResetsToItsStartRotationAtTheTarget) {
    Node* n = Node::Create("prop");
    auto* p = n->AddComponent<PropMovementScript>();
    p->isRotating = true;
    p->targetRotation = {0, 40, 0};
    p->speedRotation = 100;
    // Set before the first frame, so that 10 degrees is the start rotation the prop returns to.
    n->SetLocalEulerAngles({0, 10, 0});
    bool reset = false;
    float most = 0;
    for (int i = 0; i < 120; ++i) {
        Frame();
        const float y = n->LocalEulerAngles().y;
        most = std::max(most, y);
        // The first two frames are skipped because the angle may still be near 10 before the prop
        // has turned, which would pass for a reset.
        reset = reset || (i > 1 && std::abs(y - 10) < 1e-3f);
    }
    EXPECT_GT(most, 20);
    EXPECT_LT(most, 40);
    EXPECT_TRUE(reset);
}

TEST_F(HazardTest, FanTurnsAFixedAmountPerFrameSoFasterAtAHigherFrameRate) {
    struct Case { double dt; int frames; float degrees; };
    for (const Case c : {Case{1.0 / 30, 30, 30}, Case{1.0 / 60, 60, 60}}) {
        SCOPED_TRACE(c.frames);
        Node* n = Node::Create("fan");
        n->AddComponent<RotateFan>()->Y = 1;
        // Steps the engine directly, since the frame length is what differs between the cases: 30
        // steps of 1 degree against 60 in the same second.
        for (int i = 0; i < c.frames; ++i) engine->Step(c.dt);
        EXPECT_NEAR(n->LocalEulerAngles().y, c.degrees, 0.01) << "one second of play";
        Destroy(n);
        Frame();
    }
}

TEST_F(HazardTest, EffectsRemoveThemselves) {
    Node* hole = Node::Create("hole");
    hole->AddComponent<DestroySelf>();
    Ref<Node> h(hole);
    Node* spark = Node::Create("spark");
    auto* light = spark->AddComponent<Light>();
    light->intensity = 2;
    auto* ps = spark->AddComponent<ParticleSetting>();
    ps->LifeTime = 1;
    ps->PositionOffset = {0, 1, 0};
    ps->SpawnEnd = Template("ember", [] { return Node::Create("ember"); });
    Ref<Node> s(spark);
    Frame();
    EXPECT_EQ(spark->Position(), Vec3(0, 1, 0));
    Frame(19);
    EXPECT_FALSE(h) << "a hole goes after 0.3 s";
    // The light loses 0.5 per second: after 19 frames, 2 - 0.5 * 19 / 60 is about 1.84.
    EXPECT_NEAR(light->intensity, 2 - 0.5f * 19 / 60.0f, 0.02);
    // Brings the total to 65 frames, about 1.08 s, just past the LifeTime of 1.
    Frame(45);
    EXPECT_FALSE(s);
    EXPECT_EQ(CountNamed("ember"), 1);
}

TEST_F(HazardTest, ImpactSoundStartsAtHalfPitchInSlowMotionThenFollowsTheTimeScale) {
    Time::timeScale = 0.2f;
    Node* n = Node::Create("impact");
    auto* src = n->AddComponent<AudioSource>();
    n->AddComponent<AS_SoundOnHit>()->Sounds = {Clips::Get("impact_wall")};
    Frame();
    EXPECT_FLOAT_EQ(src->pitch, 0.5f);
    EXPECT_TRUE(src->IsPlaying());
    // The floor of 0.5 holds only for the starting pitch; afterwards even 0.05 is taken over as it
    // is.
    for (float scale : {0.2f, 0.05f, 1.0f}) {
        Time::timeScale = scale;
        Frame();
        EXPECT_FLOAT_EQ(src->pitch, scale);
    }
    // The time scale is static and would slow down the tests that follow.
    Time::timeScale = 1;
}

}  // namespace
}  // namespace cl::test
