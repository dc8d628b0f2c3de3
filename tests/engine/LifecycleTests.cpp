// The life of objects and components: when each hook runs, deferred destruction, references
// that outlive their targets, templates, messages and reloads.
#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistry.h"
#include "support/SceneFixture.h"

using namespace engine;
using testing::ElementsAre;

namespace {

// Shared by all recorders, so it shows the order of hooks across objects and not just within one.
std::vector<std::string> gLog;

/// Writes "<label>:<hook>" for every hook it receives.
class Recorder final : public Component {
 public:
  explicit Recorder(std::string label = "r") : label_(std::move(label)) {}
  int updates = 0;

 protected:
  void Awake() override { gLog.push_back(label_ + ":Awake"); }
  void OnEnable() override { gLog.push_back(label_ + ":OnEnable"); }
  void Start() override { gLog.push_back(label_ + ":Start"); }
  void Update() override {
    ++updates;
    // Only the first update is logged, which keeps the expected lists the same however many frames
    // a test steps; the counter holds the rest.
    if (updates == 1) gLog.push_back(label_ + ":Update");
  }
  void OnDisable() override { gLog.push_back(label_ + ":OnDisable"); }
  void OnDestroy() override { gLog.push_back(label_ + ":OnDestroy"); }

 private:
  std::string label_;
};

class LifecycleTest : public testing_support::SceneFixture {
 protected:
  // The log is a global and outlives each test, so entries from the test before have to go first.
  LifecycleTest() { gLog.clear(); }
};

TEST_F(LifecycleTest, AddComponentWakesAtOnceAndStartsBeforeTheFirstUpdate) {
  Recorder* r = Spawn<Recorder>();
  EXPECT_THAT(gLog, ElementsAre("r:Awake", "r:OnEnable"));
  StepFrames(2);
  EXPECT_THAT(gLog, ElementsAre("r:Awake", "r:OnEnable", "r:Start", "r:Update"));
  EXPECT_EQ(r->updates, 2);
}

TEST_F(LifecycleTest, SceneLoadWakesParentsBeforeChildrenAfterTheWholeSceneIsBuilt) {
  buildScene = [](Scene& s) {
    GameObject* parent = s.CreateObject("parent");
    parent->AddComponent<Recorder>("parent");
    GameObject* child = s.CreateObject("child", &parent->transform());
    child->AddComponent<Recorder>("child");
    GameObject* hidden = s.CreateObject("hidden");
    hidden->SetActive(false);
    hidden->AddComponent<Recorder>("hidden");
    // Nothing wakes while the scene is still being built.
    EXPECT_TRUE(gLog.empty());
  };
  // The factory set above runs in here, so its check of the empty log is made during this call.
  Reload();
  StepFrames(1);
  // Each object is enabled right after its own Awake, before its child wakes, while the Starts
  // wait until both are awake. The hidden object has no entry at all.
  EXPECT_THAT(gLog, ElementsAre("parent:Awake", "parent:OnEnable", "child:Awake", "child:OnEnable", "parent:Start",
                                "child:Start", "parent:Update", "child:Update"));
}

TEST_F(LifecycleTest, InactiveObjectsWakeAtTheirFirstActivation) {
  GameObject* parent = scene().CreateObject("parent");
  parent->SetActive(false);
  GameObject* child = scene().CreateObject("child", &parent->transform());
  Recorder* r = child->AddComponent<Recorder>();
  StepFrames(3);
  EXPECT_TRUE(gLog.empty());
  EXPECT_FALSE(r->IsAwake());

  parent->SetActive(true);
  EXPECT_THAT(gLog, ElementsAre("r:Awake", "r:OnEnable"));
  // Switched off and on with no frame between: the enable hooks run again at once, Awake does not
  // repeat, and Start, still due, runs only once.
  parent->SetActive(false);
  parent->SetActive(true);
  StepFrames(1);
  EXPECT_THAT(gLog, ElementsAre("r:Awake", "r:OnEnable", "r:OnDisable", "r:OnEnable", "r:Start", "r:Update"));
}

TEST_F(LifecycleTest, DisabledComponentWakesButNeitherEnablesNorUpdates) {
  GameObject* object = scene().CreateObject("o");
  object->SetActive(false);
  Recorder* r = object->AddComponent<Recorder>();
  // Done while the object is inactive, because on an active one AddComponent would already have
  // run OnEnable.
  r->SetEnabled(false);
  object->SetActive(true);
  StepFrames(2);
  EXPECT_THAT(gLog, ElementsAre("r:Awake"));
  EXPECT_EQ(r->updates, 0);
  r->SetEnabled(true);
  StepFrames(1);
  // Start was held back with OnEnable and comes before the first update, though the component woke
  // frames earlier.
  EXPECT_THAT(gLog, ElementsAre("r:Awake", "r:OnEnable", "r:Start", "r:Update"));
}

TEST_F(LifecycleTest, DestructionWaitsForTheEndOfTheFrameAndClearsReferences) {
  // The argument names the object, not the recorder, so the log lines keep the default label "r".
  Recorder* r = Spawn<Recorder>("doomed");
  // Parented to the doomed object and never destroyed by name, so its cleared reference shows that
  // children go with their parent.
  GameObject* child = scene().CreateObject("child", &r->transform());
  Ref<Recorder> ref(r);
  Ref<GameObject> childRef(child);
  StepFrames(1);
  gLog.clear();

  scene().Destroy(&r->gameObject());
  EXPECT_TRUE(ref) << "still alive until the frame ends";
  EXPECT_TRUE(r->gameObject().IsBeingDestroyed());
  StepFrames(1);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(childRef);
  // The first update was logged before the log was cleared, so this list cannot tell whether the
  // object still updated in its last frame.
  EXPECT_THAT(gLog, ElementsAre("r:OnDisable", "r:OnDestroy"));
  EXPECT_EQ(scene().Find("doomed"), nullptr);
}

TEST_F(LifecycleTest, DestroyingOneComponentKeepsItsObject) {
  Recorder* a = Spawn<Recorder>("o", "a");
  Recorder* b = a->gameObject().AddComponent<Recorder>("b");
  Ref<Recorder> aRef(a);
  scene().Destroy(a);
  StepFrames(1);
  EXPECT_FALSE(aRef);
  // The component destroyed was the first of its type on the object, so the look-up now moves on
  // to the second.
  EXPECT_EQ(b->gameObject().GetComponent<Recorder>(), b);
}

TEST_F(LifecycleTest, ReloadDestroysEverythingButSurvivors) {
  Recorder* plain = Spawn<Recorder>("plain", "plain");
  Recorder* kept = Spawn<Recorder>("kept", "kept");
  kept->gameObject().SetSurvivesReload(true);
  Ref<Recorder> plainRef(plain), keptRef(kept);
  StepFrames(1);
  gLog.clear();

  buildScene = [](Scene& s) { s.CreateObject("fresh")->AddComponent<Recorder>("fresh"); };
  runtime.scenes.LoadScene(0);
  EXPECT_TRUE(plainRef) << "the load waits for the end of the frame";
  StepFrames(1);
  EXPECT_FALSE(plainRef);
  ASSERT_TRUE(keptRef);
  // The reference still leads to the same component, but its scene is now the newly loaded one,
  // which the fixture returns from here on.
  EXPECT_EQ(&keptRef->scene(), &scene());
  EXPECT_NE(scene().Find("kept"), nullptr);
  EXPECT_NE(scene().Find("fresh"), nullptr);
  // The survivor leaves the old scene's systems and joins the new one's, without waking again.
  EXPECT_THAT(gLog, ElementsAre("plain:OnDisable", "plain:OnDestroy", "kept:OnDisable", "kept:OnEnable", "fresh:Awake",
                                "fresh:OnEnable"));
  StepFrames(1);
  // One update before the load was asked for, one in the frame that ended with the load, and one
  // in the new scene.
  EXPECT_EQ(kept->updates, 3) << "the survivor goes on updating in the new scene";
}

TEST_F(LifecycleTest, ASurvivorKeepsDrawingPlayingAndItsRoutinesInTheNewScene) {
  GameObject* kept = scene().CreateObject("kept");
  kept->SetSurvivesReload(true);
  auto* renderer = kept->AddComponent<MeshRenderer>();
  auto* source = kept->AddComponent<AudioSource>();
  int ticks = 0;
  Recorder* recorder = kept->AddComponent<Recorder>("kept");
  // The counter is passed as a parameter rather than captured: the lambda is a temporary, gone
  // after this statement, and a coroutine that resumed later would read its captures from a dead
  // object.
  recorder->StartRoutine([](int& count) -> Routine {
    for (;;) {
      ++count;
      co_await NextFrame{};
    }
  }(ticks));
  StepFrames(1);
  ASSERT_THAT(RenderRegistry::Of(scene()).MeshRenderers(), ElementsAre(renderer));

  Reload();
  EXPECT_THAT(RenderRegistry::Of(scene()).MeshRenderers(), ElementsAre(renderer)) << "drawn in the new scene";
  EXPECT_THAT(scene().GetSystem<AudioSystem>().Sources(), ElementsAre(source)) << "heard in the new scene";
  // Taken after the reload, so the check does not depend on how many ticks came before or during
  // it.
  const int before = ticks;
  StepFrames(2);
  EXPECT_EQ(ticks, before + 2) << "its routine goes on";
}

TEST_F(LifecycleTest, AFactoryThatThrowsLeavesAnEmptySceneWithTheSurvivors) {
  Spawn<Recorder>("kept", "kept")->gameObject().SetSurvivesReload(true);
  std::vector<std::string> errors;
  runtime.logSink = [&errors](LogLevel level, std::string_view text) {
    if (level == LogLevel::Error) errors.emplace_back(text);
  };
  buildScene = [](Scene& s) {
    s.CreateObject("half")->AddComponent<Recorder>("half");
    // Thrown after an object and its component exist, so there is something half-built to clear
    // away.
    throw std::runtime_error("bad value");
  };
  gLog.clear();
  // The exception does not reach the caller; the load returns false and the text arrives as one
  // error in the log.
  EXPECT_FALSE(runtime.scenes.LoadSceneNow(0));
  EXPECT_EQ(scene().Find("half", true), nullptr) << "nothing half-built stays";
  EXPECT_NE(scene().Find("kept"), nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("bad value"), std::string::npos);
  // Counted by name instead of comparing the whole log, since the survivor may write hooks of its
  // own during the load.
  EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "half:Awake"), 0) << "the half-built part never woke";
}

