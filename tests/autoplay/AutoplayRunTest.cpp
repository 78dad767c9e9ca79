// The autoplayer through the built game, headless: it wins levels from their
// start (both layouts, the first level with a drone, on the desktop's mouse
// and Space and on a touch screen's fingers), goes from a fresh start over the
// menu, the map and the result screen into the next level, plays the arena
// until it falls and leaves it, and plays the same game for the same seed.
#include "support/GameRun.h"

#include <cstdio>
#include <sstream>

namespace cl::test {
namespace {

class AutoplayRunTest : public GameRunTest {
protected:
    // One level from its start until the autoplayer has seen it end.
    nlohmann::json PlayLevel(int level, const std::string& more) {
        return game.Run("--seed 1 --autoplay --autoplay-results 1 --frames 36000 --pref-int selectedLevel=" +
                            std::to_string(level) + " --scene level_" + std::to_string(level) + " " + more,
                        "");
    }
    // The autoplayer's lines about the levels' ends, in order.
    std::vector<std::string> Results() const {
        std::vector<std::string> lines;
        const std::string log = game.Log();
        // "autoplay: level N won|lost time T shots S headshots H health P", read
        // by hand: the standard regex trips the warning-free sanitizer build.
        std::istringstream in(log);
        for (std::string l; std::getline(in, l);) {
            const auto at = l.find("autoplay: level ");
            if (at == std::string::npos) continue;
            l = l.substr(at);
            int level = 0, shots = 0, heads = 0, health = 0;
            char result[8] = {};
            float time = 0;
            if (std::sscanf(l.c_str(), "autoplay: level %d %7s time %f shots %d headshots %d health %d", &level, result,
                            &time, &shots, &heads, &health) == 6 &&
                (std::string(result) == "won" || std::string(result) == "lost"))
                lines.push_back(l);
        }
        return lines;
    }
};

TEST_F(AutoplayRunTest, TheSkilledProfileWinsLevelsFromTheirStart) {
    struct Case { int level; const char* options; };
    // Street and yard, the first-grenade lesson (5), the first ground bot (8) and the first drone (10);
    // level 3 also on a touch screen, where it drags a finger and holds the fire button.
    for (const Case c : {Case{1, ""}, Case{3, ""}, Case{3, "--platform android"}, Case{5, ""}, Case{8, ""}, Case{10, ""}}) {
        SCOPED_TRACE(std::to_string(c.level) + " " + c.options);
        auto d = PlayLevel(c.level, c.options);
        ASSERT_FALSE(d.is_discarded());
        EXPECT_EQ(d["scene"], "level_" + std::to_string(c.level));
        EXPECT_EQ(d["GamePlay"]["playerStatus"], 8) << "won";
        EXPECT_EQ(d["EnemyManager"]["enemiesKilled"], d["EnemyManager"]["totalEnm"]);
        EXPECT_GT(d["GamePlay"]["bulletUsed"].get<int>(), 0);
        EXPECT_GT(d["GamePlay"]["currentHealth"].get<float>(), 0.0f);
        const auto lines = Results();
        ASSERT_EQ(lines.size(), 1u) << game.Log();
        EXPECT_EQ(lines[0].rfind("autoplay: level " + std::to_string(c.level) + " won time ", 0), 0u) << lines[0];
        EXPECT_EQ(game.Log().find("automation:"), std::string::npos) << game.Log();
        EXPECT_EQ(game.Log().find("Exception"), std::string::npos) << game.Log();
    }
}

TEST_F(AutoplayRunTest, TheSameSeedPlaysTheSameGameAndAnotherSeedAnother) {
    auto first = PlayLevel(6, "--autoplay-skill casual");
    const auto lines = Results();
    auto again = PlayLevel(6, "--autoplay-skill casual");
    ASSERT_FALSE(first.is_discarded());
    EXPECT_EQ(Results(), lines);
    EXPECT_EQ(again["frame"], first["frame"]);
    EXPECT_EQ(again["GamePlay"], first["GamePlay"]);
    // The profile's misjudgements follow the seed too.
    game.Run("--seed 2 --autoplay --autoplay-skill casual --autoplay-results 1 --frames 36000 --pref-int "
             "selectedLevel=6 --scene level_6",
             "");
    EXPECT_NE(Results(), lines);
}

TEST_F(AutoplayRunTest, AFreshStartGoesOverTheMenuAndTheMapThroughTwoLevels) {
    auto d = game.Run("--seed 3 --autoplay --autoplay-results 2 --frames 20000", "");
    ASSERT_FALSE(d.is_discarded());
    const std::string log = game.Log();
    size_t at = 0;
    // The instruction overlay of level 1 is tapped away, the result screen's
    // next level taken, and the map walks on to level 2.
    for (const char* line : {"Analytics progression Start Start_Level_1\n", "autoplay: level 1 won",
                             "Analytics progression Complete Completed_Level_1\n",
                             "Analytics progression Start Start_Level_2\n", "autoplay: level 2 won"}) {
        at = log.find(line, at);
        ASSERT_NE(at, std::string::npos) << line << "\n" << log;
    }
    EXPECT_EQ(d["scene"], "level_2");
    EXPECT_EQ(d["prefs"]["selectedLevel"], 2);
    EXPECT_EQ(log.find("automation:"), std::string::npos) << log;
}

TEST_F(AutoplayRunTest, InTheArenaItScoresContinuesWithKeysAndElseGoesHome) {
    // Without keys: it fights past the help and the introductions, falls,
    // and the home button takes it back to the menu, where a new game starts.
    auto d = game.Run("--seed 1 --scene ArenaScene --autoplay --frames 7200", "");
    ASSERT_FALSE(d.is_discarded());
    EXPECT_EQ(d["scene"], "ArenaScene");
    EXPECT_GE(d["GamePlayRushGun"]["score"].get<int>(), 300);
    EXPECT_GE(d["GamePlayRushGun"]["countSpawnEnemies"].get<int>(), 6);
    d = game.Run("--seed 1 --scene ArenaScene --autoplay --frames 10000", "");
    EXPECT_NE(game.Log().find("Analytics progression Start Start_Level_1\n"), std::string::npos) << game.Log();
    // With keys, it pays to go on after a fall.
    d = game.Run("--seed 1 --scene ArenaScene --autoplay --frames 9000 --pref-int available_Keys=5 --pref-int comeOnceFlag11=1", "");
    ASSERT_FALSE(d.is_discarded());
    EXPECT_EQ(d["scene"], "ArenaScene");
    EXPECT_LT(d["prefs"]["available_Keys"].get<int>(), 5);
    EXPECT_EQ(game.Log().find("automation:"), std::string::npos) << game.Log();
}

TEST(AutoplayOptionsTest, AnUnknownProfileStopsTheRun) {
    const RunResult r = RunBinary("--headless --frames 1 --autoplay --autoplay-skill expert");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.out.find("--autoplay-skill wants casual or skilled (got \"expert\")"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace cl::test
