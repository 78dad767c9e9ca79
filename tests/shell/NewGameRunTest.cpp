// The built game from a fresh data folder: main menu, new game, the level
// map's first visit and the load of level 1, as the runner sees it.
#include "platform/Engine.h"
#include "shell/Game.h"
#include "support/TestEngine.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace cl::test {
namespace {

std::string Slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(NewGameRunTest, AFreshStartGoesFromTheMenuOverTheMapToLevelOne) {
    const std::string dir = MakeTempDir();
    std::ofstream(dir + "/input.jsonl") << "{\"frame\": 5, \"tap_button\": 1}\n";
    const std::string cmd = std::string(COVERLINE_BINARY) + " --headless --seed 7 --frames 420 --data-dir " + dir +
                            " --input " + dir + "/input.jsonl --dump-state " + dir + "/d.json --log " + dir +
                            "/log.txt > /dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    auto d = nlohmann::json::parse(Slurp(dir + "/d.json"), nullptr, false);
    ASSERT_FALSE(d.is_discarded());
    EXPECT_EQ(d["prefs"]["selectedLevel"], 1);
    EXPECT_EQ(d["prefs"]["firstTime"], 1);
    EXPECT_EQ(d["prefs"]["SelectedPlayer"], 1);
    EXPECT_EQ(d["MusicPlayingScript"]["isMusicOn"], 1);

    const std::string log = Slurp(dir + "/log.txt");
    size_t at = 0;
    for (const char* line : {"Coverline started\n", "selectedLevel 1\n", "(-1920.00, 0.00, 0.00)\n", "rotateOnce\n",
                             "LoadGame\n", "loadGameAfterDelayloadGameAfterDelay\n"}) {
        at = log.find(line, at);
        ASSERT_NE(at, std::string::npos) << line << "\n" << log;
    }
    EXPECT_EQ(log.find("automation:"), std::string::npos) << log;

    // Level scenes come with the level code; once they are built in, the run ends in level 1.
    Scenes::Clear();
    RegisterGame();
    const bool levelsBuiltIn = Scenes::ByName("level_1") != nullptr;
    Scenes::Clear();
    EXPECT_EQ(d["scene"], levelsBuiltIn ? "level_1" : "AreaScene");
    RemoveTree(dir);
}

}  // namespace
}  // namespace cl::test
