/*
 * Feeds raw touch, mouse, key and pad events into the static Input state and checks what a game
 * would read in each frame. NewFrame marks the frame boundary: it ages touch phases, clears the
 * down edges and drops touches that have ended or been cancelled. Events fed after it belong to
 * the current frame, so the order of feeds and NewFrame calls is what each test is about.
 */
#include <gtest/gtest.h>

#include "platform/input/Input.h"

namespace rx {
namespace {

// Input is static and outlives a test, so it is reset on both sides to keep held keys or touches
// from leaking into the next one.
class InputTest : public ::testing::Test {
 protected:
  InputTest() { Input::Reset(); }
  ~InputTest() override { Input::Reset(); }
  static TouchPhase PhaseOf(int finger) {
    for (const Touch& t : Input::touches()) {
      if (t.fingerId == finger) return t.phase;
    }
    // Canceled is only a filler to return; the recorded failure makes the test fail even where
    // Canceled was expected.
    ADD_FAILURE() << "no touch for finger " << finger;
    return TouchPhase::Canceled;
  }
};

TEST_F(InputTest, TouchPhasesAgeFrameByFrame) {
  Input::NewFrame();
  Input::FeedTouchDown(1, {10, 10});
  EXPECT_EQ(PhaseOf(1), TouchPhase::Began);
  Input::NewFrame();
  EXPECT_EQ(PhaseOf(1), TouchPhase::Stationary);
  Input::FeedTouchMove(1, {15, 12});
  Input::FeedTouchMove(1, {20, 14});
  EXPECT_EQ(PhaseOf(1), TouchPhase::Moved);
  // Moves within a frame add up: from (10, 10) through (15, 12) to (20, 14) gives (10, 4), not
  // just the last step of (5, 2).
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(10, 4));
  Input::NewFrame();
  EXPECT_EQ(PhaseOf(1), TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(0, 0));
  Input::FeedTouchDown(2, {100, 100});  // a second finger meanwhile
  Input::FeedTouchUp(1, {20, 14});
  // A lifted finger stays in the list for the rest of this frame so that its end can be seen; the
  // next NewFrame removes it.
  EXPECT_EQ(PhaseOf(1), TouchPhase::Ended);
  EXPECT_EQ(PhaseOf(2), TouchPhase::Began);
  Input::NewFrame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
  Input::FeedTouchCancel(2);
  EXPECT_EQ(PhaseOf(2), TouchPhase::Canceled);
  Input::NewFrame();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_EQ(Input::GetTouch(5).fingerId, -1);  // out of range reads as no finger
}

TEST_F(InputTest, AQuickTapShowsBeganThenEndedAndAReusedFingerWaitsAFrame) {
  Input::NewFrame();
  Input::FeedTouchDown(3, {5, 5});
  Input::FeedTouchUp(3, {6, 5});
  // Both events came in one frame, so the end is held back until the next one; otherwise the press
  // would never be seen. The position does not wait and is already that of the lift.
  EXPECT_EQ(PhaseOf(3), TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).position, Vec2(6, 5));
  Input::NewFrame();
  EXPECT_EQ(PhaseOf(3), TouchPhase::Ended);
  // Put down again in the frame it was lifted: the new press begins next frame.
  Input::FeedTouchDown(3, {50, 50});
  EXPECT_EQ(PhaseOf(3), TouchPhase::Ended);
  Input::NewFrame();
  EXPECT_EQ(PhaseOf(3), TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).position, Vec2(50, 50));
}

TEST_F(InputTest, MouseIsTheFirstFingerAndButtonsHaveEdges) {
  Input::NewFrame();
  Input::FeedMouseMove({30, 40});
  EXPECT_EQ(Input::touchCount(), 0);  // hovering is no touch
  Input::FeedMouseButton(0, true, {30, 40});
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::anyKeyDown());
  EXPECT_EQ(Input::GetTouch(0).fingerId, Input::kMouseFinger);
  Input::NewFrame();
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  Input::FeedMouseMove({35, 40});
  EXPECT_EQ(PhaseOf(Input::kMouseFinger), TouchPhase::Moved);
  // The pointer follows the mouse move at once, in the same frame.
  EXPECT_EQ(Input::primaryPointerPosition(), Vec2(35, 40));
  Input::FeedMouseButton(1, true, {35, 40});  // the right button is no touch
  EXPECT_EQ(Input::touchCount(), 1);
  Input::FeedMouseButton(0, false, {35, 40});
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(PhaseOf(Input::kMouseFinger), TouchPhase::Ended);
}

TEST_F(InputTest, KeysPadAndReset) {
  Input::NewFrame();
  Input::FeedKey(Key::W, true);
  Input::FeedKey(Key::W, true);  // key repeat changes nothing
  EXPECT_TRUE(Input::GetKeyDown(Key::W));
  Input::NewFrame();
  EXPECT_FALSE(Input::GetKeyDown(Key::W));
  EXPECT_TRUE(Input::GetKey(Key::W));
  Input::FeedKey(Key::W, false);
  EXPECT_TRUE(Input::GetKeyUp(Key::W));
  EXPECT_FALSE(Input::GetKey(Key::W));

  // A trigger is a button past half its travel.
  Input::FeedPadAxes({2.0f, -0.5f}, 0.4f, 0.6f);
  // Each axis is clamped on its own: x drops from 2 to 1 while y keeps -0.5, which scaling the
  // whole stick to unit length would have changed.
  EXPECT_EQ(Input::padLeftStick(), Vec2(1.0f, -0.5f));
  EXPECT_FALSE(Input::GetPadButton(PadButton::LeftTrigger));
  EXPECT_TRUE(Input::GetPadButtonDown(PadButton::RightTrigger));
  Input::FeedPadButton(PadButton::A, true);

  // Focus loss: nothing held, no touches.
  Input::FeedTouchDown(1, {1, 1});
  Input::FeedKey(Key::Space, true);
  // Reset takes effect without a NewFrame, and also clears the trigger that was held only through
  // its axis value.
  Input::Reset();
  EXPECT_FALSE(Input::GetKey(Key::Space));
  EXPECT_FALSE(Input::GetPadButton(PadButton::A));
  EXPECT_FALSE(Input::GetPadButton(PadButton::RightTrigger));
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, NamesReadBack) {
  // Relies on key values running without gaps from 1 up to Count; a key added without a name that
  // reads back fails here.
  for (int i = 1; i < static_cast<int>(Key::Count); ++i) {
    const Key k = static_cast<Key>(i);
    EXPECT_EQ(Input::KeyFromName(Input::KeyName(k)), k) << Input::KeyName(k);
  }
  // Names match regardless of case and may have a short form, but the whole name must match: "Wx"
  // does not fall back to W.
  EXPECT_EQ(Input::KeyFromName("esc"), Key::Escape);
  EXPECT_EQ(Input::KeyFromName("w"), Key::W);
  EXPECT_EQ(Input::KeyFromName("Num7"), Key::Num7);
  EXPECT_EQ(Input::KeyFromName("Wx"), Key::Unknown);
  EXPECT_EQ(Input::KeyFromName(""), Key::Unknown);
  // Starts as a different button, so the check below proves that the lookup wrote its result.
  PadButton b = PadButton::A;
  EXPECT_TRUE(Input::PadButtonFromName("righttrigger", b));
  EXPECT_EQ(b, PadButton::RightTrigger);
  EXPECT_FALSE(Input::PadButtonFromName("Trigger", b));
}

}  // namespace
}  // namespace rx
