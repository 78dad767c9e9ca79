// The level's touch controls headless in real level scenes: the cover
// buttons and their gates by touch, mouse and keys, the touch look and the
// fire-button image, pause and restart with the door, the drag pad and the
// sensitivity; and the same level played with a mouse and keyboard.
#include "enemies/EnemyManager.h"
#include "level/CoverButtons.h"
#include "level/FireBullets.h"
#include "level/GamePlay.h"
#include "level/LevelScene.h"
#include "level/OverlayButtons.h"
#include "level/ShooterCamera.h"
#include "level/Touchpad.h"
#include "platform/Canvas.h"
#include "platform/Random.h"
#include "support/GameFixture.h"

namespace cl::test {

// The tests here drive a running scene from the outside: queue raw touch, mouse, button or axis
// events, advance whole frames, then read back the static player status, the camera angles,
// images, prefs and log. Apart from the drag pad test, which builds its own canvas, they begin
// with Load, which sets g and cam for the rest of the test. Tests that loop over cases call
// TearDown and then SetUp themselves, so that no case inherits another's scene or static state.
// Anything the scene reads as it starts, such as a pref or the platform, therefore has to be set
// after SetUp and before the first frame.
class TouchControls : public GameFixture {
protected:
    // Platform, selected level and random seed are in place before the scene loads, so its
    // start-up already sees them. The result is null when the scene has no GamePlay, and cam is
    // then null too; callers assert on the result before they use either.
    GamePlay* Load(int level, PlatformId platform = PlatformId::Android) {
        Input::platform = platform;
        Prefs::SetInt("selectedLevel", level);
        Random::Seed(5);
        engine->LoadScene(LevelSceneName(level));
        Frame(40);  // the door has opened
        EnemyManager::spawnEnemyFlag = 0;  // an empty street: nothing shoots back
        g = GamePlay::instance.Get();
        cam = g ? g->camerScriptObj.Get() : nullptr;
        return g;
    }
    // A touch that begins at `from` and moves by `step` each frame `moves` times, then lifts.
    void Drag(Vec2 from, Vec2 step, int moves, int id = 1) {
        Input::QueueTouch(id, TouchPhase::Began, from);
        Frame();
        Vec2 p = from;
        for (int i = 0; i < moves; ++i) {
            p += step;
            Input::QueueTouch(id, TouchPhase::Moved, p);
            Frame();
        }
        // The lift repeats the last position, so it adds no movement. With a step of {5, 0} and 3
        // moves the finger ends 15 pixels to the right, after 5 frames: one for the press, three
        // for the moves, one for the lift.
        Input::QueueTouch(id, TouchPhase::Ended, p);
        Frame();
    }
    // Follows the same one-event-per-frame course as Drag. The button goes down before the first
    // move and comes up after the last, so every move counts as part of the drag.
    void MouseDrag(Vec2 from, Vec2 step, int moves) {
        Input::QueueMouseButton(0, true, from);
        Frame();
        Vec2 p = from;
        for (int i = 0; i < moves; ++i) {
            p += step;
            Input::QueueMouseMove(p);
            Frame();
        }
        Input::QueueMouseButton(0, false, p);
        Frame();
    }
    // "Cancel" is a button, pressed and released, and its value argument is ignored. Any other
    // name is an axis that is held at the value for one frame.
    void Key(const char* axisOrButton, float value) {
        if (std::string(axisOrButton) == "Cancel") {
            Input::QueueButton("Cancel", true);
            Frame();
            Input::QueueButton("Cancel", false);
            Frame();
            return;
        }
        Input::QueueAxis(axisOrButton, value);
        Frame();
        // Back to zero, so that the next Key call on this axis counts as a new press and not as
        // one still held.
        Input::QueueAxis(axisOrButton, 0);
        Frame();
    }
    Vec2 CentreOf(const Ref<OverlayImage>& img) { return img->ScreenRect().Center(); }
    // Load refreshes both of these pointers. They are plain pointers into the current scene, so
    // once the level reloads they must not be followed; the restart test wraps g in a Ref for that
    // reason.
    GamePlay* g = nullptr;
    ShooterGameCamera* cam = nullptr;
};

TEST_F(TouchControls, CoverButtonHonoursItsGatesWhicheverWayItIsPressed) {
    enum class Way { Touch, Mouse, Key };
    enum class State { Crouched, Standing, Dead, StandingInTheLesson, CrouchedInTheLesson };
    // In the table below the image stays exactly when the press starts no run. A press during the
    // lesson ends the lesson even if the player is standing and the run is refused.
    struct Case { Way way; State state; bool runs, imageStays, lessonEnds; };
    const Case cases[] = {
        {Way::Touch, State::Crouched, true, false, false},
        {Way::Touch, State::Standing, false, true, false},
        {Way::Touch, State::Dead, false, true, false},
        {Way::Touch, State::StandingInTheLesson, false, true, true},
        {Way::Touch, State::CrouchedInTheLesson, true, false, true},
        {Way::Mouse, State::Crouched, true, false, false},
        {Way::Mouse, State::Standing, false, true, false},
        {Way::Mouse, State::Dead, false, true, false},
        {Way::Mouse, State::StandingInTheLesson, false, true, true},
        {Way::Key, State::Crouched, true, false, false},
        {Way::Key, State::Standing, false, true, false},
        {Way::Key, State::Dead, false, true, false},
        {Way::Key, State::CrouchedInTheLesson, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "way " << static_cast<int>(c.way) << " state " << static_cast<int>(c.state));
        // The test framework has already called SetUp once before the body and will call TearDown
        // once after it. Tearing down first keeps the pairs balanced for however many cases run.
        TearDown();
        SetUp();
        ASSERT_NE(Load(2, c.way == Way::Touch ? PlatformId::Android : PlatformId::Other), nullptr);
        ASSERT_TRUE(g->rightBtn->Showing());
        ASSERT_FALSE(g->leftBtn->Showing()) << "the player starts in the left cover";
        const bool lesson = c.state == State::StandingInTheLesson || c.state == State::CrouchedInTheLesson;
        // Load leaves the player crouched in the left cover, so the crouched state needs no
        // change. The other states are forced straight into the fields, after the load and before
        // the press.
        if (c.state == State::Standing || c.state == State::StandingInTheLesson) g->animationStatus = 1;
        if (c.state == State::Dead) GamePlay::playerStatus = GamePlay::deActived;
        // Stage 2 is the lesson waiting for this button. The press moves it on to 3, while outside
        // the lesson the flag stays at 0 in this level.
        if (lesson) GamePlay::oneTimeFlag = 2;
        const Vec2 at = CentreOf(g->rightBtn);
        switch (c.way) {
        case Way::Touch:
            Input::QueueTouch(2, TouchPhase::Began, at);
            Frame();
            Input::QueueTouch(2, TouchPhase::Ended, at);
            Frame();
            break;
        case Way::Mouse:
            Input::QueueMouseButton(0, true, at);
            Frame();
            Input::QueueMouseButton(0, false, at);
            Frame();
            break;
        case Way::Key:
            Key("Horizontal", 1);
            break;
        }
        // Only two frames have passed since the press, so a run that was accepted is still under
        // way.
        EXPECT_EQ(GamePlay::playerStatus == GamePlay::plrRunning, c.runs);
        EXPECT_EQ(g->rightBtn->enabled, c.imageStays);
        EXPECT_EQ(GamePlay::oneTimeFlag, lesson ? 3 : 0);
        EXPECT_EQ(log->Contains("DEACTIVE"), lesson && c.way == Way::Touch) << "only the touch path says it";
    }
}

TEST_F(TouchControls, KeysPressTheButtonOfTheirSideOncePerPress) {
    ASSERT_NE(Load(2, PlatformId::Other), nullptr);
    Key("Horizontal", -1);  // left: its button is hidden at the left cover
    EXPECT_EQ(GamePlay::playerStatus, GamePlay::actived);
    // Unlike Key, this leaves the axis at 1 until it is queued back to 0, which makes it a held
    // key for all the frames that follow.
    Input::QueueAxis("Horizontal", 1);
    Frame(200);  // held: one press, the run, then nothing more
    EXPECT_EQ(g->side, 1);
    EXPECT_EQ(GamePlay::playerStatus, GamePlay::actived);
    EXPECT_TRUE(g->leftBtn->enabled);
    // The axis has to be seen at rest before the opposite key is pressed, so that the press to the
    // left is a fresh one.
    Input::QueueAxis("Horizontal", 0);
    Frame();
    Key("Horizontal", -1);
    EXPECT_EQ(GamePlay::playerStatus, GamePlay::plrRunning) << "back to the left";
}

TEST_F(TouchControls, LookDragTurnsOneDegreePerFivePixelsWithinTheCameraLimits) {
    // h and v are the final camera angles, not the change. Sideways, three steps of -5 pixels make
    // -15, which is -3 degrees; at sensitivity 2 a single 5 pixel step turns 2 degrees. A 400
    // pixel step would be 80 degrees and stops at 30.
    struct Case { Vec2 step; int moves; float sensitivity; float h, v; };
    const Case cases[] = {
        {{5, 0}, 1, 1, 1, -5},       // the view starts tilted down 5 degrees
        {{-5, 0}, 3, 1, -3, -5},
        {{0, 5}, 2, 1, 0, 2},
        {{0, -10}, 1, 1, 0, -2},
        {{5, 0}, 1, 2, 2, -5},      // a larger sensitivity turns faster
        {{5, 0}, 1, 0.5f, 0.5f, -5},
        {{400, 0}, 1, 1, 30, -5},     // held at the camera's limits
        {{-400, -400}, 1, 1, -30, -15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.step.x << "," << c.step.y << " x" << c.moves << " at " << c.sensitivity);
        TearDown();
        SetUp();
        // Stored before the load, so the level starts with this sensitivity.
        Prefs::SetFloat("TouchpadValue", c.sensitivity);
        ASSERT_NE(Load(2), nullptr);
        Drag({Screen::width * 0.3f, Screen::height * 0.5f}, c.step, c.moves);
        EXPECT_NEAR(cam->angleH, c.h, 1e-3f);
        EXPECT_NEAR(cam->angleV, c.v, 1e-3f);
    }
}

TEST_F(TouchControls, InLevelFiveFireButtonTouchesLookUntilTheFirstLookTouchEnds) {
    for (int level : {2, 5}) {
        SCOPED_TRACE(level);
        TearDown();
        SetUp();
        ASSERT_NE(Load(level), nullptr);
        FireBullets* fire = FireBullets::instance.Get();
        ASSERT_NE(fire, nullptr);
        auto* img = fire->GetComponent<OverlayImage>();
        EXPECT_FALSE(img->enabled) << "hidden from the first frame";
        // At 0 a touch on the fire button still counts as a look; at 1 the button takes it. Level
        // 5 starts at 0, and the end of its first look touch sets 1.
        EXPECT_EQ(FireBullets::isTouchedCancled, level == 5 ? 0 : 1);
        img->enabled = true;  // as a scene showing the button would
        const Vec2 on = img->ScreenRect().Center();

        Drag(on, {5, 0}, 2);
        // Two moves of 5 pixels make 10, which is 2 degrees where the drag looks. In level 2 the
        // button keeps the touch and the view stays at 0.
        EXPECT_NEAR(cam->angleH, level == 5 ? 2 : 0, 1e-3f) << "a drag on the button looks only in level 5";
        EXPECT_EQ(FireBullets::isTouchedCancled, 1);

        const float before = cam->angleH;
        Input::QueueTouch(1, TouchPhase::Began, on);
        Frame();
        EXPECT_EQ(img->texture, fire->texture_rightGlow);
        EXPECT_EQ(FireBullets::isFired, 1);
        // These 5 pixels would turn the view by one more degree if the touch still looked.
        Input::QueueTouch(1, TouchPhase::Moved, on + Vec2(5, 0));
        Frame();
        EXPECT_NEAR(cam->angleH, before, 1e-3f) << "now it is the button's";
        Input::QueueTouch(1, TouchPhase::Ended, on + Vec2(5, 0));
        Frame();
        EXPECT_EQ(img->texture, fire->texture_rightNormal);
        EXPECT_EQ(FireBullets::isFired, 0);
    }
}

TEST_F(TouchControls, PauseButtonIsHiddenFromTheFirstFrame) {
    ASSERT_NE(Load(2), nullptr);
    Node* pause = Named("pauseBtn");
    ASSERT_NE(pause, nullptr);
    // The node is found although it is inactive, so finding it says nothing about whether it
    // shows; its own active flag has to be checked.
    EXPECT_FALSE(pause->ActiveSelf());
    EXPECT_NE(pause->GetComponent<PauseGame>(), nullptr);
}

TEST_F(TouchControls, RestartFromTheDeathPanelClosesTheDoorInHalfASecondThenReloads) {
    ASSERT_NE(Load(2), nullptr);
    // Far more damage than the player can take. The three seconds that follow give the death panel
    // time to come up with its restart button.
    g->ReduceHealth(1000);
    Frame(60 * 3);
    ASSERT_EQ(GamePlay::playerStatus, GamePlay::deActived);
    Node* restart = Named("restartBtn");
    ASSERT_TRUE(restart && restart->ActiveInHierarchy());
    Node* top = &g->gui_Topdoor->N();
    Node* bottom = &g->gui_buttomdoor->N();
    const Vec2 at = restart->GetComponent<OverlayImage>()->ScreenRect().Center();
    // The press only lights the button. The doors start to close on the release.
    Input::QueuePointer(0, TouchPhase::Began, at);
    Frame();
    EXPECT_EQ(restart->GetComponent<OverlayImage>()->texture, Textures::Get("btn_retry_lit"));
    Input::QueuePointer(0, TouchPhase::Ended, at);
    Frame();
    // The doors travel from 1 and -1 to the middle in half a second, about 0.033 a frame, so the
    // tolerance of 0.05 allows for one frame of movement after the release.
    EXPECT_NEAR(top->Position().y, 1, 0.05f);
    EXPECT_NEAR(bottom->Position().y, -1, 0.05f);
    EXPECT_TRUE(g->gui_Topdoor->enabled && g->gui_buttomdoor->enabled);
    // A Ref turns false once its object is destroyed, which is how the reload is detected. After
    // that g, top and bottom belong to the old scene and are not used again.
    Ref<GamePlay> old(g);
    Frame(15);
    EXPECT_NEAR(top->Position().y, 0.5f, 0.05f) << "half way at a quarter second";
    EXPECT_NEAR(bottom->Position().y, -0.5f, 0.05f);
    EXPECT_TRUE(old) << "not reloaded yet";
    // 15 and 16 frames make 31, one more than the half second the doors need.
    Frame(16);
    EXPECT_FALSE(old) << "the level reloaded";
    EXPECT_EQ(engine->ActiveSceneName(), "level_2");
    EXPECT_NE(GamePlay::instance.Get(), nullptr);
}

TEST_F(TouchControls, EscapePausesInCoverAndResumesFromThePanel) {
    ASSERT_NE(Load(2, PlatformId::Other), nullptr);
    Key("Cancel", 0);
    EXPECT_EQ(GamePlay::playerStatus, GamePlay::paused);
    // The status changes within the key's own frames; the panel and the stopped clock are given a
    // second's worth of frames to arrive. Frames go on being counted while the time scale is zero.
    Frame(60);
    EXPECT_EQ(Time::timeScale, 0);
    Node* resume = Named("resumeBtn");
    ASSERT_TRUE(resume && resume->ActiveInHierarchy()) << "the pause panel offers a resume button";
    Key("Cancel", 0);
    EXPECT_EQ(GamePlay::playerStatus, GamePlay::actived);
    EXPECT_EQ(Time::timeScale, 1);
    // Not over the HUD's own pause menu, nor while running for the other cover.
    Monitor::gameStatus = Monitor::paused;
    Key("Cancel", 0);
    EXPECT_EQ(GamePlay::playerStatus, GamePlay::actived);
    // Put back to playing, so that the run is the only thing left to refuse the next Escape.
    Monitor::gameStatus = 1;
    g->ButtonPressed(1);
    Key("Cancel", 0);
    EXPECT_EQ(GamePlay::playerStatus, GamePlay::plrRunning);
}

TEST_F(TouchControls, ResumeButtonOnThePausePanelResumes) {
    ASSERT_NE(Load(2), nullptr);
    // Button 3 is pause, sent directly because the HUD's pause button is hidden.
    g->ButtonPressed(3);
    Frame(60);
    Node* resume = Named("resumeBtn");
    ASSERT_TRUE(resume && resume->ActiveInHierarchy());
    const Vec2 at = resume->GetComponent<OverlayImage>()->ScreenRect().Center();
    // The panel's button has to answer while the time scale is zero, since that is what brings the
    // clock back.
    Input::QueuePointer(0, TouchPhase::Began, at);
    Frame();
    Input::QueuePointer(0, TouchPhase::Ended, at);
    Frame();
    EXPECT_EQ(GamePlay::playerStatus, GamePlay::actived);
    EXPECT_EQ(Time::timeScale, 1);
}

TEST_F(TouchControls, MouseDragLooksLikeATouchDragExceptFromAButton) {
    for (bool fromButton : {false, true}) {
        SCOPED_TRACE(fromButton);
        TearDown();
        SetUp();
        ASSERT_NE(Load(2, PlatformId::Other), nullptr);
        const Vec2 from = fromButton ? CentreOf(g->rightBtn) + Vec2(0, 0) : Vec2(Screen::width * 0.3f, Screen::height * 0.6f);
        // A standing player is refused the run, so the player stays in place and any turn of the
        // view could come only from the drag.
        if (fromButton) g->animationStatus = 1;  // the press must not run for cover here
        MouseDrag(from, {5, 5}, 3);
        // Three degrees each way from where the view was (tilted down 5).
        EXPECT_NEAR(cam->angleH, fromButton ? 0 : 3, 1e-3f);
        EXPECT_NEAR(cam->angleV, fromButton ? -5 : -2, 1e-3f);
    }
}

TEST_F(TouchControls, SensitivityIsStoredOnceSteppedWithinItsRangeAndShown) {
    ASSERT_NE(Load(2), nullptr);
    Node* canvas = Node::Create("Canvas");
    canvas->AddComponent<Canvas>();
    Node* label = Node::Create("touchpadText", canvas);
    label->AddComponent<RectTransform>();
    auto* text = label->AddComponent<CanvasText>();
    auto* t = canvas->AddComponent<TouchpadTweaking>();
    // The label is wired by hand before the first frame, when the component stores the default of
    // 1 and shows it.
    t->touchpadText = text;
    EXPECT_FALSE(Prefs::Dump().contains("TouchpadValue"));
    Frame();
    EXPECT_TRUE(Prefs::Dump().contains("TouchpadValue"));
    EXPECT_FLOAT_EQ(Prefs::GetFloat("TouchpadValue", 0), 1);
    EXPECT_EQ(text->text, "1");
    EXPECT_TRUE(log->Contains("Touchpad Final : 1"));

    t->IncreaseTouchpadValue();
    EXPECT_EQ(text->text, "1.5");
    EXPECT_FLOAT_EQ(FireBullets::instance->sensitivity, 1.5f) << "the look takes it at once";
    // Each step is 0.5, so ten more from 1.5 would reach 6.5; the value stops at 3. Ten steps down
    // from there would reach -2 and stop at 0.5.
    for (int i = 0; i < 10; ++i) t->IncreaseTouchpadValue();
    EXPECT_EQ(text->text, "3");
    for (int i = 0; i < 10; ++i) t->DecreaseTouchpadValue();
    EXPECT_EQ(text->text, "0.5");
    // One step up from the lower limit gives 1, so the steps refused beyond the limits were not
    // remembered.
    t->IncreaseTouchpadValue();
    EXPECT_FLOAT_EQ(TouchpadTweaking::GetTouchpadValue(), 1);
}

TEST_F(TouchControls, AStoredSensitivityOutsideTheRangeIsReportedAndBroughtIn) {
    struct Case { float stored, used; };
    for (const Case c : {Case{-4, 0.5f}, Case{40, 3}, Case{2.5f, 2.5f}}) {
        SCOPED_TRACE(c.stored);
        TearDown();
        SetUp();
        Prefs::SetFloat("TouchpadValue", c.stored);
        ASSERT_NE(Load(2), nullptr);
        // No label is attached: the stored value is checked and corrected without one.
        Node::Create("settings")->AddComponent<TouchpadTweaking>();
        Frame();
        EXPECT_FLOAT_EQ(Prefs::GetFloat("TouchpadValue", 0), c.used);
        EXPECT_FLOAT_EQ(FireBullets::instance->sensitivity, c.used);
        // The message is expected only when the value had to change: -4 becomes 0.5 and 40 becomes
        // 3 with a report, while 2.5 is kept silently.
        EXPECT_EQ(log->Contains("TouchpadValue " + TouchpadTweaking::Text(c.stored) + " is outside 0.5 to 3; using " +
                                TouchpadTweaking::Text(c.used)),
                  c.stored != c.used);
    }
}

TEST_F(TouchControls, DragPadScalesEachFramesDragByPlatform) {
    struct Case { PlatformId platform; float speed; const char* logged; };
    for (const Case c : {Case{PlatformId::IPhone, 5, "Touchpad : ios"}, Case{PlatformId::Android, 3, "Touchpad : android"},
                         Case{PlatformId::Other, 1, nullptr}}) {
        SCOPED_TRACE(c.speed);
        TearDown();
        SetUp();
        // Set before the pad's first frame, in which it picks its speed and logs the platform.
        Input::platform = c.platform;
        Node* canvas = Node::Create("Canvas");
        canvas->AddComponent<Canvas>();
        Node* padNode = Node::Create("touchpad", canvas);
        auto* rt = padNode->AddComponent<RectTransform>();
        rt->sizeDelta = {400, 300};
        padNode->AddComponent<CanvasImage>();
        auto* pad = padNode->AddComponent<Touchpad>();
        Frame();
        EXPECT_FLOAT_EQ(pad->speed, c.speed);
        if (c.logged) {
            EXPECT_TRUE(log->Contains(c.logged));
        }
        else EXPECT_FALSE(log->Contains("Touchpad :"));
        const Vec2 mid(Screen::width * 0.5f, Screen::height * 0.5f);
        Input::QueuePointer(0, TouchPhase::Began, mid);
        Frame();
        EXPECT_TRUE(pad->IsPressed());
        Input::QueuePointer(0, TouchPhase::Moved, mid + Vec2(4, 0));
        Frame();
        // The 4 pixel drag comes out as 20 on iPhone, 12 on Android and 4 elsewhere.
        EXPECT_FLOAT_EQ(pad->HorizontalValue(), 4 * c.speed);
        // The pointer is still 4 pixels from where it went down, yet the value falls to 0: it is
        // the movement of this frame, not the distance from the press.
        Input::QueuePointer(0, TouchPhase::Stationary, mid + Vec2(4, 0));
        Frame();
        EXPECT_FLOAT_EQ(pad->HorizontalValue(), 0) << "no drag this frame";
        Input::QueuePointer(0, TouchPhase::Ended, mid + Vec2(4, 0));
        Frame();
        EXPECT_FALSE(pad->IsPressed());
    }
}

}  // namespace cl::test
