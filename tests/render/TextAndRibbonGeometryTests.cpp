/*
 * Checks glyph atlas contents, text block placement, ribbon vertices and the reuse of laid-out
 * text by comparing plain numbers. The atlas, layout and cache tests share one font that is loaded
 * on first use, while the ribbon tests build their own routes and a view looking down from y =
 * 1000. Several checks set a kept result against a fresh one: a loaded atlas against a baked one,
 * a ribbon built with reused scratch lists against one built without, and a cached block against a
 * direct layout. Ribbon checks rely on six vertices per quad in a fixed corner order.
 */
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/render/DecodedText.h"
#include "engine/render/gl/FontAtlas.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/gl/OverlayGeometry.h"
#include "engine/render/gl/TextLayout.h"
#include "engine/render/gl/TextLayoutCache.h"

// The CPU side of text and ribbons: no GPU needed.

namespace render_tests {
namespace {

using engine::Vec2;
using engine::Vec3;

// Loads the font once, on the first call, and hands out the same atlas afterwards. If loading
// yields an error string, the failure is recorded and std::get then throws, so no caller gets an
// atlas; the static stays uninitialised and the next call tries again.
const engine::FontAtlas& Font() {
  static const engine::FontAtlas font = [] {
    auto loaded = engine::FontAtlas::Load("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    // ADD_FAILURE works in a lambda that returns a value; a fatal ASSERT needs a void function.
    if (auto* error = std::get_if<std::string>(&loaded)) ADD_FAILURE() << *error;
    return std::get<engine::FontAtlas>(std::move(loaded));
  }();
  return font;
}

TEST(FontAtlas, HasTheMultiplySignAndDrawsUnknownLettersAsTheMissingGlyphBox) {
  const engine::FontAtlas& font = Font();
  EXPECT_TRUE(font.Has(U'×'));
  EXPECT_TRUE(font.Glyph(U'×').visible);
  EXPECT_FALSE(font.Has(U'中'));
  // Has says no for this letter, yet Glyph still returns something drawable, so callers need no
  // check of their own.
  const engine::AtlasGlyph& box = font.Glyph(U'中');
  EXPECT_TRUE(box.visible) << "a box, not a gap";
  EXPECT_GT(box.advance, 0.0f);
  // A space draws nothing but must still move the pen, or words would run together.
  EXPECT_FALSE(font.Glyph(U' ').visible);
  EXPECT_GT(font.Glyph(U' ').advance, 0.0f);
}

TEST(FontAtlas, TheBuiltInAtlasIsTheRenderersDefaultFontBakedAsLoadingTheFileBakesIt) {
  EXPECT_EQ(engine::FontAtlas::BuiltInFontFile(), engine::GlRendererSettings{}.fontFile);
  const engine::FontAtlas& builtIn = Font();
  auto fresh = engine::FontAtlas::Bake(engine::FontAtlas::BuiltInFontFile());
  // The message is built only on failure, so std::get<std::string> is not reached when the variant
  // holds an atlas.
  ASSERT_TRUE(std::holds_alternative<engine::FontAtlas>(fresh)) << std::get<std::string>(fresh);
  const engine::FontAtlas& baked = std::get<engine::FontAtlas>(fresh);
  EXPECT_EQ(builtIn.Width(), baked.Width());
  EXPECT_EQ(builtIn.Height(), baked.Height());
  EXPECT_TRUE(builtIn.Pixels() == baked.Pixels());
  EXPECT_EQ(builtIn.Ascent(), baked.Ascent());
  // Equal counts matter because the loop below walks only the baked glyphs; an extra glyph in the
  // loaded atlas would otherwise go unnoticed.
  ASSERT_EQ(builtIn.Glyphs().size(), baked.Glyphs().size());
  for (const auto& [codePoint, glyph] : baked.Glyphs()) {
    const engine::AtlasGlyph& stored = builtIn.Glyph(codePoint);
    EXPECT_TRUE(stored.advance == glyph.advance && stored.quadMin == glyph.quadMin && stored.quadMax == glyph.quadMax &&
                stored.uvMin == glyph.uvMin && stored.uvMax == glyph.uvMax && stored.visible == glyph.visible)
        << "U+" << std::hex << static_cast<unsigned>(codePoint);
  }
  EXPECT_EQ(builtIn.MissingGlyph().uvMin, baked.MissingGlyph().uvMin);
}

TEST(TextLayout, TheAnchorPointOfTheBlockSitsAtTheOriginAndLinesLineUpByAlignment) {
  const engine::FontAtlas& font = Font();
  // Five visible characters give five quads, since the line break makes none. Both lines start
  // with the same glyph, so comparing quads 0 and 3 shows alignment alone.
  const std::u32string text = U"×70\n×7";
  const struct {
    engine::TextAnchor anchor;
    Vec2 blockMinFraction;  // where the block's lower-left lands, as a fraction of its size
  } cases[] = {{engine::TextAnchor::LowerLeft, {0.0f, 0.0f}},
               {engine::TextAnchor::MiddleCenter, {-0.5f, -0.5f}},
               {engine::TextAnchor::UpperRight, {-1.0f, -1.0f}}};
  for (const auto& c : cases) {
    const engine::TextBlock block = engine::LayOutText(font, text, c.anchor, engine::TextAlignment::Center, 1.2f);
    ASSERT_EQ(block.glyphs.size(), 5u);
    EXPECT_NEAR(block.size.y, 2.2f, 1e-5f) << "two lines 1.2 apart, each 1 tall";
    // Starts inside out, so the first glyph replaces both bounds.
    Vec2 min(1e9f), max(-1e9f);
    for (const engine::GlyphQuad& g : block.glyphs) {
      min = glm::min(min, g.min);
      max = glm::max(max, g.max);
    }
    const Vec2 centre = (min + max) * 0.5f;
    // The block's centre is its lower-left plus half its size. With LowerLeft and a height of 2.2
    // that is y = 1.1, with MiddleCenter 0, with UpperRight -1.1. The tolerances are loose because
    // the glyph quads need not fill the block evenly.
    const Vec2 expected = block.size * (c.blockMinFraction + Vec2(0.5f));
    EXPECT_NEAR(centre.x, expected.x, 0.1f) << static_cast<int>(c.anchor);
    EXPECT_NEAR(centre.y, expected.y, 0.15f) << static_cast<int>(c.anchor);
  }
  // Centred lines: the shorter second line starts right of the first.
  const engine::TextBlock block = engine::LayOutText(font, text, engine::TextAnchor::MiddleCenter, engine::TextAlignment::Center, 1.0f);
  EXPECT_GT(block.glyphs[3].min.x, block.glyphs[0].min.x);
  const engine::TextBlock left = engine::LayOutText(font, text, engine::TextAnchor::MiddleCenter, engine::TextAlignment::Left, 1.0f);
  EXPECT_FLOAT_EQ(left.glyphs[3].min.x, left.glyphs[0].min.x);
}

TEST(Ribbon, LiesAcrossTheViewKeepsItsWidthRoundCornersAndSkipsRepeatedPoints) {
  const engine::ViewFrame above{Vec3(5.0f, 1000.0f, 5.0f), Vec3(1.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 1.0f)};
  // The repeated (10, 0, 0) makes a zero-length step, which has no direction to build a side from.
  const Vec3 route[] = {Vec3(0.0f, 0.0f, 0.0f), Vec3(10.0f, 0.0f, 0.0f), Vec3(10.0f, 0.0f, 0.0f), Vec3(10.0f, 0.0f, 10.0f)};
  std::vector<engine::OverlayVertex> vertices;
  engine::AppendRibbon(vertices, route, 2.0f, false, above, engine::Rgba{});
  ASSERT_EQ(vertices.size(), 12u) << "two segments of two triangles; the repeat adds none";
  for (const engine::OverlayVertex& v : vertices) EXPECT_NEAR(v.position.y, 0.0f, 0.02f) << "flat, seen from high above";
  // First segment runs along x: its corners are 1 either side in z.
  EXPECT_NEAR(std::abs(vertices[0].position.z), 1.0f, 1e-3f);
  // The mitred corner point is sqrt(2) out, so both legs keep their full width.
  const Vec3 corner = vertices[1].position;
  // Half the width is 1 and the turn is 90 degrees, so the mitre reaches 1 / cos(45°), about
  // 1.414.
  EXPECT_NEAR(glm::distance(corner, Vec3(10.0f, 0.0f, 0.0f)), std::sqrt(2.0f), 1e-3f);

  std::vector<engine::OverlayVertex> none;
  // Once the repeat is dropped a single point remains, which has no segment to draw.
  const Vec3 single[] = {Vec3(1.0f), Vec3(1.0f)};
  engine::AppendRibbon(none, single, 1.0f, false, above, engine::Rgba{});
  EXPECT_TRUE(none.empty());

  // Working lists kept across ribbons: a short ribbon after a longer loop owes it nothing.
  engine::RibbonScratch scratch;
  std::vector<engine::OverlayVertex> kept;
  const Vec3 loop[] = {Vec3(0.0f), Vec3(8.0f, 0.0f, 0.0f), Vec3(8.0f, 0.0f, 8.0f), Vec3(0.0f, 0.0f, 8.0f), Vec3(-3.0f)};
  engine::AppendRibbon(kept, loop, 1.0f, true, above, engine::Rgba{}, scratch);
  // Only the output is emptied; the scratch keeps whatever the five-point loop left in it, which
  // is what the next call must not pick up.
  kept.clear();
  engine::AppendRibbon(kept, route, 2.0f, false, above, engine::Rgba{}, scratch);
  ASSERT_EQ(kept.size(), vertices.size());
  for (std::size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(kept[i].position, vertices[i].position) << i;
}

// A route drawn as the finger samples it, corners and all: rounded over 1.2 units of its length,
// no joint of the drawn ribbon turns sharply, its ends stay where they were, and every quad of it
// is a band whose edges the shader fades.
TEST(Ribbon, RoundsTheCornersOfADrawnRouteAndKeepsItsEnds) {
  const engine::ViewFrame above{Vec3(5.0f, 1000.0f, 5.0f), Vec3(1.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 1.0f)};
  std::vector<Vec3> route;  // points 0.1 apart along a zig-zag of 2-unit legs
  Vec3 at(0.0f);
  for (int leg = 0; leg < 6; ++leg) {
    // Each step is about 0.141 long, and twenty of them move 2 units in x and 2 in z. The two
    // directions have a dot product of zero, so neighbouring legs meet at 90 degrees.
    const Vec3 step = leg % 2 == 0 ? Vec3(0.1f, 0.0f, 0.1f) : Vec3(-0.1f, 0.0f, 0.1f);
    // The step is added before the push, so the route starts at (0.1, 0, 0.1) and no corner point
    // is stored twice.
    for (int i = 0; i < 20; ++i) route.push_back(at += step);
  }
  const auto sharpestTurn = [](const std::vector<engine::OverlayVertex>& quads) {
    float sharpest = 0.0f;  // degrees between the centre lines of neighbouring quads
    // Starts at the second quad, because each one is compared with the quad before it.
    for (std::size_t q = 6; q + 6 <= quads.size(); q += 6) {
      const auto along = [&](std::size_t first) {
        const Vec3 start = (quads[first].position + quads[first + 5].position) * 0.5f;  // corners 0 and 3
        const Vec3 end = (quads[first + 1].position + quads[first + 2].position) * 0.5f;  // corners 1 and 2
        return glm::normalize(end - start);
      };
      // Rounding can push the dot product just past 1, where acos gives NaN; std::max would then
      // keep the old value and silently skip that joint.
      sharpest = std::max(sharpest, glm::degrees(std::acos(std::clamp(glm::dot(along(q - 6), along(q)), -1.0f, 1.0f))));
    }
    return sharpest;
  };
  std::vector<engine::OverlayVertex> sharp, rounded;
  engine::AppendRibbon(sharp, route, 0.4f, false, above, engine::Rgba{});
  engine::AppendRibbon(rounded, route, 0.4f, false, above, engine::Rgba{}, 1.2f);
  EXPECT_GT(sharpestTurn(sharp), 80.0f) << "the legs meet at right angles";
  EXPECT_LT(sharpestTurn(rounded), 20.0f) << "the turn spread over many short segments";
  const auto middle = [](const engine::OverlayVertex& a, const engine::OverlayVertex& b) { return (a.position + b.position) * 0.5f; };
  EXPECT_LT(glm::distance(middle(rounded[0], rounded[5]), route.front()), 1e-4f) << "the start stays put";
  const std::size_t last = rounded.size() - 6;
  EXPECT_LT(glm::distance(middle(rounded[last + 1], rounded[last + 2]), route.back()), 1e-4f) << "so does the end";
  for (const engine::OverlayVertex& v : rounded) EXPECT_EQ(v.shape.x, static_cast<float>(engine::OverlayShape::Band));
}

// Texts keep their layout between frames; every input of the layout must bring a fresh one.
TEST(TextLayoutCache, LaysATextOutAgainWhenItsCodePointsOrAnySettingChange) {
  const engine::FontAtlas& font = Font();
  engine::TextLayoutCache cache(font);
  const engine::Object owner;
  engine::DecodedText decoded;
  struct Layout {
    const char* text;
    engine::TextAnchor anchor;
    engine::TextAlignment alignment;
    float lineSpacing;
  };
  // After the unchanged repeat, each step alters one input only, so a layout wrongly kept points
  // to the input that was ignored.
  const Layout steps[] = {
      {"×7\n×70", engine::TextAnchor::MiddleCenter, engine::TextAlignment::Center, 1.0f},
      {"×7\n×70", engine::TextAnchor::MiddleCenter, engine::TextAlignment::Center, 1.0f},  // unchanged
      {"×8\n×70", engine::TextAnchor::MiddleCenter, engine::TextAlignment::Center, 1.0f},  // same length
      {"×8\n×70", engine::TextAnchor::LowerLeft, engine::TextAlignment::Center, 1.0f},
      {"×8\n×70", engine::TextAnchor::LowerLeft, engine::TextAlignment::Right, 1.0f},
      {"×8\n×70", engine::TextAnchor::LowerLeft, engine::TextAlignment::Right, 1.5f},
      {"×7\n×70", engine::TextAnchor::LowerLeft, engine::TextAlignment::Right, 1.5f},  // back again
  };
  for (const Layout& step : steps) {
    // Decoding has its own statement, so it is finished before Version is asked; the order of
    // arguments within one call is unspecified.
    const std::vector<char32_t>& text = decoded.CodePoints(step.text);
    const engine::TextBlock& kept =
        cache.Get(owner, decoded.Version(step.text), text, step.anchor, step.alignment, step.lineSpacing);
    const engine::TextBlock fresh = engine::LayOutText(font, text, step.anchor, step.alignment, step.lineSpacing);
    // Must stop the test on a mismatch, since the loop below indexes both lists by the kept count.
    ASSERT_EQ(kept.glyphs.size(), fresh.glyphs.size()) << step.text;
    EXPECT_EQ(kept.size, fresh.size) << step.text;
    for (std::size_t i = 0; i < kept.glyphs.size(); ++i) {
      EXPECT_EQ(kept.glyphs[i].min, fresh.glyphs[i].min) << step.text << ", glyph " << i;
      // The atlas position tells which glyph is drawn, so a 7 kept in place of an 8 shows up even
      // where the quads coincide.
      EXPECT_EQ(kept.glyphs[i].uvMin, fresh.glyphs[i].uvMin) << step.text << ", glyph " << i;
    }
  }
  {
    // The inner scope ends this object's life before Sweep runs.
    const engine::Object gone;
    (void)cache.Get(gone, 1, decoded.CodePoints("×1"), engine::TextAnchor::MiddleCenter, engine::TextAlignment::Center, 1.0f);
    // All the steps above share the one entry of their owner; this object adds the second.
    EXPECT_EQ(cache.Size(), 2u);
  }
  cache.Sweep();
  EXPECT_EQ(cache.Size(), 1u) << "the block of a text that is gone is let go";
}

}  // namespace
}  // namespace render_tests
