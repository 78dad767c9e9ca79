/*
 * Plays scripted input: it turns JSON lines into a list of actions sorted by frame and feeds them
 * into Input's queues as the frames go by. Load reads the file under a cap on line length and
 * passes the text to LoadText, which parses and sorts it. Apply then has to be called with rising
 * frame numbers; it sends the moves and releases that are due before it hands the frame's own
 * actions to Do. Press and Drag queue only the first contact and leave the later steps in lists
 * for the Apply calls that follow. Text that is not JSON fails the load, while a bad action is
 * logged with its line number and the run goes on.
 */
#include "platform/automation/Script.h"

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string_view>

namespace cl {

namespace {
// One locator shared by all scripts. As a static inside the function it is built on first use, so
// it can be set from any other static's initialisation. It is empty until then, which tap_button
// checks for.
Script::ButtonLocator& Locator() {
    static Script::ButtonLocator l;
    return l;
}

void Fail(const std::string& what, int line) { Log::Write("automation: line " + std::to_string(line) + ": " + what); }

// Leaves out untouched when it returns false, so a caller's default survives.
bool ReadPoint(const nlohmann::json& j, Vec2& out) {
    if (!j.is_object() || !j.contains("x") || !j.contains("y") || !j["x"].is_number() || !j["y"].is_number()) return false;
    out = {j["x"].get<float>(), j["y"].get<float>()};
    return true;
}

// The names a script may press or move: the ones the game reads.
constexpr const char* kKeys[] = {"Jump", "Cancel", "Fire1"};
constexpr const char* kAxes[] = {"Horizontal", "Vertical"};

// N is deduced from the array, so a list can grow without a count to update. The comparison is by
// text, not by pointer, because one side is a std::string.
template <size_t N>
bool Known(const char* const (&names)[N], const std::string& name) {
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

template <size_t N>
std::string List(const char* const (&names)[N]) {
    std::string out;
    for (const char* n : names) out += (out.empty() ? "" : ", ") + std::string(n);
    return out;
}

// A line holds one action; the first of these it names is done, and any
// other it names is reported as not done.
void ReportExtraActions(const nlohmann::json& j, int line) {
    // The order must match the else-if chain in Do, or the log would name the wrong action as
    // done. A line with both "key" and "tap" does the tap and reports the key, whatever their
    // order in the text.
    static const char* const kActions[] = {"touch", "tap", "tap_node", "hold_node", "tap_button", "key", "axis", "look", "mouse"};
    const char* done = nullptr;
    for (const char* a : kActions) {
        if (!j.contains(a)) continue;
        if (!done) done = a;
        else Fail(std::string("one action a line: \"") + a + "\" not done (\"" + done + "\" was)", line);
    }
}

// Takes both spellings of cancelled; p is not set for an unknown name.
bool ParsePhase(const std::string& s, TouchPhase& p) {
    static const std::pair<const char*, TouchPhase> names[] = {
        {"began", TouchPhase::Began}, {"moved", TouchPhase::Moved}, {"stationary", TouchPhase::Stationary},
        {"ended", TouchPhase::Ended}, {"cancelled", TouchPhase::Canceled}, {"canceled", TouchPhase::Canceled}};
    for (auto& [n, v] : names)
        if (s == n) { p = v; return true; }
    return false;
}
}  // namespace

void Script::SetButtonLocator(ButtonLocator locator) { Locator() = std::move(locator); }

bool Script::Load(const std::string& path, std::string& error) {
    // A pipe would block until someone writes to it, a folder cannot be read:
    // only files (and devices such as /dev/null) are read.
    struct stat info {};
    // When stat itself fails, as for a missing file, the test is passed over and the open below
    // reports the error.
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISCHR(info.st_mode) &&
        !S_ISBLK(info.st_mode)) {
        const char* kind = S_ISDIR(info.st_mode) ? "a folder" : S_ISFIFO(info.st_mode) ? "a pipe" : "not a file";
        error = "the input file \"" + path + "\" is " + kind + ", not a file of JSON lines";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the input file \"" + path + "\"";
        return false;
    }
    // Read line by line with a cap, so that a file without line breaks (or an
    // endless device) cannot take all memory.
    std::string text, line;
    int number = 1;
    char buf[65536];
    // The last read usually comes up short and fails, yet still delivers bytes; gcount lets that
    // tail through. The read after it delivers none and ends the loop.
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        const std::string_view chunk(buf, static_cast<size_t>(in.gcount()));
        size_t start = 0;
        while (start < chunk.size()) {
            const size_t nl = chunk.find('\n', start);
            const size_t end = nl == std::string_view::npos ? chunk.size() : nl;
            line.append(chunk.substr(start, end - start));
            // Checked after each piece is added, so the line in memory exceeds the cap by at most
            // one buffer. A line of exactly 1048576 bytes still passes.
            if (line.size() > kMaxLineBytes) {
                error = "input line " + std::to_string(number) + " is longer than " + std::to_string(kMaxLineBytes) +
                        " bytes";
                return false;
            }
            // The line goes on in the next chunk: keep what was gathered and do not count it yet.
            if (nl == std::string_view::npos) break;
            text += line;
            text += '\n';
            line.clear();
            ++number;
            start = nl + 1;
        }
    }
    // A last line without a line break is still waiting here; otherwise this adds nothing.
    text += line;
    return LoadText(text, error);
}

