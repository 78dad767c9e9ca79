/*
 * Runs clips, poses, the state-machine Animator and the simpler AnimationPlayer without a window,
 * and reads the outcome mostly as the y angle of one node, "arm". The helpers build clips, a small
 * node tree and a controller. A test then sets parameters or starts a clip, steps the engine in
 * fixed frames and checks both the reported state and the angle. The tests that use nodes create
 * the Engine first and keep it alive while the nodes are in use. Expected values follow from the
 * frame length, so changing it shifts nearly all the timing checks.
 */
#include "platform/Engine.h"
#include "platform/Time.h"
#include "platform/anim/Animation.h"

#include <gtest/gtest.h>

using namespace cl;

namespace {

// Folds angles above 180 down by a full turn so that negative clip angles compare directly: 315
// reads as -45, while exactly 180 stays 180.
float AngleY(const Node* n) {
    float y = n->LocalEulerAngles().y;
    return y > 180 ? y - 360 : y;
}

// A clip turning "arm" about y from `from` to `to` degrees over `length` seconds.
std::shared_ptr<AnimationClip> Swing(const std::string& name, float from, float to, float length, bool loop) {
    auto c = std::make_shared<AnimationClip>(name, loop);
    c->AddKey(0, Pose().SetEuler("arm", {0, from, 0}));
    c->AddKey(length, Pose().SetEuler("arm", {0, to, 0}));
    return c;
}

// A hold: one key.
std::shared_ptr<AnimationClip> Hold(const std::string& name, float angle, bool loop = true) {
    auto c = std::make_shared<AnimationClip>(name, loop);
    c->AddKey(0, Pose().SetEuler("arm", {0, angle, 0}));
    return c;
}

// Plain pointers into the node tree, with no ownership. The arm sits two levels below the root
// that carries the animation component, so a clip's bare name "arm" has to be found through
// "body".
struct Rig {
    Node* root;
    Node* arm;
    Node* hand;
};

Rig MakeRig() {
    Rig r;
    r.root = Node::Create("soldier");
    Node* body = Node::Create("body", r.root);
    r.arm = Node::Create("arm", body);
    r.hand = Node::Create("hand", r.arm);
    return r;
}

// Advances n frames of 0.1 s, so a 0.4 s fade spans four frames and a 1 s clip ten.
void Frames(Engine& e, int n) {
    for (int i = 0; i < n; ++i) e.Step(0.1);
}

// States are single-key holds at distinct angles (0, 90, -45, 30), so the arm's angle alone tells
// which state is posing it. Only Idle to Fire has a fade; the other transitions switch at once.
std::shared_ptr<AnimatorController> SoldierController() {
    auto c = std::make_shared<AnimatorController>();
    c->AddBool("Run").AddBool("StandAndFire").AddTrigger("hit");
    c->AddState("Idle", Hold("idle", 0)).AddState("Run", Hold("run", 90)).AddState("Fire", Hold("fire", -45));
    c->AddState("Hit", Hold("hit", 30, false));
    c->AddTransition("Idle", "Run", {{"Run", true}}, 0.0f);
    c->AddTransition("Run", "Idle", {{"Run", false}}, 0.0f);
    c->AddTransition("Idle", "Fire", {{"StandAndFire", true}}, 0.4f);
    c->AddTransition("Fire", "Idle", {{"StandAndFire", false}}, 0.0f);
    c->AddTransition(AnimatorController::kAnyState, "Hit", {{"hit"}}, 0.0f);
    // With no conditions, the exit time alone releases this state. It counts clip lengths, not
    // seconds: 1.0 means one full play of the 0.3 s clip.
    auto& back = c->AddTransition("Hit", "Idle", {}, 0.0f);
    back.hasExitTime = true;
    back.exitTime = 1.0f;
    // Index 3 is "Hit" because it is the fourth state added; adding another one before it would
    // lengthen the wrong clip. The new key repeats 30 degrees, so it gives the clip a duration
    // without moving the arm.
    c->states[3].clip->AddKey(0.3f, Pose().SetEuler("arm", {0, 30, 0}));  // lasts 0.3 s
    return c;
}

}  // namespace

