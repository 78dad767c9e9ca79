/*
 * Turns plain pose data into clips for the animation model and builds the avatar and controller
 * that play them on a character. Clips, avatar and controller are each made on first use, kept in
 * a function-local static and handed out shared, so a change made through one returned pointer
 * reaches every character using it. The first request for a clip by name converts the whole clip
 * table; the controller gets its states' clips the same way. A character can be driven by that
 * controller, or by PlayClip, which needs only a clip and the avatar.
 */
#include "art/Animations.h"

#include "art/Poses.h"
#include "platform/Component.h"

#include <map>

namespace cl::art {

namespace {

// In-between keys per span, so the linear blend between keys follows the
// pose data's ease in and out.
constexpr int kEaseSteps = 4;

PoseData Between(const PoseData& a, const PoseData& b, float t) {
    // Smoothstep: slow near both keys, fastest midway. A t of 0.25 becomes 0.156, 0.5 stays 0.5
    // and 0.75 becomes 0.844.
    t = t * t * (3 - 2 * t);
    PoseData out = a;
    out.hipsDrop = a.hipsDrop + (b.hipsDrop - a.hipsDrop) * t;
    // Joints are matched by name and taken from a: one missing in b keeps a's angles, and one
    // found only in b is left out of the in-between key. The angles blend as plain numbers, so 350
    // to 10 degrees turns back through 180 and not across 0.
    for (auto& [name, e] : out.jointEuler)
        for (auto& [n2, e2] : b.jointEuler)
            if (n2 == name) {
                e = e + (e2 - e) * t;
                break;
            }
    return out;
}

Pose ToPose(const PoseData& data) {
    Pose pose;
    for (auto& [joint, euler] : data.jointEuler) pose.SetEuler(joint, euler);
    // The rig stands its hips straight above the root.
    pose.SetPosition("hips", {0, kHipsHeight - data.hipsDrop, 0});
    return pose;
}

std::shared_ptr<AnimationClip> Convert(const ClipData& data) {
    auto clip = std::make_shared<AnimationClip>(data.name, data.loop);
    for (size_t i = 0; i < data.keys.size(); ++i) {
        const PoseKey& key = data.keys[i];
        clip->AddKey(key.time, ToPose(key.pose));
        // The last key has no span after it, so it gets no in-between keys.
        if (i + 1 == data.keys.size()) break;
        const PoseKey& next = data.keys[i + 1];
        // Starts at 1 because step 0 is the key just added, and stops before kEaseSteps because
        // that is the next key. Keys at 0 and 1 second gain others at 0.25, 0.5 and 0.75; the
        // times stay evenly spaced, as the easing is in the poses.
        for (int s = 1; s < kEaseSteps; ++s) {
            const float f = static_cast<float>(s) / kEaseSteps;
            clip->AddKey(key.time + (next.time - key.time) * f, ToPose(Between(key.pose, next.pose, f)));
        }
    }
    return clip;
}

const std::map<std::string, std::shared_ptr<AnimationClip>>& Clips() {
    static const auto clips = [] {
        std::map<std::string, std::shared_ptr<AnimationClip>> all;
        for (auto& c : AllClips()) all[c.name] = Convert(c);
        return all;
    }();
    return clips;
}

constexpr const char* kRest = "Crouch";

struct LoopState {
    const char* state;
    std::vector<std::string> bools;
};

const std::vector<LoopState>& LoopStates() {
    static const std::vector<LoopState> states = {{"StandAndFire", {"StandAndFire", "StandForFire", "Shoot"}},
                                                  {"Run", {"Run", "LeftButton", "RightButton"}},
                                                  {"Walk", {"Walk"}},
                                                  {"Idle", {"Idle"}}};
    return states;
}

std::shared_ptr<AnimatorController> MakeController() {
    auto c = std::make_shared<AnimatorController>();
    c->name = "Character";
    for (auto& b : CharacterBools()) c->AddBool(b);
    for (auto& t : CharacterTriggers()) c->AddTrigger(t);
    // States share their names with the clips, so a clip renamed in the pose data would leave its
    // state with a null clip.
    for (auto& name : {"Crouch", "Idle", "StandAndFire", "Run", "Walk", "Throw", "Hit", "Win"}) c->AddState(name, Clip(name));
    c->defaultState = kRest;

    const std::string any = AnimatorController::kAnyState;
    c->AddTransition(any, "Hit", {{"Hit"}}, 0.05f);
    c->AddTransition(any, "Hit", {{"hit"}}, 0.05f);
    c->AddTransition(any, "Throw", {{"Throw"}}, 0.1f);
    // No transition starts from "Win", so only the any-state ones can leave it.
    c->AddTransition(any, "Win", {{"Win"}}, 0.2f);
    // Back once played through; a throw asked for by the bool holds its end
    // until the bool is cleared.
    c->AddTransition("Hit", kRest, {}, 0.2f).hasExitTime = true;
    c->AddTransition("Throw", kRest, {{"BombThrow", false}}, 0.2f).hasExitTime = true;
    c->AddTransition(kRest, "Throw", {{"BombThrow", true}}, 0.1f);
    for (auto& loop : LoopStates()) {
        // One transition in for each bool means any of them enters the state; a single one out
        // carrying every bool as false means all must be cleared to leave. "Run" thus gets two
        // ways in from rest and one way out, after "LeftButton" and "RightButton" are both off
        // too.
        std::vector<AnimatorCondition> allOff;
        for (auto& b : loop.bools) {
            c->AddTransition(kRest, loop.state, {{b, true}});
            allOff.push_back({b, false});
        }
        c->AddTransition(loop.state, kRest, allOff);
    }
    return c;
}

}  // namespace

std::shared_ptr<AnimationClip> Clip(const std::string& name) {
    auto it = Clips().find(name);
    return it == Clips().end() ? nullptr : it->second;
}

std::shared_ptr<Avatar> CharacterAvatar() {
    static const auto avatar = [] {
        auto a = std::make_shared<Avatar>("Character");
        const std::string hips = "body/hips", spine = hips + "/spine";
        a->Map("hips", hips).Map("spine", spine).Map("head", spine + "/head");
        // Paths build on one another, for example "body/hips/spine/armL/forearmL", so they must
        // follow the node names and nesting of the character models. The gun hangs below the right
        // forearm only.
        for (const std::string side : {"L", "R"}) {
            const std::string arm = spine + "/arm" + side, leg = hips + "/leg" + side;
            a->Map("arm" + side, arm).Map("forearm" + side, arm + "/forearm" + side);
            a->Map("leg" + side, leg).Map("shin" + side, leg + "/shin" + side);
        }
        a->Map("gun", spine + "/armR/forearmR/gun");
        return a;
    }();
    return avatar;
}

std::shared_ptr<AnimatorController> CharacterController() {
    static const auto controller = MakeController();
    return controller;
}

const std::vector<std::string>& CharacterBools() {
    static const std::vector<std::string> names = {"Idle", "StandAndFire", "StandForFire", "Shoot", "Run", "LeftButton",
                                                   "RightButton", "Walk", "BombThrow", "hit"};
    return names;
}

const std::vector<std::string>& CharacterTriggers() {
    static const std::vector<std::string> names = {"Throw", "Hit", "Win"};
    return names;
}

AnimationPlayer* PlayClip(Node* character, const std::string& name, float startTime) {
    auto clip = Clip(name);
    // Checked before anything is added, so a failed call leaves the character as it was.
    if (!character || !clip) return nullptr;
    auto* player = character->AddComponent<AnimationPlayer>();
    player->avatar = CharacterAvatar();
    player->AddClip(clip);
    player->Play(name);
    // Advancing from the start also puts the character in the clip's pose now.
    player->Advance(startTime);
    return player;
}

}  // namespace cl::art
