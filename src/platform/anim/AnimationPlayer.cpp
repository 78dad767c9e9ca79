// The older clip player: named clips played, cross-faded and stopped.
#include "platform/anim/Animation.h"

#include <algorithm>
#include <cmath>

namespace cl {

// ======================================================================== AnimationPlayer

AnimationPlayer::AnimationPlayer() = default;
AnimationPlayer::~AnimationPlayer() = default;

void AnimationPlayer::OnLiveChanged(bool nowLive) {
    if (nowLive) {
        Engine::Current().Module<AnimationSystem>().Add(this);
        // The flag is not cleared on leaving, so a player that was stopped and goes live again
        // stays stopped.
        if (playAutomatically && !autoPlayed && !tracks.empty()) {
            autoPlayed = true;
            Play();
        }
    } else if (auto* s = AnimationSystem::Existing()) {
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
    // The name must be read before the clip is moved into a track.
    if (name.empty()) name = clip->name;
    if (Track* t = Find(name)) {
        // Only the clip is swapped; time, weight and playing state belong to the track and carry
        // on.
        t->clip = std::move(clip);
        return;
    }
    tracks.push_back({name, std::move(clip)});
    // Covers a player that went live with no clips: the first one added then starts it.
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
    // A clip that ended or was stopped starts again from 0, while one still playing is not
    // rewound.
    if (!t->playing) t->time = 0;
    t->playing = true;
    t->weight = t->target = 1;
    t->fadeSpeed = 0;
    return true;
}

bool AnimationPlayer::CrossFade(const std::string& name, float fadeLength) {
    Track* t = Find(name);
    if (!t) return false;
    // Also keeps the division by fadeLength below away from zero.
    if (fadeLength <= 0) return Play(name);
    for (auto& o : tracks) {
        if (&o == t || !o.playing) continue;
        o.target = 0;
        // Weight per second: a fade of 0.5 seconds gives 2, so a frame of 0.1 moves the weight by
        // 0.2. A track already down at 0.5 is gone in half the time.
        o.fadeSpeed = 1.0f / fadeLength;
    }
    // Starting from weight 0 applies only to an idle track; one still audible in the mix would
    // jump if it were reset.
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
    // A stopped track reports 0 here, whereas TimeOf still gives its stored time, which is the
    // clip's length after a natural end.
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
            // Clamped rather than stopped at once, so this frame still shows the final key and
            // sends events up to the end.
            t.time = len;
            ended = true;
        }
        if (t.fadeSpeed > 0) t.weight = math::MoveTowards(t.weight, t.target, t.fadeSpeed * dt);
        else t.weight = t.target;
        if (t.clip && !t.clip->events.empty()) {
            for (auto& ev : t.clip->events) {
                bool passed;
                if (t.clip->loop && len > 0) {
                    // Finds the event's first pass at or after before: length 2, event 0.5 and
                    // before 1.9 give 1, so it falls at 2.5.
                    const float first = std::ceil((before - ev.time) / len);
                    passed = ev.time + first * len <= t.time && ev.time + first * len > before;
                } else {
                    passed = ev.time > before && ev.time <= t.time;
                }
                if (passed && IsAlive()) N().SendMessage(ev.function);
            }
            // A handler may have ended this component, and the node must not be posed after that.
            if (!IsAlive()) return;
        }
        if (t.weight > 0 && t.clip) {
            const Pose p = t.clip->Sample(t.time);
            // Dividing by the sum so far keeps the mix normalized: weights 0.6 and 0.2 give the
            // second track 0.25, though they do not add up to 1.
            blended = acc <= 0 ? p : Pose::Blend(blended, p, t.weight / (acc + t.weight));
            acc += t.weight;
        }
        // Comes after the blend so that an ending track still counts in this frame's pose.
        if (ended || (t.target <= 0 && t.weight <= 0)) {
            t.playing = false;
            t.weight = 0;
            // A faded-out track is rewound; one that reached its end keeps its end time for
            // TimeOf.
            if (!ended) t.time = 0;
        }
    }
    if (acc > 0) {
        pose = std::move(blended);
        bindings.Apply(N(), pose, avatar.get());
    }
}

}  // namespace cl
