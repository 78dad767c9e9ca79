// Poses, clips, avatars, the animation controller and the clip player.
#include "platform/anim/Animation.h"

#include "platform/Log.h"

#include <algorithm>
#include <cmath>

namespace cl {

namespace {

// Advances animated components once a frame and writes the resulting poses onto nodes.
// AnimationSystem calls Advance on its registered components: an Animator follows its controller's
// transitions from state to state, an AnimationPlayer mixes its playing tracks by weight. Both
// move clip times on, send the events passed, take poses from AnimationClip::Sample, join them
// with Pose::Blend and hand the result to BoneBindings::Apply. Clips and controllers hold the
// description, while times, parameters and found nodes belong to the component. An Animator must
// run Begin on a new controller before its state indices mean anything.
Quat Slerp(Quat a, Quat b, float t) {
    // q and -q are the same rotation, so b is negated when the dot product is negative, which
    // takes the shorter arc.
    if (glm::dot(a, b) < 0) b = -b;
    return glm::normalize(glm::slerp(a, b, t));
}

// Lets CurrentState and NextState return a reference that stays valid when no state applies.
const std::string kEmpty;

}  // namespace

// ======================================================================== Pose

Pose& Pose::SetPosition(const std::string& bone, Vec3 p) {
    auto& b = bones[bone];
    b.position = p;
    // Blend and the apply functions skip a value whose bit is not set, so value and bit must
    // change together.
    b.channels |= BonePose::kPosition;
    return *this;
}

Pose& Pose::SetRotation(const std::string& bone, Quat q) {
    auto& b = bones[bone];
    // Stored at unit length, which the spherical blend in Slerp relies on.
    b.rotation = glm::normalize(q);
    b.channels |= BonePose::kRotation;
    return *this;
}

Pose& Pose::SetEuler(const std::string& bone, Vec3 degrees) { return SetRotation(bone, math::FromEuler(degrees)); }

Pose& Pose::SetScale(const std::string& bone, Vec3 s) {
    auto& b = bones[bone];
    b.scale = s;
    b.channels |= BonePose::kScale;
    return *this;
}

const BonePose* Pose::Find(const std::string& bone) const {
    auto it = bones.find(bone);
    return it == bones.end() ? nullptr : &it->second;
}

// Starts from a copy of a and folds b in, so the result has the bones of both. At t = 1 a channel
// set only in a still survives, so the result is not simply b.
Pose Pose::Blend(const Pose& a, const Pose& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    if (t <= 0) {
        Pose out = a;
        for (auto& [name, bb] : b.bones) {
            // A bone that a lacks is created here with no channels, so everything b sets is copied
            // below.
            auto& o = out.bones[name];
            if (!(o.channels & BonePose::kPosition) && (bb.channels & BonePose::kPosition)) o.position = bb.position;
            if (!(o.channels & BonePose::kRotation) && (bb.channels & BonePose::kRotation)) o.rotation = bb.rotation;
            if (!(o.channels & BonePose::kScale) && (bb.channels & BonePose::kScale)) o.scale = bb.scale;
            o.channels |= bb.channels;
        }
        return out;
    }
    Pose out = a;
    for (auto& [name, bb] : b.bones) {
        auto it = out.bones.find(name);
        if (it == out.bones.end()) {
            out.bones.emplace(name, bb);
            continue;
        }
        BonePose& o = it->second;
        const uint8_t both = o.channels & bb.channels;
        // With o setting position and rotation (3) and b rotation and scale (6), both is 2 and
        // onlyB is 4: rotation is mixed, scale is copied and position stays.
        const uint8_t onlyB = bb.channels & ~o.channels;
        if (both & BonePose::kPosition) o.position = glm::mix(o.position, bb.position, t);
        if (both & BonePose::kRotation) o.rotation = Slerp(o.rotation, bb.rotation, t);
        if (both & BonePose::kScale) o.scale = glm::mix(o.scale, bb.scale, t);
        if (onlyB & BonePose::kPosition) o.position = bb.position;
        if (onlyB & BonePose::kRotation) o.rotation = bb.rotation;
        if (onlyB & BonePose::kScale) o.scale = bb.scale;
        o.channels |= bb.channels;
    }
    return out;
}

// ======================================================================== AnimationClip

AnimationClip& AnimationClip::AddKey(float time, Pose p) {
    Key k{time, std::move(p)};
    // A key with the time of an existing one goes after it. Two keys at the same time make a step:
    // Sample blends toward the earlier one, then continues from the later.
    auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& x) { return t < x.time; });
    keys.insert(it, std::move(k));
    return *this;
}

