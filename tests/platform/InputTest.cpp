/*
 * Checks how queued input becomes the state that game code reads. Events go into a queue, Frame
 * takes them in, and the queries then describe that frame until the next one. A press and a
 * release of the same key or touch are never merged into one frame, so a quick tap is still seen
 * as both. Input is static, so every query here reads the same shared state.
 */
#include "platform/Input.h"
#include "support/TestEngine.h"

namespace cl::test {
namespace {

class InputTest : public EngineFixture {};

TEST_F(InputTest, TouchPhasesAcrossFrames) {
    Input::QueueTouch(3, TouchPhase::Began, {10, 10});
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    Input::QueueTouch(3, TouchPhase::Moved, {15, 12});
    Input::QueueTouch(3, TouchPhase::Moved, {20, 14});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // Two moves are merged into one phase: from (10, 10) to (20, 14) is (10, 4), not just the last
    // step of (5, 2).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(10, 4));  // all movement since the last frame
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(20, 14));
    Input::QueueTouch(3, TouchPhase::Ended, {20, 14});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // An ended touch stays in the list for one frame, so that its end can be seen, and is then
    // dropped.
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, BeganAndEndedInOneFrameAreBothSeen) {
    Input::QueueTouch(1, TouchPhase::Began, {5, 5});
    Input::QueueTouch(1, TouchPhase::Ended, {5, 5});
    Input::QueueTouch(2, TouchPhase::Began, {50, 50});
    Frame();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    Frame();
    // The end of touch 1 waited for this frame, while touch 2, with nothing queued, turns
    // stationary.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
    Input::QueueTouch(2, TouchPhase::Canceled, {50, 50});
    Frame();
    EXPECT_EQ(Input::TouchCount(), 1);
    // Touch 1 has gone, so touch 2 has moved down to index 0. An index is a place in the list, not
    // the id of a finger.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
}

TEST_F(InputTest, MouseFire1ButtonsAndAxes) {
    Input::QueueMouseButton(0, true, {100, 200});
    Frame();
    EXPECT_TRUE(Input::GetButtonDown("Fire1"));
    EXPECT_TRUE(Input::GetButton("Fire1"));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::MousePosition(), Vec2(100, 200));
    Frame();
    EXPECT_FALSE(Input::GetButtonDown("Fire1"));
    EXPECT_TRUE(Input::GetButton("Fire1"));
    // Mouse button 0 also drives Fire1, so the release shows up under that name.
    Input::QueueMouseButton(0, false, {110, 200});
    Input::QueueButton("Jump", true);
    Input::QueueAxis("Horizontal", -3.0f);
    Frame();
    EXPECT_TRUE(Input::GetButtonUp("Fire1"));
    EXPECT_FALSE(Input::GetButton("Fire1"));
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    // The queued -3 is limited to -1.
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.0f);
}

TEST_F(InputTest, PointerIsATouchOnPhonesAndTheMouseElsewhere) {
    struct Case { PlatformId platform; bool touch; };
    for (Case c : {Case{PlatformId::Android, true}, Case{PlatformId::IPhone, true}, Case{PlatformId::Other, false}}) {
        // Clears what the previous case left behind before the platform changes.
        Input::Reset();
        Input::platform = c.platform;
        Input::QueuePointer(7, TouchPhase::Began, {30, 40});
        Frame();
        EXPECT_EQ(Input::TouchCount(), c.touch ? 1 : 0);
        EXPECT_EQ(Input::GetMouseButtonDown(0), !c.touch);
        Input::QueuePointer(7, TouchPhase::Ended, {30, 40});
        Frame();
        EXPECT_EQ(Input::GetMouseButtonUp(0), !c.touch);
    }
}

TEST_F(InputTest, AFloodOfKeyEventsInOneFrameIsTakenInOrder) {
    // Many different keys change at once; a key pressed and released many
    // times changes once a frame, each change in its own frame.
    constexpr int kKeys = 20000;
    for (int i = 0; i < kKeys; ++i) Input::QueueButton("key" + std::to_string(i), true);
    // Even steps press and odd ones release, so six changes are queued. The first is taken in by
    // the next Frame and the other five, one a frame, by the loop below.
    for (int i = 0; i < 6; ++i) Input::QueueButton("Jump", i % 2 == 0);
    Input::QueueAxis("Horizontal", 0.5f);
    Frame();
    int down = 0;
    for (int i = 0; i < kKeys; ++i) down += Input::GetButtonDown("key" + std::to_string(i));
    EXPECT_EQ(down, kKeys);
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.5f);
    const bool expected[] = {false, true, false, true, false};  // held after each later frame
    for (bool held : expected) {
        Frame();
        EXPECT_EQ(Input::GetButton("Jump"), held);
        EXPECT_EQ(Input::GetButtonDown("Jump"), held);
        EXPECT_EQ(Input::GetButtonUp("Jump"), !held);
        // A held key stays down through the later frames, but its press is reported only in the
        // first.
        EXPECT_TRUE(Input::GetButton("key7"));
        EXPECT_FALSE(Input::GetButtonDown("key7"));
    }
    // With the queue empty, the last release is no longer reported as new.
    Frame();
    EXPECT_FALSE(Input::GetButtonUp("Jump"));
}

}  // namespace
}  // namespace cl::test
