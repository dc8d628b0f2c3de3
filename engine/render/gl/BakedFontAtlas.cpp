#include "engine/render/gl/BakedFontAtlas.h"

#include <unordered_map>
#include <vector>

namespace engine {

std::filesystem::path FontAtlas::BuiltInFontFile() { return std::filesystem::path(BuiltInFontAtlas().fontFile); }

std::variant<FontAtlas, std::string> FontAtlas::Load(const std::filesystem::path& fontFile) {
  // The baked atlas stands for its font file whether or not the file is on this machine: it
  // is what the build made of it, as the built-in level is what it read of level.json.
  const BakedFontAtlas& baked = BuiltInFontAtlas();
  if (fontFile != std::filesystem::path(baked.fontFile)) return Bake(fontFile);
  try {
    std::unordered_map<char32_t, AtlasGlyph> glyphs;
    for (const BakedGlyph& g : baked.glyphs) glyphs.emplace(g.codePoint, g.glyph);
    return FromParts(baked.width, baked.height, std::vector<std::uint8_t>(baked.pixels.begin(), baked.pixels.end()),
                     baked.ascent, std::move(glyphs), baked.missing);
  } catch (const std::bad_alloc&) {
    return "font " + fontFile.string() + ": out of memory while loading its atlas";
  }
}

}  // namespace engine
