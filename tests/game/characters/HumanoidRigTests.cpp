// The humanoid figure: its bones, its ragdoll, its loose clothing and its size.
#include <gtest/gtest.h>

#include "content/anim/RunnerAnimation.h"
#include "content/characters/HumanoidBoneNames.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Raycast.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/FigureFixture.h"

namespace characters_tests {
namespace {

using engine::Vec3;

// Each test calls Build() before it touches root or rig, because the fixture leaves both empty
// until then.
class HumanoidRigTest : public FigureFixture {};

TEST_F(HumanoidRigTest, ElevenNamedBonesHangInTheHumanoidHierarchy) {
  const content::HumanoidRig& r = Build();
  ASSERT_NE(r.model, nullptr);
  EXPECT_EQ(r.model->transform().Parent(), &root->transform());
  const engine::HumanoidBones& b = r.bones;
  // Pairs each bone with its name and parent, so a bone hung on the wrong limb fails under its own
  // name.
  const struct {
    engine::Transform* bone;
    std::string_view name;
    engine::Transform* parent;
  } expected[] = {
      {b.pelvis, content::kBonePelvis, &r.model->transform()},
      {b.spine, content::kBoneSpine, b.pelvis},
      {b.head, content::kBoneHead, b.spine},
      {b.leftUpperArm, content::kBoneLeftUpperArm, b.spine},
      {b.rightUpperArm, content::kBoneRightUpperArm, b.spine},
      {b.leftLowerArm, content::kBoneLeftLowerArm, b.leftUpperArm},
      {b.rightLowerArm, content::kBoneRightLowerArm, b.rightUpperArm},
      {b.leftUpperLeg, content::kBoneLeftUpperLeg, b.pelvis},
      {b.rightUpperLeg, content::kBoneRightUpperLeg, b.pelvis},
      {b.leftLowerLeg, content::kBoneLeftLowerLeg, b.leftUpperLeg},
      {b.rightLowerLeg, content::kBoneRightLowerLeg, b.rightUpperLeg},
  };
  for (const auto& e : expected) {
    ASSERT_NE(e.bone, nullptr) << e.name;
    EXPECT_EQ(e.bone->gameObject().name, e.name);
    EXPECT_EQ(e.bone->Parent(), e.parent) << e.name;
    EXPECT_EQ(e.bone->gameObject().layer, kBodyLayer) << e.name;
  }
  EXPECT_EQ(b.pelvis->gameObject().name, "Base HumanPelvis") << "the chasers' hooks find the pelvis by this name";
  ASSERT_NE(r.rightHand, nullptr);
  EXPECT_EQ(r.rightHand->Parent(), b.rightLowerArm);
  // His right is +x when he faces +z, and each limb bone starts where the one above it ends.
  EXPECT_GT(b.rightUpperArm->Position().x, 0.1f);
  EXPECT_LT(b.leftUpperLeg->Position().x, -0.05f);
  EXPECT_LT(b.rightLowerLeg->Position().y, b.rightUpperLeg->Position().y - 0.3f);
}

TEST_F(HumanoidRigTest, StandsAboutOnePointEightTallOnTheGroundAndScaleTwoDoublesIt) {
  for (const float scale : {1.0f, 2.0f}) {
    SCOPED_TRACE(scale);
    Build(TestLook(scale));
    const auto [low, high] = HeightRange(*rig.model);
    EXPECT_NEAR(low, 0.0f, 0.01f) << "soles on the ground";
    // The tolerance grows with the figure: 1.8 give or take 0.06 at scale 1, 3.6 give or take 0.12
    // at scale 2. The sole check above keeps its 0.01 at both sizes.
    EXPECT_NEAR(high, 1.8f * scale, 0.06f * scale) << "top of the helmet";
    // The next Build() overwrites root and rig, so this figure is switched off while root still
    // points at it.
    root->SetActive(false);
  }
}

TEST_F(HumanoidRigTest, RagdollBodiesStayKinematicOnTheBonesAndFollowTheAnimation) {
  Build();
  // One body for each of the eleven bones; joined as a tree they need ten joints, as the pelvis
  // has no bone above it.
  ASSERT_EQ(rig.ragdoll.bodies.size(), 11u);
  EXPECT_EQ(rig.ragdoll.joints.size(), 10u);
  for (engine::Rigidbody* body : rig.ragdoll.bodies) {
    EXPECT_TRUE(body->isKinematic) << body->gameObject().name;
  }
  EXPECT_EQ(rig.ragdoll.bodies.front(), rig.bones.pelvis->gameObject().GetComponent<engine::Rigidbody>());

  // A second and a half of physics: gravity does not pull a kinematic figure down.
  const Vec3 pelvis = rig.bones.pelvis->Position();
  // 96 frames of 1/64 s are 1.5 s. No animator has been added yet, so a shift of the pelvis could
  // not come from a clip.
  Frames(96);
  EXPECT_NEAR(glm::distance(rig.bones.pelvis->Position(), pelvis), 0.0f, 1e-5f);

  // Halfway into the wind-up the throwing forearm is up behind his head; a ray from his right
  // finds its body there.
  Animate(content::MakeRunnerController());
  animator->SetBool("Idle", false);
  animator->Play(content::kRunnerShotState);
  Frames(19);
  // A point 0.12 down the forearm from the elbow, along the bone's own -y, after 19/64 s (about
  // 0.3 s) of the clip.
  const Vec3 forearm = rig.bones.rightLowerArm->TransformPoint({0.0f, -0.12f, 0.0f});
  ASSERT_GT(forearm.y, 1.45f) << "the clip raises the forearm above the shoulder";
  // The ray starts 2 to his right and runs 4 towards -x, so it goes on past the forearm. Triggers
  // are ignored because the worn helmet and pads carry trigger hulls, which could otherwise take
  // the hit.
  const auto hit = engine::Raycast(scene(), engine::Ray{forearm + Vec3(2.0f, 0.0f, 0.0f), Vec3(-1.0f, 0.0f, 0.0f)},
                                   4.0f, engine::kAllLayers, engine::QueryTriggers::Ignore);
  ASSERT_TRUE(hit.has_value());
  // The ray is aimed at the posed bone, so it meets this body only if the body has moved along
  // with the animation.
  EXPECT_EQ(hit->rigidbody, rig.bones.rightLowerArm->gameObject().GetComponent<engine::Rigidbody>());
}

TEST_F(HumanoidRigTest, HelmetAndPadsAreLooseClothingWithTheirOwnBodiesAndTriggerHulls) {
  Build();
  ASSERT_EQ(rig.clothing.size(), 2u);
  const struct {
    std::string_view name;
    engine::Transform* wornOn;
  } expected[] = {{"Helmet", rig.bones.head}, {"ShoulderPads", rig.bones.spine}};
  // The order of rig.clothing matters: index 0 is the helmet on the head, index 1 the pads on the
  // spine.
  for (std::size_t i = 0; i < 2; ++i) {
    engine::GameObject& piece = *rig.clothing[i];
    EXPECT_EQ(piece.name, expected[i].name);
    EXPECT_EQ(piece.transform().Parent(), expected[i].wornOn) << piece.name;
    EXPECT_EQ(piece.tag, "Cloth");
    auto* body = piece.GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr) << piece.name;
    EXPECT_TRUE(body->isKinematic);
    auto* hull = piece.GetComponent<engine::MeshCollider>();
    ASSERT_NE(hull, nullptr) << piece.name;
    EXPECT_TRUE(hull->isTrigger);
    EXPECT_GE(hull->points.size(), 20u);
    // The piece hangs under a bone that has a body too, so the hull must report the piece's body
    // and not the bone's.
    EXPECT_EQ(hull->AttachedRigidbody(), body) << "the piece flies off on its own body";
  }
}

}  // namespace
}  // namespace characters_tests
