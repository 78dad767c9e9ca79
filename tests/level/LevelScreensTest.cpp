// What a level shows the player, headless in real level scenes: the first
// level's instruction screen, the level's messages in both languages and on
// their panels at phone sizes, the level's own next-level button, and the
// lost panel's video button when there is no video to be had.
#include "enemies/EnemyManager.h"
#include "hub/KWBridge.h"
#include "hub/PrefKeys.h"
#include "level/GamePlay.h"
#include "level/InstructionPanel.h"
#include "level/LevelScene.h"
#include "platform/Random.h"
#include "platform/ads/HouseAds.h"
#include "platform/text/TextShaper.h"
#include "support/GameFixture.h"

namespace cl::test {
namespace {

// The rectangle may stick out by up to slack pixels on each side, so rounding in the layout does
// not fail a fit. With the default, a right edge at 1280.5 still counts as inside a screen 1280
// wide, and one at 1281 does not. Touching edges pass.
bool Inside(const Rect& outer, const Rect& r, float slack = 0.5f) {
    return r.x >= outer.x - slack && r.y >= outer.y - slack && r.xMax() <= outer.xMax() + slack &&
           r.yMax() <= outer.yMax() + slack;
}
// The comparisons are strict, so rectangles that only share an edge do not overlap: if a ends at x
// = 100 and b starts at 100, then 100 < 100 is false.
bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}
std::string Where(const Rect& r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + " x " +
           std::to_string(r.height) + ")";
}

// Each test calls Restart for the screen, language and platform it wants, then Load for the level.
// Node pointers and the GamePlay pointer belong to the scene that was loaded last, so they are
// fetched anew after either call.
class LevelScreens : public GameFixture {
protected:
    void TearDown() override {
        // The measuring function is static and outlives the engine. The estimate is put back here
        // so that a test which installed glyph widths does not change the layout of the tests
        // after it.
        TextMeasure::measure = &TextMeasure::Estimate;
        GameFixture::TearDown();
    }
    // A fresh engine on a screen of w x h, booted to the menu with the language stored.
    void Restart(int w, int h, int language, PlatformId platform = PlatformId::Android) {
        // The order matters: the old engine goes before the scene table it ran on is cleared, and
        // the table is filled again before the new engine is built.
        engine.reset();
        Scenes::Clear();
        RegisterGame();
        Screen::width = w;
        Screen::height = h;
        engine = std::make_unique<Engine>();
        // Set once more after the construction, so the menu boots at w x h whatever the new engine
        // made of the size.
        Screen::width = w;
        Screen::height = h;
        Input::platform = platform;
        // Platform and language are in place before the menu boots, so the hub and the levels
        // loaded later start with them.
        Prefs::SetInt(PrefKeys::SelectedLanguage, language);
        engine->Module<ads::HouseAds>().settings.fill = 0;  // no advert covers the screen
        BootToMenu();
    }
    GamePlay* Load(int level) {
        Prefs::SetInt("selectedLevel", level);
        // A fixed seed makes the level's random choices repeat from run to run. The three frames
        // after the load let the scene start before its GamePlay is fetched; callers check the
        // result for null.
        Random::Seed(7);
        engine->LoadScene(LevelSceneName(level));
        Frame(3);
        return GamePlay::instance.Get();
    }
    // The node must exist, because the result of Named is used at once. That is why the tests
    // check the instruction content before they read any of it.
    OverlayText* OText(const std::string& name) { return Named(name)->GetComponent<OverlayText>(); }
    OverlayImage* OImage(const std::string& name) { return Named(name)->GetComponent<OverlayImage>(); }
    // The instruction screen carries its pictures and lines.
    void ExpectInstructionContent() {
        // A failed ASSERT leaves only this helper, not the test that called it. Callers wrap the
        // call in ASSERT_NO_FATAL_FAILURE so that they stop too.
        for (const char* name : {"instructionPanel", "instructionTitle", "instructionFooter"})
            ASSERT_NE(Named(name), nullptr) << name;
        for (int i = 1; i <= 5; ++i) {
            ASSERT_NE(Named("instructionIcon" + std::to_string(i)), nullptr) << i;
            ASSERT_NE(Named("instructionLine" + std::to_string(i)), nullptr) << i;
        }
    }
    void PressAt(Vec2 at) {
        // Press and release are queued for separate frames with the same pointer id, so the game
        // sees one finger go down and come up. The press goes to a place, not to a named node, so
        // whatever covers that place can take it.
        Input::QueuePointer(4, TouchPhase::Began, at);
        Frame();
        Input::QueuePointer(4, TouchPhase::Ended, at);
        Frame();
    }
};

TEST_F(LevelScreens, InstructionScreenTellsWhatToDoWithThePlatformsControlsInEitherLanguage) {
    struct Case {
        PlatformId platform;
        int language;
        const char* fire;      // the stand-and-fire line
        const char* firePicture;
        const char* coverPicture;
        const char* footer;
    };
    // Both platforms in both languages. The pictures depend on the platform alone, the wording on
    // both: touch shows the fire button, the other platform shows the space key and names it in
    // the line.
    const Case cases[] = {
        {PlatformId::Android, 0, "Hold FIRE to stand up and shoot; let go to duck.", "btn_fire", "btn_right",
         "Tap anywhere to start"},
        {PlatformId::Other, 0, "Hold Space or FIRE to stand up and shoot; let go to duck.", "key_space", "instr_keys",
         "Click anywhere to start"},
        {PlatformId::Android, 1, "اضغط مطولًا على زر الإطلاق لتقف وتطلق النار، وارفع إصبعك لتحتمي.", "btn_fire",
         "btn_right", "المس الشاشة للبدء"},
        {PlatformId::Other, 1, "اضغط مطولًا على المسافة أو زر الإطلاق لتقف وتطلق النار، واتركه لتحتمي.", "key_space",
         "instr_keys", "انقر في أي مكان للبدء"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Input::PlatformName(c.platform)) + " language " + std::to_string(c.language));
        Restart(1280, 720, c.language, c.platform);
        ASSERT_NE(Load(1), nullptr);
        ASSERT_NO_FATAL_FAILURE(ExpectInstructionContent());
        const int quota = EnemyManager::instance->totalEnm;
        // The level must still be waiting here, or finding it active after the tap below would
        // prove nothing.
        EXPECT_EQ(GamePlay::playerStatus, GamePlay::noStatus);
        EXPECT_EQ(OText("instructionLine2")->text, c.fire);
        EXPECT_EQ(OText("instructionFooter")->text, c.footer);
        auto picture = [&](const char* name) {
            auto t = OImage(name)->texture;
            // An image without a texture gives an empty name, so a missing picture fails the
            // comparison instead of crashing the test.
            return t ? t->Name() : std::string();
        };
        EXPECT_EQ(picture("instructionIcon2"), c.firePicture);
        EXPECT_EQ(picture("instructionIcon4"), c.coverPicture);
        // The number comes from the spawner, not from the test, so a changed quota needs no change
        // here. The next check makes sure that it replaced the {n} placeholder.
        EXPECT_NE(OText("instructionLine5")->text.find(std::to_string(quota)), std::string::npos)
            << OText("instructionLine5")->text;
        EXPECT_EQ(OText("instructionLine5")->text.find("{n}"), std::string::npos);
        for (int i = 1; i <= 5; ++i) {
            OverlayText* line = OText("instructionLine" + std::to_string(i));
            EXPECT_FALSE(line->text.empty()) << i;
            EXPECT_EQ(line->rightToLeft, c.language == 1) << i;
            EXPECT_TRUE(OImage("instructionIcon" + std::to_string(i))->texture) << i;
            // In Arabic the pictures stand on the right, the lines read toward them.
            const float iconX = OImage("instructionIcon" + std::to_string(i))->ScreenRect().x;
            if (c.language == 1) {
                // The picture's left edge is compared with the line's right edge, so the two
                // cannot overlap either. The other branch compares only the left edges.
                EXPECT_GT(iconX, line->ScreenRect().xMax()) << i;
            }
            else EXPECT_LT(iconX, line->ScreenRect().x) << i;
        }
        // A tap on a line still reaches the screen: it lets the level begin.
        PressAt(OText("instructionLine3")->ScreenRect().Center());
        EXPECT_EQ(GamePlay::playerStatus, GamePlay::actived);
        EXPECT_EQ(EnemyManager::spawnEnemyFlag, 1);
        EXPECT_FALSE(Shown("instructionLine3")) << "the content goes with the screen";
    }
}

