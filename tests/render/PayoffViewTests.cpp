// What the player reads at the big moments, measured on the real level as it is drawn: the
// chosen tile's number while the boss lies on it, the level-1 route tutorial over the field, and
// the win panel's reward. Text is measured by the renderer's own layout of its glyphs (their
// ink, padding left out) projected through the main camera, so the checks fail as soon as the
// framing, the text's size or its place regress.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "support/EventLog.h"
#include "content/LevelScene.h"
#include "content/ScriptTargets.h"
#include "engine/camera/CameraSystem.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ShaderProperty.h"
#include "engine/render/TextMesh.h"
#include "engine/render/gl/TextLayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UiLayout.h"
#include "game/ai/AiBrain.h"
#include "game/ai/AiData.h"
#include "game/arena/PostLevelGroundMult.h"
#include "game/arena/CollectableBall.h"
#include "game/core/PhaseSwitcher.h"
#include "game/finalhit/AiBoss.h"
#include "game/finalhit/BallScaler.h"
#include "game/finalhit/UIResultVFX.h"
#include "game/path/UIManager.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using render_tests::Frame;
using render_tests::RenderFixture;

/// A screen rectangle by its corners (pixels, origin bottom-left).
struct Box {
  Vec2 low{std::numeric_limits<float>::max()};
  Vec2 high{std::numeric_limits<float>::lowest()};
  bool behind = false;  // some corner lay behind the camera

  void Add(Vec2 p) {
    low = glm::min(low, p);
    high = glm::max(high, p);
  }
  float Height() const { return high.y - low.y; }
  bool Inside(Vec2 size, float margin = 0.0f) const {
    return !behind && low.x >= margin && low.y >= margin && high.x <= size.x - margin && high.y <= size.y - margin;
  }
  bool Overlaps(const Box& other) const {
    return low.x < other.high.x && other.low.x < high.x && low.y < other.high.y && other.low.y < high.y;
  }
};

std::ostream& operator<<(std::ostream& out, const Box& box) {
  return out << "(" << box.low.x << ", " << box.low.y << ")-(" << box.high.x << ", " << box.high.y << ")";
}

/// Where the ink of a block laid out in lines lands: each glyph's quad without its padding.
template <class ToScreen>
Box InkBox(const engine::TextBlock& block, ToScreen toScreen) {
  const float pad = static_cast<float>(engine::FontAtlas::kPadding) / engine::FontAtlas::kLinePixels;
  Box box;
  for (const engine::GlyphQuad& glyph : block.glyphs) {
    const Vec2 low = glyph.min + Vec2(pad), high = glyph.max - Vec2(pad);
    for (const Vec2 corner : {low, high, Vec2(low.x, high.y), Vec2(high.x, low.y)}) toScreen(corner, box);
  }
  return box;
}

class PayoffViewTest : public RenderFixture {
 protected:
  void Load(int level) {
    prefs.SetInt("LevelNumber", level);
    content::RegisterScenes(runtime.scenes);
    runtime.scenes.LoadSceneNow(0);
    StepFrames(1);
  }

  Vec2 Screen() const { return {static_cast<float>(runtime.screen.width), static_cast<float>(runtime.screen.height)}; }

  /// The ink of a text in the world, on screen now.
  Box OnScreen(const engine::TextMesh& text) {
    const engine::TextBlock block =
        engine::LayOutText(Renderer().Font(), text.CodePoints(), text.anchor, text.alignment, text.lineSpacing);
    const engine::Mat4 toWorld = text.transform().LocalToWorldMatrix();
    const engine::Camera& camera = *engine::Camera::Main(scene());
    return InkBox(block, [&](Vec2 corner, Box& box) {
      const Vec3 world(toWorld * engine::Vec4(corner * text.characterSize, 0.0f, 1.0f));
      const Vec3 seen = camera.WorldToScreenPoint(world);
      box.behind = box.behind || seen.z <= 0.0f;
      box.Add({seen.x, seen.y});
    });
  }

  /// The ink of a UI text on screen now, placed in its rect as the renderer places it.
  Box OnScreen(const engine::UIText& text) {
    const engine::TextBlock block =
        engine::LayOutText(Renderer().Font(), text.CodePoints(), text.anchor, text.alignment, text.lineSpacing);
    const auto* rect = text.gameObject().GetComponent<engine::RectTransform>();
    const engine::Rect area = engine::ComputeScreenRect(*rect, Screen());
    const float pixels = text.fontSize * engine::ComputePixelScale(*rect, Screen());
    const int column = static_cast<int>(text.anchor) % 3, row = static_cast<int>(text.anchor) / 3;
    const Vec2 at{area.x + area.width * 0.5f * static_cast<float>(column),
                  area.y + area.height * (1.0f - 0.5f * static_cast<float>(row))};
    return InkBox(block, [&](Vec2 corner, Box& box) { box.Add(at + corner * pixels); });
  }

