// Runs the built game as outside tests do: headless through the automation
// runner in a folder of its own, reading back the state dump and the log, or
// with any options, collecting what it prints and how it ends.
#pragma once

#include "support/TestEngine.h"

#include <nlohmann/json.hpp>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace cl::test {

struct RunResult {
    int code = -1;    // exit code; -1 when killed by a signal
    std::string out;  // standard output and standard error together
};

// The built game with args, through the shell; env (NAME=value ...) is set for it alone.
inline RunResult RunBinary(const std::string& args, const std::string& env = "") {
    const std::string cmd = (env.empty() ? "" : env + " ") + std::string(COVERLINE_BINARY) + " " + args + " 2>&1";
    RunResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

class GameRun {
public:
    explicit GameRun(std::string folder) : dir(std::move(folder)) {}

    // A run on a fresh store with `script` as its input lines and `options`
    // added; returns the dump (discarded JSON when there is none).
    nlohmann::json Run(const std::string& options, const std::string& script) {
        const std::string input = dir + "/input.jsonl";
        std::ofstream(input) << script;
        const std::string dump = dir + "/d.json";
        std::remove(dump.c_str());
        std::remove((dir + "/prefs.db").c_str());
        const std::string cmd = std::string(COVERLINE_BINARY) + " --headless --data-dir " + dir + " --input " + input +
                                " --dump-state " + dump + " --log " + dir + "/log.txt " + options + " > /dev/null 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        return nlohmann::json::parse(ReadWholeFile(dump), nullptr, false);
    }
    std::string Log() const { return ReadWholeFile(dir + "/log.txt"); }

private:
    std::string dir;
};

// A test whose runs of the game share a folder, removed at the end.
class GameRunTest : public ::testing::Test {
protected:
    void TearDown() override { RemoveTree(dir); }
    std::string dir = MakeTempDir();
    GameRun game{dir};
};

}  // namespace cl::test
