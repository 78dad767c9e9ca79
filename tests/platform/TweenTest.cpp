/*
 * Runs tweens over whole engine frames and checks where the value stands part way and at rest.
 * Each test starts a tween, steps the clock with Frame(n), where a frame is 1/60 s, and reads the
 * node, the image or the callback's value back. Completions are seen as messages sent by name to a
 * behaviour on a node. The clock's scale is shared state, so a test that changes it has to put it
 * back.
 */
#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Overlay.h"
#include "platform/Tween.h"
#include "support/TestEngine.h"

namespace cl::test {
namespace {

// Counts arrivals, so that a completion sent twice or not at all shows up as a wrong number.
class Target : public Behaviour {
public:
    int arrived = 0;
    void Awake() override { RegisterMessage("Arrived", [this] { ++arrived; }); }
};

class TweenTest : public EngineFixture {
protected:
    Node* node = nullptr;
    void SetUp() override {
        EngineFixture::SetUp();
        node = Node::Create("n");
    }
};

void ExpectVec(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(TweenTest, MoveFollowsItsCurveAndLandsExactly) {
    Tween::MoveTo(node, {60, 0, 0}, 1.0f).SetEase(Ease::Linear);
    // 30 frames are 0.5 s of the 1 s move, so the linear curve stands at 60 * 0.5 = 30.
    Frame(30);
    ExpectVec(node->Position(), {30, 0, 0}, 1e-3f);
    Frame(30);
    ExpectVec(node->Position(), {60, 0, 0});
    EXPECT_FALSE(Tween::IsTweening(node));
}

TEST_F(TweenTest, EasedScaleMatchesTheCurveMidway) {
    node->SetLocalScale({1, 1, 1});
    Tween::ScaleTo(node, {0.8f, 0.8f, 0.8f}, 0.7f).SetEase(Ease::OutElastic);
    Frame(21);  // 0.35 s: half way
    const float e = Evaluate(Ease::OutElastic, 0.5f);
    // Start plus (end - start) times the curve's value; Evaluate supplies that value, so the test
    // holds no copy of the curve.
    ExpectVec(node->LocalScale(), Vec3(1.0f + (0.8f - 1.0f) * e), 1e-3f);
    Frame(21);
    ExpectVec(node->LocalScale(), Vec3(0.8f));
}

TEST_F(TweenTest, DelayOnCompleteByNameAndStop) {
    auto* t = Node::Create("hub")->AddComponent<Target>();
    // The delay takes the first 30 frames and the move the next 30, so the node is still at its
    // start when first checked.
    Tween::MoveToLocal(node, {0, 10, 0}, 0.5f).SetDelay(0.5f).SetEase(Ease::InSine).OnComplete(t->GetNode(), "Arrived");
    Frame(30);
    ExpectVec(node->LocalPosition(), {0, 0, 0});
    Frame(30);
    EXPECT_EQ(t->arrived, 1);
    ExpectVec(node->LocalPosition(), {0, 10, 0});

    Tween::MoveToLocal(node, {0, 0, 0}, 1.0f).OnComplete(t->GetNode(), "Arrived");
    Frame(10);
    Tween::Stop(node);
    const Vec3 stoppedAt = node->LocalPosition();
    // 60 more frames would have finished the 1 s move; the count staying at 1 shows that Stop
    // drops the completion along with the movement.
    Frame(60);
    ExpectVec(node->LocalPosition(), stoppedAt);
    EXPECT_EQ(t->arrived, 1);
}

TEST_F(TweenTest, PauseResumeAndTimeScale) {
    Tween::MoveTo(node, {1, 0, 0}, 1.0f).SetEase(Ease::Linear);
    Frame(30);
    Tween::Pause(node);
    EXPECT_TRUE(Tween::IsTweening(node));
    Frame(30);
    EXPECT_NEAR(node->Position().x, 0.5f, 1e-3f);
    Tween::Resume(node);
    Time::timeScale = 0;  // tweens run in game time
    Frame(30);
    EXPECT_NEAR(node->Position().x, 0.5f, 1e-3f);
    Time::timeScale = 1;
    Frame(30);
    EXPECT_NEAR(node->Position().x, 1.0f, 1e-4f);
}

TEST_F(TweenTest, LoopsAndPingPong) {
    // 30 frames out to 1, 15 back to 0.5, 15 more to 0; the loop has no end, so the node still
    // counts as tweening.
    Tween::MoveToLocal(node, {1, 0, 0}, 0.5f).SetEase(Ease::Linear).SetLoop(LoopType::PingPong);
    Frame(30);
    EXPECT_NEAR(node->LocalPosition().x, 1.0f, 1e-4f);
    Frame(15);
    EXPECT_NEAR(node->LocalPosition().x, 0.5f, 1e-3f);
    Frame(15);
    EXPECT_NEAR(node->LocalPosition().x, 0.0f, 1e-4f);
    EXPECT_TRUE(Tween::IsTweening(node));
}

TEST_F(TweenTest, ChainedCompletionsKeepGoing) {
    // Two operations that each start the other, as a looping wobble does.
    struct Wobble : Behaviour {
        int flips = 0;
        void Awake() override {
            RegisterMessage("Out", [this] { ++flips; Tween::ScaleTo(GetNode(), Vec3(-0.01f), 0.5f).OnComplete(GetNode(), "In"); });
            RegisterMessage("In", [this] { ++flips; Tween::ScaleTo(GetNode(), Vec3(0.01f), 0.5f).OnComplete(GetNode(), "Out"); });
        }
    };
    auto* w = node->AddComponent<Wobble>();
    // This sets flips to 1; the message at 0.5 s makes it 2 and the one at 1 s makes it 3. Each
    // new tween starts on the same node from inside the old one's completion, so clearing up the
    // old one must not take the new one with it.
    node->SendMessage("In");
    Frame(30);
    ExpectVec(node->LocalScale(), Vec3(0.01f));
    Frame(30);
    ExpectVec(node->LocalScale(), Vec3(-0.01f));
    EXPECT_EQ(w->flips, 3);
}

TEST_F(TweenTest, RotateAlphaValueShakeAndLook) {
    Tween::RotateTo(node, {0, 350, 0}, 0.5f).SetEase(Ease::Linear);  // the short way: -10 degrees
    Frame(15);
    EXPECT_NEAR(node->LocalEulerAngles().y, 355.0f, 0.05f);
    Frame(15);

    auto* img = node->AddComponent<OverlayImage>();
    img->color.a = 1.0f;
    Tween::AlphaTo(node, 0.0f, 0.5f).SetEase(Ease::Linear);
    Frame(15);
    EXPECT_NEAR(img->color.a, 0.5f, 1e-3f);

    // Outside the range 10 to 20, so a callback that never ran can't pass.
    float seen = -1;
    Tween::ValueTo(node, 10, 20, 1.0f, [&](float v) { seen = v; }).SetEase(Ease::Linear);
    Frame(60);
    EXPECT_NEAR(seen, 20.0f, 1e-4f);

    Node* s = Node::Create("s");
    s->SetLocalPosition({1, 1, 1});
    Tween::Shake(s, {0.5f, 0.5f, 0}, 0.5f);
    Frame(5);
    EXPECT_NE(s->LocalPosition(), Vec3(1, 1, 1));
    EXPECT_LE(std::abs(s->LocalPosition().x - 1), 0.5f);
    // An axis with strength 0 must not move at all, hence the exact comparison.
    EXPECT_EQ(s->LocalPosition().z, 1.0f);
    Frame(30);
    ExpectVec(s->LocalPosition(), {1, 1, 1});

    Node* l = Node::Create("l");
    Tween::LookTo(l, {10, 0, 0}, 0.5f);
    Frame(31);
    ExpectVec(l->Forward(), {1, 0, 0}, 1e-3f);
}

TEST_F(TweenTest, DestroyedNodeDropsItsTweens) {
    Tween::MoveTo(node, {1, 0, 0}, 1.0f);
    Destroy(node);
    // Two of the 60 frames the move needs, so the count can't be 0 merely because the tween
    // finished.
    Frame(2);
    EXPECT_EQ(engine->Tweens().Count(), 0u);
}

}  // namespace
}  // namespace cl::test
