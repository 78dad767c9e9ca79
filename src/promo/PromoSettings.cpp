/*
 * Loads the promotion settings and carries out the one-time erase of saved values. Load starts
 * from the defaults, lays the values of the JSON file over them key by key, and lets the command
 * line have the last word on the server. A bad value costs only its own key, because each one is
 * checked and logged separately. DeletePrefsOnce compares a stamp of the settings file with a
 * record beside it to tell whether this writing of the file has already been acted on.
 */
#include "promo/PromoSettings.h"

#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Settings.h"
#include "platform/StaticState.h"
#include "platform/TextFile.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace cl {

namespace {

// Eight addresses and names fit in far less; more is not a settings file.
constexpr size_t kMaxFileBytes = 64 * 1024;
constexpr const char* kDeleteRecord = "promo-deleteprefs.done";

// Strips every slash at the end, so that BaseUrl can add its own: "host//" becomes "host", and
// then "host/prod/".
std::string WithoutTrailingSlash(std::string s) {
    while (!s.empty() && s.back() == '/') s.pop_back();
    return s;
}

void Say(const std::string& file, const std::string& what) { Log::Write("Promotion settings " + file + ": " + what); }

std::string Quoted(const char* key) {
    std::string q(1, '"');
    q.append(key).push_back('"');
    return q;
}

template <typename T>
void Take(const Json& j, const char* key, T& into, const std::string& file) {
    if (!j.contains(key)) return;
    try {
        // The assignment happens only after the conversion has succeeded, so a wrong type leaves
        // the default untouched.
        into = j.at(key).get<T>();
    } catch (const Json::exception&) {
        Say(file, Quoted(key) + " has the wrong type; default kept");
    }
}

// Whole seconds within the bounds; anything else is brought in and said.
void TakeSeconds(const Json& j, const char* key, int& into, const std::string& file) {
    if (!j.contains(key)) return;
    const Json& v = j.at(key);
    if (!v.is_number()) {
        Say(file, Quoted(key) + " has the wrong type; default kept");
        return;
    }
    const double given = v.get<double>();
    // Rounded and clamped as a double, so a huge number is brought in before the cast to int. For
    // example 0.4 rounds to 0 and becomes 1, 2.5 becomes 3, and 100000 becomes 86400.
    const double kept = std::clamp(std::round(given), static_cast<double>(PromoSettings::kMinChangeSeconds),
                                   static_cast<double>(PromoSettings::kMaxChangeSeconds));
    into = static_cast<int>(kept);
    // Any change is logged, rounding included; 5.0 equals its kept value and passes silently.
    if (kept != given)
        Say(file, Quoted(key) + " " + v.dump() + " is not a whole number of seconds from " +
                      std::to_string(PromoSettings::kMinChangeSeconds) + " to " +
                      std::to_string(PromoSettings::kMaxChangeSeconds) + "; using " + std::to_string(into));
}

// When and how big the settings file was last written; empty when it is not there.
std::string Stamp(const std::string& file) {
    struct stat info {};
    if (file.empty() || ::stat(file.c_str(), &info) != 0) return {};
    // Seconds, nanoseconds and size are only compared as text, so the nanoseconds need no padding.
    // Saving the file again with the same content still gives a new stamp.
    return std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec) + " " +
           std::to_string(info.st_size);
}

}  // namespace

std::string PromoSettings::BaseUrl(bool android) const {
    return WithoutTrailingSlash(server) + (android ? "/prod_Android/" : "/prod/");
}

std::string PromoSettings::FilePath() {
    const std::string store = Prefs::Path();
    if (store.empty()) return {};
    return (std::filesystem::path(store).parent_path() / "promo.json").string();
}

PromoSettings PromoSettings::Load() {
    PromoSettings s;
    if (const std::string f = FilePath(); !f.empty()) {
        std::string text, error;
        const TextFileRead read = ReadTextFile(f, kMaxFileBytes, text, error);
        // Only a refused read is logged here; any other result that is not Ok keeps the defaults
        // silently.
        if (read == TextFileRead::Refused) Say(f, error + "; defaults kept");
        if (read == TextFileRead::Ok) {
            // With exceptions turned off, malformed text comes back as a discarded value, which
            // the next test catches.
            const Json j = Json::parse(text, nullptr, false);
            if (j.is_discarded() || !j.is_object()) {
                Log::Write("Promotion settings " + f + " are not a JSON object; defaults kept");
            } else {
                Take(j, "server", s.server, f);
                Take(j, "androidStorePrefix", s.androidStorePrefix, f);
                Take(j, "iosStorePrefix", s.iosStorePrefix, f);
                Take(j, "androidDefaultApp", s.androidDefaultApp, f);
                Take(j, "iosDefaultApp", s.iosDefaultApp, f);
                Take(j, "AppID", s.appID, f);
                TakeSeconds(j, "changeAdAfterSeconds", s.changeAdAfterSeconds, f);
                Take(j, "DeletePrefs", s.deletePrefs, f);
            }
        }
    }
    // Applied last and outside the file branch, so it wins over the file and also counts when
    // there is none.
    if (Settings::Has("promoServer")) s.server = Settings::Get("promoServer");
    return s;
}

// Erases without looking at deletePrefs itself; the caller must test the switch first.
void PromoSettings::DeletePrefsOnce() {
    const std::string file = FilePath();
    const std::string stamp = Stamp(file);
    const std::string record =
        file.empty() ? std::string() : (std::filesystem::path(file).parent_path() / kDeleteRecord).string();
    if (!stamp.empty()) {
        std::string done, error;
        // The record must match the stamp and its newline exactly. A missing, unreadable or
        // different record means that this writing has not been acted on yet.
        if (ReadTextFile(record, 256, done, error) == TextFileRead::Ok && done == stamp + "\n") return;
    }
    // Taken before the erase, since the log line needs the keys that are about to go.
    const Json before = Prefs::Dump();
    Prefs::DeleteAll();
    std::string keys;
    for (auto it = before.begin(); it != before.end(); ++it) {
        // Tested before a key is added, so the list can run past 300 characters by one key; the
        // count in the log line still covers all of them.
        if (keys.size() > 300) {
            keys += ", ...";
            break;
        }
        if (!keys.empty()) keys += ", ";
        keys += it.key();
    }
    std::string line = "\"DeletePrefs\" erased every saved value (" + std::to_string(before.size()) +
                       (before.size() == 1 ? " key" : " keys") + (keys.empty() ? "" : ": " + keys) + ")";
    // Without a stamp there is nothing to record, so the erase is only logged.
    if (stamp.empty()) {
        Say(file.empty() ? "(no data folder)" : file, line);
        return;
    }
    // Opening a pipe to write would wait for a reader: only a file (or nothing) is written.
    bool recorded = false;
    if (NotARegularFile(record).empty()) {
        std::ofstream out(record, std::ios::out | std::ios::trunc);
        // The flush is part of the tested expression, so a write that fails on its way to the file
        // is noticed too.
        recorded = static_cast<bool>(out << stamp << '\n' << std::flush);
    }
    if (recorded)
        line += "; it acts again only once the file is written again";
    else
        line += "; the act could not be recorded in " + record + ", so it will act again on the next start";
    Say(file, line);
}

}  // namespace cl