Pose AnimationClip::Sample(float time) const {
    if (keys.empty()) return {};
    const float len = Length();
    // A length of zero must leave here, as fmod by zero below would give NaN.
    if (keys.size() == 1 || len <= 0) return keys.front().pose;
    if (loop) {
        // With a length of 2, time 5 becomes 1 and time -0.5 becomes 1.5. Exactly 2 becomes 0, so
        // a looping clip shows its first key there, not its last.
        time = std::fmod(time, len);
        if (time < 0) time += len;
    }
    if (time <= keys.front().time) return keys.front().pose;
    if (time >= len) return keys.back().pose;
    auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& x) { return t < x.time; });
    // The returns above leave time strictly between the first and last key, so the iterator is
    // neither begin nor end and both neighbours exist.
    const Key& b = *it;
    const Key& a = *(it - 1);
    const float span = b.time - a.time;
    // Keys at 1 and 3 with time 1.5 give 0.25.
    return Pose::Blend(a.pose, b.pose, span > 0 ? (time - a.time) / span : 1.0f);
}

// ======================================================================== Avatar and applying

Node* Avatar::Resolve(const Node& root, const std::string& bone) const {
    auto it = bones.find(bone);
    if (it != bones.end()) return root.Find(it->second);
    // Uses the mapping alone: unlike in ResolveBone, an unmapped bone is not searched for by name.
    return nullptr;
}

namespace {
Node* ResolveBone(Node& root, const std::string& bone, const Avatar* avatar) {
    if (avatar) {
        auto it = avatar->bones.find(bone);
        // A mapping is final: when its path finds no node the bone counts as missing, with no
        // search by name.
        if (it != avatar->bones.end()) return root.Find(it->second);
    }
    if (Node* n = root.Find(bone)) return n;
    for (Node* c : root.Children())
        if (c->IsAlive())
            if (Node* n = c->FindDeep(bone)) return n;
    return nullptr;
}
}  // namespace

int ApplyPose(Node& root, const Pose& pose, const Avatar* avatar, float weight) {
    weight = std::clamp(weight, 0.0f, 1.0f);
    // Nothing is looked up at zero weight, so the count is 0 even when the bones exist.
    if (weight <= 0) return 0;
    int found = 0;
    for (auto& [name, b] : pose.bones) {
        Node* n = ResolveBone(root, name, avatar);
        if (!n) continue;
        ++found;
        // Below full weight the node's present value is the start, so repeated calls close in on
        // the pose: from 0 toward 10 at 0.5 gives 5, then 7.5.
        if (b.channels & BonePose::kPosition)
            n->SetLocalPosition(weight >= 1 ? b.position : glm::mix(n->LocalPosition(), b.position, weight));
        if (b.channels & BonePose::kRotation)
            n->SetLocalRotation(weight >= 1 ? b.rotation : Slerp(n->LocalRotation(), b.rotation, weight));
        if (b.channels & BonePose::kScale)
            n->SetLocalScale(weight >= 1 ? b.scale : glm::mix(n->LocalScale(), b.scale, weight));
    }
    return found;
}

// Keeps the node found for each bone name, so later frames skip the tree search. The cache does
// not record the root, so one instance must serve a single root.
int BoneBindings::Apply(Node& root, const Pose& pose, const Avatar* av) {
    // Only the pointer is compared. A different avatar drops the kept nodes; a path remapped
    // inside the same avatar does not move bones already found.
    if (av != avatar) {
        avatar = av;
        nodes.clear();
    }
    int found = 0;
    for (auto& [name, b] : pose.bones) {
        Node* n = nullptr;
        auto it = nodes.find(name);
        if (it != nodes.end()) n = it->second.Get();
        // A bone that cannot be found is not remembered, so it is searched for on each call and
        // binds once its node appears.
        if (!n) {
            n = ResolveBone(root, name, av);
            if (!n) continue;
            nodes[name] = n;
        }
        ++found;
        if (b.channels & BonePose::kPosition) n->SetLocalPosition(b.position);
        if (b.channels & BonePose::kRotation) n->SetLocalRotation(b.rotation);
        if (b.channels & BonePose::kScale) n->SetLocalScale(b.scale);
    }
    return found;
}

// ======================================================================== AnimatorController

