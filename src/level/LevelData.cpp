/*
 * Reads the level table and the layout files from JSON, checks them against the limits, and hands
 * back plain structs. Both loaders work through a Reader, which logs the first fault and then
 * stays failed; its reading methods give fallback values after a fault, so a loader can read on
 * and check Failed before returning. LevelRowFor picks a row out of the table, and LayoutFor takes
 * such a row, loads the layout it names and checks the rule that needs both. A failure ends in a
 * log line and an empty optional.
 */
#include "level/LevelData.h"

#include "level/LevelKinds.h"
#include "platform/Log.h"
#include "platform/StaticState.h"
#include "platform/TextFile.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace cl {

namespace fs = std::filesystem;

namespace {

// A table of 999 rows is some 200 KB; a layout at every limit below, pretty-printed, under 1 MB.
constexpr size_t kMaxTableBytes = 1 << 20;
constexpr size_t kMaxLayoutBytes = 4 << 20;

// Reads one data file, keeping the first fault with the field it was found in.
class Reader {
public:
    explicit Reader(std::string file) : file(std::move(file)) {}

    bool Failed() const { return failed; }

    // Later faults are dropped, since they may merely follow from the first. An empty field name
    // means the fault concerns the file as a whole.
    void Fail(const std::string& field, const std::string& problem) {
        if (failed) return;
        failed = true;
        Log::Write("Level data \"" + file + "\": " + (field.empty() ? "" : field + ": ") + problem);
    }

    std::optional<Json> Parse(size_t maxBytes) {
        std::string text, error;
        switch (ReadTextFile(file, maxBytes, text, error)) {
        case TextFileRead::Ok: break;
        case TextFileRead::Missing: Fail("", "cannot open the file (" + error + ")"); return std::nullopt;
        case TextFileRead::Refused: Fail("", error); return std::nullopt;
        }
        // With the last argument false, a syntax error gives a discarded value instead of an
        // exception.
        Json j = Json::parse(text, nullptr, false);
        if (j.is_discarded()) {
            Fail("", "not valid JSON");
            return std::nullopt;
        }
        if (!j.is_object()) {
            Fail("", "expected an object at the top");
            return std::nullopt;
        }
        return j;
    }

    // The returned pointer points into `obj`, so the parsed document must outlive it. A missing
    // optional key gives null without failing the reader, so callers must test the pointer as
    // well.
    const Json* Field(const Json& obj, const std::string& key, const std::string& where, bool required = true) {
        auto it = obj.find(key);
        if (it == obj.end()) {
            if (required) Fail(Join(where, key), "missing");
            return nullptr;
        }
        return &*it;
    }

