// Holding the pointer: while a full-screen layer holds it the game reads no
// touches or clicks, and nothing it was following stays pressed.
#include "platform/Input.h"
#include "support/TestEngine.h"

namespace cl::test {
namespace {

class PointerHoldTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
    static void Next() { Input::BeginFrame(); }
};

TEST_F(PointerHoldTest, TouchesGoToTheHolderAndTheGameLetsGoOfItsOwn) {
    Input::platform = PlatformId::Android;
    Input::QueueTouch(1, TouchPhase::Began, {10, 10});
    Next();
    ASSERT_EQ(Input::TouchCount(), 1);

    Input::HoldPointer(true);
    Input::QueueTouch(2, TouchPhase::Began, {50, 50});
    Next();
    // The game's finger ends as cancelled; the new one is the holder's.
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    ASSERT_EQ(Input::HeldTouches().size(), 1u);
    EXPECT_EQ(Input::HeldTouches()[0].phase, TouchPhase::Began);

    Input::QueueTouch(1, TouchPhase::Moved, {12, 12});
    Next();
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_EQ(Input::HeldTouches().size(), 1u);  // the cancelled finger is nobody's

    // Let go while the holder's finger is down: it stays the holder's until it lifts.
    Input::HoldPointer(false);
    Input::QueueTouch(2, TouchPhase::Ended, {50, 50});
    Input::QueueTouch(3, TouchPhase::Began, {70, 70});
    Next();
    ASSERT_EQ(Input::HeldTouches().size(), 1u);
    EXPECT_EQ(Input::HeldTouches()[0].phase, TouchPhase::Ended);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
}

TEST_F(PointerHoldTest, ClicksGoToTheHolderAndAHeldButtonComesUp) {
    Input::QueueMouseButton(0, true, {5, 5});
    Next();
    ASSERT_TRUE(Input::GetMouseButton(0));
    ASSERT_TRUE(Input::GetButton("Fire1"));

    Input::HoldPointer(true);
    Next();
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetButton("Fire1"));

    Input::QueueMouseButton(0, false, {5, 5});  // the game's press, already let go
    Next();
    Input::QueueMouseButton(0, true, {40, 40});
    Next();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetButton("Fire1"));
    EXPECT_TRUE(Input::HeldMouseButtonDown(0));

    Input::HoldPointer(false);
    Input::QueueMouseButton(0, false, {40, 40});
    Next();
    EXPECT_TRUE(Input::HeldMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));

    Input::QueueMouseButton(0, true, {40, 40});
    Next();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::HeldMouseButton(0));
}

}  // namespace
}  // namespace cl::test