AnimatorController& AnimatorController::AddBool(const std::string& n, bool defaultValue) {
    parameters.push_back({n, AnimatorParameterType::Bool, defaultValue});
    return *this;
}

AnimatorController& AnimatorController::AddTrigger(const std::string& n) {
    parameters.push_back({n, AnimatorParameterType::Trigger, false});
    return *this;
}

AnimatorController& AnimatorController::AddState(const std::string& n, std::shared_ptr<AnimationClip> clip, float speed) {
    states.push_back({n, std::move(clip), speed});
    return *this;
}

// Returns the stored transition so the caller can set its exit time or self-transition flag. The
// reference points into the vector, and a later AddTransition may invalidate it.
AnimatorTransition& AnimatorController::AddTransition(const std::string& from, const std::string& to,
                                                      std::vector<AnimatorCondition> conditions, float duration) {
    AnimatorTransition t;
    t.from = from;
    t.to = to;
    t.conditions = std::move(conditions);
    t.duration = duration;
    transitions.push_back(std::move(t));
    return transitions.back();
}

int AnimatorController::StateIndex(const std::string& n) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return static_cast<int>(i);
    return -1;
}

const AnimatorController::Parameter* AnimatorController::FindParameter(const std::string& n) const {
    for (auto& p : parameters)
        if (p.name == n) return &p;
    return nullptr;
}

// ======================================================================== Animator

namespace {
// Gives null when no engine is current, so a component leaving the live state then skips its
// removal.
AnimationSystem* ExistingSystem() {
    return Engine::HasCurrent() ? Engine::Current().FindModule<AnimationSystem>() : nullptr;
}
}  // namespace

Animator::Animator() = default;
Animator::~Animator() = default;

void Animator::OnLiveChanged(bool nowLive) {
    if (nowLive) Engine::Current().Module<AnimationSystem>().Add(this);
    else if (auto* s = ExistingSystem()) s->Remove(this);
}

void Animator::SetBool(const std::string& name, bool value) {
    // Creates a missing entry as a bool and keeps the type of an existing one; Begin later takes
    // the type from the controller.
    auto& p = params[name];
    p.value = value;
}

bool Animator::GetBool(const std::string& name) const {
    auto it = params.find(name);
    if (it != params.end()) return it->second.value;
    // The controller's default matters until Begin has copied the defaults into params.
    if (controller)
        if (auto* p = controller->FindParameter(name)) return p->defaultValue;
    return false;
}

void Animator::SetTrigger(const std::string& name) {
    auto& p = params[name];
    // Holds and Advance go by the stored type, so it must be right even for a name the controller
    // does not declare.
    p.type = AnimatorParameterType::Trigger;
    p.value = true;
}

void Animator::ResetTrigger(const std::string& name) {
    auto& p = params[name];
    p.type = AnimatorParameterType::Trigger;
    p.value = false;
}

bool Animator::IsTriggerSet(const std::string& name) const {
    auto it = params.find(name);
    return it != params.end() && it->second.value;
}

bool Animator::HasParameter(const std::string& name) const {
    return params.count(name) > 0 || (controller && controller->FindParameter(name));
}

const std::string& Animator::CurrentState() const {
    // The index can be out of range after the controller is swapped, until Begin runs for the new
    // one.
    if (!controller || currentState < 0 || currentState >= static_cast<int>(controller->states.size())) return kEmpty;
    return controller->states[currentState].name;
}

const std::string& Animator::NextState() const {
    if (!controller || nextState < 0 || nextState >= static_cast<int>(controller->states.size())) return kEmpty;
    return controller->states[nextState].name;
}

const AnimationClip* Animator::ClipOf(int state) const {
    if (!controller || state < 0 || state >= static_cast<int>(controller->states.size())) return nullptr;
    return controller->states[state].clip.get();
}

float Animator::LengthOf(int state) const {
    const AnimationClip* c = ClipOf(state);
    return c ? c->Length() : 0.0f;
}

float Animator::NormalizedTime() const {
    const float len = LengthOf(currentState);
    // Not wrapped for looping clips: 5 seconds into a clip of 2 gives 2.5. A state with no clip,
    // or one of zero length, counts as finished at 1.
    return len > 0 ? currentTime / len : 1.0f;
}

