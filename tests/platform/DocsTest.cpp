// What a newcomer reads against what the program does: the README's options
// table has every option the runner takes, the input's key and axis names and
// the desktop's full-screen key are written down, and the run hint the
// development promotion server gives works as written.
#include "support/GameRun.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <sstream>
#include <string>

namespace cl::test {
namespace {

std::string Source(const std::string& path) { return ReadWholeFile(std::string(COVERLINE_SOURCE_DIR) + "/" + path); }

TEST(DocsTest, TheReadmeTableHasEveryOptionTheRunnerTakes) {
    const RunResult help = RunBinary("--help");
    ASSERT_EQ(help.code, 0) << help.out;
    const std::string readme = Source("README.md");
    std::set<std::string> options;
    for (size_t at = help.out.find("--"); at != std::string::npos; at = help.out.find("--", at + 2)) {
        size_t end = at + 2;
        while (end < help.out.size() && (std::islower(static_cast<unsigned char>(help.out[end])) || help.out[end] == '-'))
            ++end;
        if (end > at + 3) options.insert(help.out.substr(at, end - at));
    }
    options.erase("--help");
    EXPECT_GT(options.size(), 15u) << help.out;
    std::string table;  // the rows of the README's tables
    std::istringstream lines(readme);
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("| `")) table += line + "\n";
    for (const std::string& o : options)
        EXPECT_NE(table.find("`" + o), std::string::npos) << o << " is missing from the README's options table";
}

TEST(DocsTest, KeyAndAxisNamesAndTheFullScreenKeyAreWrittenDown) {
    const std::string readme = Source("README.md");
    for (const char* name : {"`Jump`", "`Cancel`", "`Fire1`", "`Horizontal`", "`Vertical`"})
        EXPECT_NE(readme.find(name), std::string::npos) << name;
    EXPECT_NE(readme.find("F11"), std::string::npos);
    EXPECT_NE(Source("docs/controls.md").find("F11"), std::string::npos);
}

TEST(DocsTest, ThePromotionServersRunHintWorks) {
    std::istringstream script(Source("tools/promo_server.py"));
    std::string line;
    int hints = 0;
    while (std::getline(script, line)) {
        const size_t at = line.find("scripts/run ");
        if (at == std::string::npos) continue;
        ++hints;
        // scripts/run hands its arguments to the game as they are.
        const std::string args = line.substr(at + std::string("scripts/run ").size());
        const std::string folder = MakeTempDir();
        const RunResult r = RunBinary(args + " --headless --frames 1 --data-dir " + folder);
        RemoveTree(folder);
        EXPECT_EQ(r.code, 0) << line << "\n" << r.out;
    }
    EXPECT_GE(hints, 1);
}

}  // namespace
}  // namespace cl::test
