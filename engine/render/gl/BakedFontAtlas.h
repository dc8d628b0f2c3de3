#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/render/gl/FontAtlas.h"

namespace engine {

/// One glyph of the built-in atlas.
struct BakedGlyph {
  char32_t codePoint = 0;
  AtlasGlyph glyph;
};

/// The renderer's default font as the build baked it (tools/bake_font, a generated source):
/// FontAtlas::Bake's result, stored as data so a start does no distance fields.
struct BakedFontAtlas {
  std::string_view fontFile;  // the file it was baked from
  int width = 0;
  int height = 0;
  std::span<const std::uint8_t> pixels;
  float ascent = 0.0f;
  std::span<const BakedGlyph> glyphs;
  AtlasGlyph missing;
};

/// The atlas built into this executable.
const BakedFontAtlas& BuiltInFontAtlas();

}  // namespace engine
