#include "engine/render/gl/GlTextureCache.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {

/// The next level of a mip chain: each texel the mean of the (up to) 2 x 2 below it.
std::vector<std::uint8_t> HalveImage(const std::vector<std::uint8_t>& pixels, int width, int height) {
  const int halfWidth = std::max(1, width / 2);
  const int halfHeight = std::max(1, height / 2);
  std::vector<std::uint8_t> half(static_cast<std::size_t>(halfWidth) * halfHeight * 4);
  for (int y = 0; y < halfHeight; ++y) {
    const int y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
    for (int x = 0; x < halfWidth; ++x) {
      const int x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
      for (int c = 0; c < 4; ++c) {
        const auto at = [&](int px, int py) { return pixels[(static_cast<std::size_t>(py) * width + px) * 4 + c]; };
        half[(static_cast<std::size_t>(y) * halfWidth + x) * 4 + c] =
            static_cast<std::uint8_t>((at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1) + 2) / 4);
      }
    }
  }
  return half;
}

}  // namespace

GlTextureCache::GlTextureCache() {
  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GlTextureCache::~GlTextureCache() {
  for (auto& [key, entry] : entries_) glDeleteTextures(1, &entry.id);
  glDeleteTextures(1, &white_);
  if (font_) glDeleteTextures(1, &font_);
}

GLuint GlTextureCache::Get(const std::shared_ptr<Texture>& texture) {
  if (!texture || texture->Width() == 0 || texture->Height() == 0) return white_;
  Entry& entry = entries_[texture.get()];
  if (entry.id && entry.texture.lock() == texture && entry.version == texture->Version()) return entry.id;
  if (!entry.id) glGenTextures(1, &entry.id);
  entry.texture = texture;
  entry.version = texture->Version();
  glBindTexture(GL_TEXTURE_2D, entry.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Row 0 of a Texture is its bottom row (v = 0), which is what GL's first row is.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->Width(), texture->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
               texture->Pixels().data());
  const GLint wrap = texture->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  if (texture->smooth) {
    // The chain is built here rather than by glGenerateMipmap, which a software driver runs as
    // a draw per level and stalls the frame that first shows the texture.
    std::vector<std::uint8_t> level = texture->Pixels();
    int width = texture->Width(), height = texture->Height();
    for (GLint mip = 1; width > 1 || height > 1; ++mip) {
      level = HalveImage(level, width, height);
      width = std::max(1, width / 2);
      height = std::max(1, height / 2);
      glTexImage2D(GL_TEXTURE_2D, mip, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
    }
    // The nearest of the chain's levels, filtered within it: the blend of two levels costs this
    // pipeline about half a textured pixel again, for a difference nobody sees on the turf.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  } else {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }
  return entry.id;
}

GLuint GlTextureCache::UploadFont(const FontAtlas& font) {
  if (!font_) glGenTextures(1, &font_);
  glBindTexture(GL_TEXTURE_2D, font_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font.Width(), font.Height(), 0, GL_RED, GL_UNSIGNED_BYTE, font.Pixels().data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  return font_;
}

void GlTextureCache::Sweep() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.texture.expired()) {
      glDeleteTextures(1, &it->second.id);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
