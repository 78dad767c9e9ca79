// The built game from a fresh data folder: main menu, new game, the level
// map's first visit and the load of level 1, as the runner sees it.
#include "support/GameRun.h"

#include <nlohmann/json.hpp>

#include <utility>

namespace cl::test {
namespace {

// Runs the game on a fresh folder with stored keys and returns the dump and the log.
std::pair<nlohmann::json, std::string> RunGame(const std::string& script, const std::string& prefs, int frames) {
    const std::string dir = MakeTempDir();
    GameRun game(dir);
    auto d = game.Run("--seed 7 --frames " + std::to_string(frames) + " " + prefs, script);
    std::string log = game.Log();
    RemoveTree(dir);
    return {d, log};
}

TEST(NewGameRunTest, AFreshStartGoesFromTheMenuOverTheMapIntoLevelOneAndPastItsInstructions) {
    // New game on the menu; the map walks to level 1 and loads it (about 7.2 s
    // later); then the instruction overlay is tapped.
    auto [d, log] = RunGame("{\"frame\": 5, \"tap_button\": 1}\n"
                            "{\"frame\": 500, \"tap_node\": \"InstructionScreen\"}\n",
                            "", 540);
    ASSERT_FALSE(d.is_discarded());
    EXPECT_EQ(d["prefs"]["selectedLevel"], 1);
    EXPECT_EQ(d["prefs"]["firstTime"], 1);
    EXPECT_EQ(d["prefs"]["SelectedPlayer"], 1);
    EXPECT_EQ(d["MusicPlayingScript"]["isMusicOn"], 1);
    EXPECT_EQ(d["MusicPlayingScript"]["currentMusicFlag"], "game");

    size_t at = 0;
    for (const char* line : {"Coverline started\n", "selectedLevel 1\n", "(-1920.00, 0.00, 0.00)\n", "rotateOnce\n",
                             "LoadGame\n", "loadGameAfterDelayloadGameAfterDelay\n",
                             "Analytics progression Start Start_Level_1\n"}) {
        at = log.find(line, at);
        ASSERT_NE(at, std::string::npos) << line << "\n" << log;
    }
    EXPECT_EQ(log.find("automation:"), std::string::npos) << log;

    EXPECT_EQ(d["scene"], "level_1");
    // The overlay held the player and the spawner until it was tapped.
    EXPECT_EQ(d["GamePlay"]["playerStatus"], 0);
    EXPECT_EQ(d["EnemyManager"]["spawnEnemyFlag"], 1);
}

TEST(NewGameRunTest, ContinueWalksTheMarkerOnAndEveryLevelClearedStartsOver) {
    {
        SCOPED_TRACE("continue at level 5");
        auto [d, log] = RunGame("{\"frame\": 5, \"tap_button\": 121}\n",
                            "--pref-int selectedLevel=5 --pref-int firstTime=1", 200);
        ASSERT_FALSE(d.is_discarded());
        EXPECT_EQ(d["prefs"]["selectedLevel"], 5);
        const size_t at = log.find("selectedLevel 5\n");
        ASSERT_NE(at, std::string::npos) << log;
        EXPECT_NE(log.find("rotateOnce\n", at), std::string::npos) << log;
        EXPECT_EQ(log.find("(-1920.00"), std::string::npos) << "no slide after the first visit";
    }
    {
        // As after the last level's next command; the continue button is off at 41.
        SCOPED_TRACE("every level cleared");
        auto [d, log] = RunGame("{\"frame\": 60, \"tap_button\": 103}\n",
                                "--pref-int selectedLevel=41 --pref-int firstTime=1 --scene AreaScene", 120);
        ASSERT_FALSE(d.is_discarded());
        EXPECT_EQ(d["Monitor"]["responseHeading"], "Missions Complete!!");
        EXPECT_EQ(d["prefs"]["selectedLevel"], 1);  // 103 starts over
        EXPECT_EQ(d["scene"], "FirstScene");
        EXPECT_EQ(log.find("rotateOnce"), std::string::npos);
        EXPECT_EQ(log.find("automation:"), std::string::npos) << log;
    }
}

}  // namespace
}  // namespace cl::test