// On false the list is left partly filled and unsorted, so the script must not be played.
bool Script::LoadText(const std::string& text, std::string& error) {
    actions.clear();
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Blank lines are skipped but counted, so the reported numbers match the file. The \r
        // covers files with Windows line ends.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        // With exceptions turned off, a syntax error gives a discarded value instead of a throw.
        nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded()) {
            error = "input line " + std::to_string(number) + " is not valid JSON";
            return false;
        }
        // Stands for no usable frame; being negative, it sorts ahead of the real frames and is
        // reported by the first Apply.
        long frame = -1;
        if (j.is_object() && j.contains("frame") && j["frame"].is_number_integer()) {
            // A frame beyond any run is never reached (and said so at the end).
            const nlohmann::json& f = j["frame"];
            // The parser stores whole numbers without a minus sign as unsigned, and a huge one
            // would turn negative in a plain cast. With a 64-bit long, 10000000000000000000
            // becomes LONG_MAX.
            frame = f.is_number_unsigned() ? static_cast<long>(std::min<uint64_t>(f.get<uint64_t>(), LONG_MAX))
                                           : f.get<long>();
        }
        actions.push_back({frame, number, std::move(j)});
    }
    // Stable, because actions of the same frame must run in file order.
    std::stable_sort(actions.begin(), actions.end(), [](const Action& a, const Action& b) { return a.frame < b.frame; });
    next = 0;
    // Lines without a usable frame are reported on the first frame and skipped.
    return true;
}

// Each press takes a fresh id, so overlapping taps stay separate pointers; ids count up from 100,
// apart from touch lines that use lower ones. The release comes at least one frame after the
// press.
void Script::Press(long frame, Vec2 at, long releaseFrame) {
    const int id = nextPointerId++;
    Input::QueuePointer(id, TouchPhase::Began, at);
    releases.push_back({std::max(releaseFrame, frame + 1), id, at});
}

// A drag as a finger or the mouse makes it: down in one frame, moved by `by`
// in the next (the look reads movement only from a touch that is already
// down), up in the one after.
void Script::Drag(long frame, Vec2 from, Vec2 by) {
    // With frame 10, from (640, 360) and by (50, 0): down at (640, 360) in frame 10, moved to
    // (690, 360) in frame 11, up there in frame 12.
    const int id = nextPointerId++;
    Input::QueuePointer(id, TouchPhase::Began, from);
    moves.push_back({frame + 1, id, from + by});
    releases.push_back({frame + 2, id, from + by});
}

