// The boss as his builder makes him from the level file: a figure twice a chaser's size whose
// ragdoll flies in one piece when the shot lands on his pelvis, and whose clips keep his feet
// on the ground while he lines up and charges.
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "content/LevelScene.h"
#include "content/Tuning.h"
#include "content/anim/BossClips.h"
#include "content/characters/HumanoidProportions.h"
#include "content/scene/BossBuilder.h"
#include "engine/anim/Animator.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/finalhit/AiBoss.h"
#include "support/SceneFixture.h"

namespace {

using engine::Vec3;

constexpr int kTiles = 12;
constexpr int kBossLayer = 13;
const Vec3 kStandingPoint{3.0f, 2.0f, 50.0f};

class BossFigureTest : public testing_support::SceneFixture {
 protected:
  BossFigureTest() : level(nlohmann::json::parse(content::EmbeddedLevelJson())), tuning(level, "content/level.json") {
    scene().SetLayerName(kTiles, "Tiles");
    scene().SetLayerName(kBossLayer, "Boss");
    scene().Build([&] {
      built = content::BuildBoss(scene(), tuning.Child("boss"), tuning.Child("characters").Child("boss"), kStandingPoint);
    });
    StepFrames(1);
    boss = built.boss;
    animator = built.root->GetComponentInChildren<engine::Animator>();
  }

  float Scale() const { return tuning.Child("characters").Child("boss").Float("scale"); }

  /// Lowest and highest world height of every mesh drawn below the boss.
  std::pair<float, float> HeightRange() const {
    float low = std::numeric_limits<float>::max(), high = std::numeric_limits<float>::lowest();
    for (const engine::MeshRenderer* renderer : built.root->GetComponentsInChildren<engine::MeshRenderer>()) {
      const engine::Mat4 toWorld = renderer->gameObject().transform().LocalToWorldMatrix();
      for (const Vec3& p : renderer->mesh->Positions()) {
        const float y = (toWorld * engine::Vec4(p, 1.0f)).y;
        low = std::min(low, y);
        high = std::max(high, y);
      }
    }
    return {low, high};
  }

  /// How far the worst joint has come apart: the gap between a bone's origin (its joint) and
  /// where its parent bone holds it, world units.
  float WidestJointGap() const {
    float widest = 0.0f;
    for (const engine::CharacterJoint* joint : built.root->GetComponentsInChildren<engine::CharacterJoint>()) {
      const engine::Transform& bone = joint->transform();
      const engine::Transform& parent = joint->connectedBody->transform();
      widest = std::max(widest, glm::distance(bone.Position(), parent.TransformPoint(restOffsets.at(&bone))));
    }
    return widest;
  }

  void RememberRestOffsets() {
    for (const engine::CharacterJoint* joint : built.root->GetComponentsInChildren<engine::CharacterJoint>()) {
      const engine::Transform& bone = joint->transform();
      restOffsets[&bone] = joint->connectedBody->transform().InverseTransformPoint(bone.Position());
    }
  }

