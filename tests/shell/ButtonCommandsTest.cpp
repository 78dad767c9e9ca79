// Numbered button commands: preference writes, hub codes, time scale and
// the scene each one loads.
#include "platform/ads/HouseAds.h"
#include "services/KWBridge.h"
#include "shell/ButtonResponder.h"
#include "shell/ButtonListenerCS.h"
#include "shell/PlayerSelection.h"
#include "shell/PrefKeys.h"
#include "support/GameFixture.h"

namespace cl::test {
namespace {

using Commands = GameFixture;

// Runs the numbered commands, directly or by tapping the buttons that carry them, and checks what
// they leave behind: stored preferences, the hub's Monitor codes, the time scale and the active
// scene. Some effects are there as soon as the command returns, while panels and their texts need
// a further frame of the hub, so where a test calls Frame is part of what it checks. Each row of
// this type holds the state before a command and the state wanted one frame after it.
struct Case {
    const char* what;
    std::string from;  // scene the command runs in
    int level, lives, gameStatus, command;
    // after the frame
    int wantLevel, wantLives;
    std::string wantScene;
    int wantAlert, wantGameStatus;
    float wantTimeScale;
};

TEST_F(Commands, TableOfCommands) {
    // Rows to know: a new game at level 2 or above only raises alert 7 and leaves the level alone.
    // The last level is 40, so a stored 41 means all cleared, and only then does 103 start over.
    // Command 102 takes the one required key when there is one and leaves 0 at 0. Command 104 sets
    // the level to 1 from anywhere, but opens the map only from the main menu.
    const Case cases[] = {
        {"new game, nothing stored", "FirstScene", 0, 2, 0, 1, 1, 2, "AreaScene", 1, 0, 1},
        {"new game at level 1", "FirstScene", 1, 0, 0, 1, 1, 0, "AreaScene", 1, 0, 1},
        {"new game asks first at level 2", "FirstScene", 2, 0, 0, 1, 2, 0, "FirstScene", 7, 0, 1},
        {"help", "FirstScene", 3, 0, 0, 2, 3, 0, "HelpScene", 1, 0, 1},
        {"home", "HelpScene", 3, 0, 10, 3, 3, 0, "FirstScene", 1, 0, 1},
        {"resume", "AreaScene", 3, 0, 10, 6, 3, 0, "AreaScene", 0, 1, 1},
        {"next level", "AreaScene", 40, 0, 21, 8, 41, 0, "AreaScene", 0, 0, 1},
        {"next level via the menu", "AreaScene", 7, 0, 21, 9, 8, 0, "FirstScene", 1, 0, 1},
        {"dismiss", "AreaScene", 7, 0, 0, 101, 7, 0, "AreaScene", 0, 0, 1},
        {"continue spends every key", "AreaScene", 7, 1, 23, 102, 7, 0, "AreaScene", 0, 23, 1},
        {"continue without keys", "AreaScene", 7, 0, 23, 102, 7, 0, "AreaScene", 0, 23, 1},
        {"start over when all cleared", "AreaScene", 41, 0, 0, 103, 1, 0, "FirstScene", 0, 0, 1},
        {"start over before that", "AreaScene", 12, 0, 0, 103, 12, 0, "AreaScene", 0, 0, 1},
        {"yes from the main menu", "FirstScene", 9, 0, 0, 104, 1, 0, "AreaScene", 1, 0, 1},
        {"yes from elsewhere", "HelpScene", 9, 0, 0, 104, 1, 0, "FirstScene", 1, 0, 1},
        {"continue from the menu", "FirstScene", 9, 4, 0, 121, 9, 4, "AreaScene", 1, 0, 1},
        {"menu with loading", "HelpScene", 9, 0, 0, 203, 9, 0, "FirstScene", 0, 0, 1},
        {"map", "HelpScene", 9, 0, 0, 204, 9, 0, "AreaScene", 0, 0, 1},
        {"unknown number", "HelpScene", 9, 0, 0, 999, 9, 0, "HelpScene", 0, 0, 1},
    };
    BootToMenu();
    // Several rows set the result codes 21 and 23. The result screen moves such codes on, which
    // would spoil the wanted game status.
    WithoutResultScreen();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine->LoadScene(c.from);
        Frame(2);  // the screen's buttons start: no alert
        ASSERT_EQ(engine->ActiveSceneName(), c.from);
        // State is written only after the screen has started, since its first frames reset the
        // alert. The game is booted once for the whole table, so each row has to set everything it
        // relies on.
        Prefs::SetInt(PrefKeys::selectedLevel, c.level);
        Prefs::SetInt(PrefKeys::remainingLives, c.lives);
        Monitor::requiredKeys = 1;
        Monitor::gameStatus = c.gameStatus;
        // 0.5 is a value no command sets, which separates a command that restores normal speed
        // from one that leaves the scale alone.
        Time::timeScale = 0.5f;
        ButtonResponder::RunCommand(c.command);
        Frame();
        EXPECT_EQ(Prefs::GetInt(PrefKeys::selectedLevel), c.wantLevel);
        EXPECT_EQ(Prefs::GetInt(PrefKeys::remainingLives), c.wantLives);
        EXPECT_EQ(engine->ActiveSceneName(), c.wantScene);
        // Commands that leave the time scale alone keep the 0.5 set above.
        const bool setsTime = c.command != 999 && c.command != 2 && c.command != 121 && c.command != 203 &&
                              c.command != 204 && c.command != 1;
        EXPECT_FLOAT_EQ(Time::timeScale, setsTime ? c.wantTimeScale : 0.5f);
        // The first frame of a new screen puts the alert back to 0; look before that.
        if (c.wantScene == c.from) {
            EXPECT_EQ(Monitor::alertStatus, c.wantAlert);
        }
        EXPECT_EQ(Monitor::gameStatus, c.wantGameStatus);
        Time::timeScale = 1;
    }
}

TEST_F(Commands, LoadingStepsShowTheLoadingPictureAtOnce) {
    BootToMenu();
    Prefs::SetInt(PrefKeys::selectedLevel, 0);
    Prefs::SetInt(PrefKeys::remainingLives, 5);
    ButtonResponder::RunCommand(1);
    // No frame has run since the command, so the picture has to be switched on by the command
    // itself, before the scene load. The same call prices a continue at 1 key and copies the 5
    // stored lives into the available keys.
    EXPECT_EQ(Monitor::alertStatus, 1);
    EXPECT_TRUE(Shown("loadingBg"));
    EXPECT_EQ(Monitor::requiredKeys, 1);
    EXPECT_EQ(Monitor::availableKeys, 5);
}

TEST_F(Commands, NewGameWithProgressRaisesTheConfirmation) {
    BootToMenu();
    Prefs::SetInt(PrefKeys::selectedLevel, 2);
    Tap("newGameButton1");
    Frame();  // the hub sets the panel up on its next pass
    EXPECT_EQ(Monitor::alertStatus, 7);
    EXPECT_EQ(Monitor::responseHeading, "Alert!");
    EXPECT_EQ(Monitor::responseDescription, "You will lose current game progress.");
    EXPECT_TRUE(Shown("responseAlert333"));
    // The panel appears one frame before its texts are checked; this frame lets them take over the
    // heading and description.
    Frame();
    EXPECT_EQ(Named("responseAlert333Heading")->GetComponent<CanvasText>()->text, "Alert!");
    EXPECT_EQ(Named("responseAlert333Text")->GetComponent<CanvasText>()->text, "You will lose current game progress.");

    Tap("noButton101");
    EXPECT_EQ(Monitor::alertStatus, 0);
    EXPECT_EQ(Prefs::GetInt(PrefKeys::selectedLevel), 2);
    EXPECT_EQ(engine->ActiveSceneName(), "FirstScene");

    // Asks a second time, since answering no took the alert down. Only yes resets the level and
    // opens the map.
    Tap("newGameButton1");
    Tap("yesButton104");
    EXPECT_EQ(Prefs::GetInt(PrefKeys::selectedLevel), 1);
    EXPECT_EQ(engine->ActiveSceneName(), "AreaScene");
}

TEST_F(Commands, OnlyAlertAnswersRespondWhileAnAlertIsUp) {
    BootToMenu();
    Monitor::alertStatus = 4;
    Frame();
    Tap("helpButton2");
    Tap("newGameButton1");
    EXPECT_EQ(engine->ActiveSceneName(), "FirstScene");
    // The hub moves 4 on to 5 once it has put the alert up, so 5 here means the two taps changed
    // nothing.
    EXPECT_EQ(Monitor::alertStatus, 5);
    EXPECT_EQ(Named("helpButton2")->LocalScale(), Vec3(1, 1, 1));  // did not even shrink
    Tap("dismissButton103");
    EXPECT_EQ(Monitor::alertStatus, 0);
    Tap("helpButton2");
    EXPECT_EQ(engine->ActiveSceneName(), "HelpScene");
}

TEST_F(Commands, DismissStartsOverOnceEveryLevelIsCleared) {
    BootToMenu();
    // The dismiss button carries 103, not the plain dismiss 101, which is why the same tap can
    // either close the alert or start the game over.
    EXPECT_EQ(Named("dismissButton103")->GetComponent<ButtonResponder>()->buttonNumber, 103);
    engine->LoadScene("AreaScene");
    Frame();
    // Before the last level is cleared it only dismisses.
    Prefs::SetInt(PrefKeys::selectedLevel, 12);
    Monitor::alertStatus = 4;
    Frame();
    Tap("dismissButton103");
    EXPECT_EQ(Monitor::alertStatus, 0);
    EXPECT_EQ(Prefs::GetInt(PrefKeys::selectedLevel), 12);
    EXPECT_EQ(engine->ActiveSceneName(), "AreaScene");

    Prefs::SetInt(PrefKeys::selectedLevel, 41);
    // Set to 1 so that the reset to 0 can be seen.
    Prefs::SetInt(PrefKeys::firstTime, 1);
    Monitor::alertStatus = 4;
    Frame();
    Tap("dismissButton103");
    EXPECT_EQ(Prefs::GetInt(PrefKeys::selectedLevel), 1);
    EXPECT_EQ(Prefs::GetInt(PrefKeys::firstTime), 0);
    EXPECT_EQ(engine->ActiveSceneName(), "FirstScene");
}

// A new game through the confirmation prices continues the way 1 and 121 do,
// so a later continue costs a key ("You Need 1") instead of nothing.
TEST_F(Commands, YesFromTheMenuPricesContinues) {
    struct Case {
        const char* from;
        int wantRequired, wantAvailable;
    };
    const Case cases[] = {
        {"FirstScene", 1, 3},
        {"HelpScene", 0, 0},  // back to the menu: nothing is priced yet
    };
    BootToMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        engine->LoadScene(c.from);
        Frame(2);
        Prefs::SetInt(PrefKeys::remainingLives, 3);
        // Both start at 0, so the HelpScene row shows that the command left them alone rather than
        // setting them.
        Monitor::requiredKeys = 0;
        Monitor::availableKeys = 0;
        ButtonResponder::RunCommand(104);
        EXPECT_EQ(Monitor::requiredKeys, c.wantRequired);
        EXPECT_EQ(Monitor::availableKeys, c.wantAvailable);
    }
    // From the menu again: the continue then spends a key.
    Frame();
    ASSERT_EQ(engine->ActiveSceneName(), "FirstScene");
    Monitor::requiredKeys = 0;
    ButtonResponder::RunCommand(104);
    Frame();
    ASSERT_EQ(engine->ActiveSceneName(), "AreaScene");
    ButtonResponder::RunCommand(102);
    // The loop's last pass stored 3 lives and the yes command kept them, so paying the price of 1
    // leaves 2.
    EXPECT_EQ(Prefs::GetInt(PrefKeys::remainingLives), 2);
}