void Script::Apply(long frame, Engine& engine) {
    // Moves go before releases, so if a drag's two steps fall due in the same call, the pointer
    // still moves before it lifts.
    for (auto it = moves.begin(); it != moves.end();) {
        if (it->frame <= frame) {
            Input::QueuePointer(it->id, TouchPhase::Moved, it->position);
            it = moves.erase(it);
        } else {
            ++it;
        }
    }
    // Releases first, so a press and a release of different pointers in one frame keep file order.
    for (auto it = releases.begin(); it != releases.end();) {
        if (it->frame <= frame) {
            Input::QueuePointer(it->id, TouchPhase::Ended, it->position);
            it = releases.erase(it);
        } else {
            ++it;
        }
    }
    while (next < actions.size() && actions[next].frame <= frame) {
        // The index advances before anything can fail, so an action is tried once and never
        // repeated.
        const Action& a = actions[next++];
        if (a.frame < 0) {
            // Tells a negative frame written in the script from one that is missing or not a whole
            // number.
            if (a.body.is_object() && a.body.contains("frame") && a.body["frame"].is_number_integer())
                Fail("\"frame\" " + std::to_string(a.frame) + " is before the first frame (0); not done", a.line);
            else
                Fail("no whole-number \"frame\"", a.line);
            continue;
        }
        // An action whose frame was passed over is dropped, not played late: if the first call is
        // for frame 5, one for frame 3 is not done. Overdue moves and releases above are still
        // sent, so a pressed pointer gets lifted.
        if (a.frame < frame) continue;
        Do(a, engine);
    }
}

void Script::ReportUnreached(long framesRun) const {
    for (size_t i = next; i < actions.size(); ++i) {
        const Action& a = actions[i];
        // framesRun is a count starting from frame 0: after 600 frames the last was 599, and an
        // action for 600 is reported.
        if (a.frame >= framesRun)
            Fail("frame " + std::to_string(a.frame) + " comes after the run's last frame (" +
                     std::to_string(framesRun - 1) + "); not done",
                 a.line);
    }
}

