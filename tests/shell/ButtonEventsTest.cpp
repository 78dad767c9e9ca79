// Button events by touch and by mouse: the order of enter, down, hold,
// clicked, up and exit, sliding between buttons, a button carried away,
// a disabled button, the spring tweens, the hit rectangle through resizes,
// a second finger, a button hidden while held, and the held tint.
#include "platform/Easing.h"
#include "platform/Tween.h"
#include "shell/ButtonResponder.h"
#include "shell/CanvasKit.h"
#include "support/GameFixture.h"
#include "ui/ButtonListener.h"
#include "ui/ButtonListenerCS.h"

namespace cl::test {
namespace {

std::vector<std::string>* gEvents = nullptr;

void Record(const std::string& who, const std::string& what) {
    // Holds repeat every frame; one entry per run of them keeps sequences readable.
    const std::string e = who + ":" + what;
    if (gEvents && (gEvents->empty() || gEvents->back() != e || what != "hold")) gEvents->push_back(e);
}

class Recorder : public ButtonListener {
public:
    std::string who;
    bool enable = true;

protected:
    void OnUpdate() override { isEnabled = enable; }
    void OnButtonEnter() override { Record(who, "enter"); }
    void OnButtonDown() override { Record(who, "down"); }
    void OnButtonHold() override { Record(who, "hold"); }
    void OnButtonClicked() override { Record(who, "clicked"); }
    void OnButtonUp() override { Record(who, "up"); }
    void OnButtonExit() override { Record(who, "exit"); }
};

class RecorderCS : public ButtonListenerCS {
public:
    std::string who;

protected:
    void OnButtonEnter() override { Record(who, "enter"); }
    void OnButtonDown() override { Record(who, "down"); }
    void OnButtonHold() override { Record(who, "hold"); }
    void OnButtonClicked() override { Record(who, "clicked"); }
    void OnButtonUp() override { Record(who, "up"); }
    void OnButtonExit() override { Record(who, "exit"); }
};

// Two buttons side by side (A at x 400, B at x 700, 200 x 100), a CS button
// C below B and a number-4 responder D below A.
void BuildPad() {
    Node* root = CanvasKit::Root("Pad", 0);
    auto* a = CanvasKit::Button<Recorder>(root, "A", {-240, 0}, {200, 100}, "", "", Color::White());
    a->who = "A";
    auto* b = CanvasKit::Button<Recorder>(root, "B", {60, 0}, {200, 100}, "", "", Color::White());
    b->who = "B";
    auto* c = CanvasKit::Button<RecorderCS>(root, "C", {60, -250}, {200, 100}, "", "", Color::White());
    c->who = "C";
    CanvasKit::Button<ButtonResponder>(root, "D", {-240, -250}, {200, 100}, "", "", Color::White())->buttonNumber = 4;
}

class ButtonEventsTest : public GameFixture, public ::testing::WithParamInterface<PlatformId> {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        Input::platform = GetParam();
        Scenes::Register("ButtonPad", BuildPad);
        engine->Boot(Scenes::IndexOf("ButtonPad"));
        gEvents = &events;
        Frame();
        a = Named("A")->GetComponent<Recorder>();
        b = Named("B")->GetComponent<Recorder>();
    }
    void TearDown() override {
        gEvents = nullptr;
        GameFixture::TearDown();
    }
    void Press(Vec2 p) { Input::QueuePointer(1, TouchPhase::Began, p); Frame(); }
    void Move(Vec2 p) { Input::QueuePointer(1, TouchPhase::Moved, p); Frame(); }
    void Release(Vec2 p) { Input::QueuePointer(1, TouchPhase::Ended, p); Frame(); }
    // Another finger than the one Press, Move and Release use.
    void Finger(int id, TouchPhase phase, Vec2 p) { Input::QueueTouch(id, phase, p); Frame(); }
    std::string Events() const {
        std::string s;
        for (auto& e : events) s += (s.empty() ? "" : " ") + e;
        return s;
    }
    const Vec2 onA{400, 360}, onB{700, 360}, onC{700, 110}, onD{400, 110}, nowhere{1000, 650};
    std::vector<std::string> events;
    Recorder* a = nullptr;
    Recorder* b = nullptr;
};

TEST_P(ButtonEventsTest, MeasuresItsHitSizeOnTheFirstFrame) {
    EXPECT_FLOAT_EQ(a->ActualWidth, 200);
    EXPECT_FLOAT_EQ(a->ActualHeight, 100);
    EXPECT_EQ(a->ActualScale, Vec3(1, 1, 1));
    // Edges: inside at 499, outside at 501.
    Press({499, 400});
    Release({499, 400});
    Press({501, 360});
    Release({501, 360});
    EXPECT_EQ(Events(), "A:down A:hold A:up A:clicked");
}

TEST_P(ButtonEventsTest, TapGivesDownHoldUpClicked) {
    Press(onA);
    Frame(3);
    EXPECT_EQ(a->isSelected, 1);
    Release(onA);
    EXPECT_EQ(Events(), "A:down A:hold A:up A:clicked");
    EXPECT_EQ(a->isSelected, 0);
    EXPECT_EQ(a->wasSelected, 0);
}

TEST_P(ButtonEventsTest, SlidingOffExitsAndLiftingGivesUpWithoutClick) {
    Press(onA);
    Move(nowhere);
    EXPECT_EQ(Events(), "A:down A:hold A:exit");
    Release(nowhere);
    EXPECT_EQ(Events(), "A:down A:hold A:exit A:up");
}

TEST_P(ButtonEventsTest, SlidingOntoAnotherButtonSelectsAndClicksIt) {
    Press(onA);
    Move(onB);
    Frame();
    Release(onB);
    std::string forA, forB;
    for (auto& e : events) (e[0] == 'A' ? forA : forB) += e + " ";
    EXPECT_EQ(forA, "A:down A:hold A:exit A:up ");
    EXPECT_EQ(forB.substr(0, 14), "B:enter B:hold");
    EXPECT_EQ(forB.substr(forB.size() - 13), "up B:clicked ");
    EXPECT_EQ(forB.find("clicked"), forB.rfind("clicked"));
}

TEST_P(ButtonEventsTest, APressThatStartsOutsideSelectsNothing) {
    Press(nowhere);
    Move(onA);
    Frame(2);
    Release(onA);
    EXPECT_EQ(Events(), "");
}

TEST_P(ButtonEventsTest, AHeldButtonCarriedAwayExitsWithoutClick) {
    Press(onA);
    Node* n = a->GetNode();
    n->SetPosition(n->Position() + Vec3(3, 0, 0));  // a panel sliding it away; the finger is still on it
    Frame();
    EXPECT_EQ(Events(), "A:down A:hold A:exit");
    Frame(2);
    Release(onA);
    // The mouse still reports entering each frame, but the button never takes hold again.
    const std::string e = Events();
    EXPECT_EQ(e.rfind("A:down A:hold A:exit", 0), 0u) << e;
    EXPECT_EQ(e.substr(e.size() - 4), "A:up") << e;
    EXPECT_EQ(e.find("clicked"), std::string::npos) << e;
    EXPECT_EQ(a->isSelected, 0);
}

TEST_P(ButtonEventsTest, SpringTweensShrinkWhileHeldAndSpringBack) {
    Node* n = a->GetNode();
    Press(onA);
    Frame(11);  // 12 frames since the press: 0.2 s of 0.7
    const float held = 1 + (0.8f - 1) * Evaluate(Ease::OutElastic, 0.2f / 0.7f);
    EXPECT_NEAR(n->LocalScale().x, held, 1e-4f);
    Frame(30);  // 0.7 s
    EXPECT_NEAR(n->LocalScale().x, 0.8f, 1e-5f);
    EXPECT_NEAR(n->LocalScale().z, 0.8f, 1e-5f);
    Release(onA);
    Frame(11);
    const float back = 0.8f + (1 - 0.8f) * Evaluate(Ease::OutElastic, 12 / 60.0f / 0.5f);
    EXPECT_NEAR(n->LocalScale().x, back, 1e-4f);
    Frame(18);
    EXPECT_NEAR(n->LocalScale().x, 1.0f, 1e-5f);
    EXPECT_FALSE(Tween::IsTweening(n));
}

TEST_P(ButtonEventsTest, WithoutScaleOnHoldEventsStillFire) {
    a->scaleOnHold = false;
    Press(onA);
    Frame(10);
    EXPECT_EQ(a->GetNode()->LocalScale(), Vec3(1, 1, 1));
    Move(nowhere);
    Release(nowhere);
    Press(onA);
    Release(onA);
    EXPECT_EQ(a->GetNode()->LocalScale(), Vec3(1, 1, 1));
    EXPECT_FALSE(Tween::IsTweening(a->GetNode()));
    EXPECT_EQ(Events(), "A:down A:hold A:exit A:up A:down A:hold A:up A:clicked");
}

TEST_P(ButtonEventsTest, ADisabledButtonIgnoresAFingerAlreadyDown) {
    Press(onA);
    a->enable = false;
    Frame(3);
    Release(onA);
    Frame();
    EXPECT_EQ(Events(), "A:down A:hold");
    Press(onA);
    Release(onA);
    EXPECT_EQ(Events(), "A:down A:hold");
}

TEST_P(ButtonEventsTest, AButtonUnderAHiddenParentTakesNoInput) {
    Named("Pad")->SetHidden(true);
    Press(onA);
    Release(onA);
    EXPECT_EQ(Events(), "");
    Named("Pad")->SetHidden(false);
    Press(onA);
    Release(onA);
    EXPECT_EQ(Events(), "A:down A:hold A:up A:clicked");
}

TEST_P(ButtonEventsTest, TheCanvasTwinHasItsOwnSelectionFlag) {
    Press(onA);
    EXPECT_EQ(ButtonListener::isSomeoneSelected, 1);
    EXPECT_EQ(ButtonListenerCS::isSomeoneSelected, 0);
    Move(onC);  // a finger from a ButtonListener does not carry onto the twin
    Release(onC);
    EXPECT_EQ(Events(), "A:down A:hold A:exit A:up");
    events.clear();
    Press(onC);
    Frame();
    Release(onC);
    EXPECT_EQ(Events(), "C:down C:hold C:up C:clicked");
}

// The hit rectangle is the one the renderer draws and the engine picks, on
// any screen: after the screen grows (F11, a phone turned) and for a button
// that starts on a large screen, whose canvas is scaled up.
TEST_P(ButtonEventsTest, TapsNearTheDrawnEdgeHitAfterAResize) {
    struct Case {
        const char* what;
        const char* button;
        bool restartAtNewSize;  // the screen starts large instead of growing under the button
    };
    const Case cases[] = {
        {"listener, screen grows", "A", false},
        {"canvas twin, screen grows", "C", false},
        {"listener, large from the start", "A", true},
        {"canvas twin, large from the start", "C", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Screen::width = 1280;
        Screen::height = 720;
        engine->LoadScene("ButtonPad");
        Frame(2);  // loaded at the end of the first, started in the second
        Node* n = Named(c.button);
        ASSERT_TRUE(n->GetComponent<Behaviour>()->Started());
        Screen::width = 2400;
        Screen::height = 1080;
        if (c.restartAtNewSize) {
            engine->LoadScene("ButtonPad");
            Frame();
            n = Named(c.button);
        }
        Frame();
        const Rect drawn = n->GetComponent<RectTransform>()->ScreenRect();
        ASSERT_NEAR(drawn.width, 300, 0.01f) << "the canvas is scaled by 1.5";
        Rect runner;
        ASSERT_TRUE(engine->ScreenRectOf(*n, runner));  // what tap_button aims at
        EXPECT_EQ(runner, drawn);
        const Vec2 mid = drawn.Center();
        const struct { const char* edge; Vec2 inside, outside; } edges[] = {
            {"left", {drawn.x + 10, mid.y}, {drawn.x - 10, mid.y}},
            {"right", {drawn.xMax() - 10, mid.y}, {drawn.xMax() + 10, mid.y}},
            {"bottom", {mid.x, drawn.y + 10}, {mid.x, drawn.y - 10}},
            {"top", {mid.x, drawn.yMax() - 10}, {mid.x, drawn.yMax() + 10}},
        };
        for (const auto& e : edges) {
            SCOPED_TRACE(e.edge);
            EXPECT_EQ(engine->PickAt(e.inside), n);
            events.clear();
            Press(e.inside);
            Release(e.inside);
            EXPECT_EQ(Events(), std::string(c.button) + ":down " + c.button + ":hold " + c.button + ":up " + c.button +
                                    ":clicked");
            events.clear();
            Press(e.outside);
            Release(e.outside);
            EXPECT_EQ(Events(), "");
        }
        const Vec3 p = n->Position();
        ButtonInput* b = n->GetComponent<ButtonInput>();
        EXPECT_NEAR(b->ActualWidth, 300, 0.01f);
        EXPECT_NEAR(b->ActualHeight, 150, 0.01f);
        EXPECT_EQ(Vec2(p.x, p.y), mid);
    }
}

// Sliding off, being carried away and lifting are the only ways out; hiding
// the panel under a held button is one more, and it lets go once.
TEST_P(ButtonEventsTest, AHeldButtonThatIsHiddenLetsGoOnce) {
    Press(onA);
    Frame(5);
    Named("Pad")->SetHidden(true);
    Frame();
    EXPECT_EQ(Events(), "A:down A:hold A:exit A:up");
    EXPECT_EQ(a->isSelected, 0);
    EXPECT_EQ(a->wasSelected, 0);
    Frame(40);  // springs back while hidden
    EXPECT_NEAR(a->GetNode()->LocalScale().x, 1.0f, 1e-5f);
    Release(onA);
    Named("Pad")->SetHidden(false);
    Frame(3);
    EXPECT_EQ(Events(), "A:down A:hold A:exit A:up");
}

TEST_P(ButtonEventsTest, TheHeldTintGoesOnASingleImageButton) {
    CanvasImage* picture = a->GetNode()->GetComponent<CanvasImage>();
    ASSERT_EQ(a->imageComponent.Get(), picture);
    ASSERT_EQ(a->rawImageComponent.Get(), picture);
    const Color held = Color(0.5f, 0.2f, 0.2f, 1);
    a->heldColor = held;
    Press(onA);
    EXPECT_EQ(picture->color, held);
    Release(onA);
    EXPECT_EQ(picture->color, Color::White());
    Press(onA);
    Move(nowhere);
    EXPECT_EQ(picture->color, Color::White()) << "exit restores it too";
    Release(nowhere);
}

class ButtonFingerTest : public ButtonEventsTest {};

// Aiming with one finger while pressing a button with another.
TEST_P(ButtonFingerTest, OnlyTheFingerThatPressedReleases) {
    Press(onA);
    Finger(2, TouchPhase::Began, nowhere);
    Finger(2, TouchPhase::Moved, nowhere + Vec2(-50, -40));
    Finger(2, TouchPhase::Ended, nowhere + Vec2(-50, -40));
    EXPECT_EQ(Events(), "A:down A:hold");
    EXPECT_EQ(a->isSelected, 1);
    // A second finger that lifts on the held button does not click it either.
    Finger(3, TouchPhase::Began, onA + Vec2(30, 0));
    Finger(3, TouchPhase::Ended, onA + Vec2(30, 0));
    EXPECT_EQ(Events(), "A:down A:hold");
    Release(onA);
    EXPECT_EQ(Events(), "A:down A:hold A:up A:clicked");
}

TEST_P(ButtonFingerTest, SlidingOffAndLiftingAnotherFingerGivesNoUp) {
    Press(onA);
    Move(nowhere);
    Finger(2, TouchPhase::Began, onB);
    Finger(2, TouchPhase::Ended, onB);
    // B heard its own finger; A waits for the finger that left it.
    EXPECT_EQ(Events(), "A:down A:hold A:exit B:down B:hold B:up B:clicked");
    Release(nowhere);
    EXPECT_EQ(Events(), "A:down A:hold A:exit B:down B:hold B:up B:clicked A:up");
}

INSTANTIATE_TEST_SUITE_P(Touch, ButtonFingerTest, ::testing::Values(PlatformId::Android));

class ButtonMouseTest : public ButtonEventsTest {};

// On a desktop the pointer can leave a held button and the button be let go
// in one frame; that is an exit, and a number-4 button stops bringing the
// player out of cover.
TEST_P(ButtonMouseTest, ReleasingOutsideInTheFrameItLeavesExits) {
    Press(onA);
    Input::QueueMouseButton(0, false, nowhere);
    Frame();
    EXPECT_EQ(Events(), "A:down A:hold A:up A:exit");
    EXPECT_EQ(a->isSelected, 0);
    Frame(3);
    EXPECT_EQ(a->isSelected, 0);

    Press(onD);
    EXPECT_TRUE(Monitor::backCam);
    Input::QueueMouseButton(0, false, nowhere);
    Frame();
    EXPECT_FALSE(Monitor::backCam);
    EXPECT_EQ(Named("D")->GetComponent<ButtonResponder>()->isSelected, 0);
}

INSTANTIATE_TEST_SUITE_P(Mouse, ButtonMouseTest, ::testing::Values(PlatformId::Other));

INSTANTIATE_TEST_SUITE_P(TouchAndMouse, ButtonEventsTest, ::testing::Values(PlatformId::Android, PlatformId::Other),
                         [](const auto& info) { return info.param == PlatformId::Android ? "Touch" : "Mouse"; });

}  // namespace
}  // namespace cl::test
