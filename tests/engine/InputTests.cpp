// Touch records and the finger-down event as the frame driver feeds them.
#include <gtest/gtest.h>

#include "support/SceneFixture.h"

using namespace engine;

namespace {

class InputTest : public testing_support::SceneFixture {
 protected:
  // One call is one whole frame, and its touches count for that frame only, so a finger that stays
  // down has to be listed again in the next call.
  void Frame(std::vector<Touch> touches, MouseState mouse = {}) { driver.StepFrame(kFrame, std::move(touches), mouse); }
};

TEST_F(InputTest, RecordsAreReadInTheFrameTheyArrive) {
  struct Reader final : Component {
    std::vector<TouchPhase> seen;
    void Update() override {
      // The index is a place in this frame's list, not a finger id, and an empty frame has no
      // place 0 to read.
      if (GetInput().TouchCount() > 0) seen.push_back(GetInput().GetTouch(0).phase);
    }
  };
  Reader* reader = Spawn<Reader>();
  Frame({});
  Frame({{0, TouchPhase::Began, {10, 20}}});
  Frame({{0, TouchPhase::Moved, {12, 30}}, {1, TouchPhase::Began, {300, 300}}});
  Frame({{0, TouchPhase::Ended, {12, 30}}});
  Frame({});
  // Five frames give three entries: the two empty ones add nothing, and finger 1's start goes
  // unseen because it is second in its list.
  EXPECT_EQ(reader->seen, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended}));
}

TEST_F(InputTest, FingerDownReachesSubscribersUntilTheyLeaveEvenFromInsideTheHandler) {
  Input& input = runtime.input;
  int first = 0, second = 0;
  Input::SubscriptionId firstId = 0;
  firstId = input.SubscribeFingerDown([&](const Touch&) {
    ++first;
    // The id is captured by reference because it is assigned only after the handler has been made.
    input.UnsubscribeFingerDown(firstId);
  });
  input.SubscribeFingerDown([&](const Touch& t) { second += t.fingerId + 1; });

  Frame({{0, TouchPhase::Began, {1, 1}}, {3, TouchPhase::Began, {2, 2}}});
  Frame({{0, TouchPhase::Stationary, {1, 1}}});
  Frame({{5, TouchPhase::Began, {1, 1}}});
  // Two fingers come down in the first frame, so a count of 1 shows that leaving takes effect
  // before the second one is delivered.
  EXPECT_EQ(first, 1);
  // Fingers 0, 3 and 5 add their id plus one, which lets finger 0 count too; the stationary touch
  // adds nothing.
  EXPECT_EQ(second, 1 + 4 + 6);
}

TEST_F(InputTest, FingerDownArrivesWhileTheGameIsFrozen) {
  runtime.clock.SetTimeScale(0.0f);
  int downs = 0;
  runtime.input.SubscribeFingerDown([&](const Touch&) { ++downs; });
  Frame({{0, TouchPhase::Began, {1, 1}}});
  EXPECT_EQ(downs, 1);
}

// A finger claimed at its touching down stays claimed through the frame it lifts in, and a new
// touch of the same finger (the next tap) starts unclaimed; other fingers are never claimed.
TEST_F(InputTest, AClaimedFingerStaysClaimedUntilItLifts) {
  Input& input = runtime.input;
  const Input::SubscriptionId claimer = input.SubscribeFingerDown([&](const Touch& t) {
    if (t.fingerId == 0) input.ClaimFinger(0);
  });
  std::vector<bool> claimed;
  const auto frame = [&](std::vector<Touch> touches) {
    Frame(std::move(touches));
    // Read after the step, so the entry for the lifting frame shows the claim still held.
    claimed.push_back(input.IsClaimed(0));
  };
  frame({{0, TouchPhase::Began, {10, 20}}, {1, TouchPhase::Began, {50, 20}}});
  EXPECT_FALSE(input.IsClaimed(1));
  frame({{0, TouchPhase::Moved, {12, 30}}});
  frame({{0, TouchPhase::Ended, {12, 30}}});
  frame({});
  EXPECT_EQ(claimed, (std::vector<bool>{true, true, true, false}));
  input.UnsubscribeFingerDown(claimer);

  // Claimed, lifted and at once down again as a new touch: the new one is its own.
  Input::SubscriptionId once = 0;
  once = input.SubscribeFingerDown([&](const Touch&) {
    input.ClaimFinger(0);
    input.UnsubscribeFingerDown(once);
  });
  frame({{0, TouchPhase::Began, {10, 20}}});
  frame({{0, TouchPhase::Ended, {10, 20}}});
  // No empty frame lies between the lift and this touch, and the handler has already left, so a
  // claim seen here could only be left over.
  frame({{0, TouchPhase::Began, {10, 20}}});
  EXPECT_FALSE(input.IsClaimed(0));
}

TEST_F(InputTest, MouseButtonEdgesFollowTheHeldState) {
  Frame({}, {true, {5, 6}});
  EXPECT_TRUE(runtime.input.GetMouseButtonDown(0));
  EXPECT_TRUE(runtime.input.GetMouseButton(0));
  Frame({}, {true, {7, 6}});
  // The button is still held, but the press edge belongs to the first held frame alone.
  EXPECT_FALSE(runtime.input.GetMouseButtonDown(0));
  EXPECT_EQ(runtime.input.MousePosition(), glm::vec2(7, 6));
  Frame({}, {false, {7, 6}});
  EXPECT_TRUE(runtime.input.GetMouseButtonUp(0));
  EXPECT_FALSE(runtime.input.GetMouseButton(0));
}

}  // namespace
