// Runs the built game headless through the automation runner, in a folder
// of its own, and reads back the state dump and the log.
#pragma once

#include "support/TestEngine.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace cl::test {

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
        return nlohmann::json::parse(Read(dump), nullptr, false);
    }
    std::string Log() const { return Read(dir + "/log.txt"); }

private:
    static std::string Read(const std::string& path) {
        std::ifstream in(path);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    std::string dir;
};

}  // namespace cl::test
