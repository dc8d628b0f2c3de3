// The cached world pose never goes stale: whatever changes up the chain (a local field written
// directly, a setter, a re-parent, a scale) reaches a child whose pose was already read.
#include <gtest/gtest.h>

#include <functional>

#include "support/SceneFixture.h"

using namespace engine;

namespace {

// A hierarchy stadium -> stand -> row -> seat, plus a spare stand to move the row under.
struct Chain {
  Transform* stadium;
  Transform* stand;
  Transform* spare;
  Transform* row;
  Transform* seat;
};

// The world matrix worked out from the local poses alone, as if nothing were cached.
Mat4 UncachedWorld(const Transform& t) {
  return t.Parent() ? UncachedWorld(*t.Parent()) * t.LocalMatrix() : t.LocalMatrix();
}

struct CacheCase {
  const char* story;
  std::function<void(Chain&)> change;
  friend void PrintTo(const CacheCase& c, std::ostream* out) { *out << c.story; }
};

class TransformCacheTest : public testing_support::SceneFixture, public testing::WithParamInterface<CacheCase> {
 protected:
  Chain Build() {
    auto make = [&](const char* name, Transform* parent) { return &scene().CreateObject(name, parent)->transform(); };
    Chain c{};
    c.stadium = make("stadium", nullptr);
    c.stand = make("stand", c.stadium);
    c.spare = make("spare", c.stadium);
    c.row = make("row", c.stand);
    c.seat = make("seat", c.row);
    c.stadium->localPosition = {1, 2, 3};
    c.stand->localPosition = {10, 0, 0};
    c.stand->localRotation = AngleAxis(30, {0, 1, 0});
    c.spare->localPosition = {-10, 0, 5};
    c.spare->localRotation = AngleAxis(-60, {0, 1, 0});
    c.spare->localScale = {1, 2, 1};
    c.row->localPosition = {0, 0.5f, 4};
    c.seat->localPosition = {0.3f, 1, 0};
    return c;
  }
};

TEST_P(TransformCacheTest, ReachesTheChildsWorldPose) {
  Chain chain = Build();
  const Vec3 before = chain.seat->Position();
  const std::uint64_t versionBefore = chain.seat->WorldVersion();

  GetParam().change(chain);

  const Mat4 expected = UncachedWorld(*chain.seat);
  const Mat4 cached = chain.seat->LocalToWorldMatrix();
  for (int column = 0; column < 4; ++column) {
    for (int row = 0; row < 4; ++row) EXPECT_NEAR(cached[column][row], expected[column][row], 1e-5f) << GetParam().story;
  }
  const Vec3 position = chain.seat->Position();
  EXPECT_NEAR(position.x, expected[3].x, 1e-5f);
  EXPECT_NEAR(position.y, expected[3].y, 1e-5f);
  EXPECT_NEAR(position.z, expected[3].z, 1e-5f);
  const Vec3 forward = chain.seat->Forward();
  const Vec3 expectedForward = glm::normalize(Vec3(expected[2]));
  EXPECT_NEAR(glm::dot(forward, expectedForward), 1.0f, 1e-5f) << GetParam().story;
  const Vec3 scale = chain.seat->LossyScale();
  EXPECT_NEAR(scale.y, glm::length(Vec3(expected[1])), 1e-5f) << GetParam().story;
  // Each case moves the seat in the world, so the version a reader keeps must change too.
  EXPECT_GT(glm::distance(position, before), 1e-3f) << GetParam().story;
  EXPECT_NE(chain.seat->WorldVersion(), versionBefore) << GetParam().story;
}

INSTANTIATE_TEST_SUITE_P(
    EveryKindOfChange, TransformCacheTest,
    testing::Values(
        CacheCase{"the root's field written directly", [](Chain& c) { c.stadium->localPosition.x += 4.0f; }},
        CacheCase{"a parent turned by a setter", [](Chain& c) { c.stand->SetEulerAngles({0, 120, 0}); }},
        CacheCase{"a parent's scale changed", [](Chain& c) { c.row->localScale = {2, 3, 2}; }},
        CacheCase{"a grandparent's rotation written directly",
                  [](Chain& c) { c.stand->localRotation = AngleAxis(75, {1, 0, 0}); }},
        CacheCase{"the child's own field", [](Chain& c) { c.seat->localPosition.y = 5.0f; }},
        CacheCase{"a parent moved under another one, local pose kept",
                  [](Chain& c) { c.row->SetParent(c.spare, false); }},
        CacheCase{"the child moved to the roots, local pose kept", [](Chain& c) { c.seat->SetParent(nullptr, false); }},
        CacheCase{"a parent's world position set", [](Chain& c) { c.row->SetPosition({0, 7, 0}); }},
        CacheCase{"an ancestor changed after the parent was read",
                  [](Chain& c) {
                    (void)c.row->Position();  // the row's cache is fresh, the seat's is not yet read
                    c.stadium->localScale = {0.5f, 0.5f, 0.5f};
                  }}),
    [](const testing::TestParamInfo<CacheCase>& info) { return "Case" + std::to_string(info.index); });

TEST_F(TransformCacheTest, StaysTheSameWhileNothingChangesAndAfterAWorldKeepingReparent) {
  Chain chain = Build();
  const std::uint64_t version = chain.seat->WorldVersion();
  const Vec3 position = chain.seat->Position();
  chain.stand->localPosition = chain.stand->localPosition;  // the same bits: nothing moved
  EXPECT_EQ(chain.seat->WorldVersion(), version);

  // Keeping the world pose across a re-parent still leaves the seat where it was.
  chain.row->SetParent(chain.spare, true);
  const Vec3 after = chain.seat->Position();
  EXPECT_NEAR(glm::distance(after, position), 0.0f, 1e-4f);
  // ... and later moves of the new parent reach it.
  chain.spare->localPosition.z += 3.0f;
  EXPECT_NEAR(glm::distance(chain.seat->Position(), after), 3.0f, 1e-4f);
}

}  // namespace
