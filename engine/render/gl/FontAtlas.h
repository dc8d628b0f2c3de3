#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/math/Vec.h"

namespace engine {

/// One baked glyph. Lengths are in lines (1 = one line of text, ascent to descent), measured
/// from the pen on the baseline, y up; uv are atlas coordinates (v = 0 at the atlas's first row).
struct AtlasGlyph {
  float advance = 0.0f;
  Vec2 quadMin{0.0f};  // lower-left corner of the glyph's quad, padding included
  Vec2 quadMax{0.0f};
  Vec2 uvMin{0.0f};    // uv of quadMin (lower-left)
  Vec2 uvMax{0.0f};    // uv of quadMax (upper-right)
  bool visible = false;  // false for spaces
};

/// A signed-distance-field atlas of one TrueType font, baked once on the CPU: the few code
/// points our text uses (printable ASCII and "×") and the replacement glyph U+FFFD, which
/// draws every other code point (the font's missing-glyph box when it has no U+FFFD). The
/// build bakes the renderer's default font into the executable (tools/bake_font); other fonts
/// are baked when loaded, their distance fields on a few threads at once (RunTasks).
/// Each texel is 0..255 with kOnEdge on a glyph's outline, rising kDistanceScale per atlas pixel
/// inwards, so the renderer can antialias and outline text at any size.
class FontAtlas {
 public:
  /// Atlas pixels of one line of text.
  static constexpr int kLinePixels = 48;
  /// Distance field margin around each glyph, atlas pixels: the widest outline drawable is this
  /// many atlas pixels.
  static constexpr int kPadding = 8;
  static constexpr std::uint8_t kOnEdge = 128;
  static constexpr float kDistanceScale = 128.0f / kPadding;

  /// The atlas of `fontFile`: the one built into the executable when `fontFile` is the file it
  /// was baked from (BuiltInFontFile), else Bake(fontFile). Defined in BakedFontAtlas.cpp.
  static std::variant<FontAtlas, std::string> Load(const std::filesystem::path& fontFile);
  /// Reads the font file and bakes the atlas. The error is one line naming the file (also when
  /// memory runs out).
  static std::variant<FontAtlas, std::string> Bake(const std::filesystem::path& fontFile);
  /// The font file whose atlas the build baked in, as the build named it.
  static std::filesystem::path BuiltInFontFile();
  /// An atlas from its parts, as Bake made them (the built-in atlas is stored so).
  static FontAtlas FromParts(int width, int height, std::vector<std::uint8_t> pixels, float ascent,
                             std::unordered_map<char32_t, AtlasGlyph> glyphs, AtlasGlyph missing);

  /// The glyph of `codePoint`, or the replacement glyph when the atlas lacks it.
  const AtlasGlyph& Glyph(char32_t codePoint) const;
  /// True when `codePoint` was baked (not drawn as the replacement glyph).
  bool Has(char32_t codePoint) const { return glyphs_.count(codePoint) != 0; }
  /// Every baked glyph by code point, and the one drawn for the rest.
  const std::unordered_map<char32_t, AtlasGlyph>& Glyphs() const { return glyphs_; }
  const AtlasGlyph& MissingGlyph() const { return missing_; }
  /// Baseline below the top of a line, in lines.
  float Ascent() const { return ascent_; }

  int Width() const { return width_; }
  int Height() const { return height_; }
  /// Width() * Height() bytes, one distance value per texel, first row first.
  const std::vector<std::uint8_t>& Pixels() const { return pixels_; }

 private:
  static std::variant<FontAtlas, std::string> BakeOrThrow(const std::filesystem::path& fontFile, const std::string& name);

  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> pixels_;
  float ascent_ = 0.8f;
  std::unordered_map<char32_t, AtlasGlyph> glyphs_;
  AtlasGlyph missing_;
};

}  // namespace engine
