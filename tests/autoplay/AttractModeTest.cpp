// The attract mode of a window run, with a stand-in window whose clock and
// events the test drives: after the idle time on the main menu the
// autoplayer starts and leaves the menu; a key of a person hands control
// back; a person who keeps pressing never sees it start.
#include "platform/Input.h"
#include "platform/Engine.h"
#include "platform/automation/Runner.h"
#include "game/Game.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

namespace cl::test {
namespace {

class StandInWindow : public Frontend {
public:
    explicit StandInWindow(long keyEvery) : keyEvery(keyEvery) {}
    bool Open(const RunOptions&) override { return true; }
    bool PumpEvents() override {
        ++pumps;
        if (keyEvery > 0 && pumps % keyEvery == 0) {
            Input::QueueButton("Cancel", true);
            Input::QueueButton("Cancel", false);
        }
        return true;
    }
    void Attach(Engine&) override {}
    void Present() override {}
    double Now() override { return pumps / 60.0; }
    bool SaveScreenshot(const std::string&) override { return false; }
    void Close() override {}

private:
    long keyEvery;
    long pumps = 0;
};

class AttractModeTest : public ::testing::Test {
protected:
    void SetUp() override {
        Scenes::Clear();
        RegisterGame();
    }
    void TearDown() override {
        SetFrontendFactory(nullptr);
        Scenes::Clear();
        RemoveTree(dir);
    }
    // A window run of `frames` frames with a key every `keyEvery` pumps (0: none).
    std::string RunWindow(long frames, long keyEvery) {
        SetFrontendFactory([keyEvery] { return std::make_unique<StandInWindow>(keyEvery); });
        RunOptions o;
        o.frames = frames;
        o.dataDir = dir;
        o.logFile = dir + "/log.txt";
        o.attractAfter = 2;
        EXPECT_EQ(cl::Run(o), 0);
        return ReadWholeFile(dir + "/log.txt");
    }
    std::string dir = MakeTempDir();
};

TEST_F(AttractModeTest, IdleOnTheMenuStartsTheAutoplayerAndAKeyHandsBack) {
    // Idle from the start; a key at 12 s.
    const std::string log = RunWindow(900, 720);
    const size_t started = log.find("autoplay: attract mode\n");
    ASSERT_NE(started, std::string::npos) << log;
    // It starts a game from the menu: the map's first visit.
    const size_t played = log.find("selectedLevel 1\n", started);
    EXPECT_NE(played, std::string::npos) << log;
    const size_t back = log.find("autoplay: handed back\n", started);
    ASSERT_NE(back, std::string::npos) << log;
    EXPECT_LT(played, back);
    EXPECT_EQ(log.find("autoplay: attract mode\n", back), std::string::npos) << "not on the menu any more";
}

TEST_F(AttractModeTest, SomeoneWhoKeepsPressingNeverSeesItStart) {
    const std::string log = RunWindow(600, 60);
    EXPECT_EQ(log.find("autoplay:"), std::string::npos) << log;
}

}  // namespace
}  // namespace cl::test