void Animator::Begin() {
    started = controller.get();
    for (auto& p : controller->parameters) {
        auto it = params.find(p.name);
        // Values set before the start survive and only take the declared type, so a trigger raised
        // before the first Advance still counts.
        if (it == params.end()) params[p.name] = Param{p.type, p.defaultValue};
        else it->second.type = p.type;
    }
    int d = controller->defaultState.empty() ? 0 : controller->StateIndex(controller->defaultState);
    // An unknown default state falls back to the first.
    if (d < 0) d = 0;
    currentState = controller->states.empty() ? -1 : d;
    nextState = -1;
    currentTime = nextTime = transitionTime = transitionDuration = 0;
}

void Animator::Play(const std::string& state, float normalizedTime) {
    if (!controller) return;
    // Must come before the jump, or the next Advance would find a new controller, call Begin and
    // overwrite the requested state.
    if (started != controller.get()) Begin();
    const int i = controller->StateIndex(state);
    if (i < 0) return;
    currentState = i;
    nextState = -1;
    currentTime = normalizedTime * LengthOf(i);
}

void Animator::CrossFade(const std::string& state, float duration) {
    if (!controller) return;
    if (started != controller.get()) Begin();
    const int i = controller->StateIndex(state);
    // Unlike the transitions in Advance, this can interrupt a running fade: the old target is
    // dropped and the new fade starts from currentState.
    if (i >= 0) StartTransition(i, duration);
}

bool Animator::Holds(const AnimatorTransition& t) const {
    if (t.conditions.empty() && !t.hasExitTime) return false;  // would fire every frame
    for (auto& c : t.conditions) {
        auto it = params.find(c.parameter);
        // A parameter with no entry counts as a false bool, so a condition asking for false holds.
        bool v = false;
        AnimatorParameterType type = AnimatorParameterType::Bool;
        if (it != params.end()) {
            v = it->second.value;
            type = it->second.type;
        }
        if (type == AnimatorParameterType::Trigger ? !v : v != c.value) return false;
    }
    // The time is unwrapped, so a looping state meets an exit time of 1 after its first pass and
    // stays past it.
    if (t.hasExitTime && NormalizedTime() < t.exitTime) return false;
    return true;
}

void Animator::StartTransition(int to, float duration) {
    // Without a fade nextState stays at -1, so no transition is seen as running.
    if (duration <= 0) {
        currentState = to;
        currentTime = 0;
        nextState = -1;
        return;
    }
    nextState = to;
    nextTime = 0;
    transitionTime = 0;
    transitionDuration = duration;
}

void Animator::FireEvents(const AnimationClip* clip, float from, float to) {
    // The span is open at from and closed at to, so an event on the border between two frames
    // belongs to the earlier one. Standing still or playing backwards sends nothing.
    if (!clip || clip->events.empty() || to <= from) return;
    const float len = clip->Length();
    for (auto& ev : clip->events) {
        bool passed = false;
        if (clip->loop && len > 0) {
            // Every time the wrapped clip passes the event in (from, to].
            const float first = std::ceil((from - ev.time) / len);
            // With a length of 2, an event at 0.5 and a step from 1.9 to 2.6, first is 1 and the
            // event falls at 2.5, so it is sent.
            passed = ev.time + first * len <= to && ev.time + first * len > from;
        } else {
            passed = ev.time > from && ev.time <= to;
        }
        if (passed && IsAlive() && GetNode()) N().SendMessage(ev.function);
    }
}