void Script::Do(const Action& a, Engine& engine) {
    const nlohmann::json& j = a.body;
    // Looks the node up in the frame the action runs, so it must be active and placed by then. It
    // logs its own failure, and callers just skip the press. The point is fixed at that moment:
    // the release goes there even if the node moves.
    auto nodeRect = [&](const std::string& name, Rect& r) -> bool {
        Node* n = engine.Find(name);
        if (!n) { Fail("no active node \"" + name + "\"", a.line); return false; }
        if (!engine.ScreenRectOf(*n, r)) { Fail("node \"" + name + "\" has no place on the screen", a.line); return false; }
        return true;
    };
    // A value that passes the checks below but still makes a conversion or call throw costs only
    // its own line.
    try {
        ReportExtraActions(j, a.line);
        if (j.contains("touch")) {
            const auto& t = j["touch"];
            Vec2 p;
            TouchPhase phase;
            // Each contains comes before its [] because reading a missing key of a const JSON
            // object is undefined.
            if (!ReadPoint(t, p) || !t.contains("id") || !t["id"].is_number_integer() || !t.contains("phase") ||
                !t["phase"].is_string() || !ParsePhase(t["phase"].get<std::string>(), phase)) {
                Fail("touch wants id, phase (began, moved, stationary, ended, cancelled), x and y", a.line);
                return;
            }
            // Sent as it stands with the script's own id; no release is scheduled, so the script
            // has to end the touch itself.
            Input::QueueTouch(t["id"].get<int>(), phase, p);
        } else if (j.contains("tap")) {
            Vec2 p;
            if (!ReadPoint(j["tap"], p)) { Fail("tap wants x and y", a.line); return; }
            Press(a.frame, p, a.frame + 2);
        } else if (j.contains("tap_node")) {
            if (!j["tap_node"].is_string()) { Fail("tap_node wants a node name", a.line); return; }
            Rect r;
            if (nodeRect(j["tap_node"].get<std::string>(), r)) Press(a.frame, r.Center(), a.frame + 2);
        } else if (j.contains("hold_node")) {
            if (!j["hold_node"].is_string() || !j.contains("frames") || !j["frames"].is_number_integer()) {
                Fail("hold_node wants a node name and \"frames\"", a.line);
                return;
            }
            // Held for at least one frame and at most until the run ends, however big the number.
            const nlohmann::json& f = j["frames"];
            long hold = f.is_number_unsigned() ? static_cast<long>(std::min<uint64_t>(f.get<uint64_t>(), LONG_MAX))
                                               : f.get<long>();
            // The upper bound keeps a.frame + hold from overflowing: at frame 100 the longest hold
            // is LONG_MAX - 100. A hold of 0 or less becomes 1.
            hold = std::min(std::max(hold, 1L), LONG_MAX - a.frame);
            Rect r;
            if (nodeRect(j["hold_node"].get<std::string>(), r)) Press(a.frame, r.Center(), a.frame + hold);
        } else if (j.contains("tap_button")) {
            const nlohmann::json& b = j["tap_button"];
            if (!b.is_number_integer()) { Fail("tap_button wants a button number", a.line); return; }
            // Checked at full width before narrowing to int, where 4294967297 could otherwise pass
            // as button 1. The two signs are tested apart to avoid mixing signed and unsigned.
            if (b.is_number_unsigned() ? b.get<uint64_t>() > static_cast<uint64_t>(INT_MAX)
                                       : b.get<int64_t>() < INT_MIN || b.get<int64_t>() > INT_MAX) {
                Fail("tap_button " + b.dump() + " is not a button number (out of range)", a.line);
                return;
            }
            const int k = b.get<int>();
            Node* n = Locator() ? Locator()(k) : nullptr;
            Rect r;
            if (!n) { Fail("no active button " + std::to_string(k), a.line); return; }
            if (!engine.ScreenRectOf(*n, r)) { Fail("button " + std::to_string(k) + " has no place on the screen", a.line); return; }
            Press(a.frame, r.Center(), a.frame + 2);
        } else if (j.contains("key")) {
            const auto& k = j["key"];
            if (!k.is_object() || !k.contains("name") || !k["name"].is_string() || !k.contains("down") || !k["down"].is_boolean()) {
                Fail("key wants name and down", a.line);
                return;
            }
            const std::string name = k["name"].get<std::string>();
            if (!Known(kKeys, name)) { Fail("no key \"" + name + "\" (keys: " + List(kKeys) + ")", a.line); return; }
            // Queues just this one change; a key put down needs a line of its own to come up.
            Input::QueueButton(name, k["down"].get<bool>());
        } else if (j.contains("axis")) {
            const auto& k = j["axis"];
            if (!k.is_object() || !k.contains("name") || !k["name"].is_string() || !k.contains("value") || !k["value"].is_number()) {
                Fail("axis wants name and value", a.line);
                return;
            }
            const std::string name = k["name"].get<std::string>();
            if (!Known(kAxes, name)) { Fail("no axis \"" + name + "\" (axes: " + List(kAxes) + ")", a.line); return; }
            Input::QueueAxis(name, k["value"].get<float>());
        } else if (j.contains("look")) {
            const auto& l = j["look"];
            if (!l.is_object() || !l.contains("dx") || !l.contains("dy") || !l["dx"].is_number() || !l["dy"].is_number()) {
                Fail("look wants dx and dy in pixels (and may take the drag's start, x and y)", a.line);
                return;
            }
            const Vec2 by{l["dx"].get<float>(), l["dy"].get<float>()};
            // From the screen's centre, where no button sits, unless told otherwise.
            Vec2 from{Screen::width * 0.5f, Screen::height * 0.5f};
            if ((l.contains("x") || l.contains("y")) && !ReadPoint(l, from)) {
                Fail("look's start wants both x and y", a.line);
                return;
            }
            // Tested after the conversion to float, since a number such as 1e300 is finite in the
            // JSON but beyond a float's range.
            if (!std::isfinite(by.x) || !std::isfinite(by.y) || !std::isfinite(from.x) || !std::isfinite(from.y)) {
                Fail("look's pixels are out of range", a.line);
                return;
            }
            Drag(a.frame, from, by);
        } else if (j.contains("mouse")) {
            const auto& m = j["mouse"];
            Vec2 p;
            if (!ReadPoint(m, p)) { Fail("mouse wants x and y", a.line); return; }
            // Without a true or false "down" the line is a plain move; with one, the button
            // defaults to 0.
            if (m.contains("down") && m["down"].is_boolean()) {
                const int button = (m.contains("button") && m["button"].is_number_integer()) ? m["button"].get<int>() : 0;
                Input::QueueMouseButton(button, m["down"].get<bool>(), p);
            } else {
                Input::QueueMouseMove(p);
            }
        } else {
            Fail("no known action", a.line);
        }
    } catch (const std::exception& ex) {
        Fail(std::string("bad action: ") + ex.what(), a.line);
    }
}

}  // namespace cl
