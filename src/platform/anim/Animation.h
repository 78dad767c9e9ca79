// Animation data and players: poses, keyframed clips, avatars, the animation
// controller (a state machine on named booleans and triggers) and the older
// clip player. The poses themselves are content (src/art); this is the model
// that plays them.
//
// A pose is a set of local transforms of nodes below the animated node, keyed
// by bone name; each bone carries only the channels it sets (position,
// rotation, scale). A bone name is looked up through the character's avatar
// (bone name -> path below the animated node, as Node::Find takes it), else
// as the name of a node anywhere below. Clips are poses at times, blended
// linearly (rotations by the shorter way) between keys.
//
// Both players advance in the per-frame module phase by the frame's game time
// (a time scale of 0 freezes them); disabling one, or deactivating its node,
// freezes the pose where it is and keeps its place in the clips.
#pragma once

#include "platform/Component.h"
#include "platform/Engine.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace cl {

struct BonePose {
    enum Channel : uint8_t { kPosition = 1, kRotation = 2, kScale = 4 };
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1};
    uint8_t channels = 0;
};

class Pose {
public:
    std::map<std::string, BonePose> bones;

    Pose& SetPosition(const std::string& bone, Vec3 p);
    Pose& SetRotation(const std::string& bone, Quat q);
    Pose& SetEuler(const std::string& bone, Vec3 degrees);  // z, x, then y, as math::FromEuler
    Pose& SetScale(const std::string& bone, Vec3 s);
    const BonePose* Find(const std::string& bone) const;
    bool Empty() const { return bones.empty(); }

    // From a toward b by t (0..1), channel by channel. A channel only one side
    // sets is kept as that side has it.
    static Pose Blend(const Pose& a, const Pose& b, float t);
};

struct AnimationEvent {
    float time = 0;
    std::string function;  // sent to the animated node (Node::SendMessage)
};

class AnimationClip {
public:
    struct Key {
        float time = 0;
        Pose pose;
    };
    std::string name;
    bool loop = false;
    std::vector<Key> keys;  // ascending time, the first at 0
    std::vector<AnimationEvent> events;

    AnimationClip() = default;
    AnimationClip(std::string n, bool looping) : name(std::move(n)), loop(looping) {}
    AnimationClip& AddKey(float time, Pose pose);
    float Length() const { return keys.empty() ? 0.0f : keys.back().time; }
    // Looping clips wrap; others hold their first and last keys.
    Pose Sample(float time) const;
};

// Which node plays each bone, for one character's rig.
class Avatar {
public:
    std::string name;
    std::map<std::string, std::string> bones;  // bone -> path below the animated node

    Avatar() = default;
    explicit Avatar(std::string n) : name(std::move(n)) {}
    Avatar& Map(const std::string& bone, const std::string& path) {
        bones[bone] = path;
        return *this;
    }
    // The node playing a bone below root, or null.
    Node* Resolve(const Node& root, const std::string& bone) const;
};

// Sets the pose's channels on the nodes below root; a weight under 1 blends
// from where they are. Returns how many bones were found.
int ApplyPose(Node& root, const Pose& pose, const Avatar* avatar = nullptr, float weight = 1.0f);

// Bones found once and kept (players hold one).
struct BoneBindings {
    const Avatar* avatar = nullptr;
    std::map<std::string, Ref<Node>> nodes;
    int Apply(Node& root, const Pose& pose, const Avatar* av);
};

// ======================================================================== controller

enum class AnimatorParameterType { Bool, Trigger };

struct AnimatorCondition {
    std::string parameter;
    bool value = true;  // a bool must equal it; a trigger must be set
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;  // may be empty: the pose is held
    float speed = 1.0f;
};

struct AnimatorTransition {
    std::string from;  // a state, or AnimatorController::kAnyState
    std::string to;
    std::vector<AnimatorCondition> conditions;  // all must hold
    float duration = 0.25f;      // cross-fade seconds
    bool hasExitTime = false;    // also wait until the state has played this far:
    float exitTime = 1.0f;       // normalized time (1: the clip's end)
    bool canTransitionToSelf = false;  // for transitions from any state
};

// The shared description of a state machine; Animators play it.
class AnimatorController {
public:
    static constexpr const char* kAnyState = "Any State";

    struct Parameter {
        std::string name;
        AnimatorParameterType type = AnimatorParameterType::Bool;
        bool defaultValue = false;
    };
    std::string name;
    std::vector<Parameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;  // tried in this order, any-state ones first
    std::string defaultState;  // empty: the first state

