// Bakes the signed-distance-field atlas of one font (FontAtlas::Bake) and writes it as a C++
// source the renderer is compiled with (BuiltInFontAtlas), so a start reads the atlas instead of
// making it.
//
//   bake_font FONT.ttf OUTPUT.cpp
#include <cstdio>
#include <string>
#include <variant>

#include "engine/render/gl/FontAtlas.h"
#include "tools/WriteGeneratedSource.h"

namespace {

// A float exactly as it is, in hexadecimal.
void PrintFloat(std::FILE* out, float value) { std::fprintf(out, "%af", static_cast<double>(value)); }

// Writes one glyph as a braced initializer: the advance, four Vec2 corners, then the visible flag.
// The generated table and the missing glyph both use it, so a change in the order here changes
// both.
void PrintGlyph(std::FILE* out, const engine::AtlasGlyph& g) {
  const float values[] = {g.advance, g.quadMin.x, g.quadMin.y, g.quadMax.x, g.quadMax.y,
                          g.uvMin.x, g.uvMin.y,   g.uvMax.x,   g.uvMax.y};
  std::fprintf(out, "{");
  PrintFloat(out, values[0]);
  // The advance sits at index 0, so pair p takes values 1 + 2p and 2 + 2p: pair 2 reads 5 and 6,
  // the uvMin corner.
  for (int pair = 0; pair < 4; ++pair) {
    std::fprintf(out, ", engine::Vec2(");
    PrintFloat(out, values[1 + 2 * pair]);
    std::fprintf(out, ", ");
    PrintFloat(out, values[2 + 2 * pair]);
    std::fprintf(out, ")");
  }
  std::fprintf(out, ", %s}", g.visible ? "true" : "false");
}

void WriteSource(std::FILE* out, const std::string& fontFile, const engine::FontAtlas& atlas) {
  std::fprintf(out, "// Generated at build time by tools/bake_font from %s.\n", fontFile.c_str());
  std::fprintf(out, "#include \"engine/render/gl/BakedFontAtlas.h\"\n\nnamespace engine {\nnamespace {\n\n");
  std::fprintf(out, "const std::uint8_t kPixels[] = {");
  const auto& pixels = atlas.Pixels();
  // A line break comes before every 32nd value, the first included. The comma after the last value
  // is legal in a C++ initializer list.
  for (std::size_t i = 0; i < pixels.size(); ++i) std::fprintf(out, "%s%u,", i % 32 == 0 ? "\n" : "", pixels[i]);
  std::fprintf(out, "};\n\nconst BakedGlyph kGlyphs[] = {\n");
  for (const auto& [codePoint, glyph] : atlas.Glyphs()) {
    // This brace opens the table entry around the code point; PrintGlyph adds the glyph's own
    // inner pair.
    std::fprintf(out, "    {0x%x, ", static_cast<unsigned>(codePoint));
    PrintGlyph(out, glyph);
    std::fprintf(out, "},\n");
  }
  std::fprintf(out, "};\n\n}  // namespace\n\nconst BakedFontAtlas& BuiltInFontAtlas() {\n");
  std::fprintf(out, "  static const BakedFontAtlas atlas{\"");
  // Quotes and backslashes get a backslash in front, so a path such as a\b.ttf is written as
  // a\\b.ttf and reads back unchanged from the string literal.
  for (char c : fontFile) std::fprintf(out, c == '"' || c == '\\' ? "\\%c" : "%c", c);
  std::fprintf(out, "\", %d, %d, kPixels, ", atlas.Width(), atlas.Height());
  PrintFloat(out, atlas.Ascent());
  std::fprintf(out, ", kGlyphs, ");
  PrintGlyph(out, atlas.MissingGlyph());
  std::fprintf(out, "};\n  return atlas;\n}\n\n}  // namespace engine\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: bake_font FONT.ttf OUTPUT.cpp\n");
    return 2;
  }
  auto baked = engine::FontAtlas::Bake(argv[1]);
  // Bake gives either an atlas or an error text; get_if is null for an atlas, which makes the
  // std::get below valid.
  if (auto* error = std::get_if<std::string>(&baked)) {
    std::fprintf(stderr, "bake_font: %s\n", error->c_str());
    return 1;
  }
  const std::string fontFile = argv[1];
  const engine::FontAtlas& atlas = std::get<engine::FontAtlas>(baked);
  // The lambda runs before WriteGeneratedSource returns, so capturing these locals by reference is
  // enough.
  if (!tools::WriteGeneratedSource(argv[2], [&](std::FILE* out) { WriteSource(out, fontFile, atlas); })) {
    std::fprintf(stderr, "bake_font: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
