// The preference store on SQLite.
//
// File and schema. One file, "prefs.db" in the data folder (the folder is
// created when missing; an empty folder name means the current directory),
// holding one table:
//
//   CREATE TABLE prefs (key TEXT NOT NULL PRIMARY KEY,
//                       type TEXT NOT NULL CHECK (type IN ('integer', 'float', 'string')),
//                       value) WITHOUT ROWID
//
// Keys are bound as parameters in every statement, never spliced into SQL,
// so a key holding quotes or SQL text is just a key. Statements are prepared
// once per open and kept.
//
// Types. A key holds one value of one type; a set of another type replaces
// both. A get of a type other than the stored one returns the caller's
// default, as if the key were missing (GetInt on a float key does not
// convert). Floats are kept as SQLite REAL (a float converts to double and
// back exactly); a NaN, which SQLite stores as NULL, reads back as NaN.
//
// Durability. Every set is its own autocommit transaction in rollback-journal
// mode (journal_mode=DELETE) with synchronous=FULL: when a set returns, the
// row is in the file and fsynced, so it survives the process being killed
// (SIGKILL) at once and a power loss too. There is no flush call.
//
// Failures. Open checks the file (PRAGMA quick_check and the table's
// layout). A file that cannot be opened or is corrupt, or a valid SQLite file
// that is not a preference store, is reported in one log line, renamed to
// "prefs.db.corrupt-N" (the first free N from 1; a rollback journal or WAL
// file beside it moves with it under the same suffix) and replaced by a fresh
// empty store. The same happens when a statement later reports SQLITE_CORRUPT,
// SQLITE_NOTADB or SQLITE_FORMAT; the operation then runs again on the fresh
// store. A store whose file was deleted or moved while open is simply made
// again. When no store can be made, or a later error of another kind occurs
// (disk full, I/O error, lock held elsewhere), that is logged once and the
// values are kept in memory for the rest of the run (the values readable at
// that point are carried over); Open then returns false.
//
// Before Open and after Close the store is in memory as well (nothing is
// written anywhere). Close returns every static to its start state.
// IsOpen() is true while an SQLite file backs the store; Path() is that
// file's path, and empty otherwise. Everything runs on the main thread; there
// is no locking. Nothing needs closing at exit: every set is already on disk.
#include "platform/Prefs.h"

#include "platform/Log.h"

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>
#include <vector>

namespace cl {

namespace {

namespace fs = std::filesystem;

using Value = std::variant<int, float, std::string>;

constexpr const char* kFileName = "prefs.db";
constexpr int kBusyTimeoutMs = 2000;
constexpr const char* kCompanions[] = {"-journal", "-wal", "-shm"};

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
    sqlite3_stmt* all = nullptr;    // every key, sorted
    std::string path;               // of the open file; empty when in memory
    std::map<std::string, Value> memory;  // the store when no file backs it
};

State g;

std::string Quote(const std::string& key) {
    constexpr size_t kMax = 80;
    if (key.size() <= kMax) return "\"" + key + "\"";
    return "\"" + key.substr(0, kMax) + "...\"";
}

// An SQLite report on one line, without quick_check's "*** in database main ***" banner.
std::string OneLine(std::string s) {
    constexpr std::string_view kBanner = "*** in database main ***";
    if (s.starts_with(kBanner)) s.erase(0, kBanner.size());
    for (char& c : s) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    while (!s.empty() && s.front() == ' ') s.erase(0, 1);
    constexpr size_t kMax = 200;
    if (s.size() > kMax) s = s.substr(0, kMax) + "...";
    return s;
}

void FinalizeAndClose() {
    for (sqlite3_stmt** st : {&g.get, &g.put, &g.clear, &g.all}) {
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

// ---- opening -------------------------------------------------------------

enum class OpenResult {
    Ok,
    Bad,     // an existing file that cannot be used: move it aside
    Failed,  // nothing to move aside, or it must not be moved (locked elsewhere)
};

bool ExistsNoFollow(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// Runs one statement that may return rows; collects the first column of each.
int Query(sqlite3* db, const char* sql, std::vector<std::string>* rows) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (rows) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            rows->emplace_back(text ? text : "");
        }
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool IsBusy(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_NOMEM;
}

// Opens the store at path into g. On failure, why and code tell what went wrong.
OpenResult TryOpen(const std::string& path, std::string& why, int& code) {
    const bool existed = ExistsNoFollow(path);
    const OpenResult bad = existed ? OpenResult::Bad : OpenResult::Failed;

    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](int err, std::string message, OpenResult result) {
        why = std::move(message);
        if (why.empty()) why = sqlite3_errstr(err);
        code = err;
        sqlite3_close_v2(db);
        return IsBusy(err) ? OpenResult::Failed : result;
    };
    if (rc != SQLITE_OK) return fail(rc, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc), bad);

    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);

