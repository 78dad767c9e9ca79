// The preference store: integers, floats and strings under text keys, kept in
// an SQLite file in the data folder. Every set is written through at once, so
// a process killed right after a set keeps the value.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace cl {

class Prefs {
public:
    // Opens (or creates) the store file "prefs.db" in dataDir. A file that
    // cannot be opened or is corrupt is logged, moved aside as
    // "prefs.db.corrupt-N" and replaced by an empty store. Returns false only
    // when no store could be made at all; the game then runs on defaults in memory.
    static bool Open(const std::string& dataDir);
    static void Close();
    static bool IsOpen();
    static std::string Path();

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