TEST_F(Commands, PauseOnlyWhilePlaying) {
    BootToMenu();
    WithoutResultScreen();  // its interstitial on the win would be counted too
    // Only status 1 counts as playing. Not started (0), already paused (10) and won (21) must all
    // ignore the pause command, and none may ask for an interstitial.
    for (int status : {0, 10, 21}) {
        Monitor::gameStatus = status;
        ButtonResponder::RunCommand(5);
        EXPECT_EQ(Monitor::gameStatus, status);
        EXPECT_FLOAT_EQ(Time::timeScale, 1);
    }
    EXPECT_FALSE(log->Contains("LaunchAdInterstitial "));
    // Play on a screen without menu buttons under the HUD, as in a level.
    engine->LoadScene("AreaScene");
    Frame();
    Monitor::gameStatus = 1;
    Frame();
    Tap("pauseButton5");
    EXPECT_EQ(Monitor::gameStatus, 10);
    // Pausing slows time to a thousandth instead of stopping it, so code that waits on game time
    // still creeps forward.
    EXPECT_FLOAT_EQ(Time::timeScale, 0.001f);
    EXPECT_EQ(log->Count("LaunchAdInterstitial "), 1);
    EXPECT_TRUE(Shown("pauseMenu"));
    Tap("resumeButton6");
    EXPECT_EQ(Monitor::gameStatus, 1);
    EXPECT_FLOAT_EQ(Time::timeScale, 1);
}

