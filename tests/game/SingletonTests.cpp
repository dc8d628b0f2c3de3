// The scene services: one registered instance per type, made on demand, never a dead one; the
// layer numbers; the saved level number.
#include <gtest/gtest.h>

#include "game/core/PhysicsLayer.h"
#include "game/core/SaveData.h"
#include "support/SceneFixture.h"

using namespace engine;

namespace {

// Checks the scene's services by spawning them, reloading the scene and asking Instance() for
// them. Service is a minimal one whose counter shows that its code after the base Awake still runs
// in a duplicate. A service can be made by the first Instance() call, so a test prepares what the
// service reads before making that call. The level tests compare the returned number with the
// stored key, since the two must agree.
class Service final : public VarnelUtility::Singleton<Service> {
 public:
  int ownAwakeSteps = 0;

 protected:
  void Awake() override {
    Singleton::Awake();
    ++ownAwakeSteps;  // runs on a doomed duplicate too
  }
};

class SingletonTest : public testing_support::SceneFixture {};

TEST_F(SingletonTest, TheFirstInstanceStaysAndADuplicateRemovesItsObjectAtTheFrameEnd) {
  Service* first = Spawn<Service>("First");
  Service* second = Spawn<Service>("Second");
  // The Ref turns false once its object is destroyed, while the raw pointer would dangle after the
  // step.
  Ref<Service> secondRef(second);
  EXPECT_EQ(Service::Instance(), first);
  EXPECT_EQ(second->ownAwakeSteps, 1) << "the duplicate's own creation steps still run";
  EXPECT_TRUE(secondRef) << "gone only at the end of the frame";
  StepFrames(1);
  EXPECT_FALSE(secondRef);
  EXPECT_EQ(scene().Find("Second"), nullptr);
  EXPECT_EQ(Service::Instance(), first);
}

TEST_F(SingletonTest, InstanceMakesABareObjectNamedAfterTheType) {
  Service* made = Service::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->gameObject().name, "Service");
  EXPECT_EQ(Service::Instance(), made);
  EXPECT_EQ(scene().FindObjectsOfType<Service>().size(), 1u);
}

TEST_F(SingletonTest, AfterAReloadInstanceIsTheNewScenesService) {
  // Set before Reload so that the rebuilt scene holds an authored service, which Instance() must
  // find instead of making a bare one.
  buildScene = [](Scene& s) { s.CreateObject("Authored")->AddComponent<Service>(); };
  Reload();
  Service* old = Service::Instance();
  EXPECT_EQ(old->gameObject().name, "Authored");
  Ref<Service> oldRef(old);
  Reload();
  EXPECT_FALSE(oldRef);
  Service* fresh = Service::Instance();
  EXPECT_TRUE(Ref<Service>(fresh));
  // Compares scenes rather than the old and new pointers, as a new object may reuse a freed
  // address.
  EXPECT_EQ(&fresh->scene(), &scene());
  EXPECT_EQ(fresh->gameObject().name, "Authored");
}

TEST_F(SingletonTest, PhysicsLayerMadeOnDemandReadsTheLayerTable) {
  scene().SetLayerName(9, "PlayerChar");
  scene().SetLayerName(10, "AiChar");
  PhysicsLayer* layers = PhysicsLayer::Instance();
  EXPECT_EQ(layers->gameObject().name, "PhysicsLayer");
  EXPECT_EQ(layers->PlayerChar, 9);
  EXPECT_EQ(layers->AiChar, 10);
  EXPECT_EQ(layers->Border, -1) << "a name the table lacks";
}

TEST_F(SingletonTest, FirstStartSavesLevelOne) {
  EXPECT_FALSE(prefs.HasKey("LevelNumber"));
  EXPECT_EQ(SaveData::Instance()->GetCurrentLevel(), 1);
  EXPECT_EQ(prefs.GetInt("LevelNumber"), 1);
}

TEST_F(SingletonTest, LevelsCycleOneTwoThreeOne) {
  const int finished[] = {1, 2, 3};
  const int next[] = {2, 3, 1};
  for (int i = 0; i < 3; ++i) {
    // The number stored is the level to play next: finishing 3 wraps round to 1.
    SaveData::Instance()->SaveCurrentData(finished[i]);
    EXPECT_EQ(prefs.GetInt("LevelNumber"), next[i]);
    EXPECT_EQ(SaveData::Instance()->GetCurrentLevel(), next[i]);
  }
}

TEST_F(SingletonTest, AStoredLevelOutsideOneToThreeReadsAndStoresOne) {
  // 0 and 4 lie just outside the range. Reading also rewrites the key, so a stored 4 becomes 1.
  for (int stored : {0, 4, -7, 1000}) {
    prefs.SetInt("LevelNumber", stored);
    EXPECT_EQ(SaveData::Instance()->GetCurrentLevel(), 1) << stored;
    EXPECT_EQ(prefs.GetInt("LevelNumber"), 1) << stored;
  }
  prefs.SetInt("LevelNumber", 3);
  EXPECT_EQ(SaveData::Instance()->GetCurrentLevel(), 3);
}

}  // namespace
