// The long run (CTest label "long", left out of the default test run): from a
// fresh start the skilled autoplayer wins all 40 levels in a row, headless,
// with a fixed seed, going over the menu, the map and each result screen.
#include "support/GameRun.h"

namespace cl::test {
namespace {

TEST(AutoplayLongRun, TheSkilledProfileWinsAllFortyLevelsInARow) {
    const std::string dir = MakeTempDir();
    GameRun game(dir);
    auto d = game.Run("--seed 1 --autoplay --autoplay-skill skilled --autoplay-results 40 --frames 600000", "");
    const std::string log = game.Log();
    RemoveTree(dir);
    ASSERT_FALSE(d.is_discarded());
    size_t at = 0;
    for (int level = 1; level <= 40; ++level) {
        const std::string line = "autoplay: level " + std::to_string(level) + " won time ";
        at = log.find(line, at);
        ASSERT_NE(at, std::string::npos) << line << "\n" << log;
    }
    EXPECT_EQ(log.find(" lost time "), std::string::npos);
    EXPECT_EQ(d["scene"], "level_40");
    EXPECT_EQ(d["GamePlay"]["playerStatus"], 8);
}

}  // namespace
}  // namespace cl::test
