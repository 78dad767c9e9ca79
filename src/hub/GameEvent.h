// A plain event: subscribers are called in the order they joined. Each is
// known by an owner and a name so that it can leave again. A behaviour that
// joins is held by a handle: once it is destroyed its subscription ends by
// itself, so no handler outlives its object.
#pragma once

#include "platform/Object.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace cl {

class Behaviour;

class GameEvent {
public:
    using Fn = std::function<void()>;

    void Join(const void* owner, std::string name, Fn fn);
    // Ends when `owner` is destroyed (or leaves).
    void Join(const Behaviour* owner, std::string name, Fn fn);
    void Leave(const void* owner, const std::string& name);
    // Works on a copy, so a subscriber may join or leave while it runs.
    void Raise();
    // Live subscribers only.
    size_t Count() const;
    bool Has(const void* owner, const std::string& name) const;
    void Clear() { subscribers.clear(); }
    // Starts the list with one subscriber that does nothing, so raising it never fails.
    void ResetWithBuiltIn();

private:
    struct Subscriber {
        const void* owner;
        std::string name;
        Fn fn;
        std::shared_ptr<LifeToken> life;  // set for behaviours
        bool Live() const { return !life || life->alive; }
    };
    void Prune();
    std::vector<Subscriber> subscribers;
};

}  // namespace cl