void Animator::Advance(float dt) {
    if (!controller || controller->states.empty()) return;
    if (started != controller.get()) Begin();
    const float step = dt * speed;
    // 1. A transition whose conditions hold starts (unless one is running).
    if (nextState < 0) {
        const std::string& cur = controller->states[currentState].name;
        // Pass 0 tries the any-state transitions, pass 1 those from the current state; the first
        // that holds ends the search.
        for (int pass = 0; pass < 2 && nextState < 0; ++pass) {
            bool fired = false;
            for (auto& t : controller->transitions) {
                const bool any = t.from == AnimatorController::kAnyState;
                if (pass == 0 ? !any : (any || t.from != cur)) continue;
                const int to = controller->StateIndex(t.to);
                // Without the self check, an any-state condition that stays true would restart its
                // own state again and again.
                if (to < 0 || (any && to == currentState && !t.canTransitionToSelf)) continue;
                if (!Holds(t)) continue;
                // Uses up the triggers this transition asked for, so they cannot start another
                // one; bools keep their values.
                for (auto& c : t.conditions) {
                    auto it = params.find(c.parameter);
                    if (it != params.end() && it->second.type == AnimatorParameterType::Trigger) it->second.value = false;
                }
                StartTransition(to, t.duration);
                fired = true;
                break;
            }
            // The nextState test is not enough: a transition without a fade leaves it at -1, and
            // pass 1 could then start a second one.
            if (fired) break;
        }
    }
    // 2. Time moves on in the playing states (and the fade); their events fire.
    {
        const AnimatorState& cs = controller->states[currentState];
        const float before = currentTime;
        currentTime += step * cs.speed;
        FireEvents(cs.clip.get(), before, currentTime);
    }
    // Tested afresh, because an event handler called above can have ended the component or changed
    // the fade.
    if (nextState >= 0 && IsAlive()) {
        const AnimatorState& ns = controller->states[nextState];
        const float nb = nextTime;
        nextTime += step * ns.speed;
        FireEvents(ns.clip.get(), nb, nextTime);
        transitionTime += step;
        // The target takes over with the time it has already played, so its clip runs on without a
        // jump.
        if (transitionTime >= transitionDuration) {
            currentState = nextState;
            currentTime = nextTime;
            nextState = -1;
        }
    }
    if (!IsAlive() || !controller) return;
    // 3. The pose.
    const AnimationClip* cc = ClipOf(currentState);
    // A state without a clip gives an empty pose, which sets no channels and so leaves the nodes
    // as they are.
    Pose p = cc ? cc->Sample(currentTime) : Pose{};
    if (nextState >= 0) {
        const AnimationClip* nc = ClipOf(nextState);
        const Pose q = nc ? nc->Sample(nextTime) : Pose{};
        // 0.1 seconds into a fade of 0.25 gives 0.4.
        p = Pose::Blend(p, q, transitionDuration > 0 ? transitionTime / transitionDuration : 1.0f);
    }
    pose = std::move(p);
    bindings.Apply(N(), pose, avatar.get());
}

// ======================================================================== AnimationPlayer

AnimationPlayer::AnimationPlayer() = default;
AnimationPlayer::~AnimationPlayer() = default;

void AnimationPlayer::OnLiveChanged(bool nowLive) {
    if (nowLive) {
        Engine::Current().Module<AnimationSystem>().Add(this);
        // Starts by itself at most once per player; going live again carries on from the kept
        // track times.
        if (playAutomatically && !autoPlayed && !tracks.empty()) {
            autoPlayed = true;
            Play();
        }
    } else if (auto* s = ExistingSystem()) {
        s->Remove(this);
    }
}

AnimationPlayer::Track* AnimationPlayer::Find(const std::string& name) {
    for (auto& t : tracks)
        if (t.name == name) return &t;
    return nullptr;
}

const AnimationPlayer::Track* AnimationPlayer::Find(const std::string& name) const {
    for (auto& t : tracks)
        if (t.name == name) return &t;
    return nullptr;
}

void AnimationPlayer::AddClip(std::shared_ptr<AnimationClip> clip, std::string name) {
    if (!clip) return;
    if (name.empty()) name = clip->name;
    if (Track* t = Find(name)) {
        // The track keeps its time, weight and playing flag, so a playing track goes on in the new
        // clip.
        t->clip = std::move(clip);
        return;
    }
    tracks.push_back({name, std::move(clip)});
    if (playAutomatically && !autoPlayed && IsLive()) {
        autoPlayed = true;
        Play();
    }
}

void AnimationPlayer::RemoveClip(const std::string& name) {
    std::erase_if(tracks, [&](const Track& t) { return t.name == name; });
}

std::shared_ptr<AnimationClip> AnimationPlayer::GetClip(const std::string& name) const {
    const Track* t = Find(name);
    return t ? t->clip : nullptr;
}

bool AnimationPlayer::Play() {
    if (tracks.empty()) return false;
    return Play(defaultClip.empty() ? tracks.front().name : defaultClip);
}

bool AnimationPlayer::Play(const std::string& name) {
    Track* t = Find(name);
    if (!t) return false;
    for (auto& o : tracks)
        if (&o != t) {
            o.playing = false;
            o.weight = o.target = 0;
            o.time = 0;
        }
    if (!t->playing) t->time = 0;
    t->playing = true;
    t->weight = t->target = 1;
    // Zero makes Advance set the weight to its target at once, dropping any fade left by
    // CrossFade.
    t->fadeSpeed = 0;
    return true;
}

