// The built game driven by the automation runner: the main menu's new-game
// confirmation answered no and yes, and the hub's statics in the dump.
#include "support/GameRun.h"

namespace cl::test {
namespace {

class FlowRunTest : public GameRunTest {
protected:
    // Runs the game on a fresh store with stored level 2 and returns the dump.
    nlohmann::json Run(const std::string& script, const std::string& extra = "") {
        return game.Run("--frames 30 --pref-int selectedLevel=2 " + extra, script);
    }
    std::string Log() { return game.Log(); }
};

TEST_F(FlowRunTest, AnsweringNoKeepsTheStoredLevel) {
    for (const char* platform : {"other", "android"}) {
        SCOPED_TRACE(platform);
        auto d = Run("{\"frame\": 5, \"tap_button\": 1}\n{\"frame\": 12, \"tap_button\": 101}\n",
                     std::string("--platform ") + platform);
        ASSERT_FALSE(d.is_discarded());
        EXPECT_EQ(d["prefs"]["selectedLevel"], 2);
        EXPECT_EQ(d["scene"], "FirstScene");
        EXPECT_EQ(d["Monitor"]["alertStatus"], 0);
        EXPECT_EQ(d["Monitor"]["responseHeading"], "Alert!");
        EXPECT_EQ(Log().find("automation:"), std::string::npos) << Log();
    }
}

TEST_F(FlowRunTest, AnsweringYesFromTheMenuStartsOverOnTheMap) {
    // On the reference screen and on a phone's, whose canvas is scaled up.
    for (const char* screen : {"1280x720", "2400x1080"}) {
        SCOPED_TRACE(screen);
        auto d = Run("{\"frame\": 5, \"tap_button\": 1}\n{\"frame\": 12, \"tap_button\": 104}\n",
                     std::string("--pref-int remainingLives=4 --screen ") + screen);
        ASSERT_FALSE(d.is_discarded());
        EXPECT_EQ(d["prefs"]["selectedLevel"], 1);
        EXPECT_EQ(d["scene"], "AreaScene");
        // A new game prices continues: one key each, out of the stored lives.
        EXPECT_EQ(d["Monitor"]["requiredKeys"], 1);
        EXPECT_EQ(d["Monitor"]["availableKeys"], 4);
        EXPECT_EQ(Log().find("automation:"), std::string::npos) << Log();
    }
}

TEST_F(FlowRunTest, DumpShowsTheHubStatics) {
    auto d = Run("");
    ASSERT_FALSE(d.is_discarded());
    EXPECT_EQ(d["Monitor"]["isCreated"], true);
    EXPECT_EQ(d["Monitor"]["MAX_LEVEL"], 40);
    EXPECT_EQ(d["Monitor"]["prevLanguage"], 0);
    EXPECT_EQ(d["Monitor"]["responseHeading"], nullptr);
    EXPECT_EQ(d["KWBridge"]["rewardVideoStatus"], 0);
    EXPECT_EQ(d["ButtonListener"]["isSomeoneSelected"], 0);
    EXPECT_EQ(d["ButtonListenerCS"]["isSomeoneSelected"], 0);
}

TEST_F(FlowRunTest, AButtonThatIsNotOnScreenIsReported) {
    // The message panel's 101 is hidden while the confirmation is up; 8 is in the hidden won menu.
    auto d = Run("{\"frame\": 5, \"tap_button\": 8}\n");
    ASSERT_FALSE(d.is_discarded());
    EXPECT_NE(Log().find("automation: line 1: no active button 8"), std::string::npos) << Log();
    EXPECT_EQ(d["prefs"]["selectedLevel"], 2);
}

}  // namespace
}  // namespace cl::test
