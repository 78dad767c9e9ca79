/*
 * Builds soldiers and players and checks that one shared controller and avatar pose them as the
 * clips say. Most tests hang an Animator on a new figure, set bools or triggers, step frames, then
 * read the state name and the joints. The state name doubles as the clip name, so a joint on the
 * rig can be compared with a direct sample of the clip at the animator's own time. Waits are
 * counted in frames, so the numbers passed to Frame must outlast the blends and the one-shot
 * clips. The last test plays a clip without a controller, through PlayClip.
 */
#include "art/Animations.h"
#include "art/Models.h"
#include "art/Poses.h"
#include "platform/Math.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <functional>

namespace cl::art {
namespace {

using CharacterAnimation = test::EngineFixture;

// The angle in degrees of the turn from one rotation to the other. A quaternion and its negative
// are the same rotation, hence the abs. Rounding can push the dot product of equal rotations just
// over 1, where acos gives NaN, hence the min. For a quarter turn the dot is 0.7071, acos gives 45
// degrees and doubling gives 90.
float AngleBetween(Quat a, Quat b) { return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b))))); }

// Runs no frame itself, so callers must step some before they read a state or a pose.
Animator* AddAnimator(Node* character) {
    auto* a = character->AddComponent<Animator>();
    a->controller = CharacterController();
    a->avatar = CharacterAvatar();
    return a;
}

// The joint that differs most between the first keys of two clips.
std::string MostMovedJoint(const std::string& from, const std::string& to) {
    // Both clips must exist and have a key, as nothing is checked before the first key is read.
    const Pose& a = Clip(from)->keys[0].pose;
    const Pose& b = Clip(to)->keys[0].pose;
    std::string best;
    // Starts below zero so that even a joint with no difference at all is taken. The result is
    // empty only when the clips share no joint.
    float most = -1;
    for (auto& [bone, pa] : a.bones)
        if (const BonePose* pb = b.Find(bone); pb && AngleBetween(pa.rotation, pb->rotation) > most) {
            most = AngleBetween(pa.rotation, pb->rotation);
            best = bone;
        }
    return best;
}

// Where the animator's state has the joint now.
Quat ClipRotation(const Animator& a, const std::string& joint) {
    // NormalizedTime is a fraction of the clip, so it is scaled to the time Sample wants: 0.25 of
    // a 0.8 long clip samples at 0.2. The joint must be in the clip, as the result of Find is used
    // unchecked.
    auto clip = Clip(a.CurrentState());
    return clip->Sample(a.NormalizedTime() * clip->Length()).Find(joint)->rotation;
}

TEST_F(CharacterAnimation, AvatarFindsEveryJointOfEveryCharacter) {
    std::vector<std::function<Node*()>> makers = {[] { return BuildSoldier(SoldierKind::Sniper); },
                                                  [] { return BuildSoldier(SoldierKind::Grenadier); },
                                                  [] { return BuildPlayer(1); }, [] { return BuildPlayer(4); }};
    auto avatar = CharacterAvatar();
    for (auto& make : makers) {
        Node* root = make();
        for (auto& joint : JointNames()) {
            Node* n = avatar->Resolve(*root, joint);
            // Stops the test at the first missing joint, because the next line reads the name
            // through the pointer.
            ASSERT_TRUE(n) << root->Name() << " " << joint;
            EXPECT_EQ(n->Name(), joint);
        }
    }
}

TEST_F(CharacterAnimation, StartsCrouchedAndDeclaresItsParameters) {
    auto c = CharacterController();
    // Two calls must give the same controller, so the figures share one set of states.
    EXPECT_EQ(c, CharacterController());
    for (auto& clip : AllClips()) {
        // The index is a subscript on the next line, so a missing state has to end the test here.
        ASSERT_GE(c->StateIndex(clip.name), 0) << clip.name;
        EXPECT_EQ(c->states[c->StateIndex(clip.name)].clip, Clip(clip.name));
    }
    for (auto& b : CharacterBools()) {
        ASSERT_TRUE(c->FindParameter(b)) << b;
        EXPECT_EQ(c->FindParameter(b)->type, AnimatorParameterType::Bool) << b;
    }
    for (auto& t : CharacterTriggers()) {
        ASSERT_TRUE(c->FindParameter(t)) << t;
        EXPECT_EQ(c->FindParameter(t)->type, AnimatorParameterType::Trigger) << t;
    }
    Node* soldier = BuildSoldier(SoldierKind::Rifleman);
    Animator* a = AddAnimator(soldier);
    Frame(3);
    EXPECT_EQ(a->CurrentState(), "Crouch");
    // The state name alone would not show that the pose reached the joints; lowered hips do.
    EXPECT_LT(soldier->FindDeep("hips")->LocalPosition().y, kHipsHeight - 0.3f) << "the rig crouches";
}