  /// The screen box of every mesh drawn below `object` (a chaser's sight ring on the turf, not
  /// part of his figure, left out).
  Box OnScreen(const engine::GameObject& object) {
    const engine::Camera& camera = *engine::Camera::Main(scene());
    Box box;
    for (const engine::MeshRenderer* renderer : object.GetComponentsInChildren<engine::MeshRenderer>()) {
      if (renderer->gameObject().name == "SightRing") continue;
      const engine::Mat4 toWorld = renderer->transform().LocalToWorldMatrix();
      for (const Vec3& p : renderer->mesh->Positions()) {
        const Vec3 seen = camera.WorldToScreenPoint(Vec3(toWorld * engine::Vec4(p, 1.0f)));
        box.behind = box.behind || seen.z <= 0.0f;
        box.Add({seen.x, seen.y});
      }
    }
    return box;
  }

  static Box RectBox(const engine::Rect& rect) {
    Box box;
    box.Add(rect.Min());
    box.Add(rect.Max());
    return box;
  }

  /// Steps until a new event `event` (with `field` equal to `value`, when given) has come.
  testing_support::EventLog events{runtime};

  bool StepUntil(const std::string& event, float seconds, const char* field = nullptr, const nlohmann::json& value = {}) {
    const auto heard = [&] {
      for (const nlohmann::json& fields : events.Named(event)) {
        if (!field || (fields.contains(field) && fields[field] == value)) return true;
      }
      return false;
    };
    for (int frame = 0; frame < static_cast<int>(seconds / kFrame) && !heard(); ++frame) StepFrames(1);
    return heard();
  }
  void Touch(engine::TouchPhase phase, Vec2 at) {
    driver.StepFrame(kFrame, {engine::Touch{0, phase, at, {0.0f, 0.0f}}});
  }
  Vec2 ScreenOf(Vec3 world) {
    const Vec3 p = engine::Camera::Main(scene())->WorldToScreenPoint(world);
    return {p.x, p.y};
  }

  /// From the level's start to the boss at rest: chasers and spare balls off the field, the
  /// carried ball grown by `balls`, a straight route into the far zone `entryX` off its centre,
  /// the run (level 1's run tutorial touched away) and the tap as the window opens.
  void PlayToTheRest(int balls, float entryX) {
    AiData::Existing()->DisableOnTest();
    for (CollectableBall* spare : scene().FindObjectsOfType<CollectableBall>()) spare->gameObject().SetActive(false);
    for (int i = 0; i < balls; ++i) BallScaler::Instance()->ScaleUp();
    const Vec3 runner = *content::FindScriptTarget(scene(), "runner");
    const Vec3 touchdown = *content::FindScriptTarget(scene(), "touchdown") + Vec3(entryX, 0.0f, 0.0f);
    StepSeconds(0.4f);
    const int points = 30;
    for (int i = 0; i <= points; ++i) {
      const float t = static_cast<float>(i) / points;
      const Vec3 at = runner + (touchdown - runner) * t;
      Touch(i == 0 ? engine::TouchPhase::Began : i == points ? engine::TouchPhase::Ended : engine::TouchPhase::Moved,
            ScreenOf(at));
    }
    ASSERT_TRUE(StepUntil("RunStart", 4.0f));
    if (prefs.GetInt("LevelNumber") == 1) {
      ASSERT_TRUE(StepUntil("Tutorial", 2.0f, "name", "Action"));
      Touch(engine::TouchPhase::Began, {195.0f, 100.0f});
      Touch(engine::TouchPhase::Ended, {195.0f, 100.0f});
    }
    ASSERT_TRUE(StepUntil("FinalHitWindow", 30.0f, "open", true));
    StepFrames(2);
    Touch(engine::TouchPhase::Began, {195.0f, 422.0f});
    Touch(engine::TouchPhase::Ended, {195.0f, 422.0f});
    ASSERT_TRUE(StepUntil("BossRest", 25.0f));
  }
};

struct RestCase {
  int level;
  int balls;
  float entryX;  // where the route enters the far zone, off its centre line
};

class TileNumberAtRestTest : public PayoffViewTest, public ::testing::WithParamInterface<RestCase> {};