TEST_F(Commands, ContinueOnTheLostScreenReloadsTheLevel) {
    BootToMenu();
    engine->LoadScene("HelpScene");
    Frame();
    // A reload keeps the scene name, so the name cannot prove it happened. The old button's
    // address is kept for comparison only; the node itself is gone after the reload and must not
    // be used.
    Node* before = Named("homeButton3");
    Prefs::SetInt(PrefKeys::remainingLives, 1);
    Monitor::requiredKeys = 1;
    Monitor::gameStatus = 23;
    Frame();
    EXPECT_EQ(Named("requiredKeysText")->GetComponent<CanvasText>()->text, "You Need 1");
    EXPECT_EQ(Named("availableKeysText")->GetComponent<CanvasText>()->text, "0");
    Tap("continueButton102");
    EXPECT_EQ(Prefs::GetInt(PrefKeys::remainingLives), 0);
    EXPECT_EQ(Monitor::availableKeys, 0);
    EXPECT_EQ(engine->ActiveSceneName(), "HelpScene");
    EXPECT_NE(Named("homeButton3"), before);
}

TEST_F(Commands, WatchAVideoAndGiveUp) {
    // Set before the boot, so that the handler's first video request already fails.
    engine->Module<ads::HouseAds>().settings.fill = 0;
    BootToMenu();
    int asked = 0;
    KWBridge::OnLaunchRewardVideoAd.Join(this, "count", [&] { ++asked; });
    Monitor::gameStatus = 23;
    // Starts from the paused scale to show that the command restores normal speed even when there
    // is no video to play.
    Time::timeScale = 0.001f;
    Frame();
    Tap("videoButton7");
    // No video to show: the player is told so rather than left waiting.
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(*Monitor::responseHeading, "Video Unavailable!");
    EXPECT_EQ(Monitor::alertStatus, Monitor::alertMessageShown);
    EXPECT_FLOAT_EQ(Time::timeScale, 1);
    // While an alert is up only its answers respond, so without this the give-up tap would be
    // ignored for the wrong reason.
    Monitor::alertStatus = 0;
    Tap("giveUpButton10");  // no level running: nothing to end
    EXPECT_EQ(Monitor::alertStatus, 0);
    // The subscriber holds a reference to a local variable, so it has to leave before the test
    // returns.
    KWBridge::OnLaunchRewardVideoAd.Leave(this, "count");
}