TEST_F(CharacterAnimation, BoolsHoldTheirLoopingStatesAndPoseTheRig) {
    struct Case {
        const char* parameter;
        const char* state;
    };
    // Several bools may lead to one state: LeftButton and RightButton both give Run, and
    // StandForFire and Shoot both give StandAndFire.
    for (Case c : {Case{"Run", "Run"}, {"LeftButton", "Run"}, {"RightButton", "Run"}, {"StandAndFire", "StandAndFire"},
                   {"StandForFire", "StandAndFire"}, {"Shoot", "StandAndFire"}, {"Walk", "Walk"}, {"Idle", "Idle"}}) {
        SCOPED_TRACE(c.parameter);
        Node* soldier = BuildSoldier(SoldierKind::Rifleman);
        Animator* a = AddAnimator(soldier);
        Frame(3);
        // The joint is chosen by measuring the two clips. One that hardly differs between them
        // could not pass the 5 degree check below, even with the right clip playing.
        const std::string joint = MostMovedJoint("Crouch", c.state);
        Node* j = soldier->FindDeep(joint);
        const Quat crouched = j->LocalRotation();
        a->SetBool(c.parameter, true);
        Frame(40);
        EXPECT_EQ(a->CurrentState(), c.state);
        // During a blend the joint lies between two clips, so the comparison with a single clip
        // below only holds once the transition is over.
        EXPECT_FALSE(a->IsInTransition());
        EXPECT_LT(AngleBetween(j->LocalRotation(), ClipRotation(*a, joint)), 0.1f) << joint << " follows the clip";
        EXPECT_GT(AngleBetween(j->LocalRotation(), crouched), 5.0f) << joint << " left the crouch";
        a->SetBool(c.parameter, false);
        Frame(40);
        EXPECT_EQ(a->CurrentState(), "Crouch");
        Destroy(soldier);
        Frame();
    }
}

TEST_F(CharacterAnimation, OneShotsPlayOnceAndGoBack) {
    struct Case {
        const char* parameter;
        bool trigger;
        const char* state;
        bool stays;  // a loop, or a throw held while its bool is set
    };
    for (Case c : {Case{"Hit", true, "Hit", false}, {"Throw", true, "Throw", false}, {"Win", true, "Win", true},
                   {"BombThrow", false, "Throw", true}}) {
        SCOPED_TRACE(c.parameter);
        Node* soldier = BuildSoldier(SoldierKind::Grenadier);
        Animator* a = AddAnimator(soldier);
        // Run is held first so that the return is visible: a trigger's one-shot has to end in Run,
        // not merely in the crouch where the figure began.
        a->SetBool("Run", true);
        Frame(30);
        ASSERT_EQ(a->CurrentState(), "Run");
        if (c.trigger) a->SetTrigger(c.parameter);
        else a->SetBool(c.parameter, true);
        if (!c.trigger) a->SetBool("Run", false);  // the bool throw starts from the crouch
        // Two readings tell a one-shot from a held state. After 25 frames both must be in the
        // state; after 120 more the one-shot must have gone back and the held one must not.
        Frame(25);
        EXPECT_EQ(a->CurrentState(), c.state);
        if (c.trigger) {
            // Entering the state has to consume the trigger. Left set, it would start the same
            // state again later.
            EXPECT_FALSE(a->IsTriggerSet(c.parameter)) << "used up";
        }
        Frame(120);
        if (c.stays) {
            EXPECT_EQ(a->CurrentState(), c.state);
        } else {
            EXPECT_EQ(a->CurrentState(), "Run") << "back through the crouch to what the bools ask for";
        }
        Destroy(soldier);
        Frame();
    }
    // The hit bool flinches from any state; the held throw ends once cleared.
    Node* soldier = BuildSoldier(SoldierKind::Grenadier);
    Animator* a = AddAnimator(soldier);
    a->SetBool("StandForFire", true);
    Frame(30);
    // Parameter names are case-sensitive: this lower-case bool is not the Hit trigger used in the
    // table above.
    a->SetBool("hit", true);
    Frame(6);
    // Cleared before the long wait so that the flinch can end. No frame runs between this and the
    // check, so the state read there is still the one reached with the bool set.
    a->SetBool("hit", false);
    EXPECT_EQ(a->CurrentState(), "Hit");
    Frame(60);
    EXPECT_EQ(a->CurrentState(), "StandAndFire");
    a->SetBool("StandForFire", false);
    a->SetBool("BombThrow", true);
    // Longer than the 145 frames after which a triggered throw was back in Run, so still being in
    // Throw shows that the bool holds it.
    Frame(150);
    EXPECT_EQ(a->CurrentState(), "Throw");
    a->SetBool("BombThrow", false);
    Frame(30);
    EXPECT_EQ(a->CurrentState(), "Crouch");
}