    int Int(const Json& obj, const std::string& key, const std::string& where, int lo, int hi) {
        const Json* v = Field(obj, key, where);
        if (!v) return lo;
        // The range is tested on the wide value before it is narrowed to int. A number written as
        // 3.0 is refused too, because the parser keeps it as floating point.
        if (!v->is_number_integer() || v->get<long long>() < lo || v->get<long long>() > hi) {
            Fail(Join(where, key), "expected a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
            return lo;
        }
        return v->get<int>();
    }

    std::string String(const Json& obj, const std::string& key, const std::string& where, bool required = true) {
        const Json* v = Field(obj, key, where, required);
        if (!v) return {};
        if (!v->is_string()) {
            Fail(Join(where, key), "expected a text");
            return {};
        }
        return v->get<std::string>();
    }

    // Three numbers, each within `reach` of 0.
    bool Vector(const Json& v, const std::string& field, Vec3& out, double reach = kLayoutReach) {
        const std::string expected = "expected three numbers [x, y, z], each from " + Number(-reach) + " to " +
                                     Number(reach);
        if (!v.is_array() || v.size() != 3) {
            Fail(field, expected);
            return false;
        }
        for (int i = 0; i < 3; ++i) {
            // The type test comes first because get<double>() throws on a value that is not a
            // number. The numbers are tested one by one, so a fault in z leaves x and y already
            // written to `out`; the loader discards them through Failed.
            if (!v[i].is_number() || !std::isfinite(v[i].get<double>()) || std::fabs(v[i].get<double>()) > reach) {
                Fail(field, expected);
                return false;
            }
            out[i] = v[i].get<float>();
        }
        return true;
    }

    // A required or optional point; `out` keeps its value when the key is absent.
    void Point(const Json& obj, const std::string& key, const std::string& where, Vec3& out, bool required = true,
               double reach = kLayoutReach) {
        if (const Json* v = Field(obj, key, where, required)) Vector(*v, Join(where, key), out, reach);
    }

    // Turns are only angles: any size of them is harmless.
    void Angles(const Json& obj, const std::string& key, const std::string& where, Vec3& out) {
        // Optional, with a bound of 100000 degrees either way in place of the layout's reach of
        // 1000.
        Point(obj, key, where, out, false, 1e5);
    }

    std::vector<Vec3> Points(const Json& obj, const std::string& key, size_t atLeast) {
        std::vector<Vec3> out;
        // A minimum of 0 makes the key optional, and an absent list is then the same as an empty
        // one.
        const Json* v = Field(obj, key, "", atLeast > 0);
        if (!v) return out;
        if (!v->is_array()) {
            Fail(key, "expected a list of points");
            return out;
        }
        if (v->size() > kMaxLayoutPoints) {
            Fail(key, "expected at most " + std::to_string(kMaxLayoutPoints) + " points");
            return out;
        }
        for (size_t i = 0; i < v->size(); ++i) {
            Vec3 p(0);
            Vector((*v)[i], key + "[" + std::to_string(i) + "]", p);
            out.push_back(p);
        }
        if (out.size() < atLeast) Fail(key, "expected at least " + std::to_string(atLeast) + " points");
        return out;
    }

    std::vector<Placement> Placements(const Json& obj, const std::string& key, const char* group) {
        std::vector<Placement> out;
        const Json* v = Field(obj, key, "", false);
        if (!v) return out;
        if (!v->is_array()) {
            Fail(key, "expected a list of placed things");
            return out;
        }
        // The count runs over the whole file, since one Reader reads the six lists: after 300
        // things in earlier lists, a list of 200 still fits and one of 201 is refused before its
        // entries are read.
        things += v->size();
        if (things > kMaxLayoutThings) {
            Fail(key, "more than " + std::to_string(kMaxLayoutThings) +
                          " placed things in all (coverBlocks, walls, props, drums, enemyCovers and lights together)");
            return out;
        }
        for (size_t i = 0; i < v->size(); ++i) {
            const std::string where = key + "[" + std::to_string(i) + "]";
            const Json& e = (*v)[i];
            if (!e.is_object()) {
                Fail(where, "expected an object");
                break;
            }
            Placement p;
            p.kind = String(e, "kind", where);
            // Null for an unknown kind, which fails the next test. A known kind must also fit the
            // list's group, so one that exists can still be refused in this list.
            const WorldKind* kind = FindWorldKind(p.kind);
            if (!Failed() && (!kind || !KindFitsGroup(*kind, group)))
                Fail(Join(where, "kind"), "\"" + p.kind + "\" is not one of " + KindNames(group));
            Point(e, "position", where, p.position);
            Angles(e, "euler", where, p.euler);
            Point(e, "size", where, p.size, false);
            // A missing size keeps the default of 1 by 1 by 1. The reach test on `size` lets zero
            // and negative numbers through, so they are stopped here.
            const auto fits = [](float v) { return v >= kMinThingSize && v <= kMaxThingSize; };
            if (!Failed() && !(fits(p.size.x) && fits(p.size.y) && fits(p.size.z)))
                Fail(Join(where, "size"), "every size must be from " + Number(kMinThingSize) + " to " +
                                              Number(kMaxThingSize));
            // The art of a sized thing grows with its faces (a facade's windows, a wall's bricks).
            surface += 2.0 * (double(p.size.x) * p.size.y + double(p.size.y) * p.size.z + double(p.size.x) * p.size.z);
            // The sum runs over the whole file. A wall of 100 by 10 by 1 adds 2 * (1000 + 10 +
            // 100) = 2220, so 90 of them make 199800 and pass, while the 91st brings 202020 and is
            // refused.
            if (!Failed() && surface > kMaxThingsSurface)
                Fail(Join(where, "size"), "the placed things' faces add up to more than " +
                                              Number(kMaxThingsSurface) + " square metres");
            p.tag = String(e, "tag", where, false);
            // A tag written in the file wins over the kind's own. `kind` may still be null here,
            // because the loop body carries on after an unknown kind.
            if (p.tag.empty() && kind) p.tag = kind->tag;
            out.push_back(std::move(p));
        }
        return out;
    }

    // Gives the path shown in fault lines: "walls[2]" and "size" make "walls[2].size", and at the
    // top level the key stands alone.
    static std::string Join(const std::string& where, const std::string& key) {
        return where.empty() ? key : where + "." + key;
    }

    // A limit as a designer writes it: 1000, 0.01.
    static std::string Number(double v) {
        // A stream prints up to six significant digits without trailing zeros, so 0.01f shows as
        // 0.01, where std::to_string would give 0.010000.
        std::ostringstream s;
        s << v;
        return s.str();
    }

private:
    std::string file;
    bool failed = false;
    size_t things = 0;     // placed things in the lists read so far
    double surface = 0;    // their boxes' faces, square metres
};

}  // namespace

// Neither dots nor path separators pass, so LayoutPath can join the name to the layouts folder and
// stay inside it: "city_01" is accepted, "../city" and an empty name are not.
bool IsLayoutName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
    return true;
}

