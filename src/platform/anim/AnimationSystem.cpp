// The animation module: advances every live animator and clip player once a frame.
#include "platform/anim/Animation.h"

#include "platform/Engine.h"

#include <algorithm>

namespace cl {

// Gives null when no engine is current, so a component can leave the system even after the engine
// has gone.
AnimationSystem* AnimationSystem::Existing() {
    return Engine::HasCurrent() ? Engine::Current().FindModule<AnimationSystem>() : nullptr;
}

void AnimationSystem::Add(Component* c) {
    if (std::find(live.begin(), live.end(), c) == live.end()) live.push_back(c);
}

void AnimationSystem::Remove(Component* c) {
    auto it = std::find(live.begin(), live.end(), c);
    if (it == live.end()) return;
    if (updating) *it = nullptr;  // compacted after the pass
    else live.erase(it);
}

void AnimationSystem::FrameUpdate(float dt) {
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (!(dt > 0)) return;
    updating = true;
    // The count is fixed before the pass: a component added by an event waits for the next frame,
    // and indexing stays valid if push_back moves the storage.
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