TEST_F(CharacterAnimation, DisablingTheAnimatorFreezesThePose) {
    Node* soldier = BuildSoldier(SoldierKind::Rifleman);
    Animator* a = AddAnimator(soldier);
    a->SetBool("Run", true);
    Frame(30);
    Node* leg = soldier->FindDeep("legL");
    a->SetEnabled(false);
    // Taken after disabling, with no frame in between, so the comparisons below can ask for exact
    // equality: nothing may write the joint or move the clock.
    const Quat frozen = leg->LocalRotation();
    const float time = a->NormalizedTime();
    Frame(17);
    EXPECT_EQ(leg->LocalRotation(), frozen);
    EXPECT_EQ(a->NormalizedTime(), time);
    a->SetEnabled(true);
    Frame(17);
    EXPECT_GT(AngleBetween(leg->LocalRotation(), frozen), 1.0f) << "runs on once enabled";
}

TEST_F(CharacterAnimation, PlayClipPosesAtOnceLoopsOrHolds) {
    Node* soldier = BuildSoldier(SoldierKind::Sniper);
    AnimationPlayer* crouch = PlayClip(soldier, "Crouch");
    ASSERT_TRUE(crouch);
    EXPECT_EQ(crouch->avatar, CharacterAvatar());
    // No frame has run yet, so the lowered hips prove that PlayClip itself applies the first pose.
    EXPECT_LT(soldier->FindDeep("hips")->LocalPosition().y, kHipsHeight - 0.3f) << "posed before the first frame";
    Frame(150);  // past the loop's length
    EXPECT_TRUE(crouch->IsPlaying("Crouch"));

    Node* hit = BuildSoldier(SoldierKind::Sniper);
    // The third argument is the time the clip starts from, read back on the next line.
    AnimationPlayer* player = PlayClip(hit, "Hit", 0.2f);
    EXPECT_FLOAT_EQ(player->TimeOf("Hit"), 0.2f);
    Frame(60);
    EXPECT_FALSE(player->IsPlaying("Hit"));
    // A clip that does not loop must leave the rig in its last pose, not return it to the rest
    // pose, so each joint is compared with a sample taken at the full length.
    const Pose end = Clip("Hit")->Sample(Clip("Hit")->Length());
    for (auto& [joint, b] : end.bones)
        EXPECT_LT(AngleBetween(hit->FindDeep(joint)->LocalRotation(), b.rotation), 0.1f) << joint << " holds the end";

    Node* none = BuildSoldier(SoldierKind::Sniper);
    // An unknown clip name gives null and must leave no player component behind on the node.
    EXPECT_EQ(PlayClip(none, "nope"), nullptr);
    EXPECT_FALSE(none->GetComponent<AnimationPlayer>());
}

}  // namespace
}  // namespace cl::art