    // The first statement reads the header: a file that is not a database fails here.
    rc = Query(db, "PRAGMA journal_mode=DELETE", nullptr);
    if (rc == SQLITE_OK) rc = Query(db, "PRAGMA synchronous=FULL", nullptr);
    if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db), bad);
    if (sqlite3_db_readonly(db, "main") == 1) return fail(SQLITE_READONLY, "the file is read-only", bad);

    std::vector<std::string> check;
    rc = Query(db, "PRAGMA quick_check(1)", &check);
    if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db), bad);
    if (check.size() != 1 || check[0] != "ok") {
        const std::string report = check.empty() ? std::string("no answer") : OneLine(check[0]);
        return fail(SQLITE_CORRUPT, "integrity check: " + report, bad);
    }

    std::vector<std::string> columns, objects;
    rc = Query(db, "SELECT name || ':' || pk FROM pragma_table_info('prefs') ORDER BY cid", &columns);
    if (rc == SQLITE_OK) rc = Query(db, "SELECT name FROM sqlite_schema", &objects);
    if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db), bad);
    if (columns.empty()) {
        if (!objects.empty()) return fail(SQLITE_FORMAT, "not a preference store (no prefs table)", bad);
        rc = sqlite3_exec(db,
                          "BEGIN;"
                          "CREATE TABLE prefs (key TEXT NOT NULL PRIMARY KEY,"
                          " type TEXT NOT NULL CHECK (type IN ('integer', 'float', 'string')),"
                          " value) WITHOUT ROWID;"
                          "PRAGMA user_version = 1;"
                          "COMMIT;",
                          nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db), bad);
    } else if (columns != std::vector<std::string>{"key:1", "type:0", "value:0"}) {
        return fail(SQLITE_FORMAT, "not a preference store (unexpected prefs table layout)", bad);
    }

    const unsigned persistent = SQLITE_PREPARE_PERSISTENT;
    struct { sqlite3_stmt** target; const char* sql; } statements[] = {
        {&g.get, "SELECT type, value FROM prefs WHERE key = ?1"},
        {&g.put, "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"
                 " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value"},
        {&g.clear, "DELETE FROM prefs"},
        {&g.all, "SELECT key, type, value FROM prefs ORDER BY key"},
    };
    for (auto& s : statements) {
        rc = sqlite3_prepare_v3(db, s.sql, -1, persistent, s.target, nullptr);
        if (rc != SQLITE_OK) {
            std::string message = sqlite3_errmsg(db);
            for (auto& t : statements) { sqlite3_finalize(*t.target); *t.target = nullptr; }
            return fail(rc, message, bad);
        }
    }
    g.db = db;
    g.path = path;
    return OpenResult::Ok;
}

