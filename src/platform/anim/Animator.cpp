// The animation controller (parameters, states, transitions) and the
// Animator that plays one with its own parameters.
#include "platform/anim/Animation.h"

#include <algorithm>
#include <cmath>

namespace cl {

namespace {
// The state getters return references, so "no state" needs a string that outlives the call.
const std::string kEmpty;
}  // namespace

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

// The names are not checked here; Advance looks them up each time, so states may be added later
// and a transition to an unknown state is passed over. The returned reference points into the
// vector: set exit time and the like through it before the next AddTransition, which may move the
// storage.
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

// The first state of that name wins when names repeat; -1 means there is none.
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

Animator::Animator() = default;
Animator::~Animator() = default;

void Animator::OnLiveChanged(bool nowLive) {
    if (nowLive) Engine::Current().Module<AnimationSystem>().Add(this);
    else if (auto* s = AnimationSystem::Existing()) s->Remove(this);
}

// Works before the controller has started too: the entry is created here, and Begin later keeps
// its value and takes over the declared type.
void Animator::SetBool(const std::string& name, bool value) {
    auto& p = params[name];
    p.value = value;
}

// Until Begin has copied the declared defaults into params, an unset name is answered from the
// controller itself.
bool Animator::GetBool(const std::string& name) const {
    auto it = params.find(name);
    if (it != params.end()) return it->second.value;
    if (controller)
        if (auto* p = controller->FindParameter(name)) return p->defaultValue;
    return false;
}

void Animator::SetTrigger(const std::string& name) {
    auto& p = params[name];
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

// The index is checked against the present controller, which may have been swapped for one with
// fewer states since Begin last ran.
const std::string& Animator::CurrentState() const {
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

// Not wrapped for looping clips: 3 s into a 2 s loop gives 1.5. A state without a clip, or with
// one of no length, counts as finished (1), so an exit time up to 1 is met at once.
float Animator::NormalizedTime() const {
    const float len = LengthOf(currentState);
    return len > 0 ? currentTime / len : 1.0f;
}

// Starts the controller over. Play, CrossFade and Advance call it when started differs from the
// controller in use, which is how a swapped controller is noticed. Values set beforehand survive
// and only take the declared type; the rest get their defaults. An unknown default state falls
// back to the first one, and a controller without states leaves currentState at -1.
void Animator::Begin() {
    started = controller.get();
    for (auto& p : controller->parameters) {
        auto it = params.find(p.name);
        if (it == params.end()) params[p.name] = Param{p.type, p.defaultValue};
        else it->second.type = p.type;
    }
    int d = controller->defaultState.empty() ? 0 : controller->StateIndex(controller->defaultState);
    if (d < 0) d = 0;
    currentState = controller->states.empty() ? -1 : d;
    nextState = -1;
    currentTime = nextTime = transitionTime = transitionDuration = 0;
}

void Animator::Play(const std::string& state, float normalizedTime) {
    if (!controller) return;
    if (started != controller.get()) Begin();
    const int i = controller->StateIndex(state);
    if (i < 0) return;
    currentState = i;
    nextState = -1;
    currentTime = normalizedTime * LengthOf(i);
}

// Unlike the transitions in Advance, this one replaces a fade already running.
void Animator::CrossFade(const std::string& state, float duration) {
    if (!controller) return;
    if (started != controller.get()) Begin();
    const int i = controller->StateIndex(state);
    if (i >= 0) StartTransition(i, duration);
}

bool Animator::Holds(const AnimatorTransition& t) const {
    if (t.conditions.empty() && !t.hasExitTime) return false;  // would fire every frame
    for (auto& c : t.conditions) {
        // A parameter nobody has set or declared reads as a false Bool, so a condition that wants
        // false holds for it.
        auto it = params.find(c.parameter);
        bool v = false;
        AnimatorParameterType type = AnimatorParameterType::Bool;
        if (it != params.end()) {
            v = it->second.value;
            type = it->second.type;
        }
        // A trigger condition only asks whether the trigger is set; the condition's own value
        // plays no part.
        if (type == AnimatorParameterType::Trigger ? !v : v != c.value) return false;
    }
    if (t.hasExitTime && NormalizedTime() < t.exitTime) return false;
    return true;
}

void Animator::StartTransition(int to, float duration) {
    // A transition without duration switches on the spot and leaves nextState at -1, so no fade is
    // seen by the rest of Advance.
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

// Sends the events in the half-open span (from, to], so one that falls exactly on a frame boundary
// fires in one of the two frames, not in both. Time that stands still or runs backwards fires
// nothing.
void Animator::FireEvents(const AnimationClip* clip, float from, float to) {
    if (!clip || clip->events.empty() || to <= from) return;
    const float len = clip->Length();
    for (auto& ev : clip->events) {
        bool passed = false;
        if (clip->loop && len > 0) {
            // Every time the wrapped clip passes the event in (from, to].
            const float first = std::ceil((from - ev.time) / len);
            passed = ev.time + first * len <= to && ev.time + first * len > from;
        } else {
            passed = ev.time > from && ev.time <= to;
        }
        // Checked for each event, because the receiver of an earlier one may have destroyed this
        // component.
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
        // Pass 0 tries the any-state transitions, pass 1 those of the current state, so the
        // any-state ones take precedence; within a pass, the order they were added in decides.
        for (int pass = 0; pass < 2 && nextState < 0; ++pass) {
            // nextState alone cannot tell that a transition fired, since one without duration
            // leaves it at -1.
            bool fired = false;
            for (auto& t : controller->transitions) {
                const bool any = t.from == AnimatorController::kAnyState;
                if (pass == 0 ? !any : (any || t.from != cur)) continue;
                const int to = controller->StateIndex(t.to);
                if (to < 0 || (any && to == currentState && !t.canTransitionToSelf)) continue;
                if (!Holds(t)) continue;
                // Triggers are used up by the transition that fires, not by the ones merely
                // tested; otherwise they would set it off again later.
                for (auto& c : t.conditions) {
                    auto it = params.find(c.parameter);
                    if (it != params.end() && it->second.type == AnimatorParameterType::Trigger) it->second.value = false;
                }
                StartTransition(to, t.duration);
                fired = true;
                break;
            }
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
    // The events above may have destroyed the component, so it is asked again before the fade goes
    // on.
    if (nextState >= 0 && IsAlive()) {
        const AnimatorState& ns = controller->states[nextState];
        const float nb = nextTime;
        nextTime += step * ns.speed;
        FireEvents(ns.clip.get(), nb, nextTime);
        // The fade runs on the animator's speed but not on the state's, so a slow state does not
        // lengthen it.
        transitionTime += step;
        if (transitionTime >= transitionDuration) {
            // The new state carries on from the time it reached during the fade, so its motion
            // does not jump back to the start.
            currentState = nextState;
            currentTime = nextTime;
            nextState = -1;
        }
    }
    if (!IsAlive() || !controller) return;
    // 3. The pose.
    const AnimationClip* cc = ClipOf(currentState);
    Pose p = cc ? cc->Sample(currentTime) : Pose{};
    if (nextState >= 0) {
        const AnimationClip* nc = ClipOf(nextState);
        const Pose q = nc ? nc->Sample(nextTime) : Pose{};
        // The weight of the next state grows with the fade: 0.1 s into one of 0.4 s gives 0.25.
        p = Pose::Blend(p, q, transitionDuration > 0 ? transitionTime / transitionDuration : 1.0f);
    }
    pose = std::move(p);
    bindings.Apply(N(), pose, avatar.get());
}

}  // namespace cl
