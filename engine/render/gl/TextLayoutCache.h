#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/gl/TextLayout.h"

namespace engine {

class Object;

/// The laid-out blocks of the scene's texts, kept from frame to frame: a text is laid out again
/// only when its code points (their version) or its layout settings change, so a steady frame
/// lays out and allocates nothing. Entries of texts that no longer exist are dropped by Sweep.
class TextLayoutCache {
 public:
  /// Lays out with `font`, which must outlive the cache.
  explicit TextLayoutCache(const FontAtlas& font) : font_(font) {}

  /// The block of the text owned by `owner` (a TextMesh or UIText), whose code points are
  /// `text` at version `textVersion`; see LayOutText. The reference lasts until the next call.
  const TextBlock& Get(const Object& owner, std::uint64_t textVersion, std::span<const char32_t> text,
                       TextAnchor anchor, TextAlignment alignment, float lineSpacing);
  /// Frees the blocks of texts that no longer exist.
  void Sweep();
  std::size_t Size() const { return entries_.size(); }

 private:
  struct Entry {
    std::weak_ptr<const void> ownerLife;  // expired: the address may belong to a new text
    std::uint64_t version = 0;
    TextAnchor anchor = TextAnchor::MiddleCenter;
    TextAlignment alignment = TextAlignment::Center;
    float lineSpacing = 1.0f;
    TextBlock block;
  };
  const FontAtlas& font_;
  std::unordered_map<const Object*, Entry> entries_;
};

}  // namespace engine