// The texts of a level, drawn where they are measured, at three phone sizes
// and in both languages: each inside its panel (or the screen), the pause
// message above the resume button, and no plain "n" left for a line break.
TEST_F(LevelScreens, LevelTextsHaveTheirWordingAndFitTheirPanels) {
    struct Size { int w, h; };
    // The shapes differ as well as the sizes: 1.5, about 1.78 and about 2.22 times as wide as
    // high.
    for (Size s : {Size{480, 320}, Size{1280, 720}, Size{2400, 1080}}) {
        for (int language : {0, 1}) {
            SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h) + " language " + std::to_string(language));
            Restart(s.w, s.h, language);
            // Installed before the level loads, so its texts are laid out with these widths from
            // the start.
            text::Shaper::InstallMeasure();  // the glyphs' own widths where fonts are installed
            const Rect screen{0, 0, static_cast<float>(s.w), static_cast<float>(s.h)};
            GamePlay* g = Load(1);
            ASSERT_NE(g, nullptr);
            ASSERT_NO_FATAL_FAILURE(ExpectInstructionContent());

            const Rect panel = OImage("instructionPanel")->ScreenRect();
            EXPECT_TRUE(Inside(screen, panel));
            for (const char* name : {"instructionTitle", "instructionFooter", "instructionLine1", "instructionLine2",
                                     "instructionLine3", "instructionLine4", "instructionLine5"}) {
                const Rect r = OText(name)->ScreenRect();
                EXPECT_TRUE(Inside(panel, r)) << name << " " << Where(r) << " outside " << Where(panel);
            }
            // The tap starts the level, and the frames after it let play get going before the
            // pause.
            PressAt(OImage("InstructionScreen")->ScreenRect().Center());
            Frame(40);

            g->ButtonPressed(static_cast<int>(GamePlay::ButtonEnm::btnPaused));
            Frame(45);  // the panel has dropped
            // One text serves both the pause message and the bot messages below. The reference
            // stays good because the scene is not reloaded in between; only the panel it must fit
            // changes, from gui_PauseAlert to gui_Alert.
            OverlayText& t = *g->text_Alert;
            EXPECT_EQ(t.text, language == 1 ? "اللعبة\nمتوقفة!!!" : "Game\nPaused!!!");
            EXPECT_EQ(t.rightToLeft, language == 1);
            const Rect pausePanel = g->gui_PauseAlert->ScreenRect();
            const Rect message = t.ScreenRect();
            EXPECT_TRUE(Inside(pausePanel, message)) << Where(message) << " outside " << Where(pausePanel);
            const Rect resume = OImage("resumeBtn")->ScreenRect();
            EXPECT_FALSE(Overlap(message, resume)) << Where(message) << " over " << Where(resume);
            // Resumed first, so that the bot messages are shown by a running level and not over
            // the pause panel.
            g->ButtonPressed(static_cast<int>(GamePlay::ButtonEnm::btnResume));
            Frame();

            for (int type : {1, 2}) {
                g->ShowBotInformation(type);
                // A break written without its backslash would turn "Bot" and a new line into
                // "Botn".
                EXPECT_EQ(t.text.find("Botn"), std::string::npos);
                EXPECT_EQ(t.text.find("pointn"), std::string::npos);
                EXPECT_EQ(t.rightToLeft, language == 1) << type;
                if (language == 1) {
                    EXPECT_EQ(t.text.find("bot"), std::string::npos) << t.text;
                }
                const Rect box = g->gui_Alert->ScreenRect();
                EXPECT_TRUE(Inside(box, t.ScreenRect())) << type << " " << Where(t.ScreenRect()) << " outside "
                                                         << Where(box);
                // A text could also fit its box by shrinking until nobody can read it, so the size
                // has a floor.
                EXPECT_GE(t.fontSize, 6);
            }

            // The label is made straight from its prefab, so its wording can be checked without
            // hitting a soldier.
            Node* label = g->labelPrefab.Instantiate(Vec3{0.5f, 0.5f, 1}, Quat{1, 0, 0, 0});
            auto* shot = label->GetComponent<OverlayText>();
            EXPECT_EQ(shot->text, language == 1 ? "طلقة في الرأس!" : "HEAD SHOT!");
            EXPECT_TRUE(Inside(screen, shot->ScreenRect()));
        }
    }
}

