// The renderer finds the canvases to draw through the UI's own registry: live ones only, in the
// order they stack.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/render/RenderRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRegistry.h"
#include "support/SceneFixture.h"

using namespace engine;
using testing::ElementsAre;

namespace {

// Spawns canvases and compares the registry's two lists with the expected pointers: one in the
// order they became live, the other sorted by sortingOrder with ties left in live order.
class CanvasRegistryTest : public testing_support::SceneFixture {
 protected:
  CanvasRegistry& registry() { return CanvasRegistry::Of(scene()); }
};

TEST_F(CanvasRegistryTest, CanvasesComeSortedByTheirSortingOrder) {
  Canvas* hud = Spawn<Canvas>("hud");
  Canvas* popup = Spawn<Canvas>("popup");
  Canvas* background = Spawn<Canvas>("background");
  // The orders are set after spawning, so the sorted list has to reflect current values. The hud
  // keeps its default, which falls between -1 and 10.
  popup->sortingOrder = 10;
  background->sortingOrder = -1;
  EXPECT_THAT(registry().SortedCanvases(), ElementsAre(background, hud, popup));
}

TEST_F(CanvasRegistryTest, ADisabledCanvasLeavesAndComesBackLast) {
  Canvas* hud = Spawn<Canvas>("hud");
  Canvas* popup = Spawn<Canvas>("popup");
  hud->SetEnabled(false);
  EXPECT_THAT(registry().Canvases(), ElementsAre(popup));
  hud->SetEnabled(true);
  EXPECT_THAT(registry().SortedCanvases(), ElementsAre(popup, hud)) << "equal orders keep the order they became live";
}

// FindSystem must itself leave the registry unmade, or the lookup would spoil the check.
TEST_F(CanvasRegistryTest, ACanvasAloneMakesNoRenderRegistry) {
  Spawn<Canvas>("hud");
  EXPECT_EQ(scene().FindSystem<RenderRegistry>(), nullptr) << "a UI alone needs no render registry";
}

}  // namespace