TEST_F(Commands, FireCommandHoldsTheCameraOut) {
    BootToMenu();
    auto* b = Named("helpButton2")->GetComponent<ButtonResponder>();
    // Borrows a menu button for command 4. The flag is on while a touch rests on the button and
    // goes off as soon as the touch slides away, here by 450 pixels, without waiting for the
    // release.
    b->buttonNumber = 4;
    const Vec2 at = Centre(b->GetNode());
    Input::QueueTouch(3, TouchPhase::Began, at);
    Frame();
    EXPECT_TRUE(Monitor::backCam);
    Input::QueueTouch(3, TouchPhase::Moved, at + Vec2(450, 0));
    Frame();
    EXPECT_FALSE(Monitor::backCam);
    Input::QueueTouch(3, TouchPhase::Ended, at + Vec2(450, 0));
    Frame();
    // Turned on by hand so that the click path has something to clear.
    Monitor::backCam = true;
    b->ClickButtonNum(4);
    EXPECT_FALSE(Monitor::backCam);
}

TEST_F(Commands, CharacterArrowsStayInRange) {
    BootToMenu();
    struct Case {
        int start, command, want;
    };
    // 201 steps up and 202 steps down within 1 to 4. At either end the number stays put instead of
    // wrapping round: 4 stays 4 and 1 stays 1.
    const Case cases[] = {{1, 201, 2}, {3, 201, 4}, {4, 201, 4}, {2, 202, 1}, {1, 202, 1}};
    for (const Case& c : cases) {
        PlayerSelection::playerNumber = c.start;
        ButtonResponder::RunCommand(c.command);
        EXPECT_EQ(PlayerSelection::playerNumber, c.want) << c.start << " " << c.command;
    }
    // One line for each of the two 202 rows, including the one already at 1, so the message is
    // logged even when the number cannot change.
    EXPECT_EQ(log->Count("Left"), 2);
}

TEST_F(Commands, EveryScreenOpensWithNoAlert) {
    BootToMenu();
    Monitor::alertStatus = 1;
    engine->LoadScene("HelpScene");
    Frame(2);
    EXPECT_EQ(Monitor::alertStatus, 0);
    EXPECT_FALSE(Shown("loadingBg"));
}

TEST_F(Commands, CanvasButtonSevenClearsTheAlert) {
    BootToMenu();
    Node* n = Named("helpButton2");
    n->AddComponent<ButtonResponderCS>()->buttonNumber = 7;
    // Both components sit on the same node. Without this the tap would also reach command 2 of the
    // original button.
    n->GetComponent<ButtonResponder>()->SetEnabled(false);
    Frame();
    // Set after the frame that starts the new component, because starting buttons put the alert
    // back to 0 and the check below would then prove nothing.
    Monitor::alertStatus = 5;
    Tap(n);
    EXPECT_TRUE(log->Contains("TryingADs"));
    EXPECT_EQ(Monitor::alertStatus, 0);
}

}  // namespace
}  // namespace cl::test