TEST(AnimationClip, SamplesBetweenKeysWrapsAndHolds) {
    auto c = Swing("s", 0, 90, 1.0f, false);
    EXPECT_NEAR(math::ToEuler(c->Sample(0.5f).Find("arm")->rotation).y, 45, 1e-3f);
    // Without looping, times outside the keys hold the nearest end: 2.0 gives the last key's 90
    // and -1.0 the first key's 0.
    EXPECT_NEAR(math::ToEuler(c->Sample(2.0f).Find("arm")->rotation).y, 90, 1e-3f);
    EXPECT_NEAR(math::ToEuler(c->Sample(-1.0f).Find("arm")->rotation).y, 0, 1e-3f);
    c->loop = true;
    // Looping wraps 1.25 s to 0.25 s, a quarter of the way to 90 degrees, hence 22.5. The flag is
    // changed on the finished clip, so sampling has to read it at call time.
    EXPECT_NEAR(math::ToEuler(c->Sample(1.25f).Find("arm")->rotation).y, 22.5f, 1e-3f);
    EXPECT_FLOAT_EQ(c->Length(), 1.0f);
}

TEST(Pose, BlendsChannelByChannel) {
    Pose a, b;
    a.SetPosition("hips", {0, 1, 0}).SetEuler("arm", {0, 0, 0});
    b.SetPosition("hips", {0, 0.5f, 0}).SetScale("arm", {2, 2, 2}).SetEuler("head", {10, 0, 0});
    Pose m = Pose::Blend(a, b, 0.5f);
    EXPECT_NEAR(m.Find("hips")->position.y, 0.75f, 1e-5f);
    // The arm is rotated only in a and scaled only in b, and the result carries both channels. A
    // channel set on one side is taken whole: scale 2 stays 2 instead of being mixed with a
    // default of 1.
    EXPECT_EQ(m.Find("arm")->channels, BonePose::kRotation | BonePose::kScale);
    EXPECT_EQ(m.Find("arm")->scale, Vec3(2));  // only b sets it
    ASSERT_NE(m.Find("head"), nullptr);
}

// No frame is stepped here, so parameter writes must be readable at once, without waiting for an
// update.
TEST(Animator, ParametersBoolsAndTriggers) {
    Engine e;
    Rig r = MakeRig();
    auto* an = r.root->AddComponent<Animator>();
    an->controller = SoldierController();
    EXPECT_TRUE(an->HasParameter("Run"));
    EXPECT_FALSE(an->GetBool("Run"));
    an->SetBool("Run", true);
    EXPECT_TRUE(an->GetBool("Run"));
    an->SetTrigger("hit");
    EXPECT_TRUE(an->IsTriggerSet("hit"));
    an->ResetTrigger("hit");
    EXPECT_FALSE(an->IsTriggerSet("hit"));
    // A name the controller lacks is kept rather than refused.
    an->SetBool("Idle", true);
    EXPECT_TRUE(an->GetBool("Idle"));
    EXPECT_TRUE(an->HasParameter("Idle"));
    EXPECT_FALSE(an->GetBool("Nothing"));
}

TEST(Animator, StatesFollowTheParametersAndDriveTheChildren) {
    Engine e;
    Rig r = MakeRig();
    auto* an = r.root->AddComponent<Animator>();
    an->controller = SoldierController();
    Frames(e, 1);
    EXPECT_EQ(an->CurrentState(), "Idle");
    EXPECT_NEAR(AngleY(r.arm), 0, 1e-3f);
    an->SetBool("Run", true);
    // One frame is enough to take an instant transition and also pose the arm from the new state.
    Frames(e, 1);
    EXPECT_EQ(an->CurrentState(), "Run");
    EXPECT_NEAR(AngleY(r.arm), 90, 1e-3f);
    an->SetBool("Run", false);
    Frames(e, 1);
    EXPECT_EQ(an->CurrentState(), "Idle");
    // A cross-fade of 0.4 s: half way after two frames of 0.1 s.
    an->SetBool("StandAndFire", true);
    Frames(e, 1);
    EXPECT_TRUE(an->IsInTransition());
    EXPECT_EQ(an->NextState(), "Fire");
    Frames(e, 1);
    // The frame that starts the fade already counts, so two frames give a weight of 0.2 / 0.4 =
    // 0.5 and an angle of -22.5.
    EXPECT_NEAR(AngleY(r.arm), -45 * 0.5f, 0.5f);
    Frames(e, 3);
    EXPECT_FALSE(an->IsInTransition());
    EXPECT_EQ(an->CurrentState(), "Fire");
    EXPECT_NEAR(AngleY(r.arm), -45, 1e-3f);
}