TEST_F(LevelScreens, TheLevelsNextButtonClosesTheDoorAndOpensTheNextLevel) {
    // By touch and by mouse: the hub's won panel is over the overlay, and the button is still reached.
    GamePlay* g = nullptr;
    for (PlatformId platform : {PlatformId::Android, PlatformId::Other}) {
        SCOPED_TRACE(Input::PlatformName(platform));
        Restart(1280, 720, 0, platform);
        g = Load(3);
        ASSERT_NE(g, nullptr);
        OverlayImage* next = g->gui_NextLevel.Get();
        ASSERT_NE(next, nullptr);
        EXPECT_FALSE(next->N().ActiveInHierarchy());

        // The status is set by hand in place of killing the quota. The level then runs its own
        // win, and the button has 240 frames, about four seconds, to appear.
        GamePlay::playerStatus = GamePlay::finishedEnm;
        ASSERT_TRUE(RunUntil([&] { return next->N().ActiveInHierarchy(); }, 60 * 4));
        Frame();
        // Beside the hub's won panel, on the screen.
        EXPECT_TRUE(Inside({0, 0, 1280, 720}, next->ScreenRect()));
        EXPECT_TRUE(Shown("gameWinMenu"));
        PressAt(next->ScreenRect().Center());
        Frame();
        // Only three frames have passed since the press began, so the old scene must still be up.
        // The 40 frames below, about two thirds of a second, leave time for the door and the load.
        EXPECT_EQ(engine->ActiveSceneName(), "level_3") << "the door closes first";
        EXPECT_FALSE(Shown("gameWinMenu")) << "the won panel makes way for the door";
        Frame(40);
        EXPECT_EQ(engine->ActiveSceneName(), "level_4");
        EXPECT_EQ(Prefs::GetInt("selectedLevel"), 4) << "the progress is kept";
        EXPECT_TRUE(log->Contains("NextLevel 4"));
    }

    // After the last level the map says every level is cleared.
    g = Load(40);
    // This runs in the engine left by the last pass of the loop. Level 40 is the last one, so the
    // stored level moves on to 41 and the map opens in place of a level scene.
    ASSERT_NE(g, nullptr);
    GamePlay::playerStatus = GamePlay::finishedEnm;
    ASSERT_TRUE(RunUntil([&] { return g->gui_NextLevel->N().ActiveInHierarchy(); }, 60 * 4));
    Frame();
    PressAt(g->gui_NextLevel->ScreenRect().Center());
    Frame(40);
    EXPECT_EQ(engine->ActiveSceneName(), "AreaScene");
    EXPECT_EQ(Prefs::GetInt("selectedLevel"), 41);
}

