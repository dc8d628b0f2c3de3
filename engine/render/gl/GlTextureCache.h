#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>

#include <GLES3/gl3.h>

#include "engine/render/Texture.h"
#include "engine/render/gl/FontAtlas.h"

namespace engine {

/// The GPU copies of textures, uploaded on first use and again when a texture's version changes,
/// plus a 1 x 1 white texture for "no texture" and the font atlas. Copies of textures nobody holds
/// any more are freed by Sweep. Needs a current GL context for its whole life.
class GlTextureCache {
 public:
  GlTextureCache();
  ~GlTextureCache();
  GlTextureCache(const GlTextureCache&) = delete;
  GlTextureCache& operator=(const GlTextureCache&) = delete;

  /// The GL texture of `texture`; the white one for null or empty textures.
  GLuint Get(const std::shared_ptr<Texture>& texture);
  GLuint White() const { return white_; }
  /// Uploads the font's distance field as a one-channel texture (replacing an earlier one).
  GLuint UploadFont(const FontAtlas& font);
  GLuint Font() const { return font_; }
  /// Frees the copies of textures that no longer exist.
  void Sweep();

 private:
  struct Entry {
    std::weak_ptr<const Texture> texture;
    std::uint64_t version = 0;
    GLuint id = 0;
  };
  std::unordered_map<const Texture*, Entry> entries_;
  GLuint white_ = 0;
  GLuint font_ = 0;
};

}  // namespace engine
