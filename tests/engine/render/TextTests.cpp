// Text in the world and its UTF-8: labels such as "×7" must come through as their own characters.
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/platform/Log.h"
#include "engine/render/TextAnchor.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Utf8.h"
#include "support/SceneFixture.h"
#include "engine/core/Runtime.h"

using namespace engine;
using testing::ElementsAre;

namespace {

class TextMeshTest : public testing_support::SceneFixture {};

TEST_F(TextMeshTest, KeepsTheMultiplicationSignAsOneCharacter) {
  TextMesh* label = Spawn<TextMesh>("Label");
  label->text = "×70";
  EXPECT_EQ(label->text.size(), 4u) << "two bytes for the sign, one per digit";
  EXPECT_THAT(label->CodePoints(), ElementsAre(U'\u00D7', U'7', U'0'));
}

TEST(Utf8, EncodesAndDecodesEveryLength) {
  const std::u32string samples = U"A\u00D7\u20AC\U0001F3C8";
  std::string encoded;
  for (char32_t c : samples) encoded += EncodeUtf8(c);
  EXPECT_EQ(encoded.size(), 1u + 2u + 3u + 4u);
  const auto decoded = DecodeUtf8(encoded);
  EXPECT_EQ(std::u32string(decoded.begin(), decoded.end()), samples);
}

TEST(Utf8, BadBytesBecomeReplacementCharactersWithOneWarning) {
  Runtime runtime;  // whose log the warning goes to
  int warnings = 0;
  Log::SetSink([&](LogLevel level, std::string_view) { warnings += level == LogLevel::Warning; });
  // A stray continuation byte, an overlong "/", a surrogate, and a sequence cut short by "x".
  const auto decoded = DecodeUtf8("a\x80" "b\xC0\xAF" "c\xED\xA0\x80" "d\xE2\x82" "x");
  Log::ResetSink();
  EXPECT_EQ(warnings, 1);
  EXPECT_THAT(decoded, ElementsAre(U'a', kReplacementCharacter, U'b', kReplacementCharacter, U'c',
                                   kReplacementCharacter, U'd', kReplacementCharacter, U'x'));
}

TEST(TextAnchors, MapToFractionsOfTheBlock) {
  EXPECT_EQ(AnchorFraction(TextAnchor::UpperLeft), Vec2(0.0f, 1.0f));
  EXPECT_EQ(AnchorFraction(TextAnchor::MiddleCenter), Vec2(0.5f, 0.5f));
  EXPECT_EQ(AnchorFraction(TextAnchor::LowerRight), Vec2(1.0f, 0.0f));
}

}  // namespace
