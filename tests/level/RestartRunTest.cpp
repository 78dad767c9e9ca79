// A lost level restarted from its death panel through the automation runner,
// under the hub's lost panel and with adverts on: the interstitial that the
// result screen asks for covers the restart until it is closed, and then the
// restart reloads the level.
#include "support/GameRun.h"

namespace cl::test {
namespace {

class RestartRun : public GameRunTest {};

std::string TapNode(int frame, const std::string& name) {
    return "{\"frame\": " + std::to_string(frame) + ", \"tap_node\": \"" + name + "\"}\n";
}

size_t Count(const std::string& text, const std::string& line) {
    size_t n = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
    return n;
}

TEST_F(RestartRun, AfterTheInterstitialIsClosedTheDeathPanelsRestartReloadsTheLevel) {
    // Nobody fires back: the street's soldiers bring the player down in
    // under 3000 frames (the hub is in its lost mode by then); the taps come well after that.
    constexpr int kDead = 3000;
    const std::string base = "--seed 3 --pref-int selectedLevel=3 --scene level_3 --ad-fill 1 --ad-latency 0 ";
    const std::string covered = TapNode(kDead + 200, "restartBtn");  // on the interstitial: nothing
    const std::string close = TapNode(kDead + 400, "AdCloseButton");
    const std::string restart = TapNode(kDead + 460, "restartBtn");

    auto lost = game.Run(base + "--frames " + std::to_string(kDead + 400), covered);
    ASSERT_FALSE(lost.is_discarded());
    EXPECT_EQ(lost["GamePlay"]["isDead"], 1) << "the tap on the interstitial restarted nothing";
    EXPECT_EQ(Count(game.Log(), "selectedPlayer 1"), 1u);

    auto again = game.Run(base + "--frames " + std::to_string(kDead + 520), covered + close + restart);
    ASSERT_FALSE(again.is_discarded());
    EXPECT_EQ(again["scene"], "level_3");
    EXPECT_EQ(again["GamePlay"]["isDead"], 0);
    EXPECT_EQ(again["Monitor"]["gameStatus"], 1) << "playing again";
    EXPECT_EQ(Count(game.Log(), "selectedPlayer 1"), 2u) << "the level was loaded a second time";
    EXPECT_EQ(game.Log().find("automation:"), std::string::npos) << game.Log();
}

}  // namespace
}  // namespace cl::test