  nlohmann::json level;
  content::Tuning tuning;
  content::BossRig built;
  AiBoss* boss = nullptr;
  engine::Animator* animator = nullptr;
  std::map<const engine::Transform*, Vec3> restOffsets;
};

TEST_F(BossFigureTest, HeStandsOnHisPlaceTwiceAChasersSizeFacingTheField) {
  const float chaserScale = tuning.Child("characters").Child("chaser").Float("scale");
  EXPECT_FLOAT_EQ(Scale(), 2.0f * chaserScale) << "the boss is twice a chaser's size";
  const auto [low, high] = HeightRange();
  EXPECT_GE(low, kStandingPoint.y - 0.005f) << "no part of him below the ground he stands on";
  EXPECT_LT(low, kStandingPoint.y + 0.05f) << "his soles on it";
  EXPECT_NEAR(high - low, 1.8f * Scale(), 0.06f * Scale());
  const Vec3 forward = built.root->transform().Forward();
  EXPECT_GT(glm::dot(forward, Vec3(0.0f, 0.0f, -1.0f)), 0.999f) << "he faces down the field at the runner";
  EXPECT_NEAR(built.root->transform().Position().x, kStandingPoint.x, 1e-5f);
  EXPECT_NEAR(built.root->transform().Position().z, kStandingPoint.z, 1e-5f);
}

TEST_F(BossFigureTest, HisRagdollClothingAimPointAndTilesAreWiredForTheShot) {
  ASSERT_NE(boss, nullptr);
  EXPECT_EQ(AiBoss::Existing(), boss);
  EXPECT_EQ(boss->pelvis.Get(), built.pelvis->gameObject().GetComponent<engine::Rigidbody>());
  EXPECT_EQ(boss->postLevelLayerMask, 1u << kTiles);

  ASSERT_EQ(boss->bodyParts.size(), 11u) << "eleven bones, each with its body";
  ASSERT_EQ(boss->rigidChildren.size(), 13u) << "and the two loose pieces";
  float kilograms = 0.0f;
  for (const engine::Ref<engine::Rigidbody>& part : boss->bodyParts) {
    EXPECT_EQ(part->gameObject().layer, kBossLayer) << part->gameObject().name;
    EXPECT_TRUE(part->isKinematic) << "animated until the shot: " << part->gameObject().name;
    kilograms += part->mass;
  }
  EXPECT_NEAR(kilograms, tuning.Child("boss").Float("totalMassKg"), 0.01f);

  ASSERT_EQ(boss->_clothes.size(), 2u);
  for (const engine::Ref<engine::Transform>& piece : boss->_clothes) {
    EXPECT_EQ(piece->gameObject().tag, "Cloth");
    ASSERT_NE(piece->gameObject().GetComponent<engine::Rigidbody>(), nullptr);
    auto* hull = piece->gameObject().GetComponent<engine::MeshCollider>();
    ASSERT_NE(hull, nullptr);
    EXPECT_TRUE(hull->isTrigger) << "worn, it does not push his body about";
  }

  // The aim point rides on his chest: above the pelvis, below the head, in front of the spine.
  ASSERT_NE(boss->hitPoint.Get(), nullptr);
  const engine::Transform& spine = *boss->hitPoint->Parent();
  EXPECT_EQ(spine.gameObject().name, "Spine");
  const Vec3 aim = boss->hitPoint->Position();
  EXPECT_GT(aim.y, built.pelvis->Position().y);
  EXPECT_LT(aim.y, spine.Find("Head")->Position().y);
  EXPECT_GT(glm::dot(aim - spine.Position(), built.root->transform().Forward()), 0.1f * Scale());

  ASSERT_NE(animator, nullptr);
  EXPECT_EQ(boss->_animator.Get(), animator);
  EXPECT_TRUE(animator->HasParameter(engine::Animator::StringToHash("CanSeePlayer")));
  EXPECT_TRUE(animator->HasParameter(engine::Animator::StringToHash("Tackle")));
}

// The shot's impulse lands on the pelvis alone: the joints must drag every other part along
// with it, and not come apart under the hardest shot the game has (seven balls: 564).
class BossImpulseTest : public BossFigureTest, public ::testing::WithParamInterface<float> {};

TEST_P(BossImpulseTest, TheImpulseOnThePelvisCarriesTheWholeBodyAndHisJointsHold) {
  RememberRestOffsets();
  std::vector<Vec3> start;
  for (const engine::Ref<engine::Rigidbody>& part : boss->bodyParts) start.push_back(part->transform().Position());
  boss->AddHitForce(GetParam());
  float widestGap = 0.0f;
  for (int frame = 0; frame < 24; ++frame) {  // 0.4 s of real time, 0.6 s of his flight
    StepFrames(1);
    widestGap = std::max(widestGap, WidestJointGap());
  }
  EXPECT_LT(widestGap, 0.05f * 1.8f * Scale()) << "no joint opens by more than a twentieth of his height";
  const float pelvisTravel = built.pelvis->Position().z - start.front().z;
  ASSERT_GT(pelvisTravel, 0.5f) << "the shot knocks him back along +z";
  for (std::size_t i = 0; i < boss->bodyParts.size(); ++i) {
    const engine::Transform& part = boss->bodyParts[i]->transform();
    // The arms trail a little, but nothing is left behind.
    EXPECT_GT(part.Position().z - start[i].z, 0.3f * pelvisTravel) << part.gameObject().name << " came along";
  }
}

INSTANTIATE_TEST_SUITE_P(Shots, BossImpulseTest, ::testing::Values(60.0f, 276.0f, 564.0f));

// His clips: standing, the stride while he lines up ("CanSeePlayer"), the charge ("Tackle").
TEST_F(BossFigureTest, HeStridesWhileHeLinesUpChargesAtTheTackleAndStandsAgainAfter) {
  EXPECT_TRUE(animator->controller->Problems().empty()) << animator->controller->Problems().front();
  StepFrames(2);
  EXPECT_EQ(animator->CurrentStateName(), content::kBossIdleState);
  animator->SetBool("CanSeePlayer", true);
  StepFrames(1);
  EXPECT_EQ(animator->CurrentStateName(), content::kBossStrideState);
  animator->SetBool("CanSeePlayer", false);
  StepFrames(30);  // both fades run out
  EXPECT_EQ(animator->CurrentStateName(), content::kBossIdleState);

  animator->SetTrigger("Tackle");
  StepFrames(1);
  EXPECT_EQ(animator->CurrentStateName(), content::kBossChargeState);
  const float chargeRate = AiBoss::kTackleSpeed / (Scale() * content::BossChargeCycle().speed);
  StepSeconds(content::kBossChargeSeconds / chargeRate + content::kBossRecoverFadeSeconds + 0.1f);
  EXPECT_EQ(animator->CurrentStateName(), content::kBossIdleState) << "he straightens up after the wrap";
}

// A big man's feet stay on the turf whatever he does.
TEST_F(BossFigureTest, NoClipPutsHisFeetThroughTheGround) {
  const struct {
    const char* state;
    float seconds;
  } clips[] = {{content::kBossIdleState, content::kBossIdleSeconds},
               {content::kBossStrideState, content::BossStrideCycle().cycleSeconds},
               {content::kBossChargeState, content::kBossChargeSeconds}};
  for (const auto& clip : clips) {
    SCOPED_TRACE(clip.state);
    animator->SetBool("CanSeePlayer", clip.state == std::string_view(content::kBossStrideState));
    animator->Play(clip.state);
    float lowest = std::numeric_limits<float>::max();
    for (float t = 0.0f; t < clip.seconds; t += kFrame) {
      StepFrames(1);
      lowest = std::min(lowest, HeightRange().first);
    }
    EXPECT_GT(lowest, kStandingPoint.y - 0.015f * Scale());
  }
}

// Carried at the game's walk and tackle speeds, the point of a shoe that bears on the ground
// moves back under him at that speed, so he does not skate: the rates of the stride and the
// charge follow his size.
TEST_F(BossFigureTest, HisFootOnTheGroundMovesBackAtTheSpeedHeWalksAndCharges) {
  const struct {
    const char* state;
    bool seesPlayer;
    float worldSpeed;
    float clipSpeed;
    float from, to;  // the clip seconds measured
  } moves[] = {{content::kBossStrideState, true, AiBoss::kWalkSpeed, content::BossStrideCycle().speed, 0.0f,
                3.0f * content::BossStrideCycle().cycleSeconds},
               {content::kBossChargeState, false, AiBoss::kTackleSpeed, content::BossChargeCycle().speed, 0.15f,
                content::kBossChargeWrapSeconds}};
  const engine::Transform& model = *built.pelvis->Parent();
  const engine::MeshRenderer* shoes[2] = {
      built.pelvis->Find("LeftUpperLeg/LeftLowerLeg/LeftShoe")->gameObject().GetComponent<engine::MeshRenderer>(),
      built.pelvis->Find("RightUpperLeg/RightLowerLeg/RightShoe")->gameObject().GetComponent<engine::MeshRenderer>()};
  struct Bearing {
    std::size_t vertex = 0;  // the shoe's lowest vertex
    Vec3 at;                 // where it is in the model, scale 1
  };
  const auto bearing = [&](const engine::MeshRenderer& shoe) {
    Bearing lowest{0, Vec3(std::numeric_limits<float>::max())};
    const engine::Mat4 toWorld = shoe.gameObject().transform().LocalToWorldMatrix();
    const std::vector<Vec3>& points = shoe.mesh->Positions();
    for (std::size_t i = 0; i < points.size(); ++i) {
      const Vec3 at = model.InverseTransformPoint(Vec3(toWorld * engine::Vec4(points[i], 1.0f)));
      if (at.y < lowest.at.y - 1e-4f) lowest = {i, at};
    }
    return lowest;
  };
  for (const auto& move : moves) {
    SCOPED_TRACE(move.state);
    const float rate = move.worldSpeed / (Scale() * move.clipSpeed);
    animator->SetBool("CanSeePlayer", move.seesPlayer);
    animator->Play(move.state, 0.0f);
    const float step = 1.0f / 240.0f;
    StepFrames(static_cast<int>(move.from / rate / step), step);
    float travelled = 0.0f, plantedSeconds = 0.0f;
    Bearing previous[2] = {bearing(*shoes[0]), bearing(*shoes[1])};
    const int frames = static_cast<int>((move.to - move.from) / rate / step);
    for (int f = 0; f < frames; ++f) {
      StepFrames(1, step);
      for (int side = 0; side < 2; ++side) {
        const Bearing now = bearing(*shoes[side]);
        // The same point of the sole on the ground (within a few millimetres) at both ends of
        // the frame; frames in which the foot rolls onto another point are left out.
        if (now.vertex == previous[side].vertex && now.at.y < 0.004f && previous[side].at.y < 0.004f) {
          travelled += previous[side].at.z - now.at.z;
          plantedSeconds += step;
        }
        previous[side] = now;
      }
    }
    ASSERT_GT(plantedSeconds, 0.03f) << "his feet touch the ground";
    EXPECT_NEAR(Scale() * travelled / plantedSeconds, move.worldSpeed, 0.05f * move.worldSpeed);
  }
}

}  // namespace
