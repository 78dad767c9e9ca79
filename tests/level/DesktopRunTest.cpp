// A level played on a desktop through the automation runner: D runs for the
// right cover, Escape pauses there, and a second Escape resumes.
#include "support/GameRun.h"

namespace cl::test {
namespace {

// Plays level 2 through the runner with scripted input, one JSON object per line, and reads the
// final state from the JSON that Run returns. The three runs share seed, scene and opening key
// presses; each later script extends the one before it and runs longer, so every stage is checked
// at the end of its own run.
class DesktopRun : public GameRunTest {};

TEST_F(DesktopRun, KeysChangeCoverAndEscapePausesAndResumes) {
    const std::string base = "--seed 3 --platform other --pref-int selectedLevel=2 --scene level_2 ";
    // The axis is held for two frames only and then let go; the run to the other cover has until
    // frame 300 to finish.
    const std::string press = "{\"frame\": 60, \"axis\": {\"name\": \"Horizontal\", \"value\": 1}}\n"
                              "{\"frame\": 62, \"axis\": {\"name\": \"Horizontal\", \"value\": 0}}\n";
    auto moved = game.Run(base + "--frames 300", press);
    ASSERT_FALSE(moved.is_discarded());
    EXPECT_EQ(moved["GamePlay"]["side"], 1) << "at the right cover";
    EXPECT_EQ(moved["GamePlay"]["playerStatus"], 0);

    const std::string escape = "{\"frame\": 300, \"key\": {\"name\": \"Cancel\", \"down\": true}}\n"
                               "{\"frame\": 301, \"key\": {\"name\": \"Cancel\", \"down\": false}}\n";
    // Status 2 is the paused state, read 60 frames after the key went down.
    auto paused = game.Run(base + "--frames 360", press + escape);
    EXPECT_EQ(paused["GamePlay"]["playerStatus"], 2);
    const std::string again = "{\"frame\": 360, \"key\": {\"name\": \"Cancel\", \"down\": true}}\n"
                              "{\"frame\": 361, \"key\": {\"name\": \"Cancel\", \"down\": false}}\n";
    auto resumed = game.Run(base + "--frames 400", press + escape + again);
    EXPECT_EQ(resumed["GamePlay"]["playerStatus"], 0);
    // Any "automation:" entry in the log fails the test, and the whole log is then printed.
    EXPECT_EQ(game.Log().find("automation:"), std::string::npos) << game.Log();
}

}  // namespace
}  // namespace cl::test