TEST_F(LifecycleTest, TemplatesBuildTheWholeHierarchyBeforeAnythingWakes) {
  int awakeSawLabel = 0;
  struct Labelled final : Component {
    std::string label;
    int* seen = nullptr;
    void Awake() override {
      // Both conditions are met only after AddComponent has returned. Had Awake run inside that
      // call, the label would still be empty, the count would stay 0 and the null pointer would
      // not be touched.
      if (label == "set" && transform().ChildCount() == 1) ++*seen;
    }
  };
  ObjectTemplate tile{"Tile", [&](Scene& s, Transform* parent) -> GameObject& {
                        GameObject* root = s.CreateObject("Tile", parent);
                        // Added before the child and the label on purpose, so that waking too
                        // early would show.
                        auto* c = root->AddComponent<Labelled>();
                        s.CreateObject("Label", &root->transform());
                        c->label = "set";
                        c->seen = &awakeSawLabel;
                        return *root;
                      }};
  GameObject* parent = scene().CreateObject("row");
  GameObject* a = scene().Instantiate(tile, &parent->transform());
  GameObject* b = scene().Instantiate(tile, &parent->transform());
  // One for each of the two instances, already counted when Instantiate returns, with no frame
  // stepped.
  EXPECT_EQ(awakeSawLabel, 2);
  EXPECT_NE(a, b);
  EXPECT_EQ(parent->transform().ChildCount(), 2);
  EXPECT_EQ(a->transform().Find("Label")->gameObject().name, "Label");
}

