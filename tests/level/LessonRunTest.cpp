// The first-grenade lesson of level 5 through the automation runner on a
// phone: tapping the right cover button while the lesson holds the player
// ends it and opens spawning again.
#include "support/GameRun.h"

namespace cl::test {
namespace {

class LessonRun : public GameRunTest {
protected:
    nlohmann::json Run(const std::string& script, int frames) {
        return game.Run("--seed 1 --platform android --pref-int selectedLevel=5 --scene level_5 --frames " +
                                    std::to_string(frames),
                                script);
    }
    std::string Log() { return game.Log(); }
};

TEST_F(LessonRun, TappingTheRightCoverButtonWhileTheLessonHoldsEndsIt) {
    // With this seed the lesson grenadier has frozen mid-throw by frame 500.
    auto held = Run("", 650);
    ASSERT_FALSE(held.is_discarded());
    EXPECT_EQ(held["scene"], "level_5");
    EXPECT_EQ(held["GamePlay"]["oneTimeFlag"], 2);
    EXPECT_EQ(held["GamePlay"]["playerStatus"], 6);
    EXPECT_EQ(held["EnemyManager"]["spawnEnemyFlag"], 0);

    auto ended = Run("{\"frame\": 650, \"tap_node\": \"rightBtn\"}\n", 720);
    ASSERT_FALSE(ended.is_discarded());
    EXPECT_EQ(ended["GamePlay"]["oneTimeFlag"], 3);
    EXPECT_EQ(ended["EnemyManager"]["spawnEnemyFlag"], 1);
    EXPECT_EQ(ended["GamePlay"]["bombThrowFlag"], 1);
    EXPECT_EQ(ended["Monitor"]["alertStatus"], 0);
    EXPECT_NE(Log().find("DEACTIVE"), std::string::npos);
    EXPECT_EQ(Log().find("automation:"), std::string::npos) << Log();
}

}  // namespace
}  // namespace cl::test