TEST(Animator, TriggersAreUsedOnceAndExitTimesReturn) {
    Engine e;
    Rig r = MakeRig();
    auto* an = r.root->AddComponent<Animator>();
    an->controller = SoldierController();
    // Run stays true through the whole test, which is why the return from Hit to Idle leads
    // straight on to Run.
    an->SetBool("Run", true);
    Frames(e, 2);
    ASSERT_EQ(an->CurrentState(), "Run");
    an->SetTrigger("hit");
    Frames(e, 1);
    EXPECT_EQ(an->CurrentState(), "Hit") << "from any state";
    EXPECT_FALSE(an->IsTriggerSet("hit")) << "the transition used it up";
    EXPECT_NEAR(AngleY(r.arm), 30, 1e-3f);
    Frames(e, 2);
    EXPECT_EQ(an->CurrentState(), "Hit");
    Frames(e, 3);  // the 0.3 s clip has played: back to Idle, then on to Run
    // Idle may already have given way to Run by this frame, so only having left Hit is checked.
    EXPECT_NE(an->CurrentState(), "Hit");
    Frames(e, 1);
    EXPECT_EQ(an->CurrentState(), "Run");
}

TEST(Animator, ADisabledControllerFreezesThePoseWhereItIs) {
    Engine e;
    Rig r = MakeRig();
    auto c = std::make_shared<AnimatorController>();
    c->AddBool("Throw");
    c->AddState("Idle", Hold("idle", 0));
    c->AddState("Throw", Swing("throw", 0, 100, 1.0f, false));
    c->AddTransition("Idle", "Throw", {{"Throw", true}}, 0.0f);
    auto* an = r.root->AddComponent<Animator>();
    an->controller = c;
    an->SetBool("Throw", true);
    Frames(e, 4);  // into the throw: 0.1 s in the state's first frame, then 0.1 each
    const float mid = AngleY(r.arm);
    // The swing turns 10 degrees a frame, so four frames come to about 40; the bounds leave room
    // around that.
    EXPECT_GT(mid, 20);
    EXPECT_LT(mid, 60);
    an->SetEnabled(false);
    an->SetBool("Throw", false);
    Frames(e, 10);
    EXPECT_EQ(AngleY(r.arm), mid) << "frozen mid-throw";
    EXPECT_FALSE(an->GetBool("Throw")) << "parameters still take values";
    // Deactivating the node freezes it too; enabling carries on from there.
    an->SetEnabled(true);
    Frames(e, 1);
    EXPECT_GT(AngleY(r.arm), mid);
    const float later = AngleY(r.arm);
    r.root->SetActive(false);
    Frames(e, 5);
    r.root->SetActive(true);
    // Compared before another frame runs, so reactivating the node must not by itself restart the
    // clip or move the arm.
    EXPECT_EQ(AngleY(r.arm), later);
    Frames(e, 10);
    EXPECT_NEAR(AngleY(r.arm), 100, 1e-3f);
}

TEST(Animator, TimeScaleZeroFreezesIt) {
    Engine e;
    Rig r = MakeRig();
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Swing", Swing("swing", 0, 100, 1.0f, true));
    auto* an = r.root->AddComponent<Animator>();
    an->controller = c;
    Frames(e, 3);
    const float a = AngleY(r.arm);
    // The scale is global rather than part of this Engine, so it has to be put back to 1 below for
    // time to move again.
    Time::timeScale = 0;
    Frames(e, 5);
    EXPECT_EQ(AngleY(r.arm), a);
    Time::timeScale = 1;
    Frames(e, 1);
    EXPECT_NE(AngleY(r.arm), a);
}

TEST(Animator, EachCharactersAvatarMapsTheBones) {
    Engine e;
    Node* root = Node::Create("player");
    Node* c1 = Node::Create("char1", root);
    Node* shoulder1 = Node::Create("Bip01 R UpperArm", c1);
    Node* c2 = Node::Create("char2", root);
    Node* shoulder2 = Node::Create("mixamorig:RightArm", c2);
    auto av1 = std::make_shared<Avatar>("char1");
    // The avatar translates the clip's bone name to a path that starts below the Animator's own
    // node, so "player" is not part of it.
    av1->Map("arm", "char1/Bip01 R UpperArm");
    auto av2 = std::make_shared<Avatar>("char2");
    av2->Map("arm", "char2/mixamorig:RightArm");
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Hold", Hold("hold", 60));
    auto* an = root->AddComponent<Animator>();
    an->controller = c;
    an->avatar = av1;
    Frames(e, 1);
    EXPECT_NEAR(AngleY(shoulder1), 60, 1e-3f);
    EXPECT_NEAR(AngleY(shoulder2), 0, 1e-3f);
    // Swapped after a frame has already run with the first avatar, so bones resolved for that one
    // must not be kept.
    an->avatar = av2;  // ChangePlayer picks another character
    Frames(e, 1);
    EXPECT_NEAR(AngleY(shoulder2), 60, 1e-3f);
}

