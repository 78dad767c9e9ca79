// Level-progression analytics: the game reports (status, name) events; a
// backend, when one is installed, forwards them to an analytics service.
// Every event is also written to the log as "analytics: <status> <name>"
// and kept for the run, so a run can be checked without a service.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace cl {

class Analytics {
public:
    enum class ProgressionStatus { Start, Complete, Fail };
    struct Event {
        ProgressionStatus status;
        std::string name;
        bool operator==(const Event&) const = default;
    };
    using Backend = std::function<void(const Event&)>;

    static void Progression(ProgressionStatus status, const std::string& name);
    static const char* StatusName(ProgressionStatus status);
    // Events sent this run, oldest first.
    static const std::vector<Event>& Sent();
    static void SetBackend(Backend backend);
    static void Reset();  // forgets the events; the backend stays

private:
    static std::vector<Event> sent;
    static Backend backend;
};

}  // namespace cl
