/*
 * Keeps one static table of placeable kinds and searches it linearly. A kind is looked up by name
 * and tested against a layout list, and the names a list accepts can be spelled out. The spelling
 * reuses the test, so the two cannot disagree.
 */
#include "level/LevelKinds.h"

#include <sstream>
#include <vector>

namespace cl {

namespace {
const std::vector<WorldKind>& Kinds() {
    static const std::vector<WorldKind> kinds = {
        {"building", "wall", "building"},
        {"warehouse", "wall", "building"},
        {"wall", "wall", "blocker"},
        {"brickWall", "wall", "blocker"},
        {"fence", "wall prop", "iron"},
        {"container", "wall prop", "iron"},
        {"car", "wall prop", "iron"},
        {"dumpster", "prop", "iron"},
        {"crate", "prop cover", "hitable"},
        {"sandbags", "prop cover", "hitable"},
        {"barrier", "prop cover", "hitable"},
        {"pallet", "prop", "hitable"},
        {"tyres", "prop", "hitable"},
        {"pavement", "prop", "land"},
        {"road", "prop", "land"},  // painted on the ground: no collider of its own
        {"drum", "drum", "drum"},
        {"streetLight", "light", "streetLight"},
    };
    return kinds;
}
}  // namespace

const WorldKind* FindWorldKind(const std::string& name) {
    // The result points into the static table, so it stays valid after the call and is not the
    // caller's to free.
    for (const auto& k : Kinds())
        if (name == k.name) return &k;
    return nullptr;
}

bool KindFitsGroup(const WorldKind& kind, const std::string& group) {
    // Whole words are compared: "prop" matches "wall prop", but "pro" does not.
    std::istringstream in(kind.groups);
    std::string g;
    while (in >> g)
        if (g == group) return true;
    return false;
}

std::string KindNames(const std::string& group) {
    std::vector<std::string> names;
    for (const auto& k : Kinds())
        if (KindFitsGroup(k, group)) names.push_back(std::string("\"") + k.name + "\"");
    std::string out;
    // Table order, with " or " before the last name: "cover" gives "crate", "sandbags" or
    // "barrier". A single match gets no separator, no match an empty string.
    for (size_t i = 0; i < names.size(); ++i)
        out += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
    return out;
}

}  // namespace cl