// At rest and through the whole blink the chosen tile's number is on screen, whole and at
// least 40 px tall at 390 x 844, whatever the ball did and wherever the boss lined up.
TEST_P(TileNumberAtRestTest, TheChosenTilesNumberIsWholeAndBigOnScreenFromTheRestThroughTheBlink) {
  const RestCase c = GetParam();
  Load(c.level);
  PlayToTheRest(c.balls, c.entryX);
  if (HasFatalFailure()) return;
  AiBoss& boss = *AiBoss::Existing();
  ASSERT_TRUE(boss.chosenTile) << "a tile was chosen";
  const engine::TextMesh& number = *boss.chosenTile->GetComponentInChildren<engine::TextMesh>(true);
  ASSERT_TRUE(number.Enabled()) << "its number shows";
  // Drawn, in its dark ink, and not hidden under him: a good share of its box is ink.
  const Frame frame = DrawFrame();
  const Box drawn = OnScreen(number);
  int pixels = 0, ink = 0;
  for (int y = std::max(0, static_cast<int>(drawn.low.y)); y < std::min(frame.height, static_cast<int>(drawn.high.y)); ++y) {
    for (int x = std::max(0, static_cast<int>(drawn.low.x)); x < std::min(frame.width, static_cast<int>(drawn.high.x)); ++x) {
      const render_tests::Rgb8 seen = frame.At(x, y);
      ++pixels;
      ink += seen.r + seen.g + seen.b < 130 && seen.b >= seen.r ? 1 : 0;  // dark blue-black, not his dark red
    }
  }
  ASSERT_GT(pixels, 0);
  RecordProperty("inkShare", std::to_string(static_cast<float>(ink) / static_cast<float>(pixels)));
  EXPECT_GT(static_cast<float>(ink) / static_cast<float>(pixels), 0.2f) << number.text << ": " << ink << " of " << pixels;

  engine::CameraSystem& cameras = scene().GetSystem<engine::CameraSystem>();
  float smallest = std::numeric_limits<float>::max();
  int frames = 0;
  for (; events.Named("Panel").size() < 2 && frames < 200; ++frames) {  // the final-hit panel, then the win panel
    const Box seen = OnScreen(number);
    smallest = std::min(smallest, seen.Height());
    ASSERT_TRUE(seen.Inside(Screen())) << number.text << " at frame " << frames << " of the rest: " << seen;
    ASSERT_EQ(cameras.LiveCamera(), PhaseSwitcher::Instance()->postLevelCamera.Get()) << "the post-level camera";
    StepFrames(1);
  }
  RecordProperty("smallestNumberPixels", std::to_string(smallest));
  EXPECT_GT(frames, 80) << "the blink lasts 1.44 s";
  EXPECT_GE(smallest, 40.0f) << number.text << " is " << smallest << " px tall at its smallest";
  const Box body = OnScreen(boss.gameObject());
  EXPECT_TRUE(body.high.x > 0.0f && body.low.x < Screen().x && body.high.y > 0.0f && body.low.y < Screen().y)
      << "the boss lies in the picture beside it: " << body;
}

INSTANTIATE_TEST_SUITE_P(LevelsAndBalls, TileNumberAtRestTest,
                         ::testing::Values(RestCase{1, 0, -9.0f}, RestCase{1, 3, 0.0f}, RestCase{1, 7, 12.0f},
                                           RestCase{2, 0, 6.0f}, RestCase{2, 3, -13.0f}, RestCase{2, 7, 2.0f},
                                           RestCase{3, 0, 13.0f}, RestCase{3, 3, -4.0f}, RestCase{3, 7, -12.0f}));

/// Relative luminance of an sRGB colour (0 black .. 1 white).
float Luminance(engine::Rgba c) {
  const auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
  return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}
