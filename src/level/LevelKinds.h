// The kinds of thing a layout can place, which list of the layout each may
// stand in, and the surface tag it gets unless the layout names another.
#pragma once

#include <string>

namespace cl {

struct WorldKind {
    const char* name;
    const char* groups;  // the layout lists it may appear in, space separated
    const char* tag;     // surface tag for the hit resolution
};

// Null for an unknown name.
const WorldKind* FindWorldKind(const std::string& name);
bool KindFitsGroup(const WorldKind& kind, const std::string& group);
// "\"a\", \"b\" or \"c\"": the kinds a group takes, for error lines.
std::string KindNames(const std::string& group);

}  // namespace cl