TEST_F(LevelScreens, TheNextButtonDoesNothingOutsideAWin) {
    Restart(1280, 720, 0);
    GamePlay* g = Load(3);
    ASSERT_NE(g, nullptr);
    Frame(40);
    g->gui_NextLevel->N().SetActive(true);  // shown by mistake while playing
    PressAt(g->gui_NextLevel->ScreenRect().Center());
    // As long as the wait that brings up level_4 after a win, so still being in level_3 means the
    // press was ignored and not merely slow.
    Frame(40);
    EXPECT_EQ(engine->ActiveSceneName(), "level_3");
    EXPECT_EQ(Prefs::GetInt("selectedLevel"), 3);
}

TEST_F(LevelScreens, WatchVideoWithNoVideoSaysSoInEitherLanguage) {
    for (int language : {0, 1}) {
        SCOPED_TRACE(language);
        Restart(1280, 720, language);
        ASSERT_NE(Load(2), nullptr);
        int asked = 0;
        // The handler holds a reference to asked, which lives for one pass of the loop, so it must
        // leave before the pass ends.
        KWBridge::OnLaunchRewardVideoAd.Join(this, "count", [&] { ++asked; });
        // The loss is set by hand, and the frames after it let the hub put up the lost panel whose
        // button is tapped.
        Monitor::gameStatus = Monitor::lost;
        Frame(3);
        Tap("videoButton7");
        // The hub must answer with its own alert and not raise the launch event, which would leave
        // the player waiting for a video that never comes.
        EXPECT_EQ(asked, 0) << "no video to show";
        EXPECT_EQ(Monitor::alertStatus, Monitor::alertMessageShown);
        EXPECT_TRUE(Shown("responseAlert222"));
        auto* heading = Named("responseAlert222Heading")->GetComponent<CanvasText>();
        EXPECT_EQ(heading->text, language == 1 ? "الفيديو غير متاح!" : "Video Unavailable!");
        EXPECT_EQ(heading->rightToLeft, language == 1);
        EXPECT_FALSE(Named("responseAlert222Text")->GetComponent<CanvasText>()->text.empty());
        // Dismissed, the lost panel is back and answers again.
        Tap("dismissButton103");
        EXPECT_EQ(Monitor::alertStatus, 0);
        EXPECT_TRUE(Shown("gameLooseMenu"));
        KWBridge::OnLaunchRewardVideoAd.Leave(this, "count");
    }
}

}  // namespace
}  // namespace cl::test
