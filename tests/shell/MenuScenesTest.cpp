// The menu scenes as the player meets them: booted from build index 0,
// driven by touches on their buttons, frame by frame.
#include "hub/PrefKeys.h"
#include "platform/Audio.h"
#include "platform/Canvas.h"
#include "platform/Render.h"
#include "shell/ButtonResponder.h"
#include "shell/LevelsMap.h"
#include "shell/MusicPlayingScript.h"
#include "shell/ObjectRotater.h"
#include "shell/PlayerSelection.h"
#include "support/GameFixture.h"

#include <algorithm>

namespace cl::test {
namespace {

// Asks for the level music the way a level's controller does.
class LevelStandIn : public Behaviour {
public:
    // The music switcher picks the flag up in a later frame, so a scene holding just this node is
    // enough to make the menu music stop.
    void Awake() override { MusicPlayingScript::targetMusicFlag = "game"; }
};

// Shared helpers for tests that run whole scenes. Nodes are looked up by name, log lines by their
// exact text and buttons by number, so renaming a node in a scene breaks tests here without a
// compile error.
class MenuScenesTest : public GameFixture {
protected:
    // Two tests below call TearDown() and SetUp() again for each case, so this runs several times
    // in one test. The ByName() check keeps a level scene that is already registered from being
    // registered a second time.
    void SetUp() override {
        GameFixture::SetUp();
        // Levels are built elsewhere; a stand-in is enough to see the load.
        for (int n : {1, 5})
            if (!Scenes::ByName("level_" + std::to_string(n)))
                Scenes::Register("level_" + std::to_string(n),
                                 [] { Node::Create("levelStandIn")->AddComponent<LevelStandIn>(); });
    }
    std::string TextOf(const std::string& name) {
        Node* n = Named(name);
        return n && n->GetComponent<CanvasText>() ? n->GetComponent<CanvasText>()->text : "<none>";
    }
    // The search includes the line at from itself. Clamping from to the number of lines lets a
    // caller pass npos from an earlier failed search: the range is then empty and the answer is
    // npos again.
    size_t IndexOf(const std::string& line, size_t from = 0) {
        const auto& lines = log->Lines();
        auto it = std::find(lines.begin() + static_cast<long>(std::min(from, lines.size())), lines.end(), line);
        return it == lines.end() ? std::string::npos : static_cast<size_t>(it - lines.begin());
    }
    AudioSource* Music() { return MusicPlayingScript::backgroungMusic.Get(); }
    // Takes the first button with this number that is live, active and visible, and returns
    // straight after the tap, so one call makes one tap. When none matches, the test is marked
    // failed but runs on, and the caller gets null.
    Node* TapButton(int number) {
        for (Node* n : engine->Nodes())
            if (auto* b = n->GetComponent<ButtonResponder>();
                b && b->IsLive() && b->buttonNumber == number && n->ActiveInHierarchy() && n->VisibleInHierarchy()) {
                Tap(n);
                return n;
            }
        ADD_FAILURE() << "no button " << number << " on the screen";
        return nullptr;
    }
};

TEST_F(MenuScenesTest, AFreshInstallGoesFromNewGameOverTheMapIntoLevelOne) {
    BootToMenu();
    Frame();
    // With no level stored the label reads "00". The text is set even though the label itself is
    // hidden, as the check on Shown() confirms.
    EXPECT_EQ(TextOf("lvlNum"), "00");
    EXPECT_FALSE(Named("continueButton")->GetComponent<CanvasImage>()->Enabled());
    EXPECT_FALSE(Shown("lvlNum"));
    Tap("continueButton");  // not on the screen: it takes no tap
    EXPECT_EQ(engine->ActiveSceneName(), "FirstScene");

    TapButton(1);
    Frame();
    ASSERT_EQ(engine->ActiveSceneName(), "AreaScene");
    Frame();
    EXPECT_EQ(Prefs::GetInt(PrefKeys::selectedLevel, 0), 1);
    EXPECT_EQ(Prefs::GetInt(PrefKeys::firstTime, 0), 1);
    EXPECT_EQ(Monitor::alertStatus, Monitor::alertNone);
    Node* map = Named("map");
    // The first visit slides the map from -1.5 to 1.5 screen widths, from x -1920 to 1920, which
    // is 3840 units of travel.
    EXPECT_FLOAT_EQ(map->LocalPosition().x, -1.5f * 1280);
    // Adds up to 287 frames, about 4.8 s at 60 frames a second, by which time the slide has ended.
    Frame(45 + 240 + 2);
    EXPECT_NEAR(map->LocalPosition().x, 1.5f * 1280, 1.0f);
    // The map at rest shows its left end, where level 1 is.
    const float level1 = Named("level1")->Position().x;
    EXPECT_GT(level1, 0);
    EXPECT_LT(level1, 1280 * 0.5f);
    EXPECT_GT(Named("target")->LocalScale().x, 5.0f);
    EXPECT_TRUE(MusicPlayingScript::targetMusicFlag == "menu");
    EXPECT_TRUE(Music() && Music()->IsPlaying());
    // Another 148 frames, about 2.5 s, bring the marker to level 1 and the level scene in.
    Frame(6 + 30 + 72 + 40);
    EXPECT_EQ(engine->ActiveSceneName(), "level_1");
    Frame(2);
    EXPECT_FALSE(Music()->IsPlaying());  // the level's own music plays alone

    // Each search starts at the line found before it, so the loop checks the order as well as the
    // presence of the lines. Once one is missing, at stays npos and the later ones fail too.
    size_t at = 0;
    for (const char* line : {"selectedLevel 1", "rotateOnce", "LoadGame", "loadGameAfterDelayloadGameAfterDelay"}) {
        at = IndexOf(line, at);
        EXPECT_NE(at, std::string::npos) << line;
    }
}

// The stored number is the level to play next, so the levels below it count as cleared: 5 gives 4
// green buttons, with the marker leaving level 4 for level 5. The value 41 lies one past the last
// of the 40 levels and means there is nothing left to walk to.
TEST_F(MenuScenesTest, TheMapShowsProgressAndTheMarkerSetsOffFromTheLastClearedLevel) {
    struct Case { int stored; int green; bool loads; };
    for (const Case c : {Case{5, 4, true}, Case{41, 40, false}}) {
        SCOPED_TRACE(c.stored);
        // Gives each case its own engine. Without this the second case would begin in the one the
        // first left on level_5.
        TearDown();
        SetUp();
        Prefs::SetInt(PrefKeys::selectedLevel, c.stored);
        // Marks the first visit as done, so the map skips its opening slide and the marker sets
        // off straight away.
        Prefs::SetInt(PrefKeys::firstTime, 1);
        BootToMenu();
        SceneManager::LoadScene("AreaScene");
        Frame(2);
        int green = 0;
        for (int i = 1; i <= 40; ++i)
            green += Named("level" + std::to_string(i))->GetComponent<CanvasImage>()->color == Color(0, 1, 0, 1);
        EXPECT_EQ(green, c.green);
        Node* marker = Named("target");
        if (c.loads) {
            EXPECT_LT(glm::distance(marker->Position(), Named("level4")->Position()), 2.0f);
            EXPECT_GT(marker->Position().x, 0);
            EXPECT_LT(marker->Position().x, 1280);
            Frame(121);
            // It lands on level 5 even though the advert banner came in meanwhile.
            EXPECT_LT(glm::distance(marker->Position(), Named("level5")->Position()), 1.0f);
            Frame(80 + 45);
            EXPECT_EQ(engine->ActiveSceneName(), "level_5");
        } else {
            // A marker scaled to zero cannot be seen, and here it has no next level to point at.
            EXPECT_EQ(marker->LocalScale(), Vec3(0, 0, 0));
            EXPECT_EQ(Monitor::responseHeading, "Missions Complete!!");
            EXPECT_TRUE(Shown("responseAlert222"));
            // Longer than the 246 frames in which the other case walks and loads its level, so a
            // load that was merely late would still be caught.
            Frame(400);
            EXPECT_EQ(engine->ActiveSceneName(), "AreaScene");
            TapButton(103);  // starts over
            Frame();
            EXPECT_EQ(Prefs::GetInt(PrefKeys::selectedLevel, 0), 1);
        }
    }
}

// The first loop sends the arrow's command directly, with no frame in between, so the preference
// and the static number must both change inside the call. The later taps go through the buttons on
// the screen.
TEST_F(MenuScenesTest, TheCharacterArrowsStoreAtOnceAndStopAtTheEnds) {
    BootToMenu();
    Frame();
    EXPECT_TRUE(Shown("player1"));
    EXPECT_FALSE(Named("leftArrow202")->GetComponent<CanvasImage>()->Enabled());
    // Four steps to the right from character 1: the last one finds 4 already reached and leaves it
    // there.
    for (int expected : {2, 3, 4, 4}) {
        ButtonResponder::RunCommand(201);
        EXPECT_EQ(Prefs::GetInt(PrefKeys::SelectedPlayer, 0), expected);
        EXPECT_EQ(PlayerSelection::playerNumber, expected);
    }
    Frame(30);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(Named("player" + std::to_string(i))->ActiveSelf(), i == 4) << i;
    EXPECT_FALSE(Named("rightArrow201")->GetComponent<CanvasImage>()->Enabled());
    // The arrow is disabled at the end of the row, so the tap changes nothing. The left arrow then
    // takes 4 down to 3.
    Tap("rightArrow201");
    EXPECT_EQ(PlayerSelection::playerNumber, 4);
    Tap("leftArrow202");
    EXPECT_EQ(Prefs::GetInt(PrefKeys::SelectedPlayer, 0), 3);
    // The model on display spins idly under its rotater and drops into place.
    Frame(30);
    ObjectRotater* spin = Named("player3")->GetComponent<ObjectRotater>();
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->flag, ObjectRotater::idle);
    EXPECT_NEAR(Named("player3")->Position().y, Named("playerStand")->Position().y, 0.01f);
}

TEST_F(MenuScenesTest, DraggingTheModelOnDisplaySpinsItAndItCoastsBackToTheIdleSpin) {
    BootToMenu();
    Frame(30);  // dropped into place
    Node* model = Named("player1");
    auto* spin = model->GetComponent<ObjectRotater>();
    // Aims one unit above the model's origin, which rests at the height of the stand, so that the
    // touch lands on the body.
    const Vec3 chest = model->Position() + Vec3(0, 1.0f, 0);
    const Vec3 at = Camera::Main()->WorldToScreenPoint(chest);
    // A point behind the camera has a negative z and its screen position would be no use for a
    // touch.
    ASSERT_GT(at.z, 0);
    Vec2 p{at.x, at.y};
    Input::QueuePointer(3, TouchPhase::Began, p);
    Frame();
    EXPECT_EQ(spin->flag, ObjectRotater::dragged);
    for (int i = 0; i < 4; ++i) {  // to the left: positive speed, sense +1
        p.x -= 40;
        Input::QueuePointer(3, TouchPhase::Moved, p);
        Frame();
    }
    EXPECT_NEAR(spin->speed, 5.0f, 0.011f);  // a step past 25 pixels is held at 5 degrees, less one frame of friction
    EXPECT_EQ(spin->direction, 1);
    Input::QueuePointer(3, TouchPhase::Ended, p);
    Frame();
    EXPECT_EQ(spin->flag, ObjectRotater::coasting);
    Frame(600);  // friction runs the spin down, then the idle spin returns
    EXPECT_EQ(spin->flag, ObjectRotater::idle);
    // The unit of speed changes with the state: a drag sets degrees for a step, at most 5, while
    // the idle spin is 10 degrees a second.
    EXPECT_FLOAT_EQ(spin->speed, 10.0f);
}

// Cases of the same scene stand next to each other, because a scene is loaded only when the active
// one differs from the case's. Keep new entries in their scene's group to avoid extra loads.
TEST_F(MenuScenesTest, EveryMenuCaptionFollowsTheStoredLanguage) {
    struct Case { const char* scene; const char* node; const char* english; const char* arabic; };
    const Case cases[] = {
        {"FirstScene", "newGameButton1Caption", "NEW GAME", "لعبة جديدة"},
        {"FirstScene", "continueButtonOffCaption", "CONTINUE", "متابعة"},
        {"FirstScene", "playerName1", "HAWK", "الصقر"},
        {"HelpScene", "title", "HOW TO PLAY", "طريقة اللعب"},
        {"HelpScene", "homeButton3Caption", "HOME", "الرئيسية"},
        {"AreaScene", "heading", "MISSION MAP", "خريطة المهمات"},
        // The hub's captions and the completion message it shows over the map.
        {"AreaScene", "resumeButton6Caption", "RESUME", "استئناف"},
        {"AreaScene", "responseAlert222Heading", "Missions Complete!!", "اكتملت المهمات!!"},
        {"AreaScene", "responseAlert222Text", "You have cleared all the levels.\nMore levels are coming soon.",
         "لقد أنهيت جميع المراحل.\nمراحل جديدة قادمة قريبًا."},
    };
    // Arabic comes first, so the English pass also shows that no right-to-left setting is carried
    // over.
    for (int language : {1, 0}) {
        TearDown();
        SetUp();
        Prefs::SetInt(PrefKeys::SelectedLanguage, language);
        // With 41 stored, the map also puts up the completion message that the last two cases
        // read.
        Prefs::SetInt(PrefKeys::selectedLevel, 41);  // the map then stays put
        BootToMenu();
        for (const Case& c : cases) {
            if (engine->ActiveSceneName() != c.scene) {
                SceneManager::LoadScene(c.scene);
                Frame(2);
            }
            Frame();
            EXPECT_EQ(TextOf(c.node), language ? c.arabic : c.english) << c.scene << " " << c.node;
            EXPECT_EQ(Named(c.node)->GetComponent<CanvasText>()->rightToLeft, language == 1) << c.node;
        }
    }
}

// The scene is not loaded again: one frame after the tap the captions have changed. The button's
// own caption names the language it would switch to, so it reads "English" while Arabic is on.
TEST_F(MenuScenesTest, TheLanguageButtonSwitchesTheMenuAtOnce) {
    BootToMenu();
    Frame();
    EXPECT_EQ(TextOf("helpButton2Caption"), "HELP");
    Tap("languageButton");
    Frame();
    EXPECT_EQ(Prefs::GetInt(PrefKeys::SelectedLanguage, 0), 1);
    EXPECT_EQ(TextOf("helpButton2Caption"), "مساعدة");
    EXPECT_EQ(TextOf("languageButtonCaption"), "English");
    EXPECT_NE(IndexOf("SelectLanguage"), std::string::npos);
}

// The same music source must survive the change of menu, so its play time keeps growing. A level
// stops it, and the next menu starts it from zero.
TEST_F(MenuScenesTest, MusicRunsOnAcrossMenusAndRestartsAfterALevel) {
    BootToMenu();
    Frame(30);
    ASSERT_TRUE(Music() && Music()->IsPlaying());
    const float before = Music()->Time();
    TapButton(2);
    Frame(3);
    ASSERT_EQ(engine->ActiveSceneName(), "HelpScene");
    EXPECT_GT(Music()->Time(), before);  // not restarted
    SceneManager::LoadScene("level_1");
    Frame(3);
    EXPECT_FALSE(Music()->IsPlaying());
    SceneManager::LoadScene("FirstScene");
    Frame(3);
    EXPECT_TRUE(Music()->IsPlaying());
    // Three frames at 60 a second are 0.05 s, so a time below 0.1 can only mean a fresh start.
    EXPECT_LT(Music()->Time(), 0.1f);
}

}  // namespace
}  // namespace cl::test