bool AnimationPlayer::CrossFade(const std::string& name, float fadeLength) {
    Track* t = Find(name);
    if (!t) return false;
    if (fadeLength <= 0) return Play(name);
    for (auto& o : tracks) {
        if (&o == t || !o.playing) continue;
        o.target = 0;
        o.fadeSpeed = 1.0f / fadeLength;
    }
    // A track still fading out keeps its time and weight and turns back up from there.
    if (!t->playing) {
        t->time = 0;
        t->weight = 0;
    }
    t->playing = true;
    t->target = 1;
    t->fadeSpeed = 1.0f / fadeLength;
    return true;
}

void AnimationPlayer::Stop() {
    for (auto& t : tracks) {
        t.playing = false;
        t.weight = t.target = 0;
        t.time = 0;
    }
}

void AnimationPlayer::Stop(const std::string& name) {
    if (Track* t = Find(name)) {
        t->playing = false;
        t->weight = t->target = 0;
        t->time = 0;
    }
}

bool AnimationPlayer::IsPlaying() const {
    for (auto& t : tracks)
        if (t.playing) return true;
    return false;
}

bool AnimationPlayer::IsPlaying(const std::string& name) const {
    const Track* t = Find(name);
    return t && t->playing;
}

float AnimationPlayer::TimeOf(const std::string& name) const {
    const Track* t = Find(name);
    return t ? t->time : 0.0f;
}

float AnimationPlayer::WeightOf(const std::string& name) const {
    const Track* t = Find(name);
    return t && t->playing ? t->weight : 0.0f;
}

void AnimationPlayer::Advance(float dt) {
    if (!IsPlaying()) return;
    Pose blended;
    float acc = 0;
    for (auto& t : tracks) {
        if (!t.playing) continue;
        const float before = t.time;
        t.time += dt;
        const float len = t.clip ? t.clip->Length() : 0.0f;
        bool ended = false;
        if (t.clip && !t.clip->loop && t.time >= len) {
            // Held at the end so that the last key is still sampled and applied this frame, before
            // the track stops below.
            t.time = len;
            ended = true;
        }
        if (t.fadeSpeed > 0) t.weight = math::MoveTowards(t.weight, t.target, t.fadeSpeed * dt);
        else t.weight = t.target;
        if (t.clip && !t.clip->events.empty()) {
            for (auto& ev : t.clip->events) {
                bool passed;
                if (t.clip->loop && len > 0) {
                    const float first = std::ceil((before - ev.time) / len);
                    passed = ev.time + first * len <= t.time && ev.time + first * len > before;
                } else {
                    passed = ev.time > before && ev.time <= t.time;
                }
                if (passed && IsAlive()) N().SendMessage(ev.function);
            }
            if (!IsAlive()) return;
        }
        if (t.weight > 0 && t.clip) {
            const Pose p = t.clip->Sample(t.time);
            // A running weighted average: weights 0.5, 0.3 and 0.2 give the second track 0.3 / 0.8
            // = 0.375 and the third 0.2, which leaves the first its half.
            blended = acc <= 0 ? p : Pose::Blend(blended, p, t.weight / (acc + t.weight));
            acc += t.weight;
        }
        if (ended || (t.target <= 0 && t.weight <= 0)) {
            t.playing = false;
            t.weight = 0;
            if (!ended) t.time = 0;
        }
    }
    // With no weighted track the last pose and the nodes stay untouched.
    if (acc > 0) {
        pose = std::move(blended);
        bindings.Apply(N(), pose, avatar.get());
    }
}

// ======================================================================== AnimationSystem

void AnimationSystem::Add(Component* c) {
    if (std::find(live.begin(), live.end(), c) == live.end()) live.push_back(c);
}

void AnimationSystem::Remove(Component* c) {
    auto it = std::find(live.begin(), live.end(), c);
    if (it == live.end()) return;
    // Erasing during the pass would shift later components under the running index and skip one.
    if (updating) *it = nullptr;  // compacted after the pass
    else live.erase(it);
}

void AnimationSystem::FrameUpdate(float dt) {
    // Written this way round so that NaN is refused along with zero and negative steps.
    if (!(dt > 0)) return;
    updating = true;
    // The count is fixed before the pass, so a component added during it waits for the next frame.
    // Indexing stays valid when that addition reallocates the vector.
    const size_t n = live.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = live[i];
        if (!c) continue;
        if (auto* a = dynamic_cast<Animator*>(c)) a->Advance(dt);
        else if (auto* p = dynamic_cast<AnimationPlayer*>(c)) p->Advance(dt);
    }
    updating = false;
    std::erase(live, nullptr);
}

}  // namespace cl
