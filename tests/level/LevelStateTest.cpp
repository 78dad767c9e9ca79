// The player status machine in a real level under the kept hub, frame by
// frame: what happens in the moment the player settles at a cover stays, a
// won level plays its win once whatever is pressed after it, a death after a
// pause still shows its panel, and the pause panel holds the cover buttons.
#include "enemies/EnemyManager.h"
#include "level/GamePlay.h"
#include "level/LevelScene.h"
#include "platform/Random.h"
#include "platform/Tween.h"
#include "support/GameFixture.h"

namespace cl::test {
namespace {

class LevelState : public GameFixture {
protected:
    // The hub, then level 2 with its door open and an empty street.
    GamePlay* Load(PlatformId platform = PlatformId::Android) {
        Input::platform = platform;
        if (!Monitor::delegateObject) BootToMenu();
        Prefs::SetInt("selectedLevel", 2);
        Random::Seed(5);
        engine->LoadScene(LevelSceneName(2));
        Frame(40);
        EnemyManager::spawnEnemyFlag = 0;
        g = GamePlay::instance.Get();
        return g;
    }
    // Runs for the right cover and stops on the frame the view has settled
    // there (its button back to the left shows), with the status still 4.
    bool SettleAtTheRightCover() {
        g->ButtonPressed(1);
        if (!RunUntil([] { return GamePlay::playerStatus == GamePlay::collideWithRight; }, 600)) return false;
        return RunUntil([this] { return g->leftBtn->enabled; }, 120) &&
               GamePlay::playerStatus == GamePlay::collideWithRight;
    }
    void QuotaKilled() { EnemyManager::enemiesKilled = EnemyManager::instance.Get()->totalEnm; }
    void TouchOn(const Ref<OverlayImage>& img) {
        const Vec2 at = img->ScreenRect().Center();
        Input::QueueTouch(3, TouchPhase::Began, at);
        Frame();
        Input::QueueTouch(3, TouchPhase::Ended, at);
        Frame();
    }
    void Axis(float value) {
        Input::QueueAxis("Horizontal", value);
        Frame();
        Input::QueueAxis("Horizontal", 0);
        Frame();
    }
    void Escape() {
        Input::QueueButton("Cancel", true);
        Frame();
        Input::QueueButton("Cancel", false);
        Frame();
    }
    GamePlay* g = nullptr;
};

TEST_F(LevelState, WhatHappensWhileThePlayerSettlesIsNotUndoneByTheSettle) {
    enum class Act { Pause, Death, RunBack };
    struct Case { Act act; int status; };
    for (const Case c : {Case{Act::Pause, GamePlay::paused}, Case{Act::Death, GamePlay::deActived},
                         Case{Act::RunBack, GamePlay::plrRunning}}) {
        SCOPED_TRACE(static_cast<int>(c.act));
        ASSERT_NE(Load(), nullptr);
        ASSERT_TRUE(SettleAtTheRightCover());
        if (c.act == Act::Pause) g->ButtonPressed(3);
        if (c.act == Act::Death) g->EndGame();
        if (c.act == Act::RunBack) g->ButtonPressed(0);
        Frame(15);  // past the 0.15 s after the settle
        EXPECT_EQ(GamePlay::playerStatus, c.status);
        if (c.act == Act::Death) {
            EXPECT_EQ(g->isDead, 1);
        }
    }
    // Left alone, the settle ends in cover once.
    ASSERT_NE(Load(), nullptr);
    ASSERT_TRUE(SettleAtTheRightCover());
    Frame(15);
    EXPECT_EQ(GamePlay::playerStatus, GamePlay::actived);
    EXPECT_EQ(g->side, 1);
}

TEST_F(LevelState, ALevelWonOnArrivalPlaysItsWinOnce) {
    ASSERT_NE(Load(), nullptr);
    g->ButtonPressed(1);
    QuotaKilled();  // the last soldier falls while the player runs
    ASSERT_TRUE(RunUntil([] { return GamePlay::playerStatus == GamePlay::win; }, 600));
    const float timeTaken = g->timeTaken;
    Frame(60 * 6);
    EXPECT_EQ(GamePlay::playerStatus, GamePlay::win);
    EXPECT_EQ(log->Count("GAME WIN"), 1);
    EXPECT_EQ(log->Count("LaunchAdInterstitial "), 1) << "one result screen, one advert";
    EXPECT_FLOAT_EQ(g->timeTaken, timeTaken);
    EXPECT_EQ(Monitor::prevTimeTaken, 0) << "a first win has no previous best";
}

TEST_F(LevelState, CoverPressesAfterTheWinDoNotReplayIt) {
    enum class Way { Touch, Key, Call };
    for (const Way way : {Way::Touch, Way::Key, Way::Call}) {
        SCOPED_TRACE(static_cast<int>(way));
        log->Clear();
        ASSERT_NE(Load(), nullptr);
        QuotaKilled();
        ASSERT_TRUE(RunUntil([] { return GamePlay::playerStatus == GamePlay::win; }, 10));
        // The won mode and its interstitial, closed so that touches reach the level again.
        ASSERT_TRUE(RunUntil([this] { return Shown("AdCloseButton"); }, 60 * 8));
        Tap("AdCloseButton");
        ASSERT_FALSE(Shown("AdScreen"));
        ASSERT_EQ(log->Count("GAME WIN"), 1);
        ASSERT_TRUE(g->rightBtn->Showing());
        if (way == Way::Touch) TouchOn(g->rightBtn);
        if (way == Way::Key) Axis(1);
        if (way == Way::Call) g->ButtonPressed(1);
        EXPECT_EQ(GamePlay::playerStatus, GamePlay::win);
        Frame(60 * 8);
        EXPECT_EQ(GamePlay::playerStatus, GamePlay::win);
        EXPECT_EQ(log->Count("GAME WIN"), 1);
        EXPECT_EQ(g->side, 0) << "the player stayed in the left cover";
    }
}

TEST_F(LevelState, ADeathAfterAPauseStillDropsTheDeathPanelWithItsRestart) {
    ASSERT_NE(Load(), nullptr);
    g->ButtonPressed(3);
    Frame(60);
    g->ButtonPressed(4);
    Frame(30);
    g->EndGame();
    Frame(60 * 3);
    Node& panel = g->gui_DeadAlert->N();
    EXPECT_TRUE(panel.ActiveInHierarchy());
    EXPECT_NEAR(panel.Position().y, 0, 1e-3f);
    Node* restart = Named("restartBtn");
    ASSERT_NE(restart, nullptr);
    EXPECT_TRUE(restart->ActiveInHierarchy());
}

TEST_F(LevelState, WhilePausedCoverKeysAndButtonsDoNothingAndEscapeStillResumes) {
    enum class Way { Touch, Key, Call };
    for (const Way way : {Way::Touch, Way::Key, Way::Call}) {
        SCOPED_TRACE(static_cast<int>(way));
        ASSERT_NE(Load(), nullptr);
        Escape();
        Frame(60);
        ASSERT_EQ(Time::timeScale, 0);
        ASSERT_EQ(GamePlay::playerStatus, GamePlay::paused);
        if (way == Way::Touch) TouchOn(g->rightBtn);
        if (way == Way::Key) Axis(1);
        if (way == Way::Call) g->ButtonPressed(1);
        EXPECT_EQ(GamePlay::playerStatus, GamePlay::paused);
        EXPECT_TRUE(g->rightBtn->enabled) << "the button stays for after the pause";
        Escape();
        EXPECT_EQ(GamePlay::playerStatus, GamePlay::actived);
        EXPECT_EQ(Time::timeScale, 1);
        // And the button works again.
        TouchOn(g->rightBtn);
        EXPECT_EQ(GamePlay::playerStatus, GamePlay::plrRunning);
    }
}

// After a death the hub's lost panel fills the middle of the screen and the
// result screen's interstitial covers everything: the death panel's restart
// sits beside the lost panel, and once the advert is closed a finger or the
// mouse there closes the door and reloads the level.
TEST_F(LevelState, TheRestartBesideTheHubsLostPanelAnswersFingerAndMouseOnceTheAdvertIsClosed) {
    for (const PlatformId platform : {PlatformId::Android, PlatformId::Other}) {
        SCOPED_TRACE(static_cast<int>(platform));
        ASSERT_NE(Load(platform), nullptr);
        Ref<GamePlay> old(g);
        auto press = [&](Vec2 at) {
            if (platform == PlatformId::Other) {
                Input::QueueMouseButton(0, true, at);
                Frame();
                Input::QueueMouseButton(0, false, at);
            } else {
                Input::QueuePointer(0, TouchPhase::Began, at);
                Frame();
                Input::QueuePointer(0, TouchPhase::Ended, at);
            }
            Frame(40);  // time for the door to close, 0.5 s
        };
        g->EndGame();
        ASSERT_TRUE(RunUntil([] { return Monitor::gameStatus == Monitor::lostResult; }, 60 * 3));
        Frame(60);  // the death panel has dropped
        ASSERT_TRUE(Shown("loosePanel"));
        Node* restart = Named("restartBtn");
        ASSERT_TRUE(restart && restart->ActiveInHierarchy());
        const Vec2 at = restart->GetComponent<OverlayImage>()->ScreenRect().Center();

        ASSERT_TRUE(Shown("AdScreen")) << "the loss shows an interstitial";
        press(at);
        EXPECT_TRUE(old) << "covered by the advert: nothing restarts";
        ASSERT_TRUE(RunUntil([this] { return Shown("AdCloseButton"); }, 60 * 3));
        Tap("AdCloseButton");
        ASSERT_FALSE(Shown("AdScreen"));

        Node* picked = engine->PickAt(at);
        EXPECT_EQ(picked, restart) << (picked ? picked->Name() : "nothing");
        press(at);
        EXPECT_FALSE(old) << "the level reloaded";
        ASSERT_NE(GamePlay::instance.Get(), nullptr);
        EXPECT_EQ(GamePlay::instance.Get()->isDead, 0);
        EXPECT_EQ(engine->ActiveSceneName(), "level_2");
    }
}
}  // namespace
}  // namespace cl::test
