/*
 * Tests the class that turns SDL's finger and mouse events into touch records. Events go in
 * through Handle, several between two frames if need be, and TakeFrame hands out one record per
 * finger and moves its state on. A test must therefore take each frame in turn, even one whose
 * result it drops. The SDL events are built by hand, so no window is needed.
 */
#include <gtest/gtest.h>

#include "app/SdlTouchInput.h"

namespace app {
namespace {

using engine::TouchPhase;
using engine::Vec2;

constexpr SDL_TouchID kScreen = 7;

class SdlTouchInputTest : public ::testing::Test {
 protected:
  // The first size is in drawable pixels, the second in window units. They are equal here, so the
  // scale is one until a test sets another surface.
  SdlTouchInputTest() { input.SetSurface(Vec2(390.0f, 844.0f), Vec2(390.0f, 844.0f)); }

  // SDL's finger positions are 0..1 from the window's top-left corner.
  void Finger(Uint32 type, SDL_TouchID device, SDL_FingerID finger, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = device;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    input.Handle(event);
  }

  SdlTouchInput input;
};

TEST_F(SdlTouchInputTest, TheMouseFingerGoesThroughBeganMovedStationaryEndedInPixelsWithYUp) {
  Finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 0.5f, 0.25f);
  auto frame = input.TakeFrame();
  ASSERT_EQ(frame.size(), 1u);
  EXPECT_EQ(frame[0].fingerId, 0);
  EXPECT_EQ(frame[0].phase, TouchPhase::Began);
  // 195 is 0.5 * 390 and 633 is (1 - 0.25) * 844, as SDL measures y down from the top.
  EXPECT_EQ(frame[0].position, Vec2(195.0f, 633.0f)) << "a quarter down from the top";

  frame = input.TakeFrame();
  EXPECT_EQ(frame[0].phase, TouchPhase::Stationary) << "a frame without motion";

  Finger(SDL_FINGERMOTION, SDL_MOUSE_TOUCHID, 0, 0.6f, 0.25f);
  Finger(SDL_FINGERMOTION, SDL_MOUSE_TOUCHID, 0, 0.7f, 0.5f);
  frame = input.TakeFrame();
  EXPECT_EQ(frame[0].phase, TouchPhase::Moved) << "two motions in a frame make one record";
  // Measured from the last frame's position across both motions: 0.2 * 390 = 78, and 0.25 * 844 =
  // 211 downwards.
  EXPECT_NEAR(frame[0].deltaPosition.x, 78.0f, 1e-3f);
  EXPECT_NEAR(frame[0].deltaPosition.y, -211.0f, 1e-3f);

  Finger(SDL_FINGERUP, SDL_MOUSE_TOUCHID, 0, 0.7f, 0.5f);
  frame = input.TakeFrame();
  EXPECT_EQ(frame[0].phase, TouchPhase::Ended);
  EXPECT_TRUE(input.TakeFrame().empty());
}

TEST_F(SdlTouchInputTest, ATapBetweenTwoFramesStillBeginsInOneAndEndsInTheNext) {
  Finger(SDL_FINGERDOWN, kScreen, 3, 0.1f, 0.1f);
  Finger(SDL_FINGERUP, kScreen, 3, 0.1f, 0.1f);
  auto frame = input.TakeFrame();
  ASSERT_EQ(frame.size(), 1u);
  // The lift is already in by now but has to wait a frame, or the game would never see this finger
  // go down.
  EXPECT_EQ(frame[0].phase, TouchPhase::Began);
  frame = input.TakeFrame();
  ASSERT_EQ(frame.size(), 1u);
  EXPECT_EQ(frame[0].phase, TouchPhase::Ended);
}

TEST_F(SdlTouchInputTest, FingersAreKeyedByDeviceAndFingerAndTakeTheLowestFreeId) {
  Finger(SDL_FINGERDOWN, kScreen, 0, 0.2f, 0.2f);
  Finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 0.8f, 0.8f);  // same SDL finger number, other device
  auto frame = input.TakeFrame();
  ASSERT_EQ(frame.size(), 2u);
  EXPECT_EQ(frame[0].fingerId, 0);
  EXPECT_EQ(frame[1].fingerId, 1);

  Finger(SDL_FINGERUP, kScreen, 0, 0.2f, 0.2f);
  // The lift's record goes out in this frame, so id 0 is free before the next finger lands.
  input.TakeFrame();
  Finger(SDL_FINGERDOWN, kScreen, 9, 0.5f, 0.5f);
  Finger(SDL_FINGERMOTION, SDL_MOUSE_TOUCHID, 0, 0.9f, 0.8f);
  frame = input.TakeFrame();
  ASSERT_EQ(frame.size(), 2u);
  EXPECT_EQ(frame[0].fingerId, 0) << "the freed id is given to the new finger";
  EXPECT_EQ(frame[0].phase, TouchPhase::Began);
  EXPECT_EQ(frame[1].fingerId, 1) << "a held finger keeps its id";
  EXPECT_EQ(frame[1].phase, TouchPhase::Moved);
}

TEST_F(SdlTouchInputTest, LosingFocusCancelsHeldFingersOnce) {
  Finger(SDL_FINGERDOWN, kScreen, 1, 0.5f, 0.5f);
  // Lets the Began go out first, so the cancel meets a finger that has already been reported.
  input.TakeFrame();
  input.CancelAll();
  auto frame = input.TakeFrame();
  ASSERT_EQ(frame.size(), 1u);
  EXPECT_EQ(frame[0].phase, TouchPhase::Cancelled);
  Finger(SDL_FINGERUP, kScreen, 1, 0.5f, 0.5f);  // the lift after coming back belongs to no one
  EXPECT_TRUE(input.TakeFrame().empty());
  EXPECT_EQ(input.FingerCount(), 0u);
}

TEST_F(SdlTouchInputTest, HighDpiScreensScaleFingersByDrawablePixelsAndTheMouseByWindowUnits) {
  input.SetSurface(Vec2(780.0f, 1688.0f), Vec2(390.0f, 844.0f));
  Finger(SDL_FINGERDOWN, kScreen, 0, 0.5f, 0.0f);
  EXPECT_EQ(input.TakeFrame()[0].position, Vec2(390.0f, 1688.0f));

  SDL_Event press{};
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.button = SDL_BUTTON_LEFT;
  press.button.x = 100;
  press.button.y = 44;
  input.Handle(press);
  EXPECT_TRUE(input.Mouse().buttonHeld);
  // The mouse comes in window units: y is flipped within 844 and scaled by two, (844 - 44) * 2 =
  // 1600.
  EXPECT_EQ(input.Mouse().position, Vec2(200.0f, 1600.0f));
}

}  // namespace
}  // namespace app
