// The HUD hub: alert and HUD mode tables frame by frame, the kept copy, the
// language swap, the door and the reloads after a rewarded video.
#include "hub/KWBridge.h"
#include "hub/PrefKeys.h"
#include "platform/Easing.h"
#include "platform/Tween.h"
#include "services/AdvertHandler.h"
#include "support/GameFixture.h"

#include <algorithm>

namespace cl::test {
namespace {

class MonitorTest : public GameFixture {
protected:
    // The defaulted comparison lets a test check all four panels with one EXPECT_EQ, which also
    // catches a panel left on by mistake.
    struct Panels {
        bool loading, black, message, confirm;
        bool operator==(const Panels&) const = default;
    };
    // Filled by position, so the order here must follow the fields of Panels; since all four are
    // bool, a swap would compile and check the wrong panel.
    Panels Seen() { return {Shown("loadingBg"), Shown("blackBg"), Shown("responseAlert222"), Shown("responseAlert333")}; }
};

TEST_F(MonitorTest, AlertCodesSetUpTheirPanelsAndMoveOnInTheSameFrame) {
    BootToMenu();
    struct Case {
        int code, after;
        Panels panels;
    };
    // The rows run in order on one hub, and each starts from the panels the last one left. So 4
    // must also take down the loading picture from 1, and 6 must swap the message for the confirm
    // panel. Codes 4 and 6 set up once and move on to 5 and 7, which hold.
    const Case cases[] = {
        {0, 0, {false, false, false, false}},
        {1, 1, {true, false, false, false}},
        {4, 5, {false, true, true, false}},
        {5, 5, {false, true, true, false}},  // left as the 4 set it up
        {6, 7, {false, true, false, true}},
        {7, 7, {false, true, false, true}},
        {0, 0, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        Monitor::alertStatus = c.code;
        Frame();
        EXPECT_EQ(Monitor::alertStatus, c.after) << c.code;
        EXPECT_EQ(Seen(), c.panels) << c.code;
    }
}

TEST_F(MonitorTest, PanelsShowAtTheirLaidOutScale) {
    BootToMenu();
    Node* message = Named("responseAlert222");
    Node* confirm = Named("responseAlert333");
    // Two deliberately wrong scales, one too small and one too large, so a match with
    // alertNewScale can only come from the hub setting it.
    message->SetLocalScale({0.1f, 0.1f, 1});
    confirm->SetLocalScale({3, 3, 1});
    Monitor::alertStatus = 4;
    Frame();
    EXPECT_EQ(message->LocalScale(), Hub().alertNewScale);
    // The code is 5 by now. If the hub repeated the set-up each frame, this scale would be
    // overwritten.
    message->SetLocalScale({0.2f, 0.2f, 1});
    Frame(3);  // code 5 leaves the panel alone
    EXPECT_EQ(message->LocalScale(), Vec3(0.2f, 0.2f, 1));
    Monitor::alertStatus = 6;
    Frame();
    EXPECT_EQ(confirm->LocalScale(), Hub().alertNewScale);
}

TEST_F(MonitorTest, GrenadeWarningShowsThenClearsBackToNothing) {
    BootToMenu();
    Monitor::alertStatus = 8;
    Frame();
    EXPECT_EQ(Monitor::alertStatus, 9);
    EXPECT_TRUE(Shown("grenadeIndicator"));
    // A second frame shows that 9 is a resting code, while 8 lasted for one frame.
    Frame();
    EXPECT_EQ(Monitor::alertStatus, 9);
    // The request to clear: in one frame it hides the indicators and returns the code to 0, so it
    // does not stay behind to hide a later warning.
    Monitor::alertStatus = -8;
    Frame();
    EXPECT_EQ(Monitor::alertStatus, 0);
    EXPECT_FALSE(Shown("grenadeIndicator"));
    EXPECT_FALSE(Shown("botIndicator"));
}

TEST_F(MonitorTest, HudModesShowOneGroupAndResultModesLeaveThem) {
    BootToMenu();
    WithoutResultScreen();
    const char* groups[] = {"gameplayInterface", "pauseMenu", "gameWinMenu", "gameLooseMenu"};
    // One digit per group in the order of the array above, so "0100" means that the pause menu
    // alone is showing.
    auto seen = [&] {
        std::string s;
        for (const char* g : groups) s += Shown(g) ? "1" : "0";
        return s;
    };
    struct Case {
        int code;
        std::string shown;
    };
    // Order matters, because 22 and 24 keep what is on screen. After 23, code 24 still shows the
    // lose menu, which would also fit a mode that opens it. The second 24, after 1, settles it:
    // the gameplay group stays.
    const Case cases[] = {
        {0, "0000"}, {1, "1000"}, {2, "1000"}, {3, "1000"}, {10, "0100"}, {21, "0010"},
        {22, "0010"}, {23, "0001"}, {24, "0001"}, {1, "1000"}, {24, "1000"}, {0, "0000"},
    };
    for (const Case& c : cases) {
        Monitor::gameStatus = c.code;
        Frame();
        EXPECT_EQ(seen(), c.shown) << c.code;
        // Unlike the alert codes, a mode is not moved on by the hub and stays until something else
        // sets it.
        EXPECT_EQ(Monitor::gameStatus, c.code);
    }
}

TEST_F(MonitorTest, WonModeLogsGameWinEveryFrame) {
    BootToMenu();
    WithoutResultScreen();
    Monitor::gameStatus = 21;
    Frame(3);
    EXPECT_EQ(log->Count("GAME WIN"), 3);
    Monitor::gameStatus = 22;
    Frame(2);
    EXPECT_EQ(log->Count("GAME WIN"), 3);
}

TEST_F(MonitorTest, OnlyTheFirstHubIsKept) {
    // Saved before the boot because the hub reads both as it starts: the lives become
    // availableKeys and the language appears in the log.
    Prefs::SetInt(PrefKeys::remainingLives, 3);
    Prefs::SetInt(PrefKeys::SelectedLanguage, 1);
    engine->Boot(0);
    EXPECT_TRUE(log->Contains("selectedLanguage 1"));
    EXPECT_EQ(Monitor::availableKeys, 3);
    Monitor* first = Monitor::delegateObject.Get();
    ASSERT_NE(first, nullptr);
    Frame(2);  // the main menu brings its own copy
    ASSERT_EQ(engine->ActiveSceneName(), "FirstScene");
    EXPECT_EQ(engine->FindComponents<Monitor>(true).size(), 1u);
    // Both static references still name the first hub and the start-up line was logged once, so
    // the second copy has to go before it takes over or repeats the start-up.
    EXPECT_EQ(Monitor::delegateObject.Get(), first);
    EXPECT_EQ(Monitor::instance.Get(), first);
    EXPECT_EQ(log->Count("selectedLanguage 1"), 1);
    EXPECT_EQ(Time::targetFrameRate, 60);
    // One built-in subscriber and the kept hub.
    EXPECT_EQ(AdvertHandler::OnRewardVideoClosed.Count(), 2u);
    engine->LoadScene("HelpScene");
    Frame(2);
    EXPECT_EQ(engine->FindComponents<Monitor>(true).size(), 1u);
    EXPECT_EQ(AdvertHandler::OnRewardVideoClosed.Count(), 2u);
}

TEST_F(MonitorTest, FirstFrameClearsCodesAndHidesTheHud) {
    engine->Boot(0);
    // Set after the boot but before any frame, so these codes are still waiting when the hub runs
    // for the first time. Without the clearing, 6 would open the confirm panel.
    Monitor::alertStatus = 6;
    Monitor::gameStatus = 10;
    Frame();
    EXPECT_EQ(Monitor::alertStatus, 0);
    EXPECT_EQ(Monitor::gameStatus, 0);
    for (const char* n : {"gameplayInterface", "pauseMenu", "gameWinMenu", "gameLooseMenu", "grenadeIndicator",
                          "leftFrame", "rightFrame"})
        EXPECT_FALSE(Shown(n)) << n;
}

TEST_F(MonitorTest, LanguageSwapsLoadingPictureAndKillCaptionNextFrame) {
    BootToMenu();
    auto* img = Named("loadingBg")->GetComponent<CanvasImage>();
    EXPECT_EQ(img->texture, Hub().tex_loadingBg[0]);
    EXPECT_TRUE(Named("english_Enm_Killed")->ActiveSelf());
    EXPECT_FALSE(Named("arabic_Enm_Killed")->ActiveSelf());
    Monitor::selectedLanguage = 1;
    Frame();
    EXPECT_EQ(img->texture, Hub().tex_loadingBg[1]);
    // Guards the checks around it: if both languages shared a picture, they would pass without any
    // swap.
    EXPECT_NE(Hub().tex_loadingBg[0], Hub().tex_loadingBg[1]);
    EXPECT_FALSE(Named("english_Enm_Killed")->ActiveSelf());
    EXPECT_TRUE(Named("arabic_Enm_Killed")->ActiveSelf());
    // prevLanguage catches up with the language once it has been applied.
    EXPECT_EQ(Monitor::prevLanguage, 1);
    Monitor::selectedLanguage = 0;
    Frame();
    EXPECT_EQ(img->texture, Hub().tex_loadingBg[0]);
    EXPECT_TRUE(Named("english_Enm_Killed")->ActiveSelf());
}

TEST_F(MonitorTest, ActivateLoadingOnlyWhileTheCodeIsLoading) {
    BootToMenu();
    // After this frame the code is 7 with the confirm panel up, so the call below must leave the
    // screen as it is.
    Monitor::alertStatus = 6;
    Frame();
    Hub().activateLoading();
    EXPECT_TRUE(Shown("responseAlert333"));
    EXPECT_FALSE(Shown("loadingBg"));
    Monitor::alertStatus = 1;
    Hub().activateLoading();  // at once, not on the next frame
    EXPECT_FALSE(Shown("responseAlert333"));
    EXPECT_FALSE(Shown("blackBg"));
    EXPECT_TRUE(Shown("loadingBg"));
}

TEST_F(MonitorTest, DoorClosesToTheCentreAndOpensByOrientation) {
    BootToMenu();
    Node* left = Named("leftFrame");
    Node* right = Named("rightFrame");
    const Vec3 centre{640, 360, 0};
    const Vec3 start = left->Position();
    Hub().closeDoor();
    // Half of the 30-frame slide. InSine is slow at first: at 0.5 it gives 1 - cos(45°), about
    // 0.29, so the frame has covered under a third of its way and a linear slide would fail here.
    Frame(15);
    const float e = Evaluate(Ease::InSine, 0.5f);
    EXPECT_NEAR(left->Position().x, start.x + (centre.x - start.x) * e, 0.5f);
    Frame(15);
    EXPECT_NEAR(glm::distance(left->Position(), centre), 0, 1e-3f);
    EXPECT_NEAR(glm::distance(right->Position(), centre), 0, 1e-3f);

    const Vec3 p = Named("Monitor")->Position();
    struct Case {
        bool horizontal;
        Vec3 left, right;
    };
    // Open places each frame one full screen from the hub's position, in opposite directions: 1280
    // to the sides when horizontal, 720 up and down when not.
    const Case cases[] = {
        {true, {p.x - 1280, p.y, p.z}, {p.x + 1280, p.y, p.z}},
        {false, {p.x, p.y + 720, p.z}, {p.x, p.y - 720, p.z}},
    };
    for (const Case& c : cases) {
        Hub().isFrameHorizontal = c.horizontal;
        Hub().closeDoor();
        // Five frames leave the closing tween unfinished. If it kept running beside the opening
        // one, the two would pull the frames to different places, and the positions below would be
        // off.
        Frame(5);
        Hub().openDoor();  // takes over from the closing tween
        Frame(30);
        EXPECT_NEAR(glm::distance(left->Position(), c.left), 0, 1e-3f) << c.horizontal;
        EXPECT_NEAR(glm::distance(right->Position(), c.right), 0, 1e-3f) << c.horizontal;
        EXPECT_FALSE(Tween::IsTweening(left));
    }
}

TEST_F(MonitorTest, FireButtonDrivesTheFireFlags) {
    BootToMenu();
    Monitor::gameStatus = 1;
    // The gameplay group has to be showing before the button can be touched, and this frame brings
    // it up.
    Frame();
    Node* fire = Named("fireButton");
    const Vec2 at = Centre(fire);
    Input::QueueTouch(1, TouchPhase::Began, at);
    Frame();
    EXPECT_EQ(Monitor::fireStats, 1);
    EXPECT_TRUE(Monitor::backCam);
    // Sliding off ends the camera but not the firing: the finger is still down, and fireStats goes
    // back to 0 on release.
    Input::QueueTouch(1, TouchPhase::Moved, at + Vec2(300, 300));  // off the button
    Frame();
    EXPECT_FALSE(Monitor::backCam);
    EXPECT_EQ(Monitor::fireStats, 1);
    Input::QueueTouch(1, TouchPhase::Moved, at);  // back on: enter while still pressed
    Frame();
    EXPECT_TRUE(Monitor::backCam);
    Input::QueueTouch(1, TouchPhase::Ended, at);
    Frame();
    EXPECT_EQ(Monitor::fireStats, 0);
    EXPECT_FALSE(Monitor::backCam);

    Hub().FireButtonEnter();  // not pressed: no camera
    EXPECT_FALSE(Monitor::backCam);
}

TEST_F(MonitorTest, TheDoorShowsWhileItClosesAndHidesOnceOpen) {
    BootToMenu();
    EXPECT_FALSE(Shown("leftFrame"));
    EXPECT_FALSE(Shown("rightFrame"));
    Hub().closeDoor();
    // No frame has run since the call, so the frames must be shown by closeDoor itself and not by
    // the tween's first step.
    EXPECT_TRUE(Shown("leftFrame")) << "it slides in over the screen";
    EXPECT_TRUE(Shown("rightFrame"));
    // Six frames more than the slide needs, which shows that reaching the centre does not hide the
    // door.
    Frame(36);  // closed: the level map loads under it
    EXPECT_TRUE(Shown("leftFrame"));
    Hub().openDoor();
    Frame(15);
    EXPECT_TRUE(Shown("leftFrame")) << "still sliding out";
    EXPECT_TRUE(Shown("rightFrame"));
    // 15 and 16 make 31 frames, one past the end of the slide, where the hiding takes effect.
    Frame(16);
    EXPECT_FALSE(Shown("leftFrame"));
    EXPECT_FALSE(Shown("rightFrame"));
    // Closing again part-way through opening shows it again and keeps it.
    Hub().closeDoor();
    Frame(10);
    Hub().openDoor();
    Frame(10);
    // The interrupted opening had 20 frames left and would have hidden the door at its end.
    // Waiting 40 frames passes that moment as well as the end of the new closing, so a hide that
    // was not cancelled would show up.
    Hub().closeDoor();
    Frame(40);
    EXPECT_TRUE(Shown("leftFrame"));
    EXPECT_TRUE(Shown("rightFrame"));
}

// Firing with one thumb while aiming with the other.
TEST_F(MonitorTest, AnAimingFingerDoesNotLetGoOfFire) {
    BootToMenu();
    Monitor::gameStatus = 1;
    Frame();
    const Vec2 at = Centre(Named("fireButton"));
    Input::QueueTouch(1, TouchPhase::Began, at);
    Frame();
    // The second finger goes through a whole press, move and release while the first stays down. A
    // button that ignored touch numbers would take this release for its own and stop firing.
    Input::QueueTouch(2, TouchPhase::Began, {400, 300});
    Frame();
    Input::QueueTouch(2, TouchPhase::Moved, {460, 320});
    Frame();
    Input::QueueTouch(2, TouchPhase::Ended, {460, 320});
    Frame();
    EXPECT_EQ(Monitor::fireStats, 1);
    EXPECT_TRUE(Monitor::backCam);
    Input::QueueTouch(1, TouchPhase::Ended, at);
    Frame();
    EXPECT_EQ(Monitor::fireStats, 0);
    EXPECT_FALSE(Monitor::backCam);
}

// The lost screen (or pause) hides the fire button while it is held.
TEST_F(MonitorTest, FireHeldAsTheHudChangesLetsGo) {
    BootToMenu();
    for (int mode : {Monitor::lost, Monitor::paused}) {
        SCOPED_TRACE(mode);
        Monitor::gameStatus = 1;
        Frame();
        Node* fire = Named("fireButton");
        const Vec2 at = Centre(fire);
        Input::QueueTouch(1, TouchPhase::Began, at);
        // Time for the pressed button to shrink. The check on its scale makes the later return to
        // 1 mean something.
        Frame(20);
        ASSERT_TRUE(Monitor::backCam);
        ASSERT_LT(fire->LocalScale().x, 0.95f);
        Monitor::gameStatus = mode;
        Frame(2);  // the hub hides the group in its pass; the button lets go in its next
        EXPECT_FALSE(Monitor::backCam);
        EXPECT_EQ(Monitor::fireStats, 0);
        // The button must grow back although its group is hidden, or it would come back at its
        // pressed size.
        Frame(40);
        EXPECT_NEAR(fire->LocalScale().x, 1.0f, 1e-4f);
        // The finger lifts while the button is hidden. Showing the HUD again must not bring back
        // the earlier press.
        Input::QueueTouch(1, TouchPhase::Ended, at);
        Frame();
        Monitor::gameStatus = 1;
        Frame(2);
        EXPECT_FALSE(Monitor::backCam);
        EXPECT_EQ(Monitor::fireStats, 0);
    }
}

// The advert handler's closed event, raised as it would after each video.
TEST_F(MonitorTest, WatchedVideoReloadsTheSceneOnceAndResetsTheStatus) {
    BootToMenu();
    engine->LoadScene("HelpScene");
    Frame();
    ASSERT_EQ(engine->ActiveSceneName(), "HelpScene");
    // The rebuilt scene has a node of the same name, so its address is what tells a reload from a
    // scene left alone.
    Node* before = Named("homeButton3");

    using S = KWBridge::RewardVideoStatus;
    KWBridge::rewardVideoStatus = S::none;             // opened
    KWBridge::rewardVideoStatus = S::completeWatched;  // reward granted
    KWBridge::rewardVideoStatus = S::giveReward;       // closed after the reward
    // The handler clears the status at once but only asks for the load, which happens in the next
    // frame. With the status back at none, the reward is not there to be used again.
    AdvertHandler::OnRewardVideoClosed.Raise();
    EXPECT_EQ(KWBridge::rewardVideoStatus, S::none);
    EXPECT_TRUE(engine->LoadPending());
    Frame();
    EXPECT_EQ(engine->ActiveSceneName(), "HelpScene");
    Node* after = Named("homeButton3");
    EXPECT_NE(after, nullptr);
    EXPECT_NE(after, before);  // built again
    Frame(3);
    EXPECT_EQ(Named("homeButton3"), after);  // and only once

    // An early close takes the same path and also clears the status, but no load is requested and
    // the scene keeps its nodes.
    KWBridge::rewardVideoStatus = S::dontGiveReward;  // closed early
    AdvertHandler::OnRewardVideoClosed.Raise();
    EXPECT_EQ(KWBridge::rewardVideoStatus, S::none);
    EXPECT_FALSE(engine->LoadPending());
    Frame();
    EXPECT_EQ(Named("homeButton3"), after);
}

TEST_F(MonitorTest, RewardMailboxRestartsAfterATenthOfASecond) {
    BootToMenu();
    Node* before = Named("newGameButton1");
    // A negative value is taken out of the mailbox without a reward: no log line and no restart.
    KWBridge::isVideoWatched = -1;
    Frame();
    EXPECT_EQ(KWBridge::isVideoWatched, 0);
    EXPECT_FALSE(log->Contains("***OnAdRewardedEL"));

    // The mailbox is emptied in the frame that reads it, so the reward is logged once although the
    // restart comes later.
    KWBridge::isVideoWatched = 2;
    Frame();
    EXPECT_EQ(log->Count("***OnAdRewardedEL"), 1);
    EXPECT_EQ(KWBridge::isVideoWatched, 0);
    Frame(4);  // 5 frames: under 0.1 s
    EXPECT_EQ(Named("newGameButton1"), before);
    // Seven frames in all, about 0.117 s against 0.083 s after five, so the restart has to fall
    // between the two checks.
    Frame(2);
    EXPECT_EQ(engine->ActiveSceneName(), "FirstScene");
    EXPECT_NE(Named("newGameButton1"), before);
    EXPECT_EQ(Monitor::alertStatus, 0);
    EXPECT_EQ(log->Count("***OnAdRewardedEL"), 1);
}

}  // namespace
}  // namespace cl::test
