// Required references: what a component lists as needed is checked once its scene's build
// ends (a build registered through RefusingEmptyRequiredRefs), and a scene that leaves one empty
// is refused in one line before anything in it wakes.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/RequiredRefs.h"
#include "support/SceneFixture.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Scene;
using engine::Transform;

/// A component that needs its target, its recipe and a list with every entry set.
class Hooked final : public engine::Component {
 public:
  // A Ref whose object was destroyed counts as empty, just like one that was never set, so a
  // target can be lost during the build as well.
  Ref<Transform> target;
  engine::ObjectTemplate recipe;
  std::vector<Ref<GameObject>> parts;
  // Points outside the component, so the test can still read the result after the scene and this
  // object are gone. It stays null where nobody watches, hence the check in Awake.
  bool* woke = nullptr;

  // The order of these calls matters: the refusal names the first empty field, and
  // EmptyRequiredRefs returns the names in the same order. The strings appear as they are in the
  // expected lines.
  void ListRequiredRefs(engine::RequiredRefs& refs) const override {
    refs.Need("target", target);
    refs.Need("recipe", recipe);
    // An empty list fails as much as a list with one null entry, and both are reported under the
    // list's name, without an index.
    refs.NeedEach("parts", parts);
  }

 protected:
  void Awake() override {
    if (woke) *woke = true;
  }
};

/// Builds a Hooked on "Group/Hook" (Group inactive when asked), every field set, then lets the
/// case undo one.
struct HookCase {
  // Becomes part of the test's name, so it must be unique among the cases and hold only letters,
  // digits and underscores.
  const char* name;
  std::function<void(Scene&, Hooked&)> spoil;
  const char* line;  // empty: the scene builds
};
// GoogleTest finds this by argument lookup and prints the case by name in its failure output.
void PrintTo(const HookCase& c, std::ostream* out) { *out << c.name; }

class RequiredRefsTest : public testing_support::SceneFixture, public testing::WithParamInterface<HookCase> {};

TEST_P(RequiredRefsTest, ABuildThatLeavesARequiredReferenceEmptyIsRefusedBeforeAnythingWakes) {
  std::vector<std::string> errors;
  // Keeps errors only, and copies each text because a string_view does not own its characters.
  runtime.logSink = [&errors](engine::LogLevel level, std::string_view text) {
    if (level == engine::LogLevel::Error) errors.emplace_back(text);
  };
  bool woke = false;
  // The wrapper adds the check after the build has run. The captured locals are used while
  // LoadSceneNow runs the build, so they must be declared before it.
  runtime.scenes.Register(0, "Test", engine::RefusingEmptyRequiredRefs([&](Scene& scene) {
    GameObject* group = scene.CreateObject("Group");
    GameObject* part = scene.CreateObject("Part", &group->transform());
    auto* hook = scene.CreateObject("Hook", &group->transform())->AddComponent<Hooked>();
    hook->woke = &woke;
    hook->target = &part->transform();
    hook->recipe = {"Recipe", [](Scene& s, Transform* parent) -> GameObject& { return *s.CreateObject("Made", parent); }};
    hook->parts = {part, group};
    // Runs last, once every field is set, so whatever the case undoes is all that can be empty.
    GetParam().spoil(scene, *hook);
  }));
  const std::string expected = GetParam().line;
  EXPECT_EQ(runtime.scenes.LoadSceneNow(0), expected.empty());
  if (expected.empty()) {
    EXPECT_TRUE(errors.empty()) << testing::PrintToString(errors);
    return;
  }
  // Exactly one line is expected even when two fields are empty. The assert also ends the test
  // before errors[0] would read an empty vector.
  ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(errors);
  EXPECT_EQ(errors[0], "scene \"Test\" failed to build: " + expected);
  EXPECT_FALSE(woke) << "the refused scene never woke";
  EXPECT_EQ(scene().Find("Hook", true), nullptr) << "nothing of it stays";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RequiredRefsTest,
    testing::Values(
        HookCase{"EverythingSet", [](Scene&, Hooked&) {}, ""},
        HookCase{"TargetNeverSet", [](Scene&, Hooked& h) { h.target = nullptr; },
                 "object \"Group/Hook\": Hooked.target is required but empty"},
        HookCase{"TargetDestroyedDuringTheBuild",
                 [](Scene& s, Hooked& h) {
                   GameObject* gone = s.CreateObject("Gone");
                   h.target = &gone->transform();
                   s.Destroy(gone);
                   // Destroy alone leaves the object alive for a while; the flush deletes it
                   // within the build, so the check meets a Ref that was set and then lost.
                   s.Objects().FlushDestroyed();
                 },
                 "object \"Group/Hook\": Hooked.target is required but empty"},
        HookCase{"RecipeWithoutABuild", [](Scene&, Hooked& h) { h.recipe = {}; },
                 "object \"Group/Hook\": Hooked.recipe is required but empty"},
        HookCase{"EmptyList", [](Scene&, Hooked& h) { h.parts.clear(); },
                 "object \"Group/Hook\": Hooked.parts is required but empty"},
        HookCase{"OneEntryOfTheListEmpty", [](Scene&, Hooked& h) { h.parts.emplace_back(nullptr); },
                 "object \"Group/Hook\": Hooked.parts is required but empty"},
        HookCase{"OnAnInactiveObject",
                 [](Scene&, Hooked& h) {
                   // Switches off Group, the parent, which makes Hook inactive through its
                   // hierarchy; the check must reach it all the same.
                   h.transform().Parent()->gameObject().SetActive(false);
                   h.target = nullptr;
                 },
                 "object \"Group/Hook\": Hooked.target is required but empty"},
        HookCase{"TwoEmptyTheFirstNamed",
                 [](Scene&, Hooked& h) {
                   // The target stays set, so recipe is the first empty name in listing order and
                   // parts goes unmentioned.
                   h.recipe = {};
                   h.parts.clear();
                 },
                 "object \"Group/Hook\": Hooked.recipe is required but empty"}),
    [](const testing::TestParamInfo<HookCase>& info) { return std::string(info.param.name); });

TEST(RequiredRefs, ListsTheEmptyFieldsOfOneComponentInTheOrderItNamesThem) {
  engine::Runtime runtime;
  // Registered without the wrapper, and the component is added after the load, so a Hooked with
  // empty fields can exist here and be asked directly.
  runtime.scenes.Register(0, "Bare", [](Scene&) {});
  runtime.scenes.LoadSceneNow(0);
  auto* hook = runtime.ActiveScene().CreateObject("Hook")->AddComponent<Hooked>();
  EXPECT_EQ(engine::EmptyRequiredRefs(*hook), (std::vector<std::string>{"target", "recipe", "parts"}));
  hook->target = &hook->transform();
  EXPECT_EQ(engine::EmptyRequiredRefs(*hook), (std::vector<std::string>{"recipe", "parts"}));
}

}  // namespace