// Renames path (and any journal beside it) to the first free
// "<path>.corrupt-N". Returns the new name, or nullopt with the error.
std::optional<std::string> MoveAside(const std::string& path, std::string& error) {
    for (int n = 1; n < 100000; ++n) {
        const std::string target = path + ".corrupt-" + std::to_string(n);
        bool taken = ExistsNoFollow(target);
        for (const char* suffix : kCompanions) taken = taken || ExistsNoFollow(target + suffix);
        if (taken) continue;
        std::error_code ec;
        fs::rename(path, target, ec);
        if (ec) {
            error = ec.message();
            return std::nullopt;
        }
        for (const char* suffix : kCompanions) {
            if (ExistsNoFollow(path + suffix)) fs::rename(path + suffix, target + suffix, ec);
        }
        return target;
    }
    error = "no free name";
    return std::nullopt;
}

bool IsCorruption(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

std::string Problem(const std::string& why, int rc) {
    if ((rc & 0xff) == SQLITE_FORMAT) return "is not a preference store (" + why + ")";
    if (IsCorruption(rc)) return "is corrupt (" + why + ")";
    return "could not be opened (" + why + ")";
}

// Moves the bad file aside and makes a fresh store, in one log line.
bool Recover(const std::string& path, const std::string& problem) {
    FinalizeAndClose();
    std::string line = "Prefs: " + path + " " + problem;
    std::string error;
    const auto moved = MoveAside(path, error);
    if (!moved) {
        Log::Write(line + "; could not move it aside (" + error + "); keeping preferences in memory for this run");
        return false;
    }
    line += "; moved it aside to " + *moved;
    std::string why;
    int code = SQLITE_OK;
    if (TryOpen(path, why, code) != OpenResult::Ok) {
        Log::Write(line + "; a fresh store could not be made (" + why +
                   "); keeping preferences in memory for this run");
        return false;
    }
    Log::Write(line + " and started a fresh store");
    return true;
}


// ---- reading and writing rows ----------------------------------------------

std::optional<Value> ReadRow(sqlite3_stmt* st, int typeColumn) {
    const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(st, typeColumn));
    if (!type) return std::nullopt;
    const int valueColumn = typeColumn + 1;
    const int storage = sqlite3_column_type(st, valueColumn);
    const std::string_view t(type);
    if (t == "integer") {
        if (storage != SQLITE_INTEGER) return std::nullopt;
        const sqlite3_int64 v = sqlite3_column_int64(st, valueColumn);
        if (v < INT_MIN || v > INT_MAX) return std::nullopt;
        return Value(std::in_place_index<0>, static_cast<int>(v));
    }
    if (t == "float") {
        if (storage == SQLITE_NULL) return Value(std::in_place_index<1>, std::numeric_limits<float>::quiet_NaN());
        if (storage != SQLITE_FLOAT && storage != SQLITE_INTEGER) return std::nullopt;
        return Value(std::in_place_index<1>, static_cast<float>(sqlite3_column_double(st, valueColumn)));
    }
    if (t == "string") {
        if (storage != SQLITE_TEXT && storage != SQLITE_BLOB) return std::nullopt;
        const auto* text = static_cast<const char*>(sqlite3_column_blob(st, valueColumn));
        const int bytes = sqlite3_column_bytes(st, valueColumn);
        return Value(std::in_place_index<2>, text ? std::string(text, static_cast<size_t>(bytes)) : std::string());
    }
    return std::nullopt;
}

// Reads every row of the open store into rows; returns SQLITE_DONE or the
// error (its message in *message).
int ReadAll(std::map<std::string, Value>& rows, std::string* message = nullptr) {
    rows.clear();
    int rc;
    while ((rc = sqlite3_step(g.all)) == SQLITE_ROW) {
        const auto* key = static_cast<const char*>(sqlite3_column_blob(g.all, 0));
        const int bytes = sqlite3_column_bytes(g.all, 0);
        if (auto v = ReadRow(g.all, 1)) rows[std::string(key ? key : "", static_cast<size_t>(bytes))] = std::move(*v);
    }
    if (message && rc != SQLITE_DONE) *message = sqlite3_errmsg(g.db);
    Finish(g.all);
    return rc;
}

