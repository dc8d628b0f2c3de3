#include "engine/render/gl/FontAtlas.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <new>

#include "engine/core/ParallelTasks.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

namespace engine {
namespace {

constexpr int kAtlasWidth = 1024;                       // texels; the rows grow downwards as needed
constexpr std::uintmax_t kMaximumFontBytes = 32u << 20;  // far above any font we ship
constexpr std::size_t kMostBakeHelpers = 7;             // past this the threads cost more than they save

// All the text we draw uses: printable ASCII and the multiply sign (U+00D7). Anything else
// draws as the replacement glyph, so only these few are baked at start-up.
constexpr char32_t kMultiplySign = 0xD7;
constexpr char32_t kReplacement = 0xFFFD;

std::vector<char32_t> BakedCodePoints() {
  std::vector<char32_t> points;
  for (char32_t c = 0x20; c <= 0x7E; ++c) points.push_back(c);
  points.push_back(kMultiplySign);
  points.push_back(kReplacement);
  return points;
}

struct Bitmap {
  int glyphIndex = 0;
  char32_t codePoint = 0;
  bool missingBox = false;
  unsigned char* pixels = nullptr;
  int width = 0, height = 0, xOffset = 0, yOffset = 0;
  float advance = 0.0f;  // lines
  int atlasX = 0, atlasY = 0;
};

}  // namespace

FontAtlas FontAtlas::FromParts(int width, int height, std::vector<std::uint8_t> pixels, float ascent,
                               std::unordered_map<char32_t, AtlasGlyph> glyphs, AtlasGlyph missing) {
  FontAtlas atlas;
  atlas.width_ = width;
  atlas.height_ = height;
  atlas.pixels_ = std::move(pixels);
  atlas.ascent_ = ascent;
  atlas.glyphs_ = std::move(glyphs);
  atlas.missing_ = missing;
  return atlas;
}

std::variant<FontAtlas, std::string> FontAtlas::Bake(const std::filesystem::path& fontFile) {
  const std::string name = fontFile.string();
  // Out of memory is a start-up failure like a missing file: one line, never an escape.
  try {
    return BakeOrThrow(fontFile, name);
  } catch (const std::bad_alloc&) {
    return "font " + name + ": out of memory while baking its atlas";
  } catch (const std::exception& error) {
    return "font " + name + ": " + error.what();
  }
}

std::variant<FontAtlas, std::string> FontAtlas::BakeOrThrow(const std::filesystem::path& fontFile,
                                                            const std::string& name) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(fontFile, error)) return "font " + name + ": not found";
  if (std::filesystem::file_size(fontFile, error) > kMaximumFontBytes) return "font " + name + ": too large";
  std::ifstream in(fontFile, std::ios::binary);
  std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  stbtt_fontinfo info;
  if (data.empty() || stbtt_GetFontOffsetForIndex(data.data(), 0) < 0 ||
      !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
    return "font " + name + ": not a TrueType font";
  }

  const float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(kLinePixels));
  int ascent = 0, descent = 0, lineGap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);

  std::vector<Bitmap> bitmaps;
  for (char32_t c : BakedCodePoints()) {
    const int glyph = stbtt_FindGlyphIndex(&info, static_cast<int>(c));
    if (glyph != 0) bitmaps.push_back(Bitmap{glyph, c, false});
  }
  // The font's own missing-glyph box stands in for the rest when it has no replacement glyph.
  const bool hasReplacement =
      std::any_of(bitmaps.begin(), bitmaps.end(), [](const Bitmap& b) { return b.codePoint == kReplacement; });
  if (!hasReplacement) bitmaps.push_back(Bitmap{0, 0, true});

  // Each distance field is independent and stb only reads the font, so the bake, most of the
  // start-up's cost, is shared out over a few threads.
  const auto bake = [&](Bitmap& bitmap) {
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&info, bitmap.glyphIndex, &advance, &bearing);
    bitmap.advance = static_cast<float>(advance) * scale / kLinePixels;
    bitmap.pixels = stbtt_GetGlyphSDF(&info, scale, bitmap.glyphIndex, kPadding, kOnEdge, kDistanceScale,
                                      &bitmap.width, &bitmap.height, &bitmap.xOffset, &bitmap.yOffset);
    // stb gives no field for an empty glyph (a space), and none when its malloc fails.
    if (!bitmap.pixels && !stbtt_IsGlyphEmpty(&info, bitmap.glyphIndex)) throw std::bad_alloc();
  };
  // Fields already made are freed however the bake ends.
  struct FreeFields {
    std::vector<Bitmap>& bitmaps;
    ~FreeFields() {
      for (Bitmap& b : bitmaps) stbtt_FreeSDF(b.pixels, nullptr);
    }
  } freeFields{bitmaps};
  RunTasks(bitmaps.size(), [&](std::size_t i) { bake(bitmaps[i]); }, kMostBakeHelpers);

  // Shelf packing, tallest first, one texel of gap so linear filtering never bleeds.
  std::vector<Bitmap*> order;
  for (Bitmap& b : bitmaps) order.push_back(&b);
  std::sort(order.begin(), order.end(), [](const Bitmap* a, const Bitmap* b) { return a->height > b->height; });
  int x = 1, y = 1, shelf = 0;
  for (Bitmap* b : order) {
    if (!b->pixels) continue;
    if (x + b->width + 1 > kAtlasWidth) {
      x = 1;
      y += shelf + 1;
      shelf = 0;
    }
    b->atlasX = x;
    b->atlasY = y;
    x += b->width + 1;
    shelf = std::max(shelf, b->height);
  }

  FontAtlas atlas;
  atlas.width_ = kAtlasWidth;
  atlas.height_ = (y + shelf + 1 + 3) / 4 * 4;
  atlas.pixels_.assign(static_cast<std::size_t>(atlas.width_ * atlas.height_), 0);
  atlas.ascent_ = static_cast<float>(ascent) * scale / kLinePixels;
  const float w = static_cast<float>(atlas.width_), h = static_cast<float>(atlas.height_);
  for (Bitmap& b : bitmaps) {
    AtlasGlyph glyph;
    glyph.advance = b.advance;
    if (b.pixels) {
      for (int row = 0; row < b.height; ++row) {
        std::copy_n(b.pixels + row * b.width, b.width,
                    atlas.pixels_.begin() + (b.atlasY + row) * atlas.width_ + b.atlasX);
      }
      // stb's offsets run from the pen to the bitmap's top-left with y down; ours go up.
      glyph.quadMin = Vec2(static_cast<float>(b.xOffset), -static_cast<float>(b.yOffset + b.height)) / float(kLinePixels);
      glyph.quadMax = Vec2(static_cast<float>(b.xOffset + b.width), -static_cast<float>(b.yOffset)) / float(kLinePixels);
      glyph.uvMin = Vec2(static_cast<float>(b.atlasX) / w, static_cast<float>(b.atlasY + b.height) / h);
      glyph.uvMax = Vec2(static_cast<float>(b.atlasX + b.width) / w, static_cast<float>(b.atlasY) / h);
      glyph.visible = true;
    }
    if (b.missingBox) {
      atlas.missing_ = glyph;
    } else {
      atlas.glyphs_[b.codePoint] = glyph;
      if (b.codePoint == kReplacement) atlas.missing_ = glyph;
    }
  }
  return atlas;
}

const AtlasGlyph& FontAtlas::Glyph(char32_t codePoint) const {
  const auto found = glyphs_.find(codePoint);
  return found == glyphs_.end() ? missing_ : found->second;
}

}  // namespace engine
