// Stored choices out of their range (a store edited by hand or left by
// another build): each is logged, brought into range and stored back before
// the menu, the map or a command does anything with it.
#include "platform/Canvas.h"
#include "shell/LanguageSelection.h"
#include "shell/PlayerSelection.h"
#include "shell/PrefKeys.h"
#include "support/GameFixture.h"

#include <algorithm>
#include <climits>

namespace cl::test {
namespace {

// Each test writes a bad value straight into the preferences before the menu boots, then checks
// the log line, the value stored back and what the screen shows.
class StoredChoicesTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Levels are built elsewhere; a stand-in is enough to see which one loads.
        if (!Scenes::ByName("level_1")) Scenes::Register("level_1", [] { Node::Create("levelStandIn"); });
    }
    bool Logged(const std::string& line) {
        const auto& lines = log->Lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    std::string TextOf(const std::string& name) {
        Node* n = Named(name);
        return n && n->GetComponent<CanvasText>() ? n->GetComponent<CanvasText>()->text : "<none>";
    }
};

// Values below 1 become 1 and values above 41 become 41, so 42 turns into "every level cleared"
// and not into a new start. The two int limits must come out the same way as their near
// neighbours.
TEST_F(StoredChoicesTest, ALevelOutsideTheMapIsBroughtIntoRangeBeforeTheMapUsesIt) {
    struct Case { int stored; int used; const char* label; };
    const Case cases[] = {{-1, 1, "01"}, {INT_MIN, 1, "01"}, {42, 41, "41"}, {INT_MAX, 41, "41"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        TearDown();
        SetUp();
        Prefs::SetInt(PrefKeys::selectedLevel, c.stored);
        // Skips the map's first-visit slide, so the marker's walk starts at once.
        Prefs::SetInt(PrefKeys::firstTime, 1);
        BootToMenu();
        Frame();
        EXPECT_TRUE(Logged("stored selectedLevel " + std::to_string(c.stored) + " is outside 1 to 41; using " +
                           std::to_string(c.used)));
        EXPECT_EQ(Prefs::GetInt(PrefKeys::selectedLevel, 0), c.used);
        EXPECT_EQ(TextOf("lvlNum"), c.label);
        SceneManager::LoadScene("AreaScene");
        Frame(2);
        EXPECT_TRUE(Logged("selectedLevel " + std::to_string(c.used)));
        if (c.used == 1) {
            // Stops as soon as the level is in, and gives up after 600 frames.
            EXPECT_TRUE(RunUntil([&] { return engine->ActiveSceneName() == "level_1"; }, 600));
        } else {
            EXPECT_EQ(Monitor::responseHeading, "Missions Complete!!");
            // Leaves time for a level load to happen, so the map still being there shows that none
            // was started.
            Frame(300);
            EXPECT_EQ(engine->ActiveSceneName(), "AreaScene");
        }
    }
}

// Unlike the level, which moves to the nearer end of its range, a bad language or character falls
// back to the first choice from either side: both 5 and -3 give character 1.
TEST_F(StoredChoicesTest, ALanguageOrCharacterOutsideTheChoicesIsTheFirstOne) {
    struct Case { const char* key; int stored; const char* says; };
    const Case cases[] = {
        {PrefKeys::SelectedLanguage, 7, "is not a language (0 English, 1 Arabic); using 0"},
        {PrefKeys::SelectedLanguage, -1, "is not a language (0 English, 1 Arabic); using 0"},
        {PrefKeys::SelectedPlayer, 5, "is not a character (1 to 4); using 1"},
        {PrefKeys::SelectedPlayer, -3, "is not a character (1 to 4); using 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.stored));
        TearDown();
        SetUp();
        Prefs::SetInt(c.key, c.stored);
        BootToMenu();
        Frame(30);
        const std::string line = "stored " + std::string(c.key) + " " + std::to_string(c.stored) + " " + c.says;
        // Exactly one line: the corrected value is stored back, so whatever reads it during the 30
        // frames finds it in range and has nothing to report.
        EXPECT_EQ(std::count(log->Lines().begin(), log->Lines().end(), line), 1);
        // The fallback of -99 is no valid choice, so a key that had been removed instead of
        // corrected would fail here.
        EXPECT_EQ(Prefs::GetInt(c.key, -99), std::string(c.key) == PrefKeys::SelectedLanguage ? 0 : 1);
        // The whole menu speaks one language, and one soldier stands there with his name.
        EXPECT_EQ(Monitor::selectedLanguage, 0);
        // The language is held in two places, in Monitor and in LanguageSelection, and both must
        // have taken the corrected value.
        EXPECT_EQ(LanguageSelection::selectedLanguage, 0);
        EXPECT_EQ(TextOf("newGameButton1Caption"), "NEW GAME");
        // The button names the other language, so Arabic here means that the menu is in English.
        EXPECT_EQ(TextOf("languageButtonCaption"), "العربية");
        EXPECT_EQ(PlayerSelection::playerNumber, 1);
        EXPECT_TRUE(Shown("player1"));
        EXPECT_TRUE(Shown("playerName1"));
    }
}

}  // namespace
}  // namespace cl::test
