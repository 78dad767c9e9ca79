// Plain platform log: every line goes to each sink in order (stdout, a file,
// a test capture). A line is one line of plain text: control bytes in it
// (from a name that came from input, say) are written as \xNN escapes, and
// standard output is flushed after each line, so nothing is lost when the
// process is killed while its output goes to a pipe.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace cl {

class Log {
public:
    using Sink = std::function<void(const std::string&)>;

    static void Write(const std::string& line);
    // A problem the user should see even when lines are not echoed (a window
    // run): written like Write, and then also to standard error.
    static void Warn(const std::string& line);
    // The line as it is written: control bytes escaped.
    static std::string Escape(const std::string& line);
    // Returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    static void Reset();  // drops every sink
    static bool echoToStdout;  // default true

private:
    struct Entry { int id; Sink sink; };
    static std::vector<Entry> sinks;
    static int nextId;
};

// Collects log lines for the life of the object; used by tests and the runner.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const std::vector<std::string>& Lines() const { return lines; }
    bool Contains(const std::string& line) const;
    int Count(const std::string& line) const;
    void Clear() { lines.clear(); }

private:
    std::vector<std::string> lines;
    int id;
};

}  // namespace cl
