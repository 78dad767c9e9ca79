// SDL events as the window receives them, through SdlInput into the
// engine's frame state. No window is needed: the events are made here.
#include "platform/Input.h"
#include "platform/window/SdlAudio.h"
#include "platform/window/SdlInput.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

namespace cl::test {
namespace {

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event MouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

SDL_Event Key(Uint32 type, SDL_Scancode code, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

class SdlInputTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // A window of 640x360 units drawn at twice the density.
        input.SetSizes({640, 360}, {1280, 720});
    }
    void Send(std::initializer_list<SDL_Event> events) {
        for (auto& e : events) input.Handle(e);
        Frame();
    }
    SdlInput input;
};

TEST_F(SdlInputTest, FingersBecomeTouchesWithPhasesAndSmallIds) {
    // SDL's finger ids are arbitrary; the game sees 0, 1, ... by arrival.
    Send({Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.25f)});
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(320, 540));  // pixels, origin bottom left

    Send({Finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f), Finger(SDL_FINGERMOTION, 9001, 0.3f, 0.25f)});
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_NEAR(Input::GetTouch(0).deltaPosition.x, 64.0f, 1e-3f);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);

    Send({});
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);

    // The first finger lifts; a new one takes the freed id 0.
    Send({Finger(SDL_FINGERUP, 9001, 0.3f, 0.25f)});
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Send({Finger(SDL_FINGERDOWN, 5, 0.9f, 0.9f)});
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0);

    // Motion of a finger that never came down is ignored.
    Send({Finger(SDL_FINGERMOTION, 12345, 0.1f, 0.1f)});
    EXPECT_EQ(Input::TouchCount(), 2);

    // Losing focus cancels every touch where it last was.
    input.CancelAll();
    Frame();
    ASSERT_EQ(Input::TouchCount(), 2);
    for (auto& t : Input::Touches()) EXPECT_EQ(t.phase, TouchPhase::Canceled);
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(640, 360));
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(SdlInputTest, MouseDrivesButtonsOrASingleTouch) {
    Send({MouseMotion(100, 50)});
    EXPECT_EQ(Input::MousePosition(), Vec2(200, 2 * (359 - 50)));
    Send({MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 50)});
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetButtonDown("Fire1"));
    EXPECT_EQ(Input::TouchCount(), 0);
    Send({MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 100, 50), MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 1)});
    EXPECT_TRUE(Input::GetButtonUp("Fire1"));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));

    // As a phone: the left button drags touch 0 and presses no mouse button.
    input.mouseAsTouch = true;
    Send({MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 350)});
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(20, 18));
    EXPECT_FALSE(Input::GetButton("Fire1"));
    Send({MouseMotion(20, 350)});
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(20, 0));
    // A real finger meanwhile does not take id 0.
    Send({Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f)});
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    Send({MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 20, 350)});
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // Mouse events SDL makes from real touches would count the touch twice.
    SDL_Event fromTouch = MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 5);
    fromTouch.button.which = SDL_TOUCH_MOUSEID;
    Send({fromTouch});
    EXPECT_EQ(Input::TouchCount(), 1);
}

TEST_F(SdlInputTest, KeysGiveJumpAndAxes) {
    struct Case {
        std::vector<SDL_Scancode> held;
        float horizontal, vertical;
    };
    const Case cases[] = {
        {{SDL_SCANCODE_RIGHT}, 1, 0},
        {{SDL_SCANCODE_A}, -1, 0},
        {{SDL_SCANCODE_W, SDL_SCANCODE_D}, 1, 1},
        {{SDL_SCANCODE_DOWN, SDL_SCANCODE_LEFT}, -1, -1},
        {{SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT}, 0, 0},
        {{SDL_SCANCODE_UP, SDL_SCANCODE_S}, 0, 0},
    };
    for (const Case& c : cases) {
        for (auto k : c.held) input.Handle(Key(SDL_KEYDOWN, k));
        Frame();
        EXPECT_EQ(Input::GetAxis("Horizontal"), c.horizontal);
        EXPECT_EQ(Input::GetAxis("Vertical"), c.vertical);
        for (auto k : c.held) input.Handle(Key(SDL_KEYUP, k));
        Frame();
        EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
        EXPECT_EQ(Input::GetAxis("Vertical"), 0);
    }

    Send({Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE)});
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    Send({Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE, true)});  // key repeat: still held, no new press
    EXPECT_TRUE(Input::GetButton("Jump"));
    EXPECT_FALSE(Input::GetButtonDown("Jump"));
    input.CancelAll();  // focus lost with space held
    Frame();
    EXPECT_TRUE(Input::GetButtonUp("Jump"));
    EXPECT_FALSE(input.Handle(Key(SDL_KEYDOWN, SDL_SCANCODE_Q)));

    // Escape is "Cancel", released when focus goes.
    Send({Key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE)});
    EXPECT_TRUE(Input::GetButtonDown("Cancel"));
    input.CancelAll();
    Frame();
    EXPECT_TRUE(Input::GetButtonUp("Cancel"));
}

TEST(SdlAudioTest, QueueStaysShortAndSourcesKeepPace) {
    const int rate = 48000;
    const double dt = 1.0 / 60.0;
    // Empty queue: a frame's worth plus half the way to 50 ms.
    EXPECT_EQ(SdlAudioOutput::FramesToQueue(dt, 0, rate), 800 + 1200);
    // At the target: exactly a frame's worth.
    EXPECT_EQ(SdlAudioOutput::FramesToQueue(dt, 2400, rate), 800);
    // Over-full (a stalled device): still half a frame, so sounds end on time.
    EXPECT_EQ(SdlAudioOutput::FramesToQueue(dt, 48000, rate), 400);
    // A long hitch never asks for more than 100 ms at once.
    EXPECT_EQ(SdlAudioOutput::FramesToQueue(1.0, 0, rate), 4800);
}

}  // namespace
}  // namespace cl::test