TEST(Animator, ClipEventsCallNamedOperations) {
    Engine e;
    Rig r = MakeRig();
    struct Listener : Behaviour {
        int calls = 0;
        void Awake() override { RegisterMessage("ThrowBomm", [this] { ++calls; }); }
    };
    auto* l = r.root->AddComponent<Listener>();
    auto clip = Swing("throw", 0, 90, 1.0f, true);
    // 0.55 lies between two frame ends, clear of rounding: five frames reach 0.5 s without it and
    // the sixth passes it. Ten more reach 1.6 s, passing it once more at 1.55.
    clip->events.push_back({0.55f, "ThrowBomm"});
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Throw", clip);
    r.root->AddComponent<Animator>()->controller = c;
    Frames(e, 5);
    EXPECT_EQ(l->calls, 0);
    Frames(e, 1);
    EXPECT_EQ(l->calls, 1);
    Frames(e, 10);  // and once a loop
    EXPECT_EQ(l->calls, 2);
}

TEST(AnimationPlayer, PlaysCrossFadesAndStops) {
    Engine e;
    Rig r = MakeRig();
    auto* p = r.root->AddComponent<AnimationPlayer>();
    // Turned off before the clips are added, so nothing plays until Play is called.
    p->playAutomatically = false;
    p->AddClip(Hold("WALKING", 40));
    p->AddClip(Hold("Take 001", -40));
    p->AddClip(Swing("once", 0, 90, 0.5f, false));
    EXPECT_EQ(p->ClipCount(), 3);
    EXPECT_FALSE(p->IsPlaying());
    EXPECT_FALSE(p->Play("nothing"));
    ASSERT_TRUE(p->Play("Take 001"));
    EXPECT_TRUE(p->IsPlaying("Take 001"));
    Frames(e, 1);
    EXPECT_NEAR(AngleY(r.arm), -40, 1e-3f);
    ASSERT_TRUE(p->CrossFade("WALKING", 0.4f));
    Frames(e, 2);
    EXPECT_NEAR(p->WeightOf("WALKING"), 0.5f, 1e-4f);
    // Half of -40 and half of 40 cancel to 0. The outgoing clip still counts as playing until the
    // fade's fourth frame.
    EXPECT_NEAR(AngleY(r.arm), 0, 0.5f);
    EXPECT_TRUE(p->IsPlaying("Take 001"));
    Frames(e, 2);
    EXPECT_FALSE(p->IsPlaying("Take 001"));
    EXPECT_TRUE(p->IsPlaying("WALKING"));
    EXPECT_NEAR(AngleY(r.arm), 40, 1e-3f);
    p->Stop();
    EXPECT_FALSE(p->IsPlaying());
    Frames(e, 2);
    EXPECT_NEAR(AngleY(r.arm), 40, 1e-3f) << "stopping leaves the pose";
    // A clip that does not loop ends by itself at its last key.
    p->Play("once");
    // Seven frames run 0.7 s, past the clip's 0.5 s end, and the arm keeps the last key's angle.
    Frames(e, 7);
    EXPECT_FALSE(p->IsPlaying("once"));
    EXPECT_NEAR(AngleY(r.arm), 90, 1e-3f);
}

TEST(AnimationPlayer, PlaysItsDefaultClipAutomaticallyAndFreezesWhenDisabled) {
    Engine e;
    Rig r = MakeRig();
    // The batch lets the clip be added before the component's start is settled; after EndBatch it
    // must be playing before any frame has run.
    e.BeginBatch();
    auto* p = r.root->AddComponent<AnimationPlayer>();
    p->AddClip(Swing("Take 001", 0, 100, 1.0f, true));
    e.EndBatch();
    EXPECT_TRUE(p->IsPlaying("Take 001"));
    Frames(e, 3);
    const float a = AngleY(r.arm);
    EXPECT_GT(a, 0);
    p->SetEnabled(false);
    Frames(e, 3);
    EXPECT_EQ(AngleY(r.arm), a);
    EXPECT_TRUE(p->IsPlaying()) << "still playing, frozen";
    p->SetEnabled(true);
    Frames(e, 1);
    // One frame's worth, 10 degrees, is added. Catching up on the three disabled frames would give
    // 40 instead.
    EXPECT_NEAR(AngleY(r.arm), a + 10, 1e-2f);
}
