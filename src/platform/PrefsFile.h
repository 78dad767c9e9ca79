// The file side of the preference store: opening and checking "prefs.db",
// telling corruption from every other failure, moving a corrupt file aside,
// reading a store that cannot be written, and keeping other games that start
// on the same data folder out while a store is being opened or made.
// Only Prefs.cpp uses this.
#pragma once

#include <sqlite3.h>

#include <map>
#include <optional>
#include <string>
#include <variant>

namespace cl::prefsfile {

using Value = std::variant<int, float, std::string>;
using Rows = std::map<std::string, Value>;

enum class Outcome {
    Ok,        // open, checked, the table is there, writable
    ReadOnly,  // open and readable, but nothing can be written (file mode, read-only disk)
    Corrupt,   // SQLite says it is not a database or is damaged (still to be confirmed)
    Foreign,   // a valid SQLite file (or a folder) that is not a preference store
    Busy,      // locked by another program past the busy timeout
    Failed,    // anything else: I/O error, no permission, cannot be created, a pipe or a device
};

struct Opened {
    sqlite3* db = nullptr;  // set for Ok and ReadOnly; the caller closes it
    Outcome outcome = Outcome::Failed;
    std::string why;
};

// Opens (creating when missing) the store at path with the given busy timeout.
Opened OpenStore(const std::string& path, int busyTimeoutMs);

// Checks path again on a connection of its own: true only when SQLite still
// reports it as not a database or damaged (why says how).
bool ConfirmCorrupt(const std::string& path, int busyTimeoutMs, std::string& why);

// Renames path (and any journal beside it) to the first free
// "<path>.corrupt-N". Returns the new name, or nullopt with the error.
std::optional<std::string> MoveAside(const std::string& path, std::string& error);

// Every row of the store on db, by a statement of its own. Returns SQLITE_DONE
// or the error (its message in *message).
int ReadRows(sqlite3* db, Rows& out, std::string* message = nullptr);

// Reads the values of a store that cannot be opened the usual way (read-only
// folder, unusable journal), without taking locks or touching anything
// beside it. False with the reason when even that fails.
bool ReadWithoutLocks(const std::string& path, Rows& out, std::string& why);

// A typed row value from a statement's columns typeColumn (type) and the next
// (value). False for a row another program wrote wrong (a value that does not
// match its type, an integer beyond int, an unknown type); *held then says
// what the row holds.
bool ReadRow(sqlite3_stmt* st, int typeColumn, Value& out, std::string* held = nullptr);

bool IsCorruption(int rc);
bool IsBusy(int rc);
// SQLite's message on one line, without quick_check's banner, shortened.
std::string OneLine(std::string s);
// A key in quotes for a log line, shortened when long.
std::string Quote(const std::string& key);

// Holds an exclusive lock on the data folder while a store is opened, checked,
// made or moved aside, so that games starting at once on one folder take turns.
// Waits a few seconds at most; without the lock (a file system that has none)
// opening still works, just without the turn-taking.
class FolderLock {
public:
    explicit FolderLock(const std::string& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int fd = -1;
};

}  // namespace cl::prefsfile
