// The same scene and inputs give bit-identical poses: a ragdoll thrown across a floor, balls
// raining on it and a kinematic sweeper, stepped 300 times, twice over.
#include <bit>
#include <memory>

#include <gmock/gmock.h>

#include "PhysicsTestSupport.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

/// Sweeps its object across the field, one fixed step at a time.
class Sweeper final : public Component {
 protected:
  void FixedUpdate() override { transform().localPosition.x += 0.05f; }
};

std::uint64_t PoseHash(Scene& scene) {
  std::uint64_t hash = 1469598103934665603ull;
  auto mix = [&hash](float value) { hash = (hash ^ std::bit_cast<std::uint32_t>(value)) * 1099511628211ull; };
  for (GameObject* object : scene.Objects().AllObjects()) {
    const Transform& t = object->transform();
    for (int i = 0; i < 3; ++i) mix(t.localPosition[i]);
    for (int i = 0; i < 4; ++i) mix(t.localRotation[i]);
  }
  return hash;
}

class DeterminismTest : public PhysicsTest {
 protected:
  void Build(Scene&) {
    Floor(0.0f, {80, 1, 80});
    Ragdoll doll = BuildRagdoll(HumanoidRagdollParts(Skeleton({0, 0, -10}), 11.0f));
    doll.bodies.front()->AddForce(Vec3(0, 0.65f, 1) * 60.0f, ForceMode::Impulse);
    for (int i = 0; i < 12; ++i) {
      Rigidbody* ball = Ball("Ball" + std::to_string(i), {-3.0f + 0.5f * i, 2.0f + 0.7f * i, -9.0f + 0.3f * i}, 0.3f);
      ball->SetVelocity({0.1f * i, 0, 0.2f});
    }
    GameObject* sweeper = Object("Sweeper", {-8, 0.5f, -8});
    sweeper->AddComponent<BoxCollider>()->size = {0.5f, 1, 6};
    sweeper->AddComponent<Rigidbody>()->SetKinematic(true);
    sweeper->AddComponent<Sweeper>();
  }

  std::uint64_t Run() {
    Step(300);
    return PoseHash(scene());
  }
};

TEST_F(DeterminismTest, TheSameSceneGivesTheSamePosesBitForBit) {
  buildScene = [this](Scene& s) { Build(s); };
  Reload();
  const std::uint64_t start = PoseHash(scene());
  const std::uint64_t first = Run();
  // Shift the heap so nothing can depend on where objects happen to live.
  std::vector<std::unique_ptr<char[]>> ballast;
  for (int i = 0; i < 64; ++i) ballast.push_back(std::make_unique<char[]>(977 * (i + 1)));
  Reload();
  const std::uint64_t second = Run();
  EXPECT_EQ(first, second);
  EXPECT_NE(first, start) << "the hash sees the motion";
}

}  // namespace
