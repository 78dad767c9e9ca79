// Opening and checking the store file.
//
// Schema (one table, made inside a write transaction so that two games making
// the store at once end with one table and no error):
//
//   CREATE TABLE prefs (key TEXT NOT NULL PRIMARY KEY,
//                       type TEXT NOT NULL CHECK (type IN ('integer', 'float', 'string')),
//                       value) WITHOUT ROWID
//
// Journal. Rollback journal (journal_mode=DELETE) with synchronous=FULL: a
// committed set is in the file and fsynced, so it survives a kill or a power
// loss. A reader holds a writer up only for the moment it reads (every read
// here is one statement), and the busy timeout covers that; the store keeps
// a set that still meets a lock and writes it later. (Write-ahead logging
// would let them overlap, but a connection in that mode no longer notices
// its file being deleted, replaced or overwritten while open, and a store in
// it cannot be read from a read-only folder.)
#include "platform/PrefsFile.h"
#include "platform/TextFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <filesystem>
#include <limits>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

namespace cl::prefsfile {

namespace {

namespace fs = std::filesystem;

constexpr const char* kCompanions[] = {"-journal", "-wal", "-shm"};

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

Outcome Classify(int rc) {
    if (IsBusy(rc)) return Outcome::Busy;
    if (IsCorruption(rc)) return Outcome::Corrupt;
    if ((rc & 0xff) == SQLITE_READONLY) return Outcome::ReadOnly;
    return Outcome::Failed;
}

void Configure(sqlite3* db, int busyTimeoutMs) {
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, busyTimeoutMs);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
}

// The first statement that reads the header: a file that is not a database
// fails here, one that is damaged usually in the check.
int Check(sqlite3* db, std::string& why) {
    int rc = Query(db, "SELECT count(*) FROM sqlite_schema", nullptr);
    if (rc != SQLITE_OK) {
        why = sqlite3_errmsg(db);
        return rc;
    }
    std::vector<std::string> check;
    rc = Query(db, "PRAGMA quick_check(1)", &check);
    if (rc != SQLITE_OK) {
        why = sqlite3_errmsg(db);
        return rc;
    }
    if (check.size() != 1 || check[0] != "ok") {
        why = "integrity check: " + (check.empty() ? std::string("no answer") : OneLine(check[0]));
        return SQLITE_CORRUPT;
    }
    return SQLITE_OK;
}

// Reads the layout of the prefs table (empty when there is none) and the names of every object.
int Layout(sqlite3* db, std::vector<std::string>& columns, std::vector<std::string>& objects) {
    columns.clear();
    objects.clear();
    int rc = Query(db, "SELECT name || ':' || pk FROM pragma_table_info('prefs') ORDER BY cid", &columns);
    if (rc == SQLITE_OK) rc = Query(db, "SELECT name FROM sqlite_schema", &objects);
    return rc;
}

Outcome Judge(const std::vector<std::string>& columns, const std::vector<std::string>& objects, std::string& why) {
    if (columns.empty()) {
        if (objects.empty()) return Outcome::Failed;  // no table yet
        why = "no prefs table";
        return Outcome::Foreign;
    }
    if (columns != std::vector<std::string>{"key:1", "type:0", "value:0"}) {
        why = "unexpected prefs table layout";
        return Outcome::Foreign;
    }
    return Outcome::Ok;
}

// Makes the table when the file has none; says Foreign for another program's
// database. The table is looked for again inside the write transaction, so a
// game that made it a moment ago is seen and nothing is made twice.
Outcome EnsureTable(sqlite3* db, std::string& why) {
    std::vector<std::string> columns, objects;
    int rc = Layout(db, columns, objects);
    if (rc != SQLITE_OK) {
        why = sqlite3_errmsg(db);
        return Classify(rc);
    }
    if (columns.size() || objects.size()) return Judge(columns, objects, why);

    auto failed = [&](int err) {
        why = sqlite3_errmsg(db);
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return Classify(err);
    };
    rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = Layout(db, columns, objects);
    if (rc != SQLITE_OK) return failed(rc);
    if (columns.size() || objects.size()) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return Judge(columns, objects, why);
    }
    rc = sqlite3_exec(db,
                      "CREATE TABLE prefs (key TEXT NOT NULL PRIMARY KEY,"
                      " type TEXT NOT NULL CHECK (type IN ('integer', 'float', 'string')),"
                      " value) WITHOUT ROWID;"
                      "PRAGMA user_version = 1;"
                      "COMMIT;",
                      nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failed(rc);
    return Outcome::Ok;
}

}  // namespace

