// Runs the built game binary as outside tests do.
#include "support/TestEngine.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace cl::test {
namespace {

struct Result {
    int code = -1;
    std::string out;
};

Result RunGame(const std::string& args) {
    const std::string cmd = std::string(COVERLINE_BINARY) + " " + args + " 2>&1";
    Result r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class RunnerTest : public ::testing::Test {
protected:
    void SetUp() override { dir = MakeTempDir(); }
    void TearDown() override { RemoveTree(dir); }
    std::string dir;
};

TEST_F(RunnerTest, BadOptionsExitWithTwoAndOneLine) {
    std::ofstream(dir + "/bad.jsonl") << "{\"frame\": 0, \"tap\": {\"x\": 1, \"y\": 1}}\n\n{oops\n";
    struct Case { std::string args; std::string says; };
    const Case cases[] = {
        {"--headless --bogus", "--bogus"},
        {"--headless --frames -3", "--frames"},
        {"--headless --screen 12by9", "--screen"},
        {"--headless --platform windows", "--platform"},
        {"--headless --pref-int level", "is not K=V"},
        {"--headless --pref-int level=two", "not a whole number"},
        {"--headless --scene NoSuchScene", "unknown scene"},
        {"--headless --input " + dir + "/missing.jsonl", "cannot read"},
        {"--headless --input " + dir + "/bad.jsonl", "input line 3 is not valid JSON"},
    };
    for (const Case& c : cases) {
        Result r = RunGame(c.args + " --data-dir " + dir);
        EXPECT_EQ(r.code, 2) << c.args;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << "\n" << r.out;
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << c.args << "\n" << r.out;
    }
}

TEST_F(RunnerTest, DumpHasClocksPrefsAndScene) {
    Result r = RunGame("--headless --frames 120 --data-dir " + dir + " --pref-int selectedLevel=3 --pref-float TouchpadValue=1.5" +
                       " --pref-string name=x --dump-state " + dir + "/d.json");
    ASSERT_EQ(r.code, 0) << r.out;
    auto d = nlohmann::json::parse(ReadFile(dir + "/d.json"));
    EXPECT_EQ(d["frame"], 120);
    EXPECT_NEAR(d["time"].get<double>(), 2.0, 1e-9);
    EXPECT_NEAR(d["realTime"].get<double>(), 2.0, 1e-9);
    EXPECT_EQ(d["timeScale"], 1.0);
    EXPECT_EQ(d["buildIndex"].get<int>() >= 0, true);
    EXPECT_TRUE(d["scene"].is_string());
    EXPECT_EQ(d["prefs"]["selectedLevel"], 3);
    EXPECT_FLOAT_EQ(d["prefs"]["TouchpadValue"].get<float>(), 1.5f);
    EXPECT_EQ(d["prefs"]["name"], "x");
}

TEST_F(RunnerTest, UndoableActionsAreLoggedAndTheRunGoesOn) {
    std::ofstream(dir + "/in.jsonl") << "{\"frame\": 2, \"tap_node\": \"nobody\"}\n"
                                     << "{\"frame\": 3, \"dance\": true}\n"
                                     << "{\"frame\": 4, \"tap_button\": 99}\n"
                                     << "{\"tap\": {\"x\": 1, \"y\": 1}}\n";
    Result r = RunGame("--headless --frames 10 --data-dir " + dir + " --input " + dir + "/in.jsonl");
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("automation: line 1: no active node \"nobody\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("automation: line 2: no known action"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("automation: line 3: no active button 99"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("automation: line 4: no whole-number \"frame\""), std::string::npos) << r.out;
}

TEST_F(RunnerTest, SameSeedSameLogAndDump) {
    std::ofstream(dir + "/in.jsonl") << "{\"frame\": 1, \"tap\": {\"x\": 640, \"y\": 360}}\n"
                                     << "{\"frame\": 5, \"touch\": {\"id\": 1, \"phase\": \"began\", \"x\": 10, \"y\": 10}}\n";
    std::string outs[2], dumps[2];
    for (int i = 0; i < 2; ++i) {
        const std::string sub = dir + "/run" + std::to_string(i);
        Result r = RunGame("--headless --frames 300 --seed 42 --data-dir " + sub + " --input " + dir + "/in.jsonl --log " + sub +
                           ".log --dump-state " + sub + ".json");
        ASSERT_EQ(r.code, 0) << r.out;
        outs[i] = ReadFile(sub + ".log");
        dumps[i] = ReadFile(sub + ".json");
        EXPECT_EQ(outs[i], r.out);  // --log gets exactly what standard output got
    }
    EXPECT_FALSE(dumps[0].empty());
    EXPECT_EQ(outs[0], outs[1]);
    EXPECT_EQ(dumps[0], dumps[1]);
}

}  // namespace
}  // namespace cl::test
