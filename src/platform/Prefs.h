// The preference store: integers, floats and strings under text keys, kept in
// an SQLite file in the data folder. Every set is written through at once, so
// a process killed right after a set keeps the value. A store that is locked,
// read-only or unreadable keeps its file and the values it gives; only a
// corrupt file is moved aside.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace cl {

class Prefs {
public:
    // Opens (or creates) the store file "prefs.db" in dataDir. A corrupt file
    // is logged, moved aside as "prefs.db.corrupt-N" and replaced by an empty
    // store. Returns false when no file backs the store for now (read-only,
    // locked, unusable): the game then runs on the values it could read.
    static bool Open(const std::string& dataDir);
    static void Close();
    static bool IsOpen();
    static std::string Path();

    // Writes the sets that wait for another program's lock, if it has gone
    // (cheap when nothing waits; the runner calls it every frame).
    static void WritePending();
    static bool HasPending();
    // How long a set waits for a lock before it is kept waiting (2000 ms).
    static void SetBusyTimeout(int milliseconds);

    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetFloat(const std::string& key, float value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetString(const std::string& key, const std::string& value);
    static void DeleteAll();

    // Every key with its typed value, sorted by key (for the state dump).
    static nlohmann::json Dump();
};

}  // namespace cl
