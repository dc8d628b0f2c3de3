// The tile the boss rests on blinks six times and then hands its multiplier to the level manager.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/GameEvents.h"
#include "engine/render/ShaderProperty.h"
#include "game/arena/PostLevelBlink.h"
#include "game/arena/PostLevelGroundMult.h"
#include "game/core/LevelManager.h"
#include "game/finalhit/UIResultVFX.h"
#include "game/path/UIManager.h"
#include "support/SceneFixture.h"

namespace {

using engine::Rgba;

// Frames of 0.02 s: the 0.12 s halves of a blink end on whole frames.
constexpr float kStep = 0.02f;

// Shared scene for the blink tests: a tile carrying a renderer and a multiplier, the services the
// hand-over needs, and a recorder for game events. The blink component is left out on purpose.
// Each test adds it itself, because the blinking begins at that moment and the frame counts are
// measured from there.
class PostLevelBlinkTest : public testing_support::SceneFixture {
 protected:
  PostLevelBlinkTest() {
    // The callback captures this fixture, so the destructor has to remove it; left registered, a
    // later event would write into a destroyed vector.
    listener = engine::GameEvents::AddListener([this](std::string_view name, const engine::GameEvents::Fields& fields) {
      events.push_back({std::string(name), fields});
    });
    // The level's services, without letting the level start.
    engine::GameObject* services = scene().CreateObject("Services");
    services->AddComponent<UIResultVFX>();
    services->AddComponent<UIManager>();
    services->AddComponent<LevelManager>()->SetEnabled(false);

    engine::GameObject* tile = scene().CreateObject("PostLevel_7");
    renderer = tile->AddComponent<engine::MeshRenderer>();
    // Both colour properties start out equal, so a later difference shows which of the two the
    // blink has written.
    engine::MaterialPropertyBlock gradientColour;
    gradientColour.SetColor(engine::ShaderProperty::kColor, kTileColour);
    gradientColour.SetColor(engine::ShaderProperty::kColorDim, kTileColour);
    renderer->SetPropertyBlock(gradientColour);
    // Set before any test adds the blink, whose TileBlink event already carries this 7.
    tile->AddComponent<PostLevelGroundMult>()->Mult = 7;
    tileObject = tile;
  }
  ~PostLevelBlinkTest() override { engine::GameEvents::RemoveListener(listener); }

  Rgba Colour(const char* property) const { return renderer->GetPropertyBlock().GetColor(property); }
  // Returns a copy of the first event with this name, or nullopt if none has come; a repeat of the
  // same event goes unnoticed here.
  std::optional<engine::GameEvents::Fields> Event(const std::string& name) const {
    for (const auto& event : events) {
      if (event.first == name) return event.second;
    }
    return std::nullopt;
  }

  const Rgba kTileColour{0.2f, 0.4f, 0.6f, 1.0f};
  // Each channel is the mean of the tile's and 1: (0.2 + 1) / 2 = 0.6, then 0.7 and 0.8.
  const Rgba kBlinkColour{0.6f, 0.7f, 0.8f, 1.0f};  // half-way to white
  engine::GameObject* tileObject = nullptr;
  engine::MeshRenderer* renderer = nullptr;
  std::vector<std::pair<std::string, engine::GameEvents::Fields>> events;
  engine::GameEvents::ListenerId listener = 0;
};

TEST_F(PostLevelBlinkTest, TheTileBlinksHalfWayToWhiteSixTimesAndOnlyItsLitColourChanges) {
  tileObject->AddComponent<PostLevelBlink>();
  // No frame has been stepped yet, so the event must come from adding the component itself.
  ASSERT_TRUE(Event("TileBlink"));
  EXPECT_EQ((*Event("TileBlink"))["mult"], 7);

  // Sampled every frame: each blink is 6 frames at the blink colour, then 6 at the tile's own.
  std::string seen = NearlyEqual(Colour(engine::ShaderProperty::kColor), kBlinkColour) ? "B" : "T";
  // One sample before the loop and 90 within it give 91, which is 19 more than the 72 that six
  // blinks fill.
  for (int frame = 0; frame < 90; ++frame) {
    StepFrames(1, kStep);
    const Rgba lit = Colour(engine::ShaderProperty::kColor);
    ASSERT_TRUE(NearlyEqual(lit, kBlinkColour) || NearlyEqual(lit, kTileColour)) << "frame " << frame;
    EXPECT_TRUE(NearlyEqual(Colour(engine::ShaderProperty::kColorDim), kTileColour));
    seen += NearlyEqual(lit, kBlinkColour) ? "B" : "T";
  }
  std::string expected;
  for (int blink = 0; blink < 6; ++blink) expected += "BBBBBBTTTTTT";
  expected += std::string(91 - expected.size(), 'T');  // and it stays at its own colour
  EXPECT_EQ(seen, expected);
}

TEST_F(PostLevelBlinkTest, TheLevelManagerGetsTheTilesMultiplierAfterOnePointFourFourSeconds) {
  tileObject->AddComponent<PostLevelBlink>();
  // 71 x 0.02 = 1.42 s, one frame short of the end.
  StepFrames(71, kStep);
  EXPECT_FALSE(Event("Coins")) << "reported before the sixth blink ended";
  EXPECT_FALSE(Event("LevelSaved"));

  StepFrames(1, kStep);  // 72 x 0.02 = 1.44 s
  ASSERT_TRUE(Event("Coins"));
  EXPECT_EQ((*Event("Coins"))["amount"], 700);  // 100 coins per unit of the multiplier
  ASSERT_TRUE(Event("LevelSaved"));
  EXPECT_EQ((*Event("LevelSaved"))["level"], 2);
}

TEST_F(PostLevelBlinkTest, SlowMotionStretchesTheBlinkingWithGameTime) {
  runtime.clock.SetTimeScale(0.5f);
  tileObject->AddComponent<PostLevelBlink>();
  // At half speed a frame adds 0.01 s of game time: 143 frames reach 1.43 s, and the next one 1.44
  // s.
  StepFrames(143, kStep);
  EXPECT_FALSE(Event("Coins"));
  StepFrames(1, kStep);
  EXPECT_TRUE(Event("Coins"));
}

}  // namespace
