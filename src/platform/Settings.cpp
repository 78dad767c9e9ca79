/*
 * Keeps named strings in one map shared by the whole process; a later Set of the same name
 * overwrites the earlier value.
 */
#include "platform/Settings.h"

#include <map>

namespace cl {

namespace {
std::map<std::string, std::string>& Values() {
    static std::map<std::string, std::string> m;
    return m;
}
}  // namespace

void Settings::Set(const std::string& name, const std::string& value) { Values()[name] = value; }

// A name set to an empty string returns that, not the default.
std::string Settings::Get(const std::string& name, const std::string& defaultValue) {
    auto it = Values().find(name);
    return it == Values().end() ? defaultValue : it->second;
}

bool Settings::Has(const std::string& name) { return Values().count(name) > 0; }

void Settings::Reset() { Values().clear(); }

}  // namespace cl
