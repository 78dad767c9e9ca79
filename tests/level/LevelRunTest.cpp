// Whole levels played by the built game through the automation runner: a
// player who does nothing is shot down behind cover, and one who holds fire
// while sweeping the view across the soldiers in front kills and counts them.
// Both shipped layouts.
#include "support/GameRun.h"

#include <cmath>

namespace cl::test {
namespace {

class LevelRunTest : public GameRunTest {
protected:
    nlohmann::json Run(const std::string& scene, int frames, const std::string& script) {
        return game.Run("--scene " + scene + " --frames " + std::to_string(frames), script);
    }
};

// The street (level 3) and the yard (level 6): the soldiers' bursts wear the
// cover block down and then reach the crouched player within two minutes.
TEST_F(LevelRunTest, WithNoInputThePlayerIsShotDownAndTheHudLost) {
    for (const char* scene : {"level_3", "level_6"}) {
        SCOPED_TRACE(scene);
        auto d = Run(scene, 7200, "");
        ASSERT_FALSE(d.is_discarded());
        EXPECT_EQ(d["scene"], scene);
        EXPECT_EQ(d["GamePlay"]["isDead"], 1);
        EXPECT_EQ(d["GamePlay"]["playerStatus"], 1);
        EXPECT_LE(d["GamePlay"]["currentHealth"].get<float>(), 0.0f);
        EXPECT_LE(d["GamePlay"]["healthFraction"].get<float>(), 0.0f);
        EXPECT_GT(d["GamePlay"]["timeTaken"].get<float>(), 10.0f);
        // Lost: 23, which the result screen turns into 24 once it runs.
        const int mode = d["Monitor"]["gameStatus"].get<int>();
        EXPECT_TRUE(mode == 23 || mode == 24) << mode;
        // Nobody fired at a soldier, so nobody fell.
        EXPECT_EQ(d["EnemyManager"]["enemiesKilled"], 0);
        EXPECT_EQ(d["GamePlay"]["bulletUsed"], 0);
    }
}

// The view lifted to chest height with the up key, fire held from the tenth
// second, and the view swept by mouse drags (1.5 pixels every sixth frame:
// 3 degrees a second) back and forth across the soldiers' cover points
// ahead of the left cover: shots are spent, soldiers die, and the spawner's
// counter and the HUD's label agree.
std::string SweepWhileFiring() {
    std::string s = "{\"frame\": 300, \"axis\": {\"name\": \"Vertical\", \"value\": 0.04}}\n"
                    "{\"frame\": 400, \"axis\": {\"name\": \"Vertical\", \"value\": 0}}\n"
                    "{\"frame\": 600, \"key\": {\"name\": \"Jump\", \"down\": true}}\n";
    // Left until frame 700, then right and left in turn every 800 frames.
    for (int frame = 400; frame < 5400; frame += 6) {
        const bool left = frame < 700 || (frame - 700) / 800 % 2 == 1;
        s += "{\"frame\": " + std::to_string(frame) + ", \"look\": {\"dx\": " + (left ? "-1.5" : "1.5") +
             ", \"dy\": 0}}\n";
    }
    return s;
}

TEST_F(LevelRunTest, HoldingJumpKillsSoldiersAndCountsThem) {
    for (const char* scene : {"level_3", "level_6"}) {
        SCOPED_TRACE(scene);
        auto d = Run(scene, 5400, SweepWhileFiring());
        ASSERT_FALSE(d.is_discarded());
        // The view has turned off the straight line ahead, and the sweep finds
        // more to hit than a fixed gaze does (2 to 4 kills, 230 to 270 hits).
        EXPECT_GT(std::abs(d["FireBullets"]["horizontalVar"].get<float>()), 5.0f);
        const int killed = d["EnemyManager"]["enemiesKilled"].get<int>();
        EXPECT_GE(killed, 3);
        EXPECT_GT(d["GamePlay"]["bulletUsed"].get<int>(), 290);
        EXPECT_EQ(d["Monitor"]["enemiesLabel"],
                  std::to_string(killed) + "/" + std::to_string(d["EnemyManager"]["totalEnm"].get<int>()));
        EXPECT_EQ(game.Log().find("automation:"), std::string::npos) << game.Log();
    }
}

}  // namespace
}  // namespace cl::test
