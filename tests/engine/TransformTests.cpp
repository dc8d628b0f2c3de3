// World and local poses through parents, re-parenting that keeps the world pose, hierarchy order.
#include <gtest/gtest.h>

#include "support/SceneFixture.h"

using namespace engine;

namespace {

// Builds small object hierarchies and checks how poses, order and enabled state follow from them.
// Make adds a named object to the fixture's scene, under a parent when one is given. The tests
// write local or world values on one transform and read the other kind back, with ExpectNear
// comparing axis by axis. Later tests move objects between parents and check what is kept, refused
// or switched on and off.
void ExpectNear(Vec3 actual, Vec3 expected, float eps = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, eps);
  EXPECT_NEAR(actual.y, expected.y, eps);
  EXPECT_NEAR(actual.z, expected.z, eps);
}

class TransformTest : public testing_support::SceneFixture {
 protected:
  Transform& Make(const char* name, Transform* parent = nullptr) { return scene().CreateObject(name, parent)->transform(); }
};

TEST_F(TransformTest, ChildPoseComposesWithItsParent) {
  Transform& field = Make("field");
  field.localPosition = {0, 2, 10};
  field.localRotation = AngleAxis(90, {0, 1, 0});
  field.localScale = {2, 2, 2};
  Transform& marker = Make("marker", &field);
  marker.localPosition = {0, 0, 1};

  // Scale, rotation, then position: local z 1 becomes 2, turns to world (2, 0, 0), and adds to (0,
  // 2, 10).
  ExpectNear(marker.Position(), {2, 2, 10});  // +z of a parent turned 90 degrees about y is world +x
  ExpectNear(marker.Forward(), {1, 0, 0});
  ExpectNear(marker.LossyScale(), {2, 2, 2});
  ExpectNear(field.InverseTransformPoint(marker.Position()), marker.localPosition);

  marker.SetPosition({0, 2, 10});
  ExpectNear(marker.localPosition, {0, 0, 0});
  marker.SetEulerAngles({0, 180, 0});
  // The parent already supplies 90 of the 180 degrees, so 90 remain for the local angle.
  EXPECT_NEAR(marker.LocalEulerAngles().y, 90.0f, 1e-3f);
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseOrTheLocalOne) {
  Transform& a = Make("a");
  a.localPosition = {5, 0, 0};
  a.localScale = {2, 1, 1};
  Transform& b = Make("b");
  b.localPosition = {0, 0, 3};

  b.SetParent(&a, true);
  ExpectNear(b.Position(), {0, 0, 3});
  ExpectNear(b.LossyScale(), {1, 1, 1});
  ASSERT_EQ(a.ChildCount(), 1);

  b.SetParent(nullptr, false);
  // World x 0 under a parent at 5 with x scale 2 gave local (0 - 5) / 2 = -2.5, and that local
  // value survives the detaching.
  ExpectNear(b.localPosition, {-2.5f, 0, 3});
  EXPECT_EQ(a.ChildCount(), 0);
}

TEST_F(TransformTest, ACycleIsRefusedAndSiblingOrderCanBeChanged) {
  Transform& root = Make("root");
  Transform& child = Make("child", &root);
  Transform& other = Make("other", &root);
  root.SetParent(&child);
  EXPECT_EQ(root.Parent(), nullptr);
  other.SetSiblingIndex(0);
  EXPECT_EQ(root.GetChild(0), &other);
  EXPECT_EQ(child.GetSiblingIndex(), 1);
  EXPECT_EQ(root.Find("child"), &child);
  EXPECT_EQ(root.Find("missing"), nullptr);
}

TEST_F(TransformTest, MovingUnderAnInactiveParentDisablesAndBackEnables) {
  struct Probe final : Component {
    int enables = 0, disables = 0;
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
  };
  Transform& hidden = Make("hidden");
  hidden.gameObject().SetActive(false);
  Probe* probe = Spawn<Probe>("probe");
  probe->transform().SetParent(&hidden);
  EXPECT_EQ(probe->disables, 1);
  probe->transform().SetParent(nullptr);
  // Spawning counts as the first enable, so coming back makes two.
  EXPECT_EQ(probe->enables, 2);
}

}  // namespace
