#include "platform/Log.h"

#include <algorithm>
#include <cstdio>

namespace cl {

std::vector<Log::Entry> Log::sinks;
int Log::nextId = 1;
bool Log::echoToStdout = true;

void Log::Write(const std::string& line) {
    if (echoToStdout) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
    }
    // Copy: a sink may remove itself while we iterate.
    const auto snapshot = sinks;
    for (const auto& e : snapshot) e.sink(line);
}

int Log::AddSink(Sink sink) {
    sinks.push_back({nextId, std::move(sink)});
    return nextId++;
}

void Log::RemoveSink(int id) {
    std::erase_if(sinks, [id](const Entry& e) { return e.id == id; });
}

void Log::Reset() { sinks.clear(); }

LogCapture::LogCapture() : id(Log::AddSink([this](const std::string& l) { lines.push_back(l); })) {}
LogCapture::~LogCapture() { Log::RemoveSink(id); }

bool LogCapture::Contains(const std::string& line) const {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

int LogCapture::Count(const std::string& line) const {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

}  // namespace cl