    AnimatorController& AddBool(const std::string& n, bool defaultValue = false);
    AnimatorController& AddTrigger(const std::string& n);
    AnimatorController& AddState(const std::string& n, std::shared_ptr<AnimationClip> clip, float speed = 1.0f);
    AnimatorTransition& AddTransition(const std::string& from, const std::string& to,
                                      std::vector<AnimatorCondition> conditions, float duration = 0.25f);
    int StateIndex(const std::string& n) const;
    const Parameter* FindParameter(const std::string& n) const;
};

class Animator : public Component {
public:
    Animator();
    ~Animator() override;

    std::shared_ptr<AnimatorController> controller;
    std::shared_ptr<Avatar> avatar;  // changing it re-binds the bones
    float speed = 1.0f;

    // Parameters by name. Names the controller does not declare are kept too
    // (a parameter a controller lacks is a content matter, not a failure).
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    // A trigger stays set until a transition uses it or it is reset.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const;
    bool HasParameter(const std::string& name) const;

    // The state machine.
    const std::string& CurrentState() const;
    bool IsInState(const std::string& name) const { return CurrentState() == name; }
    bool IsInTransition() const { return nextState >= 0; }
    const std::string& NextState() const;
    float NormalizedTime() const;  // of the current state
    // Jumps to a state at once / fades into it.
    void Play(const std::string& state, float normalizedTime = 0.0f);
    void CrossFade(const std::string& state, float duration);
    // The pose of the last update.
    const Pose& CurrentPose() const { return pose; }

    // Advances by dt seconds and applies the pose (the animation system calls this).
    void Advance(float dt);

protected:
    void OnLiveChanged(bool nowLive) override;

private:
    struct Param {
        AnimatorParameterType type = AnimatorParameterType::Bool;
        bool value = false;
    };
    void Begin();
    bool Holds(const AnimatorTransition& t) const;
    void StartTransition(int to, float duration);
    void FireEvents(const AnimationClip* clip, float from, float to);
    const AnimationClip* ClipOf(int state) const;
    float LengthOf(int state) const;

    std::map<std::string, Param> params;
    const AnimatorController* started = nullptr;  // the controller the machine was started on
    int currentState = -1, nextState = -1;
    float currentTime = 0, nextTime = 0, transitionTime = 0, transitionDuration = 0;
    Pose pose;
    BoneBindings bindings;
};

// ======================================================================== clip player

class AnimationPlayer : public Component {
public:
    AnimationPlayer();
    ~AnimationPlayer() override;

    bool playAutomatically = true;  // plays the default clip when it first goes live
    std::string defaultClip;        // empty: the first clip added
    std::shared_ptr<Avatar> avatar;

    void AddClip(std::shared_ptr<AnimationClip> clip, std::string name = "");
    void RemoveClip(const std::string& name);
    std::shared_ptr<AnimationClip> GetClip(const std::string& name) const;
    int ClipCount() const { return static_cast<int>(tracks.size()); }

    // Plays the clip at full weight at once and stops every other; a clip
    // already playing carries on from where it is. False for an unknown clip.
    bool Play();
    bool Play(const std::string& name);
    // Fades the clip in and every other out over the time.
    bool CrossFade(const std::string& name, float fadeLength = 0.3f);
    void Stop();
    void Stop(const std::string& name);
    bool IsPlaying() const;
    bool IsPlaying(const std::string& name) const;
    float TimeOf(const std::string& name) const;
    float WeightOf(const std::string& name) const;
    const Pose& CurrentPose() const { return pose; }

    void Advance(float dt);

protected:
    void OnLiveChanged(bool nowLive) override;

private:
    struct Track {
        std::string name;
        std::shared_ptr<AnimationClip> clip;
        bool playing = false;
        float time = 0;
        float weight = 0;
        float target = 0;
        float fadeSpeed = 0;  // weight per second; 0: at once
    };
    Track* Find(const std::string& name);
    const Track* Find(const std::string& name) const;
    std::vector<Track> tracks;
    bool autoPlayed = false;
    Pose pose;
    BoneBindings bindings;
};

// Advances every live animator and clip player once a frame, in the order they went live.
class AnimationSystem : public EngineModule {
public:
    const char* Name() const override { return "animation"; }
    // The current engine's, or null when no engine is running.
    static AnimationSystem* Existing();
    void FrameUpdate(float dt) override;
    void Add(Component* c);
    void Remove(Component* c);
    size_t Count() const { return live.size(); }

private:
    std::vector<Component*> live;
    bool updating = false;
};

}  // namespace cl
