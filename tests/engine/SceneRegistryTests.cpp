// The registry of a scene's engine systems and game services: systems made once and walked per
// stage in the order made, ended after the objects and newest first; services that read as
// absent once their component is gone and move only with it.
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/SceneFixture.h"

using namespace engine;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Global because destructors write to it while a scene is being torn down, when the objects that
// logged are themselves going away.
std::vector<std::string> gLog;

// Each N is a type of its own, and the registry tells systems apart by type.
template <int N>
class NumberedSystem final : public SceneSystem {
 public:
  explicit NumberedSystem(Scene& scene) : scene_(scene) {}
  ~NumberedSystem() override { gLog.push_back("system " + std::to_string(N) + " ends"); }
  // Both systems share Audio and only the first is in Update, so the tests can compare a list of
  // two with a list of one.
  FrameStages Stages() const override {
    return N == 1 ? FrameStages{FrameStage::Update, FrameStage::Audio} : FrameStages{FrameStage::Audio};
  }
  void RunStage(FrameStage, const Clock&) override {}
  Scene& scene_;
};
using First = NumberedSystem<1>;
using Second = NumberedSystem<2>;

/// At its end, says whether the first system is still there.
class Listener final : public Component {
 protected:
  // Asks with FindSystem, which never creates; GetSystem would make a missing system and hide its
  // absence.
  void OnDestroy() override {
    gLog.push_back(scene().FindSystem<First>() ? "object ends, system 1 still there" : "object ends alone");
  }
};

class ScoreBoard final : public Component {};

class SceneRegistryTest : public testing_support::SceneFixture {
 protected:
  // Systems left in an earlier test's scene log their end during its teardown, so each test starts
  // by clearing the log.
  SceneRegistryTest() { gLog.clear(); }
  SceneRegistry& registry() { return scene().Registry(); }
};

TEST_F(SceneRegistryTest, ASystemIsMadeOnceForItsSceneAndListedInTheStagesItNames) {
  EXPECT_EQ(registry().FindSystem<First>(), nullptr);
  // Second is made before First, so the order made differs from the order of the numbers and the
  // Audio list can show which one counts.
  Second& second = registry().GetSystem<Second>();
  First& first = registry().GetSystem<First>();
  EXPECT_EQ(&registry().GetSystem<First>(), &first);
  EXPECT_EQ(&first.scene_, &scene());
  EXPECT_EQ(registry().FindSystem<Second>(), &second);
  EXPECT_THAT(registry().SystemsIn(FrameStage::Audio), ElementsAre(&second, &first)) << "in the order made";
  EXPECT_THAT(registry().SystemsIn(FrameStage::Update), ElementsAre(&first));
  EXPECT_THAT(registry().SystemsIn(FrameStage::Physics), IsEmpty());
  EXPECT_EQ(registry().Systems().size(), 2u);
}

TEST_F(SceneRegistryTest, SystemsEndAfterTheObjectsNewestFirst) {
  {
    // Lives in its own block, so the whole teardown is in the log before it is read.
    Scene temporary(runtime, 1, "Temporary");
    temporary.GetSystem<First>();
    temporary.GetSystem<Second>();
    temporary.CreateObject("listener")->AddComponent<Listener>();
  }
  EXPECT_THAT(gLog, ElementsAre("object ends, system 1 still there", "system 2 ends", "system 1 ends"));
}

TEST_F(SceneRegistryTest, AServiceIsReferredToAndMovesOnlyWithItsComponent) {
  auto* board = Spawn<ScoreBoard>("board");
  auto* other = Spawn<ScoreBoard>("other");
  registry().SetService(typeid(ScoreBoard), board);
  EXPECT_EQ(registry().FindService(typeid(ScoreBoard)), board);
  EXPECT_EQ(registry().FindService(typeid(Listener)), nullptr);

  Scene next(runtime, 1, "Next");
  // The component passed has the right type but is not the registered one, so the service must
  // stay where it is.
  next.Registry().TakeServicesOf(registry(), *other);
  EXPECT_EQ(next.Registry().FindService(typeid(ScoreBoard)), nullptr) << "not the registered one";
  next.Registry().TakeServicesOf(registry(), *board);
  EXPECT_EQ(next.Registry().FindService(typeid(ScoreBoard)), board);

  registry().SetService(typeid(ScoreBoard), other);
  EXPECT_EQ(registry().FindService(typeid(ScoreBoard)), other) << "a second registration replaces the first";
  scene().Destroy(&other->gameObject());
  // Destroy only marks the object; the frame deletes it, and from then on the registry must answer
  // null instead of a dangling pointer.
  StepFrames(1);
  EXPECT_EQ(registry().FindService(typeid(ScoreBoard)), nullptr) << "deleted, so absent";
}

}  // namespace