// Carries over whatever rows can still be read (best effort).
void SwitchToMemory(const std::string& reason) {
    g.memory.clear();
    if (g.db && g.all) ReadAll(g.memory);
    const std::string path = g.path;
    FinalizeAndClose();
    Log::Write("Prefs: " + path + " " + reason + "; keeping preferences in memory for this run");
}

// A statement failed with rc: make the store usable again, one way or another.
void HandleFailure(int rc, const std::string& message, const std::string& doing) {
    const std::string path = g.path;
    if (IsCorruption(rc)) {
        Recover(path, "is corrupt (" + message + ", while " + doing + ")");
        return;
    }
    if (rc == SQLITE_READONLY_DBMOVED) {
        FinalizeAndClose();
        std::string why;
        int code = SQLITE_OK;
        if (TryOpen(path, why, code) == OpenResult::Ok) {
            Log::Write("Prefs: " + path + " was deleted or moved while open; started a fresh store");
        } else {
            Log::Write("Prefs: " + path + " was deleted or moved while open and a fresh store could not be made (" +
                       why + "); keeping preferences in memory for this run");
        }
        return;
    }
    SwitchToMemory("failed while " + doing + " (" + message + ")");
}

// Binding fails only for values SQLite refuses outright (too big); that
// leaves the store as it is.
bool BindKey(sqlite3_stmt* st, const std::string& key, const char* doing) {
    const int rc = key.size() > static_cast<size_t>(INT_MAX)
                       ? SQLITE_TOOBIG
                       : sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (rc == SQLITE_OK) return true;
    Log::Write(std::string("Prefs: cannot ") + doing + " key " + Quote(key) + " (" + sqlite3_errstr(rc) + ")");
    Finish(st);
    return false;
}

std::optional<Value> Lookup(const std::string& key) {
    for (int attempt = 0; attempt < 2 && g.db; ++attempt) {
        sqlite3_stmt* st = g.get;
        if (!BindKey(st, key, "read")) return std::nullopt;
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW || rc == SQLITE_DONE) {
            std::optional<Value> v = rc == SQLITE_ROW ? ReadRow(st, 0) : std::nullopt;
            Finish(st);
            return v;
        }
        const std::string message = sqlite3_errmsg(g.db);
        Finish(st);
        if (attempt == 0) HandleFailure(rc, message, "reading key " + Quote(key));
        else SwitchToMemory("failed while reading key " + Quote(key) + " (" + message + ")");
    }
    if (g.db) return std::nullopt;
    const auto it = g.memory.find(key);
    if (it == g.memory.end()) return std::nullopt;
    return it->second;
}

