/*
 * Records each progression event in memory, then writes it to the log, to a JSON-lines file when a
 * path is known, and to the attached services, in that order. All of it works on one shared State,
 * which Reset replaces whole. Path is worked out anew for each event, so a change of folder takes
 * effect with the next one. There is no locking, so calls are expected from one thread at a time.
 */
#include "platform/Analytics.h"

#include "platform/Log.h"
#include "platform/Prefs.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <vector>

namespace cl {

namespace fs = std::filesystem;

namespace {
struct State {
    std::string dataDir;
    std::vector<std::shared_ptr<AnalyticsService>> services;
    std::string failedPath;  // the file a write fault was last reported for
    std::vector<Analytics::Event> sent;
};

State& S() {
    // Built on the first call, so it is ready even for code that runs during static
    // initialisation.
    static State s;
    return s;
}

std::string UtcNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    // The part of the second that the strftime text lacks: 1234007 ms leaves 7, printed as
    // ".007Z".
    const int ms = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[40];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
    char out[48];
    std::snprintf(out, sizeof out, "%s.%03dZ", buf, ms);
    return out;
}

void WriteLine(const std::string& path, const std::string& line) {
    // Opened per event: a few a level, and a killed process loses none.
    std::ofstream out(path, std::ios::app | std::ios::binary);
    if (out) out << line << '\n';
    // The stream buffers its output, so a full disk may only show at the flush; the line counts as
    // written after that succeeds.
    if (out && out.flush()) {
        // A write that works again forgets the fault, so a later one on the same file is reported
        // afresh.
        if (S().failedPath == path) S().failedPath.clear();
        return;
    }
    if (S().failedPath != path) {
        S().failedPath = path;
        Log::Write("Analytics: cannot write \"" + path + "\"; events go to the log only");
    }
}
}  // namespace

const char* ProgressionStatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start: return "Start";
        case ProgressionStatus::Complete: return "Complete";
        case ProgressionStatus::Fail: return "Fail";
    }
    // Reached only by a value cast from outside the enum.
    return "Start";
}

void Analytics::Progression(ProgressionStatus status, const std::string& name) {
    const char* statusName = ProgressionStatusName(status);
    // Recorded before the services are called, so one that reads Sent() finds the event it is
    // being told about.
    S().sent.push_back({status, name});
    Log::Write(std::string("Analytics progression ") + statusName + " " + name);
    if (const std::string path = Path(); !path.empty()) {
        nlohmann::json j = {{"time", UtcNow()}, {"event", "progression"}, {"status", statusName}, {"name", name}};
        WriteLine(path, j.dump());
    }
    // A copy: a service may attach or detach others while it hears.
    const auto services = S().services;
    for (const auto& s : services) s->ProgressionEvent(status, name);
}

void Analytics::SetDataDir(const std::string& dir) { S().dataDir = dir; }

std::string Analytics::Path() {
    if (!S().dataDir.empty()) return (fs::path(S().dataDir) / "analytics.jsonl").string();
    if (Prefs::IsOpen() && !Prefs::Path().empty())
        return (fs::path(Prefs::Path()).parent_path() / "analytics.jsonl").string();
    return {};
}

void Analytics::Attach(std::shared_ptr<AnalyticsService> service) {
    // Null and already attached services are ignored, so attaching twice does not make a service
    // hear an event twice.
    if (service && std::find(S().services.begin(), S().services.end(), service) == S().services.end())
        S().services.push_back(std::move(service));
}

void Analytics::Detach(const std::shared_ptr<AnalyticsService>& service) {
    auto& v = S().services;
    v.erase(std::remove(v.begin(), v.end(), service), v.end());
}

const std::vector<Analytics::Event>& Analytics::Sent() { return S().sent; }

// A reference obtained from Sent() stays valid, but the events in it are gone.
void Analytics::Reset() { S() = State{}; }

}  // namespace cl
