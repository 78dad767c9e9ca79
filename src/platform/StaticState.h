// Classes that keep shared static state register here, so that the state
// dump can show it and tests can put every static back to its start value.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace cl {

// The engine's JSON value, for state dumps and data files.
using Json = nlohmann::json;

class StaticState {
public:
    using Dump = std::function<Json()>;
    using Reset = std::function<void()>;
    // Registering a name again replaces the earlier entry.
    static void Register(const std::string& className, Dump dump, Reset reset);
    // One object per registered class, keyed by its name.
    static Json DumpAll();
    static void ResetAll();
    static bool Has(const std::string& className);

    // A class with statics declares itself next to their definitions (an
    // `Instance` does it for its owner, `Declaration` for the rest), so that
    // forgetting to register it is found instead of leaking state between runs.
    static void Declare(const std::string& className);
    struct Declaration {
        explicit Declaration(const char* className) { Declare(className); }
    };
    // Declared classes that were never registered, sorted by name.
    static std::vector<std::string> Unregistered();
    // Logs every declared class that was not registered; in a checking build
    // (debug or with tests) it also stops the program, so the fault is seen.
    static void RequireAllRegistered();
};

}  // namespace cl
