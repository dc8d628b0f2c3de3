// The physics layer's world poses: the memoised reader gives, bit for bit, what reading up the
// chain gives, for every transform of a branching skeleton read in any order, and a new pass
// sees what changed since the last; writing a world pose under a parent pose read beforehand gives
// the very local pose that writing up the chain gives.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/physics/WorldPose.h"
#include "support/SceneFixture.h"

using namespace engine;

namespace {

bool SameBits(const WorldPose& a, const WorldPose& b) { return std::memcmp(&a, &b, sizeof(WorldPose)) == 0; }

class WorldPoseReaderTest : public testing_support::SceneFixture {
 protected:
  // A root with two limbs of `depth` bones each, every bone turned, moved and scaled a little.
  std::vector<Transform*> Skeleton(int depth) {
    std::vector<Transform*> bones;
    Transform* root = &scene().CreateObject("root")->transform();
    root->localPosition = {1.5f, 2.0f, -3.0f};
    root->localRotation = AngleAxis(17.0f, {0, 1, 0});
    root->localScale = {1.0f, 2.0f, 1.0f};
    bones.push_back(root);
    for (int limb = 0; limb < 2; ++limb) {
      Transform* parent = root;
      for (int i = 0; i < depth; ++i) {
        Transform* bone = &scene().CreateObject("bone" + std::to_string(limb) + std::to_string(i), parent)->transform();
        bone->localPosition = {0.1f * static_cast<float>(i), 0.37f, limb ? -0.2f : 0.2f};
        bone->localRotation = AngleAxis(11.0f + 7.0f * static_cast<float>(i), glm::normalize(Vec3(1, 0.3f, limb)));
        bone->localScale = Vec3(1.0f + 0.01f * static_cast<float>(i));
        bones.push_back(bone);
        parent = bone;
      }
    }
    return bones;
  }
};

TEST_F(WorldPoseReaderTest, GivesTheSameBitsAsReadingUpTheChainInAnyOrder) {
  const std::vector<Transform*> bones = Skeleton(12);
  WorldPoseReader reader;
  reader.StartPass();
  // Deepest first, so the parents are filled in on the way up; then every bone again from the cache.
  for (auto it = bones.rbegin(); it != bones.rend(); ++it) {
    EXPECT_TRUE(SameBits(reader.Read(**it), ReadWorldPose(**it))) << (*it)->gameObject().name;
  }
  for (Transform* bone : bones) EXPECT_TRUE(SameBits(reader.Read(*bone), ReadWorldPose(*bone))) << bone->gameObject().name;
}

TEST_F(WorldPoseReaderTest, ANewPassSeesWhatChangedUpTheChain) {
  const std::vector<Transform*> bones = Skeleton(4);
  Transform& tip = *bones[4];
  WorldPoseReader reader;
  reader.StartPass();
  const WorldPose before = reader.Read(tip);

  bones[1]->localRotation = AngleAxis(80.0f, {0, 0, 1});  // the limb's first bone turns
  EXPECT_TRUE(SameBits(reader.Read(tip), before)) << "within a pass the pose is the one read first";
  reader.StartPass();
  const WorldPose after = reader.Read(tip);
  EXPECT_FALSE(SameBits(after, before));
  EXPECT_TRUE(SameBits(after, ReadWorldPose(tip)));
}

TEST_F(WorldPoseReaderTest, KeepsUpWithMoreTransformsThanItFirstHadRoomFor) {
  WorldPoseReader reader;
  for (int pass = 0; pass < 3; ++pass) {
    const std::vector<Transform*> bones = Skeleton(60);  // a fresh set each pass, 121 more transforms
    reader.StartPass();
    for (Transform* bone : bones) ASSERT_TRUE(SameBits(reader.Read(*bone), ReadWorldPose(*bone)));
  }
}

TEST_F(WorldPoseReaderTest, WritingUnderAParentPoseReadBeforeGivesTheSameBitsAsWritingUpTheChain) {
  const std::vector<Transform*> bones = Skeleton(6);
  const Vec3 target{0.3f, 1.7f, -2.2f};
  const Quat turn = AngleAxis(33.0f, glm::normalize(Vec3(0.2f, 1, -0.4f)));
  WorldPoseReader reader;
  reader.StartPass();
  for (Transform* bone : bones) {  // the root first, which has no parent to read
    const Vec3 position = bone->localPosition;
    const Quat rotation = bone->localRotation;
    WriteWorldPose(*bone, target, turn);
    const Vec3 chainPosition = bone->localPosition;
    const Quat chainRotation = bone->localRotation;
    bone->localPosition = position;
    bone->localRotation = rotation;
    const WorldPose up = bone->Parent() ? reader.Read(*bone->Parent()) : WorldPose{};
    WriteWorldPoseUnder(*bone, up, target, turn);
    EXPECT_EQ(std::memcmp(&bone->localPosition, &chainPosition, sizeof(Vec3)), 0) << bone->gameObject().name;
    EXPECT_EQ(std::memcmp(&bone->localRotation, &chainRotation, sizeof(Quat)), 0) << bone->gameObject().name;
    bone->localPosition = position;  // the next bone's parent stands as the reader saw it
    bone->localRotation = rotation;
  }
}

}  // namespace