/// How far apart two colours' lightness is: 1 (none) to 21 (black on white); text reads well from 4.5.
float Contrast(engine::Rgba a, engine::Rgba b) {
  const float la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// Every tile's number stands out from its tile, green, yellow or pale gold, and from the
// lighter colour of its blink.
TEST_F(PayoffViewTest, EveryTileNumberStandsOutFromItsTileAndFromItsBlink) {
  Load(3);
  const std::vector<PostLevelGroundMult*> tiles = scene().FindObjectsOfType<PostLevelGroundMult>();
  ASSERT_EQ(tiles.size(), 70u);
  float lowest = std::numeric_limits<float>::max();
  for (const PostLevelGroundMult* tile : tiles) {
    engine::MaterialPropertyBlock block;
    tile->gameObject().GetComponent<engine::MeshRenderer>()->GetPropertyBlock(block);
    const engine::Rgba surface = block.GetColor(engine::ShaderProperty::kColor);
    const engine::Rgba blink = engine::Lerp(engine::Rgba{1.0f, 1.0f, 1.0f, 1.0f}, surface, 0.5f);
    const engine::Rgba ink = tile->GetComponentInChildren<engine::TextMesh>(true)->color;
    lowest = std::min({lowest, Contrast(ink, surface), Contrast(ink, blink)});
  }
  RecordProperty("lowestContrast", std::to_string(lowest));
  EXPECT_GE(lowest, 4.5f);
}

// The route tutorial of level 1 sits on a backing that keeps its words readable over the
// field, and neither covers a chaser nor a spare ball as the level opens.
TEST_F(PayoffViewTest, TheRouteTutorialHasABackingThatCoversNoChaserAndNoBallAtTheStart) {
  Load(1);
  DrawFrame();
  const Frame frame = DrawFrame();
  engine::GameObject* tutorial = scene().Find("PathTutorial");
  ASSERT_NE(tutorial, nullptr);
  ASSERT_TRUE(tutorial->ActiveInHierarchy()) << "level 1 opens with it";
  const engine::Transform* backingObject = tutorial->transform().Find("Backing");
  ASSERT_NE(backingObject, nullptr);
  const auto* backingRect = backingObject->gameObject().GetComponent<engine::RectTransform>();
  const Box backing = RectBox(engine::ComputeScreenRect(*backingRect, Screen()));
  ASSERT_TRUE(backing.Inside(Screen())) << backing;
  const Box words = OnScreen(*backingObject->gameObject().GetComponentInChildren<engine::UIText>());
  EXPECT_TRUE(words.low.x >= backing.low.x + 4 && words.high.x <= backing.high.x - 4 && words.low.y >= backing.low.y + 4 &&
              words.high.y <= backing.high.y - 4)
      << "the words " << words << " sit inside the backing " << backing;

  std::vector<const engine::GameObject*> covered;
  for (const engine::Ref<AiBrain>& chaser : AiData::Existing()->aiBrains) covered.push_back(&chaser->gameObject());
  for (const CollectableBall* ball : scene().FindObjectsOfType<CollectableBall>()) covered.push_back(&ball->gameObject());
  ASSERT_GE(covered.size(), 4u) << "level 1's chasers and balls";
  for (const engine::GameObject* object : covered) {
    const Box seen = OnScreen(*object);
    EXPECT_FALSE(seen.Overlaps(backing)) << object->name << " at " << seen << " lies under the backing " << backing;
  }

  // Drawn: between the lines of text the backing's dark shows, not the bright field.
  const int x = static_cast<int>(backing.low.x + 10.0f), y = static_cast<int>((backing.low.y + backing.high.y) / 2.0f);
  const render_tests::Rgb8 seen = frame.At(x, y);
  EXPECT_LT(seen.r + seen.g + seen.b, 200) << "(" << seen.r << ", " << seen.g << ", " << seen.b << ") at " << x << ", " << y;
}

// The reward reads "×13  1300": the multiplier beside the coins, each whole inside the box and
// apart from the other, for the smallest, a middling and the largest reward.
TEST_F(PayoffViewTest, TheWinPanelShowsTheMultiplierBesideTheCoinsAndBothFitTheirBox) {
  Load(2);
  engine::GameObject* coins = UIManager::Instance()->gameObject().GetComponent<UIResultVFX>()->CollectedCoins.Get();
  ASSERT_NE(coins, nullptr);
  for (const int mult : {1, 13, 70}) {
    SCOPED_TRACE(mult);
    UIManager::Instance()->BringUpWinPanel(mult);
    StepSeconds(0.5f);  // the pop has landed
    const auto* amount = coins->transform().Find("Amount")->gameObject().GetComponent<engine::UIText>();
    const auto* multiplier = coins->transform().Find("Multiplier")->gameObject().GetComponent<engine::UIText>();
    EXPECT_EQ(amount->text, std::to_string(mult * 100));
    EXPECT_EQ(multiplier->text, "\u00D7" + std::to_string(mult));
    const Box box = RectBox(engine::ComputeScreenRect(*coins->GetComponent<engine::RectTransform>(), Screen()));
    const Box coinInk = OnScreen(*amount), multInk = OnScreen(*multiplier);
    EXPECT_TRUE(box.Inside(Screen())) << box;
    for (const Box& ink : {coinInk, multInk}) {
      EXPECT_TRUE(ink.low.x >= box.low.x + 8 && ink.high.x <= box.high.x - 8 && ink.low.y >= box.low.y &&
                  ink.high.y <= box.high.y)
          << ink << " inside " << box;
    }
    EXPECT_LT(multInk.high.x + 10.0f, coinInk.low.x) << "the multiplier left of the coins, apart";
  }
}

}  // namespace
