// Level-progression analytics. The game reports each event once through
// Analytics::Progression; every event is written to the log, appended as one
// JSON line to "analytics.jsonl" in the data folder, and handed to each
// attached AnalyticsService, where a real analytics client plugs in.
//
// A file that cannot be written is reported once in the log and the events
// still reach the log and the services; nothing is raised to the game.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace cl {

enum class ProgressionStatus { Start, Complete, Fail };

// "Start", "Complete" or "Fail".
const char* ProgressionStatusName(ProgressionStatus status);

// What an analytics client implements.
class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    virtual void ProgressionEvent(ProgressionStatus status, const std::string& name) = 0;
};

class Analytics {
public:
    // Sends one event (for example Start with "Start_Level_3").
    static void Progression(ProgressionStatus status, const std::string& name);

    // The folder "analytics.jsonl" is written in. Until one is set, the
    // preference store's folder is used; with neither, no file is written.
    static void SetDataDir(const std::string& dir);
    // The file events go to now; empty when there is none.
    static std::string Path();

    // Attached services hear every later event, in the order attached.
    static void Attach(std::shared_ptr<AnalyticsService> service);
    static void Detach(const std::shared_ptr<AnalyticsService>& service);
    // The events sent since the last reset, in order (for the state dump).
    struct Event {
        ProgressionStatus status;
        std::string name;
    };
    static const std::vector<Event>& Sent();
    // Forgets the folder, the services, the events sent and the reported write fault.
    static void Reset();
};

}  // namespace cl
