#include "platform/StaticState.h"

#include <map>

namespace cl {

namespace {
struct Entry { StaticState::Dump dump; StaticState::Reset reset; };
std::map<std::string, Entry>& Registry() {
    static std::map<std::string, Entry> r;  // sorted by name: a stable dump
    return r;
}
}  // namespace

void StaticState::Register(const std::string& className, Dump dump, Reset reset) {
    Registry()[className] = {std::move(dump), std::move(reset)};
}

nlohmann::json StaticState::DumpAll() {
    nlohmann::json out = nlohmann::json::object();
    for (auto& [name, e] : Registry())
        if (e.dump) out[name] = e.dump();
    return out;
}

void StaticState::ResetAll() {
    for (auto& [name, e] : Registry())
        if (e.reset) e.reset();
}

bool StaticState::Has(const std::string& className) { return Registry().count(className) > 0; }

}  // namespace cl
