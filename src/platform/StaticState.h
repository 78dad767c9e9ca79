// Classes that keep shared static state register here, so that the state
// dump can show it and tests can put every static back to its start value.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <string>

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
};

}  // namespace cl
