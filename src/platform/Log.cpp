/*
 * Each line is escaped once, printed, then handed to the sinks in the order they were added. The
 * sink list is static and shared; a LogCapture puts its own sink there on construction and removes
 * it by id on destruction, so the lines it compares are already escaped.
 */
#include "platform/Log.h"

#include <algorithm>
#include <cstdio>

namespace cl {

std::vector<Log::Entry> Log::sinks;
int Log::nextId = 1;
bool Log::echoToStdout = true;

std::string Log::Escape(const std::string& line) {
    // Taking unsigned char keeps bytes of 0x80 and above, as in UTF-8, from comparing as negative
    // and being escaped.
    auto isControl = [](unsigned char c) { return c < 0x20 || c == 0x7f; };
    if (std::none_of(line.begin(), line.end(), isControl)) return line;
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(line.size() + 8);
    for (unsigned char c : line) {
        if (!isControl(c)) {
            out.push_back(static_cast<char>(c));
            continue;
        }
        out += "\\x";
        // High half first: a newline, byte 0x0a, becomes \x0a.
        out.push_back(hex[c >> 4]);
        out.push_back(hex[c & 15]);
    }
    return out;
}

namespace {
// alsoTo is a fallback, used only when echo is off, so a warning reaches one stream and not both.
void Emit(const std::string& line, bool echo, FILE* alsoTo) {
    if (echo) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    } else if (alsoTo) {
        std::fwrite(line.data(), 1, line.size(), alsoTo);
        std::fputc('\n', alsoTo);
        std::fflush(alsoTo);
    }
}
}  // namespace

void Log::Write(const std::string& raw) {
    const std::string line = Escape(raw);
    Emit(line, echoToStdout, nullptr);
    // Copy: a sink may remove itself while we iterate.
    const auto snapshot = sinks;
    for (const auto& e : snapshot) e.sink(line);
}

void Log::Warn(const std::string& raw) {
    const std::string line = Escape(raw);
    Emit(line, echoToStdout, stderr);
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

// nextId is not rewound, so a RemoveSink with an id from before the reset cannot hit a newer sink.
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
