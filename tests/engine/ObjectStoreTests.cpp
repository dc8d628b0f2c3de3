// The object store of a scene: the per-hook lists the frame walks, the components still to
// start, a survivor's hand-over to the next scene's store, and the order the store ends in.
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/SceneFixture.h"

using namespace engine;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// One log for all witnesses, so the calls of different components can be compared as a single
// sequence. The fixture empties it before each test, and a test clears it again after its set-up
// when only later calls matter.
std::vector<std::string> gLog;

/// Writes "<label>:<hook>" for the hooks that bracket a component's life.
class Witness : public Component {
 public:
  explicit Witness(std::string label) : label_(std::move(label)) {}

 protected:
  void OnEnable() override { gLog.push_back(label_ + ":OnEnable"); }
  void OnDisable() override { gLog.push_back(label_ + ":OnDisable"); }
  void OnDestroy() override { gLog.push_back(label_ + ":OnDestroy"); }

  std::string label_;
};

/// A witness with work every frame.
class Mover final : public Witness {
 public:
  using Witness::Witness;

 private:
  // Empty on purpose. Overriding the hook is what keeps a Mover in the update list, while a plain
  // Witness falls through to Component's Update and drops out.
  void Update() override {}
};

class ObjectStoreTest : public testing_support::SceneFixture {
 protected:
  ObjectStoreTest() { gLog.clear(); }
  ObjectStore& store() { return scene().Objects(); }
};

TEST_F(ObjectStoreTest, TheUpdateListKeepsOnlyComponentsWithWorkThereInTheOrderAdded) {
  Mover* first = Spawn<Mover>("first", "first");
  Witness* idle = Spawn<Witness>("idle", "idle");
  Mover* second = Spawn<Mover>("second", "second");
  EXPECT_THAT(store().ComponentsWithHook(FrameHook::Update), ElementsAre(first, idle, second))
      << "nothing is known of a hook before it first runs";
  // The first frame is enough for idle to drop out; the other two show that the movers stay
  // listed.
  StepFrames(3);
  EXPECT_THAT(store().ComponentsWithHook(FrameHook::Update), ElementsAre(first, second))
      << "the idle one ran Component's empty Update once and left";
  EXPECT_THAT(store().ComponentsWithHook(FrameHook::LateUpdate), IsEmpty());
  // Leaving a hook's list does not take a component out of the store, so idle is still here.
  EXPECT_THAT(store().ComponentsInOrder(), ElementsAre(first, idle, second));

  // The removal and the addition both fall between two frames, so one step has to drop first, keep
  // second and put third behind it.
  scene().Destroy(first);
  Mover* third = Spawn<Mover>("third", "third");
  StepFrames(1);
  EXPECT_THAT(store().ComponentsWithHook(FrameHook::Update), ElementsAre(second, third))
      << "rebuilt after a removal, still in the order added";
}

TEST_F(ObjectStoreTest, ComponentsWaitInTheStartListUntilTheirFirstFrame) {
  Witness* a = Spawn<Witness>("a", "a");
  Witness* b = Spawn<Witness>("b", "b");
  EXPECT_THAT(store().ComponentsToStart(), ElementsAre(a, b));
  StepFrames(1);
  EXPECT_THAT(store().ComponentsToStart(), IsEmpty());
  scene().Destroy(a);
  StepFrames(1);
  // With a destroyed and b already started, neither may come back when the list fills again.
  Witness* c = Spawn<Witness>("c", "c");
  EXPECT_THAT(store().ComponentsToStart(), ElementsAre(c));
}

TEST_F(ObjectStoreTest, AnAdoptedHierarchyStaysLiveAndEverythingElseOfItMovesBetweenTheHooks) {
  Scene next(runtime, 1, "Next");
  GameObject* runner = scene().CreateObject("runner");
  // Parented to runner, so Adopt is given only the runner and has to bring ball along.
  GameObject* ball = scene().CreateObject("ball", &runner->transform());
  Witness* legs = runner->AddComponent<Witness>("legs");
  Witness* idle = runner->AddComponent<Witness>("idle");
  // Disabled before the move, so it is handed over but logs neither OnDisable nor OnEnable.
  idle->SetEnabled(false);
  Witness* grip = ball->AddComponent<Witness>("grip");
  Spawn<Witness>("crowd", "crowd");
  gLog.clear();

  std::vector<Component*> handedOver;
  // The callback runs after the last live component has been disabled and before the first is
  // enabled again. It gets the same component objects, as the pointer comparison below shows.
  next.Objects().Adopt(store(), *runner, [&](Component& c) {
    handedOver.push_back(&c);
    gLog.push_back("hand-over");
  });

  EXPECT_THAT(handedOver, ElementsAre(legs, idle, grip)) << "every component, in the order added";
  EXPECT_THAT(gLog, ElementsAre("legs:OnDisable", "grip:OnDisable", "hand-over", "hand-over", "hand-over",
                                "legs:OnEnable", "grip:OnEnable"))
      << "only the live ones leave and rejoin";
  EXPECT_EQ(&runner->scene(), &next);
  EXPECT_EQ(&ball->scene(), &next);
  EXPECT_THAT(next.Objects().RootTransforms(), ElementsAre(&runner->transform()));
  EXPECT_EQ(next.Find("ball"), ball);
  EXPECT_EQ(scene().Find("runner", true), nullptr);
  EXPECT_NE(scene().Find("crowd"), nullptr) << "what did not survive stays behind";
  EXPECT_THAT(next.Objects().ComponentsInOrder(), ElementsAre(legs, idle, grip));
  // Runner and ball have left, so crowd is the one object still here.
  EXPECT_EQ(store().ObjectCount(), 1u);
}

TEST_F(ObjectStoreTest, AStoreEndsNewestRootFirstAndFlushesWhatTheirOnDestroyMarks) {
  class Taker final : public Witness {
   public:
    using Witness::Witness;
    GameObject* alsoDoomed = nullptr;

   private:
    // The base call comes first, so newer:OnDestroy is logged before creating late adds
    // late:OnEnable.
    void OnDestroy() override {
      Witness::OnDestroy();
      // Made and destroyed while the store ends: it still goes.
      GameObject* late = scene().CreateObject("late");
      late->AddComponent<Witness>("late");
      scene().Destroy(late);
    }
  };
  {
    // The inner block ends the scene, and its store with it, before the log is compared.
    Scene temporary(runtime, 1, "Temporary");
    temporary.CreateObject("older")->AddComponent<Witness>("older");
    temporary.CreateObject("newer")->AddComponent<Taker>("newer");
    gLog.clear();
  }
  // Newer was created last and goes first. Late is enabled and marked during newer's OnDestroy,
  // but its own OnDisable and OnDestroy come only after older has gone completely.
  EXPECT_THAT(gLog, ElementsAre("newer:OnDisable", "newer:OnDestroy", "late:OnEnable", "older:OnDisable",
                                "older:OnDestroy", "late:OnDisable", "late:OnDestroy"));
}

}  // namespace