TEST_F(LifecycleTest, LookUpsSearchInHierarchyOrderAndSkipInactiveUnlessAsked) {
  GameObject* root = scene().CreateObject("root");
  GameObject* first = scene().CreateObject("first", &root->transform());
  GameObject* deep = scene().CreateObject("deep", &first->transform());
  GameObject* second = scene().CreateObject("second", &root->transform());
  Recorder* inDeep = deep->AddComponent<Recorder>("deep");
  Recorder* inSecond = second->AddComponent<Recorder>("second");

  // The walk goes root, first, deep, second. Going level by level would meet "second" before
  // "deep" and return the other recorder.
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), inDeep) << "depth first";
  EXPECT_EQ(deep->GetComponentInParent<Recorder>(), inDeep) << "the object itself first";
  EXPECT_EQ(root->GetComponentsInChildren<Recorder>().size(), 2u);
  EXPECT_EQ(scene().FindObjectOfType<Recorder>(), inDeep);

  // This also hides "deep", which is still switched on itself but has an inactive parent.
  first->SetActive(false);
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), inSecond);
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(true), inDeep);
  EXPECT_EQ(scene().FindObjectOfType<Recorder>(), inSecond);
  EXPECT_EQ(scene().FindObjectOfType<Recorder>(true), inDeep);
  EXPECT_EQ(scene().Find("deep"), nullptr);
  EXPECT_EQ(scene().Find("deep", true), deep);
  // The upward search starts at the object itself, yet finds nothing, because its recorder counts
  // as inactive along with it.
  EXPECT_EQ(deep->GetComponentInParent<Recorder>(), nullptr);
}