std::optional<std::vector<LevelRow>> LoadLevelTable(const std::string& path) {
    Reader r(path);
    auto doc = r.Parse(kMaxTableBytes);
    if (!doc) return std::nullopt;
    const Json* levels = r.Field(*doc, "levels", "");
    if (!levels) return std::nullopt;
    if (!levels->is_array() || levels->empty()) {
        r.Fail("levels", "expected a list of at least one level");
        return std::nullopt;
    }
    std::vector<LevelRow> rows;
    for (size_t i = 0; i < levels->size() && !r.Failed(); ++i) {
        const std::string where = "levels[" + std::to_string(i) + "]";
        const Json& e = (*levels)[i];
        if (!e.is_object()) {
            r.Fail(where, "expected an object");
            break;
        }
        LevelRow row;
        row.number = r.Int(e, "number", where, 1, 999);
        // Row i must carry the number i + 1, which lets LevelRowFor index the table by level - 1
        // and rules out gaps and duplicates.
        if (!r.Failed() && row.number != static_cast<int>(i) + 1)
            r.Fail(where + ".number", "expected " + std::to_string(i + 1) + ": rows run from level 1 in order");
        row.totalEnm = r.Int(e, "totalEnm", where, 1, 999);
        row.maximumBomer = r.Int(e, "maximumBomer", where, 0, 999);
        row.maximumBot = r.Int(e, "maximumBot", where, 0, 999);
        row.maximumFlyingBots = r.Int(e, "maximumFlyingBots", where, 0, 999);
        if (const Json* kinds = r.Field(e, "kinds", where)) {
            // LevelRow starts with riflemen on, so the flag is cleared before the list decides;
            // otherwise a list without "rifleman" would pass the test below.
            row.riflemen = false;
            if (!kinds->is_array()) r.Fail(where + ".kinds", "expected a list of soldier kinds");
            for (size_t k = 0; kinds->is_array() && k < kinds->size(); ++k) {
                const Json& kind = (*kinds)[k];
                // An entry that is not a text becomes an empty string and so ends in the same
                // fault as an unknown kind.
                const std::string s = kind.is_string() ? kind.get<std::string>() : "";
                if (s == "rifleman") row.riflemen = true;
                else if (s == "grenadier") row.grenadiers = true;
                else if (s == "sniper") row.snipers = true;
                else r.Fail(where + ".kinds[" + std::to_string(k) + "]", "expected \"rifleman\", \"grenadier\" or \"sniper\"");
            }
            // Ground soldiers come from the rifleman first; without him no level can finish.
            if (!r.Failed() && !row.riflemen) r.Fail(where + ".kinds", "must include \"rifleman\"");
        }
        row.layout = r.String(e, "layout", where);
        if (!r.Failed() && !IsLayoutName(row.layout))
            r.Fail(where + ".layout", "expected a plain name (letters, digits, '_' or '-')");
        rows.push_back(std::move(row));
    }
    if (r.Failed()) return std::nullopt;
    return rows;
}

