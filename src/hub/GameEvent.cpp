/*
 * Keeps a list of named callbacks and runs them in joining order. Join and Raise first prune
 * entries whose behaviour is destroyed, while Count and Has are const and skip such entries
 * instead.
 */
#include "hub/GameEvent.h"

#include "platform/Component.h"

#include <algorithm>

namespace cl {

void GameEvent::Join(const void* owner, std::string name, Fn fn) {
    Prune();
    subscribers.push_back({owner, std::move(name), std::move(fn), nullptr});
}

void GameEvent::Join(const Behaviour* owner, std::string name, Fn fn) {
    Prune();
    subscribers.push_back({owner, std::move(name), std::move(fn), owner ? owner->Life() : nullptr});
}

void GameEvent::Leave(const void* owner, const std::string& name) {
    // Like a delegate list: one leave takes out the last matching join.
    for (auto it = subscribers.rbegin(); it != subscribers.rend(); ++it) {
        if (it->owner == owner && it->name == name) {
            // The base of a reverse iterator lies one element further on, so std::next brings it
            // back to the match. After joins A, B, A, leaving A erases the third entry.
            subscribers.erase(std::next(it).base());
            return;
        }
    }
}

void GameEvent::Raise() {
    Prune();
    // A subscriber that joins during the raise first runs at the next one; one that leaves is
    // still called this time, as its entry is in the copy.
    const auto copy = subscribers;
    // A subscriber destroyed by an earlier one in this same raise is skipped.
    for (const auto& s : copy)
        if (s.fn && s.Live()) s.fn();
}

size_t GameEvent::Count() const {
    return static_cast<size_t>(std::count_if(subscribers.begin(), subscribers.end(),
                                             [](const Subscriber& s) { return s.Live(); }));
}

bool GameEvent::Has(const void* owner, const std::string& name) const {
    return std::any_of(subscribers.begin(), subscribers.end(), [&](const Subscriber& s) {
        return s.Live() && s.owner == owner && s.name == name;
    });
}

void GameEvent::ResetWithBuiltIn() {
    subscribers.clear();
    // The cast picks the void overload, as a bare nullptr would fit both. Without a life token the
    // entry is never pruned.
    Join(static_cast<const void*>(nullptr), "builtIn", [] {});
}

void GameEvent::Prune() {
    std::erase_if(subscribers, [](const Subscriber& s) { return !s.Live(); });
}

}  // namespace cl
