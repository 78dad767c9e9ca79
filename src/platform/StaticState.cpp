/*
 * Keeps two name-sorted collections: classes that declared statics, and classes that registered
 * functions to dump and reset them. The check at the end compares the two and reports names found
 * only in the first, so it has to run after every registration.
 */
#include "platform/StaticState.h"

#include "platform/Log.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

namespace cl {

namespace {
struct Entry { StaticState::Dump dump; StaticState::Reset reset; };
// Built on first use, so a call from another file's static initialiser never meets an
// unconstructed map.
std::map<std::string, Entry>& Registry() {
    static std::map<std::string, Entry> r;  // sorted by name: a stable dump
    return r;
}
// Filled during static initialisation, before main.
std::set<std::string>& Declared() {
    static std::set<std::string> d;
    return d;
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

// An entry counts even if its dump and reset functions are empty; DumpAll and ResetAll then just
// pass over it.
bool StaticState::Has(const std::string& className) { return Registry().count(className) > 0; }

void StaticState::Declare(const std::string& className) { Declared().insert(className); }

std::vector<std::string> StaticState::Unregistered() {
    std::vector<std::string> out;
    for (const auto& name : Declared())
        if (!Has(name)) out.push_back(name);
    return out;
}

void StaticState::RequireAllRegistered() {
    const auto missing = Unregistered();
    if (missing.empty()) return;
    std::string names;
    for (const auto& n : missing) names += (names.empty() ? "" : ", ") + n;
    const std::string line = "statics never registered: " + names;
    Log::Write(line);
#ifdef COVERLINE_STRICT
    // abort runs no destructors or exit handlers, so the message goes to stderr first.
    std::fprintf(stderr, "%s\n", line.c_str());
    std::abort();
#endif
}

}  // namespace cl
