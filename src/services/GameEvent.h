// A plain event: subscribers are called in the order they joined. Each is
// known by an owner and a name so that it can leave again.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace cl {

class GameEvent {
public:
    using Fn = std::function<void()>;

    void Join(const void* owner, std::string name, Fn fn);
    void Leave(const void* owner, const std::string& name);
    // Works on a copy, so a subscriber may join or leave while it runs.
    void Raise() const;
    size_t Count() const { return subscribers.size(); }
    bool Has(const void* owner, const std::string& name) const;
    void Clear() { subscribers.clear(); }
    // Starts the list with one subscriber that does nothing, so raising it never fails.
    void ResetWithBuiltIn();

private:
    struct Subscriber {
        const void* owner;
        std::string name;
        Fn fn;
    };
    std::vector<Subscriber> subscribers;
};

}  // namespace cl