bool IsCorruption(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool IsBusy(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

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

std::string Quote(const std::string& key) {
    constexpr size_t kMax = 80;
    if (key.size() <= kMax) return "\"" + key + "\"";
    return "\"" + key.substr(0, kMax) + "...\"";
}

Opened OpenStore(const std::string& path, int busyTimeoutMs) {
    Opened out;
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        out.outcome = Outcome::Foreign;
        out.why = "a folder, not a file";
        return out;
    }
    // A pipe would hold the start on its first read, a device takes writes
    // and keeps nothing: neither is a store, and neither is moved aside.
    if (std::string odd = NotARegularFile(path); !odd.empty()) {
        out.outcome = Outcome::Failed;
        out.why = std::move(odd);
        return out;
    }
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](int err, Outcome outcome) {
        out.why = db ? sqlite3_errmsg(db) : sqlite3_errstr(err);
        if (out.why.empty() || out.why == "not an error") out.why = sqlite3_errstr(err);
        out.outcome = outcome;
        sqlite3_close_v2(db);
        return out;
    };
    if (rc != SQLITE_OK) return fail(rc, Classify(rc));
    Configure(db, busyTimeoutMs);

    std::string why;
    rc = Query(db, "PRAGMA synchronous=FULL", nullptr);
    if (rc == SQLITE_OK) rc = Check(db, why);
    if (rc != SQLITE_OK) {
        const Outcome outcome = Classify(rc);
        sqlite3_close_v2(db);
        out.outcome = outcome;
        out.why = why.empty() ? sqlite3_errstr(rc) : why;
        return out;
    }
    if (sqlite3_db_readonly(db, "main") == 1) {
        out.db = db;
        out.outcome = Outcome::ReadOnly;
        out.why = "the file cannot be written";
        return out;
    }
    const Outcome table = EnsureTable(db, why);
    if (table != Outcome::Ok) {
        sqlite3_close_v2(db);
        out.outcome = table;
        out.why = why;
        return out;
    }
    rc = Query(db, "PRAGMA journal_mode=DELETE", nullptr);
    if (rc != SQLITE_OK && !IsBusy(rc)) return fail(rc, Classify(rc));
    out.db = db;
    out.outcome = Outcome::Ok;
    return out;
}

bool ConfirmCorrupt(const std::string& path, int busyTimeoutMs, std::string& why) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK) {
        Configure(db, busyTimeoutMs);
        rc = Check(db, why);
    }
    if (why.empty()) why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close_v2(db);
    return IsCorruption(rc);
}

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

namespace {
const char* StorageName(int storage) {
    switch (storage) {
    case SQLITE_INTEGER: return "an integer";
    case SQLITE_FLOAT: return "a real number";
    case SQLITE_TEXT: return "text";
    case SQLITE_BLOB: return "a blob";
    default: return "NULL";
    }
}
}  // namespace

bool ReadRow(sqlite3_stmt* st, int typeColumn, Value& out, std::string* held) {
    const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(st, typeColumn));
    const int valueColumn = typeColumn + 1;
    const int storage = sqlite3_column_type(st, valueColumn);
    auto bad = [&](std::string what) {
        if (held) *held = std::move(what);
        return false;
    };
    if (!type) return bad("no type");
    const std::string_view t(type);
    if (t == "integer") {
        if (storage != SQLITE_INTEGER) return bad(StorageName(storage) + std::string(" marked as an integer"));
        const sqlite3_int64 v = sqlite3_column_int64(st, valueColumn);
        if (v < INT_MIN || v > INT_MAX) return bad("the integer " + std::to_string(v) + ", out of range");
        out.emplace<0>(static_cast<int>(v));
        return true;
    }
    if (t == "float") {
        if (storage == SQLITE_NULL) {
            out.emplace<1>(std::numeric_limits<float>::quiet_NaN());
            return true;
        }
        if (storage != SQLITE_FLOAT && storage != SQLITE_INTEGER)
            return bad(StorageName(storage) + std::string(" marked as a float"));
        out.emplace<1>(static_cast<float>(sqlite3_column_double(st, valueColumn)));
        return true;
    }
    if (t == "string") {
        if (storage != SQLITE_TEXT && storage != SQLITE_BLOB)
            return bad(StorageName(storage) + std::string(" marked as a string"));
        const auto* text = static_cast<const char*>(sqlite3_column_blob(st, valueColumn));
        const int bytes = sqlite3_column_bytes(st, valueColumn);
        out.emplace<2>(text ? std::string(text, static_cast<size_t>(bytes)) : std::string());
        return true;
    }
    return bad("the unknown type " + Quote(std::string(t)));
}

int ReadRows(sqlite3* db, Rows& out, std::string* message) {
    out.clear();
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs ORDER BY key", -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            const auto* key = static_cast<const char*>(sqlite3_column_blob(st, 0));
            const int bytes = sqlite3_column_bytes(st, 0);
            Value v;
            if (ReadRow(st, 1, v)) out[std::string(key ? key : "", static_cast<size_t>(bytes))] = std::move(v);
        }
    }
    if (message && rc != SQLITE_DONE) *message = sqlite3_errmsg(db);
    sqlite3_finalize(st);
    return rc;
}

bool ReadWithoutLocks(const std::string& path, Rows& out, std::string& why) {
    if (std::string odd = NotARegularFile(path); !odd.empty()) {
        why = std::move(odd);
        out.clear();
        return false;
    }
    // As a URI, so that "immutable" can be asked for; the path is percent-encoded
    // byte by byte, so no character in it can change what the URI says.
    std::string uri = "file:";
    static const char* hex = "0123456789ABCDEF";
    for (unsigned char c : fs::absolute(path).string()) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_') {
            uri.push_back(static_cast<char>(c));
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    uri += "?mode=ro&immutable=1";
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (rc == SQLITE_OK) {
        Configure(db, 0);
        rc = ReadRows(db, out, &why);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    } else {
        why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    }
    sqlite3_close_v2(db);
    if (rc != SQLITE_OK) out.clear();
    return rc == SQLITE_OK;
}

FolderLock::FolderLock(const std::string& folder) {
    fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    using namespace std::chrono;
    const auto until = steady_clock::now() + seconds(10);
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK || steady_clock::now() > until) {
            ::close(fd);
            fd = -1;
            return;
        }
        std::this_thread::sleep_for(milliseconds(5));
    }
}

FolderLock::~FolderLock() {
    if (fd >= 0) {
        ::flock(fd, LOCK_UN);
        ::close(fd);
    }
}

}  // namespace cl::prefsfile
