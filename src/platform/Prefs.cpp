// The preference store on SQLite.
//
// File. One file, "prefs.db" in the data folder (created when missing; an
// empty folder name means the current directory); PrefsFile.cpp opens,
// checks and makes it. Keys are bound as parameters in every statement, never
// spliced into SQL, so a key holding quotes or SQL text is just a key.
//
// Types. A key holds one value of one type; a set of another type replaces
// both. A get of a type other than the stored one returns the caller's
// default, as if the key were missing (GetInt on a float key does not
// convert). Floats are kept as SQLite REAL; a NaN, which SQLite stores as
// NULL, reads back as NaN.
//
// Durability. Every set is its own transaction, fsynced before it returns, so
// it survives the process being killed at once. There is no flush call.
//
// Keeping the player's values. The store exists so that progress is not lost,
// so a file is moved aside (as "prefs.db.corrupt-N", journals with it) only
// when SQLite reports it as not a database or damaged and a second check on a
// fresh connection says the same, or when it is a valid SQLite file (or a
// folder) that is not a preference store at all. Every other failure leaves
// the file alone:
// - locked by another game past the busy timeout: the set is kept waiting
//   (reads see it) and written by a later call, by WritePending() or at
//   Close, once the lock goes; a store found locked at Open is opened later;
// - a full disk: the same, written once there is room again (the next set
//   and Close try at once, reads and WritePending() once a second);
// - read-only (file mode, read-only disk or mount): its values are read and
//   kept in memory, and one line says changes will not be saved;
// - an I/O error, no permission, a link to a drive that is not there or a
//   loop of links: the
//   values that can be read are kept in memory for the run, with a log line.
// A store whose file was deleted or moved while open is simply made again.
// Games starting at once on one data folder take turns opening (a lock on
// the folder), so a store being made by one is never judged by another.
//
// Memory. `memory` always holds the values as last known, so that a store
// that stops answering goes on with them. Before Open and after Close the
// store is in memory only. Close returns every static to its start state.
// Everything runs on the main thread.
#include "platform/Prefs.h"

#include "platform/Log.h"
#include "platform/PrefsFile.h"

#include <nlohmann/json.hpp>
#include <sqlite3.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <climits>
#include <cmath>
#include <filesystem>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace cl {

