/*
 * Checks that a progression event fans out to three places: a JSON line in a file, a line in the
 * log and the attached services. Analytics keeps its state in statics, so the fixture resets it
 * around each test and gives the test its own temporary folder. The tests choose the folder, raise
 * events, then read back the file, the captured log and what the recorders heard.
 */
#include "platform/Analytics.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/StaticState.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace cl;

namespace {

struct Recorder : AnalyticsService {
    std::vector<std::string> heard;
    std::string label;
    std::vector<std::string>* shared = nullptr;
    // Keeps the event in this recorder's own list and, if a shared list is set, adds only the
    // label there, so the order of calls across several recorders can be compared.
    void ProgressionEvent(ProgressionStatus s, const std::string& name) override {
        heard.push_back(std::string(ProgressionStatusName(s)) + " " + name);
        if (shared) shared->push_back(label);
    }
};

// Parses each line by itself, so an event spread over two lines would not pass as one. A file that
// does not exist gives an empty list.
std::vector<Json> Lines(const std::string& path) {
    std::vector<Json> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) out.push_back(Json::parse(line));
    return out;
}

class AnalyticsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Analytics::Reset();
        dir = test::MakeTempDir();
    }
    void TearDown() override {
        Analytics::Reset();
        // The store was opened inside dir in one of the tests, so it is closed before the folder
        // is removed.
        Prefs::Close();
        test::RemoveTree(dir);
    }
    std::string dir;
    LogCapture log;
};

}  // namespace

TEST_F(AnalyticsFixture, EachEventIsOneJsonLineAndOneLogLine) {
    Analytics::SetDataDir(dir);
    const std::string path = dir + "/analytics.jsonl";
    // The temporary stream closes at the end of this statement, so the line is on disk before the
    // first event is appended.
    std::ofstream(path) << R"({"status":"Start","name":"Start_Level_1"})" << '\n';  // an earlier run's line stays
    const std::pair<ProgressionStatus, const char*> events[] = {
        {ProgressionStatus::Start, "Start_Level_3"},
        {ProgressionStatus::Complete, "Completed_Level_3"},
        {ProgressionStatus::Fail, "Failed_Level_4"},
    };
    for (auto [s, name] : events) Analytics::Progression(s, name);

    EXPECT_EQ(Analytics::Path(), path);
    auto lines = Lines(path);
    // One earlier line plus three events; a file opened for truncation would lose the earlier one.
    // The loop below reads from i + 1 to skip it.
    ASSERT_EQ(lines.size(), 4u);
    const char* statuses[] = {"Start", "Complete", "Fail"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(events[i].second);
        EXPECT_EQ(lines[i + 1]["status"], statuses[i]);
        EXPECT_EQ(lines[i + 1]["name"], events[i].second);
        EXPECT_EQ(lines[i + 1]["event"], "progression");
        EXPECT_TRUE(lines[i + 1]["time"].is_string());
        EXPECT_TRUE(log.Contains(std::string("Analytics progression ") + statuses[i] + " " + events[i].second));
    }
}

TEST_F(AnalyticsFixture, FileGoesNextToThePreferenceStoreUnlessToldOtherwise) {
    EXPECT_EQ(Analytics::Path(), "");
    Analytics::Progression(ProgressionStatus::Start, "Start_Level_1");  // no folder: log only
    EXPECT_TRUE(log.Contains("Analytics progression Start Start_Level_1"));

    ASSERT_TRUE(Prefs::Open(dir));
    // Compares the folders as file system entries, not as text, so a different spelling of the
    // same path still passes.
    EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::path(Analytics::Path()).parent_path(), dir));
    Analytics::Progression(ProgressionStatus::Start, "Start_Level_2");
    // Only the second event is in the file: the one raised before a folder was known is not kept
    // back and written later.
    EXPECT_EQ(Lines(dir + "/analytics.jsonl").size(), 1u);
}

TEST_F(AnalyticsFixture, AttachedServicesHearInOrderUntilDetached) {
    std::vector<std::string> order;
    auto a = std::make_shared<Recorder>(), b = std::make_shared<Recorder>();
    a->label = "a";
    b->label = "b";
    a->shared = b->shared = &order;
    Analytics::Attach(a);
    Analytics::Attach(b);
    Analytics::Attach(a);  // once is enough
    Analytics::Progression(ProgressionStatus::Start, "Start_Level_7");
    Analytics::Detach(a);
    Analytics::Progression(ProgressionStatus::Fail, "Failed_Level_7");
    EXPECT_EQ(a->heard, (std::vector<std::string>{"Start Start_Level_7"}));
    EXPECT_EQ(b->heard, (std::vector<std::string>{"Start Start_Level_7", "Fail Failed_Level_7"}));
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "b"}));
}

// A folder that cannot take the file: said once, and the events still reach
// the log and the services.
TEST_F(AnalyticsFixture, UnwritableFileIsReportedOnceAndEventsGoOn) {
    const std::string blocked = dir + "/not-a-folder";
    // A plain file stands where the folder should be, so no file can be opened beneath it.
    std::ofstream(blocked) << "x";
    Analytics::SetDataDir(blocked);
    auto r = std::make_shared<Recorder>();
    Analytics::Attach(r);
    for (int i = 1; i <= 3; ++i) Analytics::Progression(ProgressionStatus::Start, "Start_Level_" + std::to_string(i));
    int faults = 0;
    for (auto& l : log.Lines()) faults += l.find("Analytics: cannot write") != std::string::npos;
    EXPECT_EQ(faults, 1);
    EXPECT_EQ(r->heard.size(), 3u);
    EXPECT_TRUE(log.Contains("Analytics progression Start Start_Level_3"));

    Analytics::SetDataDir(dir);  // a good folder again: lines are written
    Analytics::Progression(ProgressionStatus::Complete, "Completed_Level_3");
    // The three events raised while the folder was blocked are not written afterwards.
    EXPECT_EQ(Lines(dir + "/analytics.jsonl").size(), 1u);
}
