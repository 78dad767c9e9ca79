#include "platform/Analytics.h"

#include "platform/Log.h"

namespace cl {

std::vector<Analytics::Event> Analytics::sent;
Analytics::Backend Analytics::backend;

const char* Analytics::StatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start: return "Start";
        case ProgressionStatus::Complete: return "Complete";
        case ProgressionStatus::Fail: return "Fail";
    }
    return "?";
}

void Analytics::Progression(ProgressionStatus status, const std::string& name) {
    Event e{status, name};
    sent.push_back(e);
    Log::Write(std::string("analytics: ") + StatusName(status) + " " + name);
    if (backend) backend(e);
}

const std::vector<Analytics::Event>& Analytics::Sent() { return sent; }
void Analytics::SetBackend(Backend b) { backend = std::move(b); }
void Analytics::Reset() { sent.clear(); }

}  // namespace cl