namespace {

namespace fs = std::filesystem;
using prefsfile::Outcome;
using prefsfile::Quote;
using prefsfile::Rows;
using prefsfile::Value;

constexpr const char* kFileName = "prefs.db";
constexpr int kDefaultBusyTimeoutMs = 2000;
// While sets wait for a lock, each later call tries again this briefly, so
// the frame is not held up.
constexpr int kRetryTimeoutMs = 20;

int busyTimeoutMs = kDefaultBusyTimeoutMs;

const char* Article(const Value& v) {
    switch (v.index()) {
    case 0: return "an integer";
    case 1: return "a float";
    default: return "a string";
    }
}

const char* TypeName(const Value& v) {
    switch (v.index()) {
    case 0: return "integer";
    case 1: return "float";
    default: return "string";
    }
}

struct State {
    sqlite3* db = nullptr;
    sqlite3_stmt* get = nullptr;    // type, value of one key
    sqlite3_stmt* put = nullptr;    // upsert one key
    sqlite3_stmt* clear = nullptr;  // delete every key
    std::string path;               // of the open file; empty when in memory
    Rows memory;                    // the values as last known
    // Writes the locked store has not taken yet, in addition to `memory`.
    bool clearWaiting = false;
    Rows waiting;
    bool lockReported = false;
    // The waiting writes met a full disk rather than a lock.
    bool full = false;
    double lastFullTry = 0;
    // Keys whose unusable value has been logged (once until they are set again).
    std::set<std::string> reported;
    std::string reopenPath;         // a store found locked at Open, opened later
    double lastReopen = 0;
};

State g;

bool IsFull(int rc) { return (rc & 0xff) == SQLITE_FULL; }

double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::string Values(size_t n) { return std::to_string(n) + (n == 1 ? " value" : " values"); }

std::string FolderOf(const std::string& path) { return fs::path(path).parent_path().string(); }

bool HasWaiting() { return g.clearWaiting || !g.waiting.empty(); }

void FinalizeAndClose() {
    for (sqlite3_stmt** st : {&g.get, &g.put, &g.clear}) {
        sqlite3_finalize(*st);
        *st = nullptr;
    }
    if (g.db) sqlite3_close_v2(g.db);
    g.db = nullptr;
    g.path.clear();
}

void Finish(sqlite3_stmt* st) {
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
}

// Takes an opened store into g: prepares the statements and reads every value.
bool Adopt(sqlite3* db, const std::string& path) {
    struct { sqlite3_stmt** target; const char* sql; } statements[] = {
        {&g.get, "SELECT type, value FROM prefs WHERE key = ?1"},
        {&g.put, "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"
                 " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value"},
        {&g.clear, "DELETE FROM prefs"},
    };
    g.db = db;
    g.path = path;
    for (auto& s : statements) {
        if (sqlite3_prepare_v3(db, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.target, nullptr) != SQLITE_OK) {
            Log::Warn("Prefs: " + path + " could not be used (" + sqlite3_errmsg(db) +
                       "); keeping preferences in memory for this run");
            FinalizeAndClose();
            return false;
        }
    }
    Rows rows;
    if (prefsfile::ReadRows(db, rows) == SQLITE_DONE) g.memory = std::move(rows);
    return true;
}

// Moves the corrupt file aside and makes a fresh store, in one log line.
// haveLock: the caller already holds the folder lock.
bool Recover(const std::string& path, const std::string& problem, bool haveLock = false) {
    FinalizeAndClose();
    std::optional<prefsfile::FolderLock> lock;
    if (!haveLock) lock.emplace(FolderOf(path));
    std::string line = "Prefs: " + path + " " + problem;
    std::string error;
    const auto moved = prefsfile::MoveAside(path, error);
    if (!moved) {
        Log::Warn(line + "; could not move it aside (" + error + "); keeping preferences in memory for this run");
        return false;
    }
    line += "; moved it aside to " + *moved;
    prefsfile::Opened fresh = prefsfile::OpenStore(path, busyTimeoutMs);
    if (fresh.outcome != Outcome::Ok) {
        sqlite3_close_v2(fresh.db);
        Log::Warn(line + "; a fresh store could not be made (" + fresh.why +
                   "); keeping preferences in memory for this run");
        return false;
    }
    g.memory.clear();
    if (!Adopt(fresh.db, path)) return false;
    Log::Warn(line + " and started a fresh store");
    return true;
}

// The store stopped taking writes for good: go on in memory with every value
// it still gives, plus the ones that were waiting.
void SwitchToMemory(const std::string& reason) {
    if (g.db) {
        Rows rows;
        if (prefsfile::ReadRows(g.db, rows) == SQLITE_DONE) {
            if (g.clearWaiting) rows.clear();
            for (auto& [k, v] : g.waiting) rows[k] = v;
            g.memory = std::move(rows);
        }
    }
    g.waiting.clear();
    g.clearWaiting = false;
    const std::string path = g.path;
    FinalizeAndClose();
    Log::Warn("Prefs: " + path + " " + reason);
}

// A statement failed with rc (not a lock): make the store usable again, one way or another.
void HandleFailure(int rc, const std::string& message, const std::string& doing) {
    const std::string path = g.path;
    if (prefsfile::IsCorruption(rc)) {
        std::string why;
        if (prefsfile::ConfirmCorrupt(path, busyTimeoutMs, why)) {
            Recover(path, "is corrupt (" + message + ", while " + doing + ")");
        }
        return;  // not confirmed: the caller tries once more, then goes on in memory
    }
    if (rc == SQLITE_READONLY_DBMOVED) {
        FinalizeAndClose();
        prefsfile::FolderLock lock(FolderOf(path));
        prefsfile::Opened fresh = prefsfile::OpenStore(path, busyTimeoutMs);
        if (fresh.outcome == Outcome::Ok && Adopt(fresh.db, path)) {
            Log::Warn("Prefs: " + path + " was deleted or moved while open; started a fresh store");
        } else {
            sqlite3_close_v2(fresh.db);
            Log::Warn("Prefs: " + path + " was deleted or moved while open and a fresh store could not be made (" +
                       fresh.why + "); keeping preferences in memory for this run");
        }
        return;
    }
    if ((rc & 0xff) == SQLITE_READONLY) {
        SwitchToMemory("became read-only while " + doing + " (" + message +
                       "); its values are kept, but changes will not be saved");
        return;
    }
    SwitchToMemory("failed while " + doing + " (" + message + "); keeping preferences in memory for this run");
}

void ReportLocked() {
    if (g.lockReported) return;
    g.lockReported = true;
    Log::Warn("Prefs: " + g.path + " is locked by another program; changes wait and are written once it is free");
}

// A write met a full disk: the store stays on its file and what was set
// waits for room (one line until it has been written).
void ReportFull(const std::string& message) {
    g.lastFullTry = Now();
    if (g.full) return;
    g.full = true;
    Log::Warn("Prefs: " + g.path + " cannot grow (" + message +
              "); changes are kept and written once there is room on the disk");
}

// Binding fails only for values SQLite refuses outright (too big); that
// leaves the store as it is.
int Bind(sqlite3_stmt* st, const std::string& key, const Value* value) {
    if (key.size() > static_cast<size_t>(INT_MAX)) return SQLITE_TOOBIG;
    int rc = sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (rc != SQLITE_OK || !value) return rc;
    rc = sqlite3_bind_text(st, 2, TypeName(*value), -1, SQLITE_STATIC);
    if (rc != SQLITE_OK) return rc;
    if (const int* i = std::get_if<0>(value)) return sqlite3_bind_int64(st, 3, *i);
    if (const float* f = std::get_if<1>(value)) return sqlite3_bind_double(st, 3, static_cast<double>(*f));
    const std::string& s = std::get<2>(*value);
    if (s.size() > static_cast<size_t>(INT_MAX)) return SQLITE_TOOBIG;
    return sqlite3_bind_text(st, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
}

int Put(const std::string& key, const Value& value) {
    int rc = Bind(g.put, key, &value);
    if (rc != SQLITE_OK) {
        Finish(g.put);
        return rc;
    }
    rc = sqlite3_step(g.put);
    Finish(g.put);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Writes what waits for the lock in one transaction. True when nothing waits any more.
bool FlushWaiting(int timeoutMs) {
    if (!g.db || !HasWaiting()) return !HasWaiting();
    sqlite3_busy_timeout(g.db, timeoutMs);
    int rc = sqlite3_exec(g.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK && g.clearWaiting) {
        rc = sqlite3_step(g.clear);
        Finish(g.clear);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    for (auto it = g.waiting.begin(); rc == SQLITE_OK && it != g.waiting.end(); ++it) rc = Put(it->first, it->second);
    if (rc == SQLITE_OK) rc = sqlite3_exec(g.db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_busy_timeout(g.db, busyTimeoutMs);
    if (rc == SQLITE_OK) {
        const size_t count = g.waiting.size() + (g.clearWaiting ? 1 : 0);
        g.waiting.clear();
        g.clearWaiting = false;
        g.lockReported = false;
        Log::Write("Prefs: " + g.path + (g.full ? " has room again" : " is free again") + "; wrote " +
                   std::to_string(count) + " waiting change" + (count == 1 ? "" : "s"));
        g.full = false;
        return true;
    }
    const std::string message = sqlite3_errmsg(g.db);
    sqlite3_exec(g.db, "ROLLBACK", nullptr, nullptr, nullptr);
    if (prefsfile::IsBusy(rc)) return false;
    if (IsFull(rc)) {
        ReportFull(message);
        return false;
    }
    HandleFailure(rc, message, "writing waiting changes");
    if (g.db) return FlushWaiting(busyTimeoutMs);  // a fresh store: write them there
    return true;  // in memory now, where they already are
}

// A store that was locked at Open: try to open it again now and then (or
// now, when forced, waiting up to timeoutMs for the lock).
void TryReopen(int timeoutMs = kRetryTimeoutMs, bool force = false) {
    // At most once per busy timeout (and once a second at most), so a frame
    // is not held up trying again and again.
    const double interval = std::min(1.0, busyTimeoutMs / 1000.0);
    if (g.reopenPath.empty() || (!force && Now() - g.lastReopen < interval)) return;
    g.lastReopen = Now();
    prefsfile::Opened opened = prefsfile::OpenStore(g.reopenPath, timeoutMs);
    if (opened.outcome != Outcome::Ok) {
        sqlite3_close_v2(opened.db);
        return;
    }
    const std::string path = g.reopenPath;
    g.reopenPath.clear();
    if (!Adopt(opened.db, path)) return;
    // What was set while waiting goes on top of what the store holds.
    if (g.clearWaiting) g.memory.clear();
    for (auto& [k, v] : g.waiting) g.memory[k] = v;
    if (!HasWaiting()) Log::Write("Prefs: " + path + " is free again");
    FlushWaiting(timeoutMs);
}

// Reads and the per-frame call try a full disk again at most once a second,
// so a frame is not spent on writes that cannot land yet.
bool RoomCheckDue() { return !g.full || Now() - g.lastFullTry >= 1.0; }

std::optional<Value> FromMemory(const std::string& key) {
    const auto it = g.memory.find(key);
    if (it == g.memory.end()) return std::nullopt;
    return it->second;
}

// held: set when the key's row is there but cannot be read as any value.
std::optional<Value> Lookup(const std::string& key, std::string* held = nullptr) {
    if (HasWaiting()) {
        TryReopen();
        if (RoomCheckDue()) FlushWaiting(kRetryTimeoutMs);
        if (HasWaiting()) return FromMemory(key);  // memory holds the waiting values
    }
    for (int attempt = 0; attempt < 2 && g.db; ++attempt) {
        int rc = Bind(g.get, key, nullptr);
        if (rc != SQLITE_OK) {
            Finish(g.get);
            Log::Warn("Prefs: cannot read key " + Quote(key) + " (" + sqlite3_errstr(rc) + ")");
            return std::nullopt;
        }
        rc = sqlite3_step(g.get);
        if (rc == SQLITE_ROW || rc == SQLITE_DONE) {
            std::optional<Value> v;
            if (rc == SQLITE_ROW) {
                Value row;
                if (prefsfile::ReadRow(g.get, 0, row, held)) v = std::move(row);
            }
            Finish(g.get);
            if (v) g.memory[key] = *v;
            else g.memory.erase(key);
            return v;
        }
        const std::string message = sqlite3_errmsg(g.db);
        Finish(g.get);
        if (prefsfile::IsBusy(rc)) return FromMemory(key);
        if (attempt == 0) HandleFailure(rc, message, "reading key " + Quote(key));
        else SwitchToMemory("failed while reading key " + Quote(key) + " (" + message +
                            "); keeping preferences in memory for this run");
    }
    return FromMemory(key);
}

void Store(const std::string& key, const Value& value) {
    g.reported.erase(key);
    if (g.db || !g.reopenPath.empty()) {
        if (HasWaiting() || !g.db) {
            g.waiting[key] = value;
            g.memory[key] = value;
            TryReopen();
            FlushWaiting(kRetryTimeoutMs);
            return;
        }
    }
    for (int attempt = 0; attempt < 2 && g.db; ++attempt) {
        const int rc = Put(key, value);
        if (rc == SQLITE_OK) {
            g.memory[key] = value;
            return;
        }
        if (rc == SQLITE_TOOBIG || rc == SQLITE_RANGE) {
            Log::Warn("Prefs: cannot write key " + Quote(key) + " (" + sqlite3_errstr(rc) + ")");
            return;
        }
        const std::string message = sqlite3_errmsg(g.db);
        if (prefsfile::IsBusy(rc) || IsFull(rc)) {
            g.waiting[key] = value;
            g.memory[key] = value;
            if (IsFull(rc)) ReportFull(message);
            else ReportLocked();
            return;
        }
        if (attempt == 0) HandleFailure(rc, message, "writing key " + Quote(key));
        else SwitchToMemory("failed while writing key " + Quote(key) + " (" + message +
                            "); keeping preferences in memory for this run");
    }
    g.memory[key] = value;
}

// A get found the key holding something it cannot return (another type, or a
// row another program wrote wrong): the caller's default stands in, and the
// log says so once, until the key is set again. A missing key is not news.
void ReportUnusable(const std::string& key, const std::optional<Value>& found, const std::string& held,
                    const char* wanted, const std::string& defaultShown) {
    if ((!found && held.empty()) || !g.reported.insert(key).second) return;
    const std::string what = found ? std::string(Article(*found)) + ", not " + wanted : held;
    Log::Warn("Prefs: key " + Quote(key) + " holds " + what + "; using the default " + defaultShown);
}

// A float as the JSON number with the same shortest decimal form (0.1f is
// dumped as 0.1, not 0.10000000149011612).
double JsonNumber(float f) {
    if (!std::isfinite(f)) return static_cast<double>(f);
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
    double d = static_cast<double>(f);
    if (ec == std::errc()) std::from_chars(buf, end, d);
    return d;
}

// False when nothing can be written to path: its file mode, or a read-only disk or mount.
bool Writable(const std::string& path) {
    struct statvfs fsInfo {};
    if (::statvfs(path.c_str(), &fsInfo) == 0 && (fsInfo.f_flag & ST_RDONLY)) return false;
    return ::access(path.c_str(), W_OK) == 0;
}

// A store that can be read but not written: its values for the run, one line.
bool OpenReadOnly(sqlite3* db, const std::string& path) {
    Rows rows;
    std::string why;
    if (!db || prefsfile::ReadRows(db, rows) != SQLITE_DONE) prefsfile::ReadWithoutLocks(path, rows, why);
    sqlite3_close_v2(db);
    g.memory = std::move(rows);
    Log::Warn("Prefs: " + path + " is read-only; its " + Values(g.memory.size()) +
               (g.memory.size() == 1 ? " is" : " are") + " kept, but changes will not be saved");
    return false;
}

// The links from path, as "a -> b -> a", up to where they come round again
// (or a few dozen, for a chain that loops further on).
std::string LinkChain(const std::string& path) {
    std::string out = path;
    std::vector<fs::path> seen{fs::path(path).lexically_normal()};
    fs::path at = path;
    for (int i = 0; i < 40; ++i) {
        std::error_code ec;
        const fs::path to = fs::read_symlink(at, ec);
        if (ec) break;
        out += " -> " + to.string();
        at = to.is_absolute() ? to : at.parent_path() / to;
        const fs::path key = at.lexically_normal();
        if (std::find(seen.begin(), seen.end(), key) != seen.end()) break;
        seen.push_back(key);
    }
    return out;
}

// Opens the store at path into g, under the folder lock.
bool OpenAt(const std::string& path) {
    prefsfile::FolderLock lock(FolderOf(path));
    std::error_code ec;
    const fs::file_status link = fs::symlink_status(path, ec);
    if (fs::is_symlink(link) && !fs::exists(path, ec) && ec.value() == ELOOP) {
        Log::Warn("Prefs: " + path + " is a loop of links (" + LinkChain(path) +
                  "), which leads to no file; leaving it alone and keeping preferences in memory for this run");
        return false;
    }
    if (fs::is_symlink(link) && !fs::exists(path, ec)) {
        Log::Warn("Prefs: " + path + " is a link to " + fs::read_symlink(path, ec).string() +
                   ", which is not there (a drive not mounted yet?); leaving it alone and keeping preferences "
                   "in memory for this run");
        return false;
    }

    prefsfile::Opened opened;
    for (int attempt = 0; attempt < 3; ++attempt) {
        opened = prefsfile::OpenStore(path, busyTimeoutMs);
        if (opened.outcome == Outcome::Corrupt) {
            std::string why;
            if (!prefsfile::ConfirmCorrupt(path, busyTimeoutMs, why)) continue;  // it was not: look again
        }
        if (opened.outcome != Outcome::Busy) break;
    }

    switch (opened.outcome) {
    case Outcome::Ok: return Adopt(opened.db, path);
    case Outcome::ReadOnly: return OpenReadOnly(opened.db, path);
    case Outcome::Corrupt: return Recover(path, "is corrupt (" + opened.why + ")", true);
    case Outcome::Foreign: return Recover(path, "is not a preference store (" + opened.why + ")", true);
    case Outcome::Busy: {
        std::string why;
        prefsfile::ReadWithoutLocks(path, g.memory, why);
        g.reopenPath = path;
        g.lastReopen = Now();
        Log::Warn("Prefs: " + path + " is locked by another program; using its " + Values(g.memory.size()) +
                   ", and changes wait until it is free");
        return false;
    }
    case Outcome::Failed: break;
    }
    if (fs::exists(path, ec) && !Writable(path)) return OpenReadOnly(nullptr, path);
    std::string line = "Prefs: " + path + " could not be opened (" + opened.why + "); leaving it as it is";
    std::string why;
    if (fs::exists(path, ec) && prefsfile::ReadWithoutLocks(path, g.memory, why)) {
        line += ", using its " + Values(g.memory.size());
    }
    Log::Warn(line + " and keeping preferences in memory for this run");
    return false;
}

}  // namespace

bool Prefs::Open(const std::string& dataDir) {
    Close();
    const fs::path dir = dataDir.empty() ? fs::path(".") : fs::path(dataDir);
    std::error_code ec;
    fs::create_directories(dir, ec);
    std::error_code statError;
    if (!fs::is_directory(dir, statError)) {
        Log::Warn("Prefs: cannot create the data folder " + dir.string() + " (" +
                   (ec ? ec.message() : std::string("not a directory")) +
                   "); keeping preferences in memory for this run");
        return false;
    }
    return OpenAt((dir / kFileName).string());
}

void Prefs::Close() {
    // Changes still waiting for another program's lock get one last, longer wait.
    if (!g.db && HasWaiting()) TryReopen(busyTimeoutMs, true);
    if (g.db && HasWaiting()) FlushWaiting(busyTimeoutMs * 2);
    if (HasWaiting()) {
        const size_t n = g.waiting.size() + (g.clearWaiting ? 1 : 0);
        Log::Warn("Prefs: " + (g.db ? g.path : g.reopenPath) +
                  (g.full ? " still has no room on the disk; " : " is still locked by another program; ") +
                  std::to_string(n) + (n == 1 ? " change" : " changes") + " could not be written");
    }
    FinalizeAndClose();
    g = State{};
}

bool Prefs::IsOpen() { return g.db != nullptr; }

std::string Prefs::Path() { return g.path; }

void Prefs::WritePending() {
    if (!HasWaiting() && g.reopenPath.empty()) return;
    TryReopen();
    if (RoomCheckDue()) FlushWaiting(kRetryTimeoutMs);
}

bool Prefs::HasPending() { return HasWaiting(); }

void Prefs::SetBusyTimeout(int milliseconds) {
    busyTimeoutMs = milliseconds < 0 ? kDefaultBusyTimeoutMs : milliseconds;
    if (g.db) sqlite3_busy_timeout(g.db, busyTimeoutMs);
}

int Prefs::GetInt(const std::string& key, int defaultValue) {
    std::string held;
    const auto v = Lookup(key, &held);
    if (v && v->index() == 0) return std::get<0>(*v);
    ReportUnusable(key, v, held, "an integer", std::to_string(defaultValue));
    return defaultValue;
}

void Prefs::SetInt(const std::string& key, int value) { Store(key, Value(std::in_place_index<0>, value)); }

float Prefs::GetFloat(const std::string& key, float defaultValue) {
    std::string held;
    const auto v = Lookup(key, &held);
    if (v && v->index() == 1) return std::get<1>(*v);
    std::ostringstream shown;
    shown << defaultValue;
    ReportUnusable(key, v, held, "a float", shown.str());
    return defaultValue;
}

void Prefs::SetFloat(const std::string& key, float value) { Store(key, Value(std::in_place_index<1>, value)); }

std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
    std::string held;
    auto v = Lookup(key, &held);
    if (v && v->index() == 2) return std::move(std::get<2>(*v));
    ReportUnusable(key, v, held, "a string", Quote(defaultValue));
    return defaultValue;
}

void Prefs::SetString(const std::string& key, const std::string& value) {
    Store(key, Value(std::in_place_index<2>, value));
}

void Prefs::DeleteAll() {
    g.reported.clear();
    if (HasWaiting() || (!g.db && !g.reopenPath.empty())) {
        g.memory.clear();
        g.waiting.clear();
        g.clearWaiting = true;
        TryReopen();
        FlushWaiting(kRetryTimeoutMs);
        return;
    }
    for (int attempt = 0; attempt < 2 && g.db; ++attempt) {
        const int rc = sqlite3_step(g.clear);
        Finish(g.clear);
        if (rc == SQLITE_DONE) break;
        const std::string message = sqlite3_errmsg(g.db);
        if (prefsfile::IsBusy(rc) || IsFull(rc)) {
            g.waiting.clear();
            g.clearWaiting = true;
            if (IsFull(rc)) ReportFull(message);
            else ReportLocked();
            break;
        }
        if (attempt == 0) HandleFailure(rc, message, "deleting every key");
        else SwitchToMemory("failed while deleting every key (" + message +
                            "); keeping preferences in memory for this run");
    }
    g.memory.clear();
}

nlohmann::json Prefs::Dump() {
    if (g.db && !HasWaiting()) {
        for (int attempt = 0; attempt < 2 && g.db; ++attempt) {
            Rows rows;
            std::string message;
            const int rc = prefsfile::ReadRows(g.db, rows, &message);
            if (rc == SQLITE_DONE) {
                g.memory = std::move(rows);
                break;
            }
            if (prefsfile::IsBusy(rc)) break;
            if (attempt == 0) HandleFailure(rc, message, "listing every key");
            else SwitchToMemory("failed while listing every key (" + message +
                                "); keeping preferences in memory for this run");
        }
    }
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [key, value] : g.memory) {
        switch (value.index()) {
        case 0: out[key] = std::get<0>(value); break;
        case 1: out[key] = JsonNumber(std::get<1>(value)); break;
        default: out[key] = std::get<2>(value); break;
        }
    }
    return out;
}

}  // namespace cl
