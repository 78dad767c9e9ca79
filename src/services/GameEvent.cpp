/*
 * Keeps callbacks in joining order; the same owner and name may join twice and then must leave
 * twice.
 */
#include "services/GameEvent.h"

#include <algorithm>

namespace cl {

void GameEvent::Join(const void* owner, std::string name, Fn fn) {
    subscribers.push_back({owner, std::move(name), std::move(fn)});
}

void GameEvent::Leave(const void* owner, const std::string& name) {
    // Like a delegate list: one leave takes out the last matching join.
    for (auto it = subscribers.rbegin(); it != subscribers.rend(); ++it) {
        if (it->owner == owner && it->name == name) {
            // base() of a reverse iterator lies one past its element: for index 2 it gives 3, so
            // stepping once first erases 2.
            subscribers.erase(std::next(it).base());
            return;
        }
    }
}

void GameEvent::Raise() const {
    // A subscriber that leaves during the round is still called in it; one that joins waits for
    // the next.
    const auto copy = subscribers;
    for (const auto& s : copy)
        if (s.fn) s.fn();
}

bool GameEvent::Has(const void* owner, const std::string& name) const {
    return std::any_of(subscribers.begin(), subscribers.end(),
                       [&](const Subscriber& s) { return s.owner == owner && s.name == name; });
}

void GameEvent::ResetWithBuiltIn() {
    subscribers.clear();
    Join(nullptr, "builtIn", [] {});
}

}  // namespace cl
