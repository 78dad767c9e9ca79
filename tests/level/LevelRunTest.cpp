// Whole levels played by the built game through the automation runner: a
// player who does nothing is shot down behind cover, and one who holds fire
// at the soldiers in front kills and counts them. Both shipped layouts.
#include "support/TestEngine.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace cl::test {
namespace {

class LevelRunTest : public ::testing::Test {
protected:
    void SetUp() override { dir = MakeTempDir(); }
    void TearDown() override { RemoveTree(dir); }

    nlohmann::json Run(const std::string& scene, int frames, const std::string& script) {
        const std::string input = dir + "/input.jsonl";
        std::ofstream(input) << script;
        const std::string dump = dir + "/d.json";
        std::remove(dump.c_str());
        std::remove((dir + "/prefs.db").c_str());
        const std::string cmd = std::string(COVERLINE_BINARY) + " --headless --scene " + scene + " --frames " +
                                std::to_string(frames) + " --data-dir " + dir + " --input " + input +
                                " --dump-state " + dump + " --log " + dir + "/log.txt > /dev/null 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        std::ifstream in(dump);
        std::stringstream ss;
        ss << in.rdbuf();
        return nlohmann::json::parse(ss.str(), nullptr, false);
    }
    std::string dir;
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
        EXPECT_EQ(d["Monitor"]["gameStatus"], 23);
        // Nobody fired at a soldier, so nobody fell.
        EXPECT_EQ(d["EnemyManager"]["enemiesKilled"], 0);
        EXPECT_EQ(d["GamePlay"]["bulletUsed"], 0);
    }
}

// The view lifted to chest height, fire held from the tenth second, and the
// view swept slowly (3 degrees a second) across the soldiers' cover points
// ahead of the left cover: shots are spent, soldiers die, and the spawner's
// counter and the HUD's label agree.
std::string SweepWhileFiring() {
    std::string s = "{\"frame\": 300, \"axis\": {\"name\": \"Vertical\", \"value\": 0.04}}\n"
                    "{\"frame\": 400, \"axis\": {\"name\": \"Vertical\", \"value\": 0}}\n"
                    "{\"frame\": 400, \"axis\": {\"name\": \"Horizontal\", \"value\": -0.05}}\n"
                    "{\"frame\": 600, \"key\": {\"name\": \"Jump\", \"down\": true}}\n";
    float turn = 0.05f;
    for (int frame = 700; frame < 5400; frame += 800, turn = -turn)
        s += "{\"frame\": " + std::to_string(frame) + ", \"axis\": {\"name\": \"Horizontal\", \"value\": " +
             std::to_string(turn) + "}}\n";
    return s;
}

TEST_F(LevelRunTest, HoldingJumpKillsSoldiersAndCountsThem) {
    for (const char* scene : {"level_3", "level_6"}) {
        SCOPED_TRACE(scene);
        auto d = Run(scene, 5400, SweepWhileFiring());
        ASSERT_FALSE(d.is_discarded());
        const int killed = d["EnemyManager"]["enemiesKilled"].get<int>();
        EXPECT_GE(killed, 2);
        EXPECT_GT(d["GamePlay"]["bulletUsed"].get<int>(), 100);
        EXPECT_EQ(d["Monitor"]["enemiesLabel"],
                  std::to_string(killed) + "/" + std::to_string(d["EnemyManager"]["totalEnm"].get<int>()));
        std::ifstream in(dir + "/log.txt");
        std::stringstream log;
        log << in.rdbuf();
        EXPECT_EQ(log.str().find("automation:"), std::string::npos) << log.str();
    }
}

}  // namespace
}  // namespace cl::test
