// What the arena shows: its texts on the screen above an advert banner and
// through a change of size, in both languages, the panels' labels above the
// panels, the HUD only while the run is live, the introduction's hint and
// the sight that follows the aim.
#include "arena/ArenaParts.h"
#include "arena/GamePlayRushGun.h"
#include "enemies/Enemy.h"
#include "hub/PrefKeys.h"
#include "platform/Canvas.h"
#include "platform/Prefs.h"
#include "platform/Render.h"
#include "platform/Time.h"
#include "platform/ads/HouseAds.h"
#include "services/AdvertConfig.h"
#include "services/AdvertHandler.h"
#include "support/ArenaFixture.h"

namespace cl::test {
namespace {

using G = GamePlayRushGun;

bool OnScreen(const Rect& r) {
    return r.x >= 0 && r.y >= 0 && r.xMax() <= Screen::width && r.yMax() <= Screen::height;
}

class ArenaScreen : public ArenaFixture {
protected:
    void TearDown() override {
        Prefs::SetInt(PrefKeys::SelectedLanguage, 0);
        Input::platform = PlatformId::Other;
        ArenaFixture::TearDown();
    }
    ArenaControls& Controls() { return *Arena().GetNode()->GetComponent<ArenaControls>(); }
    OverlayText* TextOf(const VOLabel& l) { return l.self->GetComponent<OverlayText>(); }
    // Lets the frames run until the first enemy's introduction waits for a tap.
    void UntilIntroduction() {
        for (int i = 0; i < 60 * 9 && !(G::gameStatus == G::noStatus && Arena().targetEnemy); ++i) Frame();
        ASSERT_TRUE(Arena().targetEnemy);
    }
};

TEST_F(ArenaScreen, TheScoreStaysOnTheScreenAboveABannerAndFollowsTheAreaWhenItChanges) {
    auto& house = engine->Module<ads::HouseAds>();
    house.settings.fill = 1;
    house.settings.latency = 0;
    Open();
    G& g = Arena();
    if (!AdvertHandler::instance) BuildAdvertHandler();
    // The advert banner comes up along the bottom once it has loaded.
    for (int i = 0; i < 60 * 10 && Canvas::InsetBottom() == 0; ++i) Frame();
    const int strip = static_cast<int>(Canvas::InsetBottom());
    ASSERT_GT(strip, 0);
    Frame();
    const int area = 720 - strip;
    EXPECT_EQ(g.scoreLabel->pixelOffset, Vec2(1280 * -220 / 480, area * 155 / 320));
    EXPECT_EQ(g.scoreLabel->fontSize, area * 25 / 320);
    const Rect score = g.scoreLabel->ScreenRect();
    EXPECT_TRUE(OnScreen(score)) << score.y << " " << score.yMax();
    EXPECT_GE(Controls().fireButton->ScreenRect().y, strip);

    // A window grown to a wide phone screen: buttons keep to the corners.
    Screen::width = 2400;
    Screen::height = 1080;
    Frame();
    const Rect pause = Controls().pauseButton->ScreenRect();
    EXPECT_TRUE(OnScreen(pause));
    EXPECT_GT(pause.x, 2400 * 0.85f);
    EXPECT_GT(pause.y, 1080 * 0.8f);
    EXPECT_FLOAT_EQ(pause.width, pause.height);  // round stays round
    const int wide = 1080 - static_cast<int>(Canvas::InsetBottom());
    EXPECT_EQ(g.scoreLabel->pixelOffset, Vec2(2400 * -220 / 480, wide * 155 / 320));
    EXPECT_TRUE(OnScreen(g.scoreLabel->ScreenRect()));
}

TEST_F(ArenaScreen, PanelLabelsShowOnTheScreenInFrontOfThePanels) {
    StartRun();
    G& g = Arena();
    const float panelZ = g.guiTexture_DeadAlert->GetNode()->Position().z;
    Kill();
    for (const VOLabel* l : {&g.label_Keys, &g.label_RequiredKeys, &g.label_Alert}) {
        ASSERT_TRUE(l->self->ActiveSelf()) << l->self->Name();
        EXPECT_TRUE(OnScreen(TextOf(*l)->ScreenRect())) << l->self->Name();
        EXPECT_GT(l->self->Position().z, panelZ) << l->self->Name();
    }
    EXPECT_EQ(TextOf(g.label_Keys)->text, " 0");
    EXPECT_EQ(TextOf(g.label_RequiredKeys)->text, " 1");
}

TEST_F(ArenaScreen, ArabicTextsReadRightToLeft) {
    Prefs::SetInt(PrefKeys::SelectedLanguage, 1);
    StartRun();
    G& g = Arena();
    EXPECT_EQ(g.scoreLabel->text, "النقاط : 0");
    EXPECT_TRUE(g.scoreLabel->rightToLeft);
    EXPECT_EQ(Named("helpLine4")->GetComponent<OverlayText>()->text, "المس للبدء");
    g.ButtonPressed(G::btnPaused);
    EXPECT_EQ(TextOf(g.label_Alert)->text, "اللعبة\nمتوقفة!!!");
    EXPECT_TRUE(TextOf(g.label_Alert)->rightToLeft);
    g.ButtonPressed(G::btnResume);
    Frame(60);
    Kill();
    EXPECT_EQ(TextOf(g.label_Alert)->text, "استخدم مفاتيح الحياة لمتابعة اللعب؟");
    // The panel reads from the right: its labels and buttons stand mirrored.
    EXPECT_EQ(TextOf(g.label_Alert)->anchor, TextAnchor::UpperRight);
    EXPECT_EQ(TextOf(g.label_Alert)->pixelOffset.x, static_cast<float>(1280 * 157 / 480));
    EXPECT_EQ(TextOf(g.label_Keys)->anchor, TextAnchor::UpperRight);
    EXPECT_GT(TextOf(g.label_Keys)->ScreenRect().x, 640);
    auto centreX = [&](const char* name) { return Named(name)->GetComponent<OverlayImage>()->ScreenRect().Center().x; };
    EXPECT_LT(centreX("btnContinue"), 640);
    EXPECT_GT(centreX("btnHome"), 640);
    g.ButtonPressed(G::btnContinue);  // no keys to pay with
    EXPECT_EQ(TextOf(g.label_Alert)->text, "مفاتيح الحياة لا تكفي!");
    EXPECT_TRUE(TextOf(g.label_Alert)->rightToLeft);
}

TEST_F(ArenaScreen, FireAndPauseShowOnlyWhileTheRunIsLiveSoADeadPlayerCannotPause) {
    StartRun();
    G& g = Arena();
    Frame();
    auto shown = [](OverlayImage* b) { return b->Showing(); };
    EXPECT_TRUE(shown(Controls().pauseButton.Get()));
    EXPECT_TRUE(shown(Controls().fireButton.Get()));
    const Vec2 pauseAt = Controls().pauseButton->ScreenRect().Center();
    Kill();
    EXPECT_FALSE(shown(Controls().pauseButton.Get()));
    EXPECT_FALSE(shown(Controls().fireButton.Get()));
    Input::QueuePointer(7, TouchPhase::Began, pauseAt);
    Frame();
    Input::QueuePointer(7, TouchPhase::Ended, pauseAt);
    Frame();
    EXPECT_EQ(G::gameStatus, G::plrDead);
    EXPECT_TRUE(g.guiTexture_PauseAlert->GetNode()->Hidden());
}

TEST_F(ArenaScreen, AnIntroductionShowsItsHintOnceTheCameraHasArrivedAndATapGoesOn) {
    Open();
    Press("HelpScreen");
    UntilIntroduction();
    Frame(30);  // the camera is still flying over
    EXPECT_FALSE(Shown("introHint"));
    Frame(60);
    EXPECT_TRUE(Shown("introHint"));
    Input::QueuePointer(3, TouchPhase::Began, {640, 300});
    Frame();
    Input::QueuePointer(3, TouchPhase::Ended, {640, 300});
    Frame();
    EXPECT_FALSE(Shown("introHint"));
    Frame(60);
    EXPECT_EQ(G::gameStatus, G::running);
}

// Fire held through an introduction makes no fresh tap: the enemy is shown
// for a few seconds and the run goes on by itself, still firing.
TEST_F(ArenaScreen, AnIntroductionGoesOnByItselfWhileFireIsHeld) {
    for (bool finger : {false, true}) {
        SCOPED_TRACE(finger ? "finger on the fire button" : "Space");
        Open();
        if (finger) {
            Press("HelpScreen");
            Frame(2);
            Input::QueuePointer(5, TouchPhase::Began, Controls().fireButton->ScreenRect().Center());
        } else {
            Input::QueueButton("Jump", true);  // takes the help away, and stays down
        }
        Frame(2);
        ASSERT_EQ(G::gameStatus, G::running);
        UntilIntroduction();
        Frame(60 * 5 - 10);
        EXPECT_EQ(G::gameStatus, G::noStatus);  // still showing its enemy
        EXPECT_TRUE(Shown("introHint"));
        Frame(60 + 30);
        EXPECT_EQ(G::gameStatus, G::running);
        EXPECT_FALSE(Shown("introHint"));
        if (!finger) {  // Space still held: the gun fires again
            Frame(30);
            EXPECT_TRUE(Named("arenaBullet"));
        }
        if (finger) Input::QueuePointer(5, TouchPhase::Ended, Controls().fireButton->ScreenRect().Center());
        else Input::QueueButton("Jump", false);
        Frame();
    }
}

TEST_F(ArenaScreen, TheSightFollowsTheAimWhenThePlayerDrags) {
    StartRun();
    Node* sight = Named("crosshair");
    Frame();
    const Vec3 before = sight->Position();
    EXPECT_GT(before.x, 0.3f);
    EXPECT_LT(before.x, 0.7f);
    // A finger dragged to the right, away from the buttons.
    Input::QueuePointer(4, TouchPhase::Began, {500, 360});
    Frame();
    for (int i = 1; i <= 10; ++i) {
        Input::QueuePointer(4, TouchPhase::Moved, {500.0f + i * 10, 360});
        Frame();
    }
    Input::QueuePointer(4, TouchPhase::Ended, {600, 360});
    Frame();
    EXPECT_GT(sight->Position().x, before.x + 0.05f);
}

// The desktop's keys: Escape pauses and, once the panel is down, resumes;
// on a touch screen a finger's drag moves the sight as the mouse does.
TEST_F(ArenaScreen, EscapePausesAndResumesAndAFingerMovesTheSight) {
    StartRun();
    G& g = Arena();
    Input::QueueButton("Cancel", true);
    Frame();
    Input::QueueButton("Cancel", false);
    EXPECT_EQ(G::gameStatus, G::noStatus);
    EXPECT_FALSE(g.guiTexture_PauseAlert->GetNode()->Hidden());
    Frame(60);
    EXPECT_EQ(Time::timeScale, 0.0f);
    Input::QueueButton("Cancel", true);
    Frame();
    Input::QueueButton("Cancel", false);
    Frame();
    EXPECT_EQ(G::gameStatus, G::running);
    EXPECT_EQ(Time::timeScale, 1.0f);

    Input::platform = PlatformId::Android;
    Node* sight = Named("crosshair");
    Frame();
    const Vec3 before = sight->Position();
    Input::QueueTouch(2, TouchPhase::Began, {500, 300});
    Frame();
    for (int i = 1; i <= 5; ++i) {
        Input::QueueTouch(2, TouchPhase::Moved, {500, 300.0f - i * 12});
        Frame();
    }
    Input::QueueTouch(2, TouchPhase::Ended, {500, 240});
    Frame();
    EXPECT_NEAR((before.y - sight->Position().y) * OverlayArea().height, 60.0f, 1.0f);
}

// The sight dragged onto an enemy off the gun's resting line, then Space
// held: the shots go where the sight is and bring it down.
TEST_F(ArenaScreen, ShotsGoWhereTheSightHasBeenDragged) {
    StartRun();
    G& g = Arena();
    Enemy* e = OutOnThePath(0, {5, 0, 22});
    Node* n = e->GetNode();
    Frame();
    Camera* cam = Camera::Main();
    ASSERT_NE(cam, nullptr);
    const Vec3 at = cam->WorldToScreenPoint(n->Position() + Vec3(0, 1, 0));
    const Vec3 rest = Named("crosshair")->Position();
    const Vec2 from{rest.x * 1280, rest.y * 720};
    const Vec2 to{at.x, at.y};
    Input::QueuePointer(4, TouchPhase::Began, {300, 300});
    Frame();
    for (int i = 1; i <= 10; ++i) {
        Input::QueuePointer(4, TouchPhase::Moved, Vec2(300, 300) + (to - from) * (i / 10.0f));
        Frame();
    }
    Input::QueuePointer(4, TouchPhase::Ended, Vec2(300, 300) + (to - from));
    Frame();
    const Vec3 sight = Named("crosshair")->Position();
    EXPECT_NEAR(sight.x * 1280, to.x, 2.0f);
    EXPECT_NEAR(sight.y * 720, to.y, 2.0f);
    Input::QueueButton("Jump", true);
    for (int f = 0; f < 90 && e->enemyStatus == Enemy::actived; ++f) Frame();
    Input::QueueButton("Jump", false);
    Frame();
    EXPECT_EQ(e->enemyStatus, Enemy::deActived);
    EXPECT_EQ(g.score, 50);
}

}  // namespace
}  // namespace cl::test