std::optional<LevelLayout> LoadLevelLayout(const std::string& path) {
    Reader r(path);
    auto doc = r.Parse(kMaxLayoutBytes);
    if (!doc) return std::nullopt;
    const Json& d = *doc;
    LevelLayout l;
    // Reading goes on after a fault, because the Reader drops the later ones. The Failed tests in
    // front of the cross-checks avoid judging values that were not read, and the one at the end
    // withholds the whole layout.
    l.name = r.String(d, "name", "");
    // The ground and the walk area are bounded, like everything else, by the reach.
    r.Point(d, "groundSize", "", l.groundSize, false);
    if (!r.Failed() && (l.groundSize.x < 10 || l.groundSize.z < 10))
        r.Fail("groundSize", "the ground must be at least 10 by 10");
    r.Point(d, "groundCenter", "", l.groundCenter, false);
    r.Point(d, "walkCenter", "", l.walkCenter, false);
    r.Point(d, "walkSize", "", l.walkSize, false);
    if (!r.Failed() && (l.walkSize.x < 0 || l.walkSize.z < 0)) r.Fail("walkSize", "sizes cannot be below 0");
    r.Angles(d, "sunEuler", "", l.sunEuler);
    r.Point(d, "leftCover", "", l.leftCover);
    r.Point(d, "rightCover", "", l.rightCover);
    if (!r.Failed() && math::Distance(l.leftCover, l.rightCover) < 1.0f)
        r.Fail("rightCover", "must stand at least 1 unit from leftCover");
    r.Point(d, "playerTarget", "", l.playerTarget);
    l.coverBlocks = r.Placements(d, "coverBlocks", "cover");
    // The spawner always keeps one ground point free, so it needs two to send anyone.
    l.groundCoverPoints = r.Points(d, "groundCoverPoints", 2);
    l.topCoverPoints = r.Points(d, "topCoverPoints", 0);
    l.hoverPoints = r.Points(d, "hoverPoints", 0);
    l.spawnPoints = r.Points(d, "spawnPoints", 1);
    l.flyingSpawnPoints = r.Points(d, "flyingSpawnPoints", 0);
    l.walls = r.Placements(d, "walls", "wall");
    l.props = r.Placements(d, "props", "prop");
    l.drums = r.Placements(d, "drums", "drum");
    l.enemyCovers = r.Placements(d, "enemyCovers", "cover");
    l.lights = r.Placements(d, "lights", "light");
    if (r.Failed()) return std::nullopt;
    return l;
}

// Reads and checks the whole table on every call, so a fault in one row makes every level
// unavailable, not just the one asked for.
std::optional<LevelRow> LevelRowFor(int level) {
    const std::string path = (fs::path(GameDataDir()) / "levels.json").string();
    auto rows = LoadLevelTable(path);
    if (!rows) return std::nullopt;
    if (level < 1 || level > static_cast<int>(rows->size())) {
        Log::Write("Level data \"" + path + "\": levels: no row for level " + std::to_string(level));
        return std::nullopt;
    }
    // Levels count from 1 and the vector from 0, so level 3 is entry 2; the range test above must
    // come first.
    return (*rows)[level - 1];
}

std::string LayoutPath(const LevelRow& row) {
    return (fs::path(GameDataDir()) / "layouts" / (row.layout + ".json")).string();
}

std::optional<LevelLayout> LayoutFor(const LevelRow& row) {
    // Tested here as well as in LoadLevelTable, because a row need not come from the table: a
    // default LevelRow has an empty layout name, which is refused.
    if (!IsLayoutName(row.layout)) {
        Log::Write("Level data: level " + std::to_string(row.number) + " names no usable layout (\"" + row.layout +
                   "\")");
        return std::nullopt;
    }
    const std::string path = LayoutPath(row);
    auto layout = LoadLevelLayout(path);
    if (!layout) return std::nullopt;
    // A level with flying bots needs a hover point to spare, as ground soldiers need a cover point.
    if (row.maximumFlyingBots > 0 && (layout->hoverPoints.size() < 2 || layout->flyingSpawnPoints.empty())) {
        Log::Write("Level data \"" + path + "\": hoverPoints: level " + std::to_string(row.number) +
                   " has flying bots, which need at least 2 hover points and a flying spawn point");
        return std::nullopt;
    }
    return layout;
}

}  // namespace cl
