// The built game driven by the automation runner into the first levels with
// ground bots and drones: their explanations are asked for, the bots arrive,
// and the dump and the log show them.
#include "support/GameRun.h"

namespace cl::test {
namespace {

class BotLevelRunTest : public GameRunTest {
protected:
    nlohmann::json Run(int level, int frames) {
        return game.Run("--seed 11 --frames " + std::to_string(frames) + " --pref-int selectedLevel=" +
                                    std::to_string(level) + " --scene level_" + std::to_string(level),
                                "");
    }
    std::string Log() { return game.Log(); }
};

TEST_F(BotLevelRunTest, LevelEightBringsItsFirstGroundBotWithItsExplanation) {
    const auto d = Run(8, 60 * 16);
    ASSERT_FALSE(d.is_discarded());
    EXPECT_EQ(d["scene"], "level_8");
    EXPECT_EQ(d["EnemyManager"]["countSpawnedBots"], 1);
    EXPECT_EQ(d["EnemyManager"]["botFirstTimeFlag"], 2) << "the first bot wore the first skin";
    EXPECT_EQ(d["Bots"]["botImageFlag"], 1) << "its indicator is on";
    const std::string log = Log();
    EXPECT_NE(log.find("ShowBotInformation 1"), std::string::npos) << log;
    EXPECT_NE(log.find("Bots: ground bot \"GroundBot\" in play, skin 0"), std::string::npos) << log;
}

TEST_F(BotLevelRunTest, LevelTenBringsItsFirstDroneWithItsExplanation) {
    const auto d = Run(10, 60 * 14);
    ASSERT_FALSE(d.is_discarded());
    EXPECT_EQ(d["scene"], "level_10");
    EXPECT_EQ(d["EnemyManager"]["flybotFirstTimeFlag"], 1);
    EXPECT_EQ(d["EnemyManager"]["countSpawnedFlyBot"], 1);
    EXPECT_EQ(d["FlyingBots"]["countAvailableFlyBots"], 1);
    const std::string log = Log();
    EXPECT_NE(log.find("ShowBotInformation 2"), std::string::npos) << log;
    EXPECT_NE(log.find("FlyingBots: \"FlyingBot\" flying to \"hoverPoint"), std::string::npos) << log;
}

}  // namespace
}  // namespace cl::test
