// The renderer finds what to draw through the registry: live renderers only, in a stable order.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "support/SceneFixture.h"

using namespace engine;
using testing::ElementsAre;

namespace {

// Spawns, disables, deactivates and destroys renderers in a fixture scene, then compares the
// registry's lists with the exact pointers that should remain. Becoming live appends to a list, so
// order is part of each list's contract. Reloading the scene must start the lists afresh.
class RenderRegistryTest : public testing_support::SceneFixture {
 protected:
  // Looked up on each call, so after Reload() it reads the new scene's registry.
  RenderRegistry& registry() { return RenderRegistry::Of(scene()); }
};

TEST_F(RenderRegistryTest, ListsLiveRenderersInTheOrderTheyBecameLive) {
  MeshRenderer* a = Spawn<MeshRenderer>("a");
  MeshRenderer* b = Spawn<MeshRenderer>("b");
  MeshRenderer* c = Spawn<MeshRenderer>("c");
  EXPECT_THAT(registry().MeshRenderers(), ElementsAre(a, b, c));

  b->SetEnabled(false);
  EXPECT_THAT(registry().MeshRenderers(), ElementsAre(a, c));
  // Enabling appends and does not restore the old place: a, b, c becomes a, c, then a, c, b.
  b->SetEnabled(true);
  EXPECT_THAT(registry().MeshRenderers(), ElementsAre(a, c, b));
}

TEST_F(RenderRegistryTest, DeactivatedParentsAndDestroyedObjectsLeaveTheLists) {
  GameObject* parent = scene().CreateObject("parent");
  GameObject* child = scene().CreateObject("child", &parent->transform());
  SpriteRenderer* sprite = child->AddComponent<SpriteRenderer>();
  TextMesh* text = child->AddComponent<TextMesh>();
  LineRenderer* line = Spawn<LineRenderer>("line");
  EXPECT_THAT(registry().SpriteRenderers(), ElementsAre(sprite));
  EXPECT_THAT(registry().TextMeshes(), ElementsAre(text));

  // Only the parent is switched off; the renderers sit on the child.
  parent->SetActive(false);
  EXPECT_TRUE(registry().SpriteRenderers().empty());
  EXPECT_TRUE(registry().TextMeshes().empty());

  line->Destroy(&line->gameObject());
  StepFrames(1);
  EXPECT_TRUE(registry().LineRenderers().empty());
}

TEST_F(RenderRegistryTest, AReloadedSceneListsOnlyItsOwnRenderers) {
  buildScene = [](Scene& s) { s.CreateObject("tile")->AddComponent<MeshRenderer>(); };
  Reload();
  ASSERT_EQ(registry().MeshRenderers().size(), 1u);
  // A count of 2 here would mean the first reload's tile was still listed.
  Reload();
  EXPECT_EQ(registry().MeshRenderers().size(), 1u) << "the old scene's renderers went with it";
}

}  // namespace