void Store(const std::string& key, const Value& value) {
    for (int attempt = 0; attempt < 2 && g.db; ++attempt) {
        sqlite3_stmt* st = g.put;
        if (!BindKey(st, key, "write")) return;
        int rc = sqlite3_bind_text(st, 2, TypeName(value), -1, SQLITE_STATIC);
        if (rc == SQLITE_OK) {
            if (const int* i = std::get_if<0>(&value)) {
                rc = sqlite3_bind_int64(st, 3, *i);
            } else if (const float* f = std::get_if<1>(&value)) {
                rc = sqlite3_bind_double(st, 3, static_cast<double>(*f));
            } else {
                const std::string& s = std::get<2>(value);
                rc = s.size() > static_cast<size_t>(INT_MAX)
                         ? SQLITE_TOOBIG
                         : sqlite3_bind_text(st, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
            }
        }
        if (rc != SQLITE_OK) {
            Log::Write("Prefs: cannot write key " + Quote(key) + " (" + sqlite3_errstr(rc) + ")");
            Finish(st);
            return;
        }
        rc = sqlite3_step(st);
        if (rc == SQLITE_DONE) {
            Finish(st);
            return;
        }
        const std::string message = sqlite3_errmsg(g.db);
        Finish(st);
        if (attempt == 0) HandleFailure(rc, message, "writing key " + Quote(key));
        else SwitchToMemory("failed while writing key " + Quote(key) + " (" + message + ")");
    }
    if (!g.db) g.memory[key] = value;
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

}  // namespace

bool Prefs::Open(const std::string& dataDir) {
    Close();
    const fs::path dir = dataDir.empty() ? fs::path(".") : fs::path(dataDir);
    const std::string path = (dir / kFileName).string();

    std::error_code ec;
    fs::create_directories(dir, ec);
    std::error_code statError;
    if (!fs::is_directory(dir, statError)) {
        Log::Write("Prefs: cannot create the data folder " + dir.string() + " (" +
                   (ec ? ec.message() : std::string("not a directory")) +
                   "); keeping preferences in memory for this run");
        return false;
    }

    std::string why;
    int code = SQLITE_OK;
    switch (TryOpen(path, why, code)) {
    case OpenResult::Ok: return true;
    case OpenResult::Failed:
        Log::Write("Prefs: cannot open or create " + path + " (" + why +
                   "); keeping preferences in memory for this run");
        return false;
    case OpenResult::Bad: break;
    }
    return Recover(path, Problem(why, code));
}

void Prefs::Close() {
    FinalizeAndClose();
    g = State{};
}

bool Prefs::IsOpen() { return g.db != nullptr; }

std::string Prefs::Path() { return g.path; }

int Prefs::GetInt(const std::string& key, int defaultValue) {
    const auto v = Lookup(key);
    if (v && v->index() == 0) return std::get<0>(*v);
    return defaultValue;
}

void Prefs::SetInt(const std::string& key, int value) { Store(key, Value(std::in_place_index<0>, value)); }

float Prefs::GetFloat(const std::string& key, float defaultValue) {
    const auto v = Lookup(key);
    if (v && v->index() == 1) return std::get<1>(*v);
    return defaultValue;
}

void Prefs::SetFloat(const std::string& key, float value) { Store(key, Value(std::in_place_index<1>, value)); }

std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
    auto v = Lookup(key);
    if (v && v->index() == 2) return std::move(std::get<2>(*v));
    return defaultValue;
}

void Prefs::SetString(const std::string& key, const std::string& value) {
    Store(key, Value(std::in_place_index<2>, value));
}

void Prefs::DeleteAll() {
    for (int attempt = 0; attempt < 2 && g.db; ++attempt) {
        const int rc = sqlite3_step(g.clear);
        if (rc == SQLITE_DONE) {
            Finish(g.clear);
            return;
        }
        const std::string message = sqlite3_errmsg(g.db);
        Finish(g.clear);
        if (attempt == 0) HandleFailure(rc, message, "deleting every key");
        else SwitchToMemory("failed while deleting every key (" + message + ")");
    }
    if (!g.db) g.memory.clear();
}

nlohmann::json Prefs::Dump() {
    std::map<std::string, Value> rows;
    if (g.db) {
        bool ok = false;
        for (int attempt = 0; attempt < 2 && g.db && !ok; ++attempt) {
            std::string message;
            const int rc = ReadAll(rows, &message);
            if (rc == SQLITE_DONE) {
                ok = true;
                break;
            }
            if (attempt == 0) HandleFailure(rc, message, "listing every key");
            else SwitchToMemory("failed while listing every key (" + message + ")");
        }
        if (!ok && !g.db) rows = g.memory;
    } else {
        rows = g.memory;
    }

    nlohmann::json out = nlohmann::json::object();
    for (const auto& [key, value] : rows) {
        switch (value.index()) {
        case 0: out[key] = std::get<0>(value); break;
        case 1: out[key] = JsonNumber(std::get<1>(value)); break;
        default: out[key] = std::get<2>(value); break;
        }
    }
    return out;
}

}  // namespace cl
