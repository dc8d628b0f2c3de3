// The renderer finds what to draw through the registry: live renderers only, each once; a renderer
// that leaves hands its place to the last, and particle systems keep the order they became live in.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "support/SceneFixture.h"

using namespace engine;
using testing::ElementsAre;
using testing::UnorderedElementsAreArray;

namespace {

// Switches renderers on and off, deactivates, destroys and reloads them, and after each change
// compares the registry's lists with what should be live. Mesh renderers may change order when one
// leaves, so the long scrambled run compares them as a set, while particle systems are compared in
// exact order. The registry is looked up from the scene on each call, so the checks after a reload
// read the new scene's lists.
class RenderRegistryTest : public testing_support::SceneFixture {
 protected:
  RenderRegistry& registry() { return RenderRegistry::Of(scene()); }
};

TEST_F(RenderRegistryTest, ListsEachLiveRendererOnceThroughAnyOrderOfEnablingAndDisabling) {
  MeshRenderer* a = Spawn<MeshRenderer>("a");
  MeshRenderer* b = Spawn<MeshRenderer>("b");
  MeshRenderer* c = Spawn<MeshRenderer>("c");
  EXPECT_THAT(registry().MeshRenderers(), ElementsAre(a, b, c));
  b->SetEnabled(false);
  EXPECT_THAT(registry().MeshRenderers(), ElementsAre(a, c)) << "the last takes the place of the one that left";
  b->SetEnabled(true);
  // Coming back appends: b held the second place before and now stands last.
  EXPECT_THAT(registry().MeshRenderers(), ElementsAre(a, c, b));

  // Many renderers leaving and coming back in a scrambled order: the list always holds exactly
  // the enabled ones; enabling twice or disabling twice changes nothing.
  std::vector<MeshRenderer*> all{a, b, c};
  for (int i = 0; i < 40; ++i) all.push_back(Spawn<MeshRenderer>("more"));
  std::vector<bool> enabled(all.size(), true);
  for (int step = 0; step < 400; ++step) {
    // With 43 renderers, 7919 leaves a remainder of 7, so each step moves seven places on and any
    // 43 steps in a row visit every renderer once.
    const std::size_t which = static_cast<std::size_t>(step * 7919 % static_cast<int>(all.size()));
    const bool on = step % 3 == 0;
    all[which]->SetEnabled(on);
    // SetEnabled has already updated the list, so this repeats the call: a second Add must not
    // list the renderer twice, and a second Remove must not drop another one.
    on ? registry().Add(*all[which]) : registry().Remove(*all[which]);  // twice: no change
    enabled[which] = on;
  }
  std::vector<MeshRenderer*> live;
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (enabled[i]) live.push_back(all[i]);
  }
  // The last 43 steps decide each final state; 15 of them are multiples of three, so 15 renderers
  // stay live. The two bounds keep the comparison from being trivial.
  ASSERT_GT(live.size(), 0u);
  ASSERT_LT(live.size(), all.size());
  EXPECT_THAT(registry().MeshRenderers(), UnorderedElementsAreArray(live));
}

TEST_F(RenderRegistryTest, ParticleSystemsKeepTheOrderTheyBecameLiveInWhenOneLeaves) {
  ParticleSystem* a = Spawn<ParticleSystem>("a");
  ParticleSystem* b = Spawn<ParticleSystem>("b");
  ParticleSystem* c = Spawn<ParticleSystem>("c");
  a->SetEnabled(false);
  // Filling the gap with the last entry would give c, b here. The list then goes b, c, a; then c,
  // a; then a; then a, c.
  EXPECT_THAT(registry().ParticleSystems(), ElementsAre(b, c));
  a->SetEnabled(true);
  b->SetEnabled(false);
  c->SetEnabled(false);
  c->SetEnabled(true);
  EXPECT_THAT(registry().ParticleSystems(), ElementsAre(a, c));
}

TEST_F(RenderRegistryTest, DeactivatedParentsAndDestroyedObjectsLeaveTheLists) {
  GameObject* parent = scene().CreateObject("parent");
  GameObject* child = scene().CreateObject("child", &parent->transform());
  SpriteRenderer* sprite = child->AddComponent<SpriteRenderer>();
  TextMesh* text = child->AddComponent<TextMesh>();
  LineRenderer* line = Spawn<LineRenderer>("line");
  EXPECT_THAT(registry().SpriteRenderers(), ElementsAre(sprite));
  EXPECT_THAT(registry().TextMeshes(), ElementsAre(text));

  parent->SetActive(false);
  EXPECT_TRUE(registry().SpriteRenderers().empty());
  EXPECT_TRUE(registry().TextMeshes().empty());

  // The frame after this lets the destruction finish before the list is read; the pointer must not
  // be used again.
  line->Destroy(&line->gameObject());
  StepFrames(1);
  EXPECT_TRUE(registry().LineRenderers().empty());
}

TEST_F(RenderRegistryTest, AReloadedSceneListsOnlyItsOwnRenderers) {
  buildScene = [](Scene& s) { s.CreateObject("tile")->AddComponent<MeshRenderer>(); };
  Reload();
  ASSERT_EQ(registry().MeshRenderers().size(), 1u);
  Reload();
  EXPECT_EQ(registry().MeshRenderers().size(), 1u) << "the old scene's renderers went with it";
}

}  // namespace
