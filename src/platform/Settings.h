// Settings given to a run from outside (the command line), read by the game
// by name. Unknown names read as the caller's default.
#pragma once

#include <string>

namespace cl {

class Settings {
public:
    static void Set(const std::string& name, const std::string& value);
    static std::string Get(const std::string& name, const std::string& defaultValue = "");
    static bool Has(const std::string& name);
    static void Reset();
};

}  // namespace cl