namespace {
// A component class others derive from, and two leaves: look-ups by a leaf compare exact types,
// look-ups by the base still find every kind.
class Weapon : public Component {};
class Bat final : public Weapon {};
class Glove final : public Weapon {};
}  // namespace

TEST_F(LifecycleTest, LookUpsFindLeavesByTheirOwnTypeAndEveryKindByTheBase) {
  GameObject* object = scene().CreateObject("locker");
  Recorder* recorder = object->AddComponent<Recorder>();
  Glove* glove = object->AddComponent<Glove>();
  Bat* bat = object->AddComponent<Bat>();
  // A second glove after the bat, so that the lists below show order of adding and not grouping by
  // type.
  Glove* spare = object->AddComponent<Glove>();

  EXPECT_EQ(object->GetComponent<Bat>(), bat) << "not the glove before it";
  EXPECT_EQ(object->GetComponent<Glove>(), glove) << "the first of two";
  EXPECT_EQ(object->GetComponent<const Bat>(), bat);
  EXPECT_EQ(object->GetComponent<Weapon>(), glove) << "a base finds the first that derives from it";
  EXPECT_THAT(object->GetComponents<Glove>(), ElementsAre(glove, spare));
  EXPECT_THAT(object->GetComponents<Weapon>(), ElementsAre(glove, bat, spare));
  // Every component derives from this base, so the answer is simply the first one added.
  EXPECT_EQ(object->GetComponent<Component>(), recorder);

  scene().Destroy(bat);
  // Destruction waits for the end of the frame, so the look-up can come back empty only after this
  // step.
  StepFrames(1);
  EXPECT_EQ(object->GetComponent<Bat>(), nullptr);
  EXPECT_EQ(scene().CreateObject("empty")->GetComponent<Glove>(), nullptr);
}

TEST_F(LifecycleTest, MessagesReachEveryComponentThatBoundTheName) {
  GameObject* object = scene().CreateObject("o");
  int shots = 0, other = 0;
  object->AddComponent<Recorder>()->BindMessage("Shoot", [&] { ++shots; });
  object->AddComponent<Recorder>()->BindMessage("Shoot", [&] { ++shots; });
  object->AddComponent<Recorder>()->BindMessage("Other", [&] { ++other; });
  // The result is the number of handlers that ran; a name nobody bound gives 0 and is no error.
  EXPECT_EQ(object->SendMessage("Shoot"), 2);
  EXPECT_EQ(object->SendMessage("Nobody"), 0);
  EXPECT_EQ(shots, 2);
  EXPECT_EQ(other, 0);
}

TEST_F(LifecycleTest, LayersAndTagsAreLookedUpByName) {
  scene().SetLayerName(8, "PlayerChar");
  scene().SetLayerName(9, "AiChar");
  EXPECT_EQ(scene().NameToLayer("AiChar"), 9);
  EXPECT_EQ(scene().NameToLayer("Border"), -1);
  // Known without having been named by this test, unlike layers 8 and 9.
  EXPECT_EQ(scene().NameToLayer("Default"), 0);
  // The unknown name adds no bit, so the mask is 256 + 512 = 768, although looking that name up
  // alone would give -1.
  EXPECT_EQ(scene().LayerMask({"PlayerChar", "AiChar", "Missing"}), (1u << 8) | (1u << 9));
  GameObject* pelvis = scene().CreateObject("pelvis");
  pelvis->tag = "PlayerPelvis";
  EXPECT_EQ(scene().Objects().FindWithTag("PlayerPelvis"), pelvis);
  EXPECT_TRUE(pelvis->CompareTag("PlayerPelvis"));
}

}  // namespace
